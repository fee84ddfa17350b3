// Shared by the text fuzz targets: descriptors and texts taken from the input.
#pragma once
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Strut.h"

// One of the programs' descriptors, or one made of arbitrary bytes.
inline TTxtKeyFmt FuzzKeyFmt(FuzzedDataProvider& in) {
  static const TTxtKeyFmt* const known[] = {&fmtDefault, &fmtText, &fmtList, &fmtRaw, &fmtRecord};
  uint8_t pick = in.ConsumeIntegralInRange<uint8_t>(0, 5);
  if (pick < 5) return *known[pick];
  TTxtKeyFmt f;
  f.open = in.ConsumeIntegral<uint8_t>();
  f.close = in.ConsumeIntegral<uint8_t>();
  f.separator = in.ConsumeIntegral<uint8_t>();
  f.continuation = in.ConsumeIntegral<uint8_t>();
  f.join[0] = in.ConsumeIntegral<uint8_t>();
  f.join[1] = in.ConsumeIntegral<uint8_t>();
  f.lineEnd[0] = in.ConsumeIntegral<uint8_t>();
  f.lineEnd[1] = in.ConsumeIntegral<uint8_t>();
  f.flags = in.ConsumeIntegral<uint8_t>() & 0x0F;
  return f;
}

// Stops the run at a broken expectation, naming its line.
#define FuzzCheck(ok) FuzzCheckAt((ok), __FILE__, __LINE__)
inline void FuzzCheckAt(bool ok, const char* file, int line) {
  if (ok) return;
  std::fprintf(stderr, "broken expectation at %s:%d\n", file, line);
  std::abort();
}

// Every offset of a located key lies inside the text.
inline void FuzzCheckKeyPos(const TTxtKeyPos& p, const std::string& text) {
  const int64_t n = (int64_t)text.size();
  FuzzCheck(p.insertAt >= 0 && p.insertAt <= n);
  if (p.blockStart >= 0) {
    FuzzCheck(p.bodyStart >= 0 && p.bodyLen >= 0 && (int64_t)p.bodyStart + p.bodyLen <= n);
    FuzzCheck(p.blockLen >= 0 && (int64_t)p.blockStart + p.blockLen <= n);
    FuzzCheck(p.insertAt >= p.blockStart && p.insertAt <= p.blockStart + p.blockLen);
  } else {
    FuzzCheck(p.bodyLen == 0 && p.blockLen == 0 && p.valueStart < 0);
  }
  if (p.valueStart >= 0) {
    FuzzCheck(p.valueLen >= 0 && (int64_t)p.valueStart + p.valueLen <= n);
    FuzzCheck(p.keyFrom >= 0 && p.keyFrom < p.valueStart);
    FuzzCheck((int64_t)p.keyFrom + p.keyLen == (int64_t)p.valueStart + p.valueLen);
  }
}
