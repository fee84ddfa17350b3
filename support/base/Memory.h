// Memory: one growable buffer (bytes or fixed-size elements) and the raw memory
// helpers that the other units share.
#pragma once
#include <cstdint>

struct TMemBuf;

// Replaces the system allocator of a buffer: resizes buf.data to newCapacity
// bytes (0 releases the block).
typedef void (*TMemAllocator)(TMemBuf& buf, int32_t newCapacity, uint32_t flags);

enum : uint32_t {
  memExternal = 0x01,  // memory is external, fixed and not owned
  memDefault = 0x08,   // add the default (moveable) allocation flags
};

struct TMemBuf {
  uint8_t* data;         // first byte of the block (null while empty)
  int32_t size;          // used size in bytes
  int32_t capacity;      // bytes the block holds
  int32_t granularity;   // capacity is a multiple of it (0 or 1: exactly the size)
  int32_t count;         // elements = size / element size
  int32_t elemSize;      // bytes per element; 0 for a plain byte buffer
  uint32_t flags;        // low 16 bits: allocation flags; memExternal
  TMemAllocator allocator;
};

void MemBufInit(TMemBuf& buf, uint32_t flags, int32_t elemSize, int32_t count,
                int32_t granularity, int32_t capacity, void* external);
void MemBufInitElems(TMemBuf& buf, int32_t growth, int32_t elemSize, uint32_t flags,
                     TMemAllocator allocator);
void MemBufInitBytes(TMemBuf& buf);
void MemBufSetSize(TMemBuf& buf, int32_t newSize);
// Opens n bytes at position*unit (-1 or beyond the end appends, -2 replaces the
// whole content), copies source (zeroes when null); answers the byte offset or -1.
int32_t MemBufInsertBytes(int32_t n, int32_t unit, int32_t position, const void* source,
                          TMemBuf& buf);
int32_t MemBufPutInt(TMemBuf& buf, int32_t position, uint32_t value);
void MemBufDeleteBytes(int32_t n, int32_t unit, int32_t position, TMemBuf& buf);
int32_t MemBufInsertElem(TMemBuf& buf, int32_t index, const void* elem);
int32_t MemBufAppendElem(TMemBuf& buf, const void* elem);
int32_t MemBufInsertValue(TMemBuf& buf, int32_t index, uint32_t value);
int32_t MemBufAppendValue(TMemBuf& buf, uint32_t value);
bool MemBufDeleteElems(TMemBuf& buf, int32_t index, int32_t n);
bool MemBufDeleteElem(TMemBuf& buf, int32_t index);
bool MemBufGetElem(const TMemBuf& buf, int32_t index, void* dest);
void MemBufClear(TMemBuf& buf);
int32_t MemBufFindAll(const void* bytes, int32_t length, const void* pattern,
                      int32_t patternLength, TMemBuf& buf);

// Element access for element buffers of 4-byte elements (token spans and the like).
inline int32_t MemBufInt(const TMemBuf& buf, int32_t index) {
  int32_t v;
  const uint8_t* p = buf.data + index * 4;
  v = (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
  return v;
}

void MemAllocGlobal(void*& ptr, int32_t size, uint32_t flags);
void MemFreeGlobal(void*& ptr);
void MemMove(const void* source, void* dest, int32_t n);
void MemFillPattern(void* dest, int32_t length, const void* pattern, int32_t patternLength);
// Compares n bytes; answers <0, 0, >0 like memcmp (the base of text comparison).
int MemCompare(const void* a, const void* b, int32_t n);
