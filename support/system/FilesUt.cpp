// FilesUt: opening files by mode word, whole-file reads and writes, deletion
// and the attribute test.
#include "FilesUt.h"

#ifdef _WIN32

#include <cstdlib>

#include "Owned.h"
#include "PathRules.h"
#include "SysResult.h"

namespace {

// The calling thread's system error, for the caller to answer; a failure
// always has a code.
uint32_t SystemError() { return SysLastError().code; }

DWORD AccessOf(uint32_t mode) {
  return (mode & fsRead ? GENERIC_READ : 0) | (mode & fsWrite ? GENERIC_WRITE : 0);
}

DWORD ShareOf(uint32_t mode) {
  return (mode & fsShareRead ? FILE_SHARE_READ : 0) | (mode & fsShareWrite ? FILE_SHARE_WRITE : 0);
}

DWORD DispositionOf(uint32_t mode) {
  if (mode & fsCreateNew) return CREATE_NEW;
  return mode & fsOpenAlways ? OPEN_ALWAYS : OPEN_EXISTING;
}

DWORD AttributesAndFlagsOf(uint32_t mode) {
  static const struct {
    uint32_t bit;
    DWORD value;
  } table[] = {
      {fsAttrArchive, FILE_ATTRIBUTE_ARCHIVE},       {fsAttrHidden, FILE_ATTRIBUTE_HIDDEN},
      {fsAttrReadOnly, FILE_ATTRIBUTE_READONLY},     {fsAttrSystem, FILE_ATTRIBUTE_SYSTEM},
      {fsDeleteOnClose, FILE_FLAG_DELETE_ON_CLOSE},  {fsSequential, FILE_FLAG_SEQUENTIAL_SCAN},
      {fsRandomAccess, FILE_FLAG_RANDOM_ACCESS},     {fsNoBuffering, FILE_FLAG_NO_BUFFERING},
      {fsOverlapped, FILE_FLAG_OVERLAPPED},          {fsWriteThrough, FILE_FLAG_WRITE_THROUGH},
  };
  DWORD result = FILE_ATTRIBUTE_NORMAL;
  for (const auto& entry : table)
    if (mode & entry.bit) result |= entry.value;
  return result;
}

// Reads the whole file into the memory that grow gives (called once with the
// file size; answers the memory to fill or null).
typedef TFuncRef<void*(size_t size)> TGrow;

bool ReadWhole(const std::string& path, uint32_t mode, TGrow grow, size_t& done) {
  done = 0;
  TOwnedHandle file(FsOpen(path, mode));
  if (!file) return false;
  LARGE_INTEGER size;
  bool ok = GetFileSizeEx(file.Get(), &size) != 0;
  if (!ok) SystemError();
  // A text or buffer holds at most 2^31 - 1 bytes.
  ok = ok && size.QuadPart <= 0x7FFFFFFF;
  char* dest = ok ? (char*)grow((size_t)size.QuadPart) : nullptr;
  ok = ok && (dest != nullptr || size.QuadPart == 0);
  while (ok && done < (size_t)size.QuadPart) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), dest + done, (DWORD)((size_t)size.QuadPart - done), &got, nullptr)) {
      SystemError();
      ok = false;
    } else if (got == 0) {
      break;  // the file became shorter meanwhile
    }
    done += got;
  }
  return ok;
}

// Whether the heap can give size bytes now. The programs' operator new ends
// the program when it cannot (support/runtime/QuietNew.cpp), so a read asks
// the heap first and takes a file too large for the memory as a failed read.
bool HeapHas(size_t size) {
  void* probe = std::malloc(size);
  std::free(probe);
  return probe != nullptr;
}

template <class TBuffer>
void* Grow(TBuffer& text, size_t size) {
  if (size > text.max_size()) return nullptr;  // more than a text holds: a failed read too
  // The text takes size bytes and its terminating zero.
  if (size > text.capacity() && !HeapHas(size + 1)) return nullptr;  // no memory for the file
  text.resize(size);
  return size ? &text[0] : nullptr;
}

// Writes all bytes from the handle's position; answers the system error of a
// write that fails or puts nothing (0 when all went).
uint32_t WriteHandle(HANDLE file, const void* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    DWORD put = 0;
    if (!WriteFile(file, (const char*)bytes + done, (DWORD)(size - done), &put, nullptr))
      return SystemError();
    if (put == 0) return ERROR_WRITE_FAULT;
    done += put;
  }
  return 0;
}

// Runs the producer into the file: the error of its first failed write, or
// ERROR_INVALID_DATA when the producer failed by itself.
uint32_t Produce(HANDLE file, TFsProduce produce) {
  uint32_t error = 0;
  auto put = [&](const void* data, size_t size) {
    error = WriteHandle(file, data, size);
    return error == 0;
  };
  if (produce(put)) return 0;
  return error ? error : ERROR_INVALID_DATA;
}

// A span of bytes in memory as a producer.
auto SpanProducer(const void* bytes, size_t size) {
  return [bytes, size](TFsPut put) { return size == 0 || put(bytes, size); };
}

uint32_t WriteWhole(const std::string& path, const void* bytes, size_t size, uint32_t mode) {
  return FsWriteAllFromError(path, SpanProducer(bytes, size), mode);
}

}  // namespace

