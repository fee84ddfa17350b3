// PackCodec: decoding a block's stored bytes (the builder's encoder is in
// tools/mkpackage/Compress.cpp, so that the setup program links the decoder only).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuncRef.h"
#include "PackFormat.h"

// Where read bytes go; answers false to stop (a failed write).
typedef TFuncRef<bool(const void* data, size_t size)> TPackPut;

// The largest block, decoded or stored; the codec's window is as large
// (2 to the power kPackWindowLog), so its decoder needs no more.
const uint64_t kPackBlockLimit = 16u << 20;
const int kPackWindowLog = 24;

// Decodes one block whole into out (resized to the block's size; its memory
// is kept for the next block), so the reader holds at most one block decoded,
// whatever the entries' sizes. Answers false when the stored bytes do not
// decode to exactly the block's size.
struct TPackDecoder {
  void* context = nullptr;  // the codec's state, made at the first use
};
bool PackDecodeBlock(TPackDecoder& dec, const TPackBlock& block, const uint8_t* stored,
                     std::string& out);
void PackDecoderEnd(TPackDecoder& dec);
