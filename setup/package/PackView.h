// PackView: read-only mapped views of a file, for reading the package where
// it lies in the setup program's own file instead of copying it into memory.
// A view covers a byte range; the system maps the pages around it.
#pragma once
#include <cstdint>
#include <string>

struct TPackFile {
  intptr_t handle = -1;   // file descriptor or Windows handle
  intptr_t mapping = -1;  // Windows: the file-mapping object
  uint64_t size = 0;
};

bool PackFileOpen(const std::string& path, TPackFile& f);
void PackFileClose(TPackFile& f);

struct TPackView {
  const uint8_t* data = nullptr;  // the first byte asked for
  uint64_t size = 0;
  void* base = nullptr;  // what the system mapped
  uint64_t baseSize = 0;
};

// Maps [offset, offset + size) of the file (size > 0, inside the file); false
// when it cannot.
bool PackViewMap(const TPackFile& f, uint64_t offset, uint64_t size, TPackView& view);
void PackViewUnmap(TPackView& view);
