// Owned: one owner for a system handle, which closes it when the owner goes
// (at the end of its scope, on Reset, or when another handle is moved in).
//
// An owner cannot be copied, only moved; a moved-from owner holds nothing.
// No operation throws, so the owners work in the programs, which are built
// without exceptions. Each kind of handle is one set of traits: its type, the
// value that means "none", what counts as a handle and how it is closed.
//
//   TOwnedHandle file(CreateFileA(...));        // CloseHandle
//   if (!file) return SysLastError();
//   TOwnedKey key;                              // RegCloseKey
//   RegOpenKeyExA(root, name, 0, KEY_READ, key.Put());
//   TOwnedFind find(FindFirstFileA(...));       // FindClose
//   TOwnedView view(MapViewOfFile(...));        // UnmapViewOfFile
#pragma once

template <typename Traits>
class TOwned {
 public:
  using Type = typename Traits::Type;

  TOwned() = default;
  explicit TOwned(Type value) : value_(value) {}
  TOwned(TOwned&& other) noexcept : value_(other.Release()) {}
  TOwned& operator=(TOwned&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  TOwned(const TOwned&) = delete;
  TOwned& operator=(const TOwned&) = delete;
  ~TOwned() { Reset(); }

  // The handle, still owned here.
  Type Get() const { return value_; }
  bool Valid() const { return Traits::Valid(value_); }
  explicit operator bool() const { return Valid(); }
  // Gives the handle up without closing it: the caller owns it now.
  Type Release() {
    Type value = value_;
    value_ = Traits::None();
    return value;
  }
  // Closes what is held and takes value.
  void Reset(Type value = Traits::None()) {
    if (Traits::Valid(value_)) Traits::Close(value_);
    value_ = value;
  }
  // Closes what is held and answers the place a system call writes a new
  // handle to (an "out" parameter).
  Type* Put() {
    Reset();
    return &value_;
  }

 private:
  Type value_ = Traits::None();
};

#ifdef _WIN32
#include <windows.h>

// A kernel object (file, process, thread, mutex, mapping). The creating calls
// answer either nullptr or INVALID_HANDLE_VALUE for none: neither is closed.
struct TKernelHandleTraits {
  using Type = HANDLE;
  static Type None() { return nullptr; }
  static bool Valid(Type h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Type h) { CloseHandle(h); }
};

// An open registry key. The predefined roots (HKEY_LOCAL_MACHINE ...) are not
// owned by anyone and must not be put here.
struct TKeyHandleTraits {
  using Type = HKEY;
  static Type None() { return nullptr; }
  static bool Valid(Type h) { return h != nullptr; }
  static void Close(Type h) { RegCloseKey(h); }
};

// A search of FindFirstFileA.
struct TFindHandleTraits {
  using Type = HANDLE;
  static Type None() { return INVALID_HANDLE_VALUE; }
  static bool Valid(Type h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(Type h) { FindClose(h); }
};

// A view of MapViewOfFile: its base address.
struct TViewHandleTraits {
  using Type = const void*;
  static Type None() { return nullptr; }
  static bool Valid(Type h) { return h != nullptr; }
  static void Close(Type h) { UnmapViewOfFile(h); }
};

using TOwnedHandle = TOwned<TKernelHandleTraits>;
using TOwnedKey = TOwned<TKeyHandleTraits>;
using TOwnedFind = TOwned<TFindHandleTraits>;
using TOwnedView = TOwned<TViewHandleTraits>;
#endif
