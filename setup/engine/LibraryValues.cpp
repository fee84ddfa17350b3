// engine: the two callbacks handed to the setup library: reading and
// changing the setup variables and the package's entries.
#include <cstring>

#include "Library.h"

namespace {

TSetupContext* gContext = nullptr;

// The largest entry the package's records can describe.
const uint32_t kMaxEntryBytes = 0x7FFFFFFF;

// Where an entry's bytes are copied: the caller's buffer, as far as it goes.
struct TFill {
  uint8_t* buffer;
  uint32_t room, done;
};

bool Fill(const void* data, size_t size, void* sink) {
  TFill& f = *static_cast<TFill*>(sink);
  size_t n = size < f.room - f.done ? size : f.room - f.done;
  std::memcpy(f.buffer + f.done, data, n);
  f.done += (uint32_t)n;
  return f.done < f.room;  // a full buffer stops the read
}

// The entry's size without a buffer, else the bytes copied into it (at most
// room): streamed from the package, so a large entry is never held whole.
uint32_t ReadEntry(const char* name, void* buffer, uint32_t room) {
  int64_t size = PackageSize(gContext->package, name);
  uint32_t count = size > 0 && (uint64_t)size <= kMaxEntryBytes ? (uint32_t)size : 0;
  if (!buffer) return count;
  TFill fill{static_cast<uint8_t*>(buffer), room < count ? room : count, 0};
  auto put = [&](const void* data, size_t size) { return Fill(data, size, &fill); };
  if (fill.room) PackageStream(gContext->package, PackageFind(gContext->package, name), put);
  return fill.done;
}

}  // namespace

void SetCallbackContext(TSetupContext* ctx) { gContext = ctx; }

void QV_STDCALL GetValueCallback(const char* name, void* buffer, uint32_t* size, uint32_t flags) {
  if (!size) return;
  if (!name || !gContext) {
    *size = 0;
    return;
  }
  if (flags & valPackageEntry) {
    *size = ReadEntry(name, buffer, *size);
    return;
  }
  std::string text = GetVariable(*gContext, name);
  const char* source = text.c_str();  // with its terminating zero
  uint32_t count = text.empty() ? 0 : (uint32_t)text.size() + 1;
  if (!buffer) {
    *size = count;
    return;
  }
  uint32_t n = *size < count ? *size : count;
  if (n) std::memcpy(buffer, source, n);
  *size = n;
}

void QV_STDCALL SetValueCallback(const char* name, const void* data, uint32_t* size,
                                 uint32_t flags) {
  if (!name || !gContext) return;
  if (!(flags & valPackageEntry)) {
    std::string text = data ? std::string((const char*)data) : std::string();
    SetVariable(*gContext, name, text);
    if (size) *size = text.empty() ? 0 : (uint32_t)text.size() + 1;
    return;
  }
  // An entry needs its byte count; a count with no bytes behind it changes nothing.
  if (!size) return;
  if ((*size && !data) || *size > kMaxEntryBytes || !*name) {
    *size = 0;
    return;
  }
  // A copy first: the bytes may be an entry's that is about to change. No
  // bytes delete the entry.
  std::string bytes((const char*)data, *size);
  if (bytes.empty())
    PackageDelete(gContext->package, name);
  else
    PackagePut(gContext->package, name, bytes);
  *size = (uint32_t)bytes.size();
}
