// Test kit: a built setup file of the verified package format, changed in
// place by a test and made whole again: each block's checksum is taken anew
// from its bytes, the index may be edited (entry names of the same length),
// and index, header and trailer are written again. For tests that need a
// package whose script or entries differ from what the builder would write
// (the builder refuses such scripts) but whose checks hold.
#pragma once
#include <algorithm>
#include <functional>
#include <string>

#include "Crc32.h"
#include "PackFormat.h"

// False when the bytes hold no whole package of the verified format.
inline bool PackRewrite(std::string& bytes, const std::function<void(TPackIndex&)>& edit = nullptr) {
  const uint8_t* b = (const uint8_t*)bytes.data();
  uint32_t tail = (uint32_t)std::min<size_t>(bytes.size(), kPackTrailerSize + 7);
  TPackTrailer t;
  TPackHeader h;
  TPackIndex index;
  if (PackReadTrailer(b + bytes.size() - tail, tail, bytes.size(), t) != packWhole ||
      !PackReadHeader(b + t.start, t, h) ||
      !PackParseIndex(b + t.start + h.indexOffset, h.indexSize, h, t.start, index))
    return false;
  for (TPackBlock& block : index.blocks) block.crc = Crc32(0, b + block.fileOffset, (size_t)block.storedSize);
  if (edit) edit(index);
  std::string indexBytes = PackIndexBytes(index);
  if (indexBytes.size() != h.indexSize) return false;
  std::string header = PackHeaderBytes(h.indexOffset, indexBytes);
  std::string trailer = PackTrailerBytes(t.start, t.indexEnd, header);
  bytes.replace((size_t)t.start, kPackHeaderSize, header);
  bytes.replace((size_t)(t.start + h.indexOffset), indexBytes.size(), indexBytes);
  bytes.replace((size_t)t.indexEnd, bytes.size() - (size_t)t.indexEnd, trailer);
  return true;
}
