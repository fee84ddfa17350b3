// Crc32: the CRC-32 of zlib, PNG and Ethernet (reflected polynomial
// 0xEDB88320), computed sixteen bytes at a time.
#pragma once
#include <cstddef>
#include <cstdint>

// Continues a checksum over n more bytes: Crc32(0, ...) starts one, and
// Crc32(Crc32(0, a), b) is the checksum of a followed by b.
uint32_t Crc32(uint32_t crc, const void* data, size_t n);
