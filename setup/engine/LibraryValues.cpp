// engine: the two callbacks handed to the setup library: reading and
// changing the setup variables and the package's entries.
#include <cstring>

#include "Tail.h"
#include "Library.h"

namespace {

TSetupContext* gContext = nullptr;

// The largest entry the package's records can describe.
const uint32_t kMaxEntryBytes = 0x7FFFFFFF;

}  // namespace

void SetCallbackContext(TSetupContext* ctx) { gContext = ctx; }

void QV_STDCALL GetValueCallback(const char* name, void* buffer, uint32_t* size, uint32_t flags) {
  if (!size) return;
  if (!name || !gContext) {
    *size = 0;
    return;
  }
  std::string text;
  const void* source = nullptr;
  uint32_t count = 0;
  if (flags & valPackageEntry) {
    TailEntryLoc entry = TailFindEntry(gContext->package, name, false);
    if (entry.data && entry.dataLength > 0) {
      source = entry.data;
      count = (uint32_t)entry.dataLength;
    }
  } else {
    text = GetVariable(*gContext, name);
    source = text.c_str();  // with its terminating zero
    count = text.empty() ? 0 : (uint32_t)text.size() + 1;
  }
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
  // A copy first: the bytes may lie inside the package that is about to change.
  std::string bytes((const char*)data, *size);
  TailDeleteEntry(gContext->package, name, false);
  TailAddEntry(gContext->package, name, bytes.data(), (int32_t)bytes.size(), false);
  TailEntryLoc stored = TailFindEntry(gContext->package, name, false);
  *size = stored.dataLength > 0 ? (uint32_t)stored.dataLength : 0;
}
