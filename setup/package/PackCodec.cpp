// PackCodec: the zstd decoder (Debian's libzstd; the setup program links its
// decoder only).
#include "PackCodec.h"

#include <cstring>

#include <zstd.h>

bool PackDecodeBlock(TPackDecoder& dec, const TPackBlock& block, const uint8_t* stored,
                     std::string& out) {
  if (block.size > kPackBlockLimit) return false;
  out.resize((size_t)block.size);
  if (block.codec == codecStored) {
    if (block.size) std::memcpy(&out[0], stored, (size_t)block.size);
    return true;
  }
  if (block.codec != codecZstd) return false;
  if (!dec.context) {
    ZSTD_DCtx* d = ZSTD_createDCtx();
    if (!d) return false;
    ZSTD_DCtx_setParameter(d, ZSTD_d_windowLogMax, kPackWindowLog);
    dec.context = d;
  }
  ZSTD_DCtx* d = static_cast<ZSTD_DCtx*>(dec.context);
  // A frame must say its size, and the size must be the block's.
  unsigned long long said = ZSTD_getFrameContentSize(stored, (size_t)block.storedSize);
  if (said != block.size || block.size == 0) return false;
  size_t got = ZSTD_decompressDCtx(d, &out[0], out.size(), stored, (size_t)block.storedSize);
  return !ZSTD_isError(got) && got == block.size;
}

void PackDecoderEnd(TPackDecoder& dec) {
  if (dec.context) ZSTD_freeDCtx(static_cast<ZSTD_DCtx*>(dec.context));
  dec.context = nullptr;
}
