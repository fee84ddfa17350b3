// engine: the two callbacks handed to the setup library: reading and
// changing the setup variables and the package's entries.
#include <cstring>

#include "Library.h"
#include "TextCodec.h"

namespace {

TSetupContext* gContext = nullptr;
bool gUtf8 = true;  // the library's texts are UTF-8, not in the ANSI code page

// A text of the library as ours (UTF-8), and ours as the library's. Outside
// Windows there is no code page: the texts pass as they are.
std::string FromLibrary(const char* text) {
#ifdef _WIN32
  if (!gUtf8) return TxtUtf8(TxtAnsiToWide(text));
#endif
  return text;
}

std::string ToLibrary(const std::string& text) {
#ifdef _WIN32
  if (!gUtf8) return TxtWideToAnsi(TxtWide(text));
#endif
  return text;
}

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

void SetCallbackContext(TSetupContext* ctx, bool utf8) {
  gContext = ctx;
  gUtf8 = utf8;
}

void QV_STDCALL GetValueCallback(const char* name, void* buffer, uint32_t* size, uint32_t flags) {
  if (!size) return;
  if (!name || !gContext) {
    *size = 0;
    return;
  }
  if (flags & valPackageEntry) {
    *size = ReadEntry(FromLibrary(name).c_str(), buffer, *size);
    return;
  }
  std::string text = ToLibrary(GetVariable(*gContext, FromLibrary(name)));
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
    std::string given = data ? std::string((const char*)data) : std::string();
    SetVariable(*gContext, FromLibrary(name), FromLibrary(given.c_str()));
    if (size) *size = given.empty() ? 0 : (uint32_t)given.size() + 1;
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
  const std::string entry = FromLibrary(name);
  if (bytes.empty())
    PackageDelete(gContext->package, entry);
  else
    PackagePut(gContext->package, entry, bytes);
  *size = (uint32_t)bytes.size();
}