HANDLE FsOpen(const std::string& path, uint32_t mode, uint32_t& error) {
  error = 0;
  if (!FsPathFits(path)) {
    error = ERROR_INVALID_NAME;
    return INVALID_HANDLE_VALUE;
  }
  HANDLE file = CreateFileW(FsWidePath(path).c_str(), AccessOf(mode), ShareOf(mode), nullptr,
                            DispositionOf(mode), AttributesAndFlagsOf(mode), nullptr);
  if (file == INVALID_HANDLE_VALUE) error = SystemError();
  return file;
}

HANDLE FsOpen(const std::string& path, uint32_t mode) {
  uint32_t error;
  return FsOpen(path, mode, error);
}

std::string FsReadAll(const std::string& path, uint32_t mode) {
  std::string text;
  size_t done;
  if (!ReadWhole(path, mode, [&](size_t size) { return Grow(text, size); }, done)) return std::string();
  text.resize(done);
  return text;
}

bool FsReadAll(const std::string& path, uint32_t mode, std::vector<uint8_t>& buf) {
  buf.clear();
  size_t done;
  bool ok = ReadWhole(path, mode, [&](size_t size) { return Grow(buf, size); }, done);
  buf.resize(ok ? done : 0);
  return ok;
}

bool FsWriteAll(const std::string& path, const std::string& bytes, uint32_t mode) {
  return WriteWhole(path, bytes.data(), bytes.size(), mode) == 0;
}

bool FsWriteAll(const std::string& path, const std::vector<uint8_t>& bytes, uint32_t mode) {
  return FsWriteAllError(path, bytes, mode) == 0;
}

uint32_t FsWriteAllError(const std::string& path, const std::vector<uint8_t>& bytes, uint32_t mode) {
  return WriteWhole(path, bytes.data(), bytes.size(), mode);
}

// The error of the first step that failed: the open, a write (or the
// producer), the cut.
uint32_t FsWriteAllFromError(const std::string& path, TFsProduce produce, uint32_t mode) {
  uint32_t error = 0;
  TOwnedHandle file(FsOpen(path, mode, error));
  if (!file) return error;
  if (SetFilePointer(file.Get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
    error = SystemError();
  if (!error) error = Produce(file.Get(), produce);
  if (!SetEndOfFile(file.Get()) && !error) error = SystemError();
  return error;
}

bool FsWriteNew(const std::string& path, const std::vector<uint8_t>& bytes, const FILETIME* localTime) {
  return FsWriteNewFrom(path, SpanProducer(bytes.data(), bytes.size()), localTime);
}

bool FsWriteNewFrom(const std::string& path, TFsProduce produce, const FILETIME* localTime) {
  FILETIME utc;
  if (localTime && !LocalFileTimeToFileTime(localTime, &utc)) localTime = nullptr;
  TOwnedHandle file(FsOpen(path, fsWrite | fsCreateNew));
  if (!file) return false;
  bool ok = Produce(file.Get(), produce) == 0;
  // The time is set last, so that no write changes it again.
  if (ok && localTime && !SetFileTime(file.Get(), &utc, &utc, &utc)) {
    SystemError();
    ok = false;
  }
  file.Reset();
  // What a failed write left (a part of the data) is not kept.
  if (!ok) DeleteFileW(FsWidePath(path).c_str());
  return ok;
}

DWORD FsChainAttributes(const std::string& path) {
  if (path.size() <= 3) return GetFileAttributesW(FsWidePath(path).c_str());  // the drive root
  DWORD attr = INVALID_FILE_ATTRIBUTES;
  size_t end = 2;  // the "\" after "C:"
  do {
    end = path.find('\\', end + 1);
    std::string part = path.substr(0, end);
    attr = GetFileAttributesW(FsWidePath(part).c_str());
    if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_REPARSE_POINT))
      return INVALID_FILE_ATTRIBUTES;
    if (end != std::string::npos && !(attr & FILE_ATTRIBUTE_DIRECTORY))
      return INVALID_FILE_ATTRIBUTES;  // a file where a folder should be
  } while (end != std::string::npos);
  return attr;
}

bool FsAttrMatch(const std::string& path, uint32_t mask) {
  if (!FsPathFits(path)) return false;
  DWORD attr = GetFileAttributesW(FsWidePath(path).c_str());
  if (attr == INVALID_FILE_ATTRIBUTES) return false;
  return ((attr ? attr : fsAttrZero) & mask) != 0;
}

TSysResult FsDelete(const std::string& path) {
  if (!FsPathFits(path)) return SysFailure(ERROR_INVALID_NAME);
  const std::wstring wide = FsWidePath(path);
  DWORD attr = GetFileAttributesW(wide.c_str());
  if (attr == INVALID_FILE_ATTRIBUTES) return SysLastError();
  if (attr & FILE_ATTRIBUTE_DIRECTORY) return SysFailure(ERROR_ACCESS_DENIED);  // as DeleteFile answers
  // Only the read-only attribute stands in the way of a deletion; the others
  // are left alone (changing them opens the file once more, which costs about
  // as much as the deletion itself).
  const bool readOnly = (attr & FILE_ATTRIBUTE_READONLY) != 0;
  if (readOnly && !SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL)) return SysLastError();
  if (DeleteFileW(wide.c_str())) return SysOk();
  TSysResult failed = SysLastError();
  if (readOnly) SetFileAttributesW(wide.c_str(), attr);
  return failed;
}

#endif
