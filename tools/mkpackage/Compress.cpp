// mkpackage: the block encoder (zstd from Debian's libzstd) and the
// --compress option.
#include <cstdlib>

#include <zstd.h>

#include "PackCodec.h"
#include "Builder.h"

bool PackParseCompression(const std::string& text, TPackCompression& out) {
  size_t colon = text.find(':');
  std::string name = text.substr(0, colon);
  if (name == "none" && colon == std::string::npos) {
    out = TPackCompression{codecStored, 0};
    return true;
  }
  if (name != "zstd") return false;
  int level = kZstdDefaultLevel;
  if (colon != std::string::npos) {
    std::string digits = text.substr(colon + 1);
    if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
      return false;
    level = std::atoi(digits.c_str());
    if (level < 1 || level > ZSTD_maxCLevel()) return false;
  }
  out = TPackCompression{codecZstd, level};
  return true;
}

std::string PackCompressionText(const TPackCompression& c) {
  return c.codec == codecStored ? "none" : "zstd:" + std::to_string(c.level);
}

namespace {

// Whether the fastest level makes the bytes at least 1/64 smaller: bytes it
// cannot shrink (compressed or random data) are stored without the slow
// levels' attempt.
bool Compressible(const uint8_t* data, size_t n) {
  std::string probe(ZSTD_compressBound(n), '\0');
  size_t got = ZSTD_compress(&probe[0], probe.size(), data, n, 1);
  return !ZSTD_isError(got) && got < n - n / 64;
}

}  // namespace

bool PackEncodeBlock(const TPackCompression& c, const uint8_t* data, size_t n, std::string& out,
                     uint32_t& codec) {
  codec = codecStored;
  out.clear();
  if (c.codec == codecStored || n == 0) return true;
  if (c.level > 1 && !Compressible(data, n)) return true;
  ZSTD_CCtx* cctx = ZSTD_createCCtx();
  if (!cctx) return false;
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, c.level);
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_windowLog, kPackWindowLog);
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_enableLongDistanceMatching, 1);
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_checksumFlag, 0);
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_contentSizeFlag, 1);
  out.resize(ZSTD_compressBound(n));
  size_t got = ZSTD_compress2(cctx, &out[0], out.size(), data, n);
  ZSTD_freeCCtx(cctx);
  if (ZSTD_isError(got)) return false;
  // Bytes that do not get smaller stay as they are: they are copied, not decoded.
  if (got >= n) {
    out.clear();
    return true;
  }
  out.resize(got);
  codec = codecZstd;
  return true;
}

