// Byte counting and locating for one-byte delimiters, eight bytes at a time:
// the token lists use them to count items and reach an item by position.
// Internal to Strut.
#pragma once
#include <cstddef>
#include <cstdint>

// Number of bytes equal to c in p[0, n).
int64_t ByteCount(const char* p, size_t n, char c);
// Offset of occurrence number k (0-based, counted from the front) of c in
// p[0, n), or n when there are fewer.
size_t ByteNth(const char* p, size_t n, char c, int64_t k);
// Offset of occurrence number k (0-based, counted from the back) of c in
// p[0, n), or n when there are fewer.
size_t ByteNthFromEnd(const char* p, size_t n, char c, int64_t k);
