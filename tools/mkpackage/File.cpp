// mkpackage: plain file access for the host (POSIX) and Windows (Win32), with
// 64-bit sizes so that packages of several GB stream through.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "PathRules.h"
#include "Builder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace {

// Pieces of 1 MB: the buffer stays in the processor's cache between the read
// and the write. (The system's own file-to-file copy is slower here, as the
// entries' data rarely starts on a page boundary of the output.)
const int64_t kChunk = 1 << 20;

// The fields are padded with zeros, as in "2024/03/05 07:08:09", so these texts sort in order of
// time.
std::string TimeText(int year, int month, int day, int hour, int minute, int second) {
  char s[64];
  std::snprintf(s, sizeof s, "%.4d/%.2d/%.2d %.2d:%.2d:%.2d", year, month, day, hour, minute,
                second);
  return s;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

unsigned PkgProcessId() {
#ifdef _WIN32
  return (unsigned)GetCurrentProcessId();
#else
  return (unsigned)getpid();
#endif
}

// Copies from the current position of both files, so callers seek first. With 2.5 MB it makes
// passes of 1, 1 and 0.5 MB. The buffer is static and shared by all calls, so two copies must not
// run at the same time.
bool PkgCopy(const TPkgFile& from, const TPkgFile& to, uint64_t n, TPkgStep step) {
  static std::vector<uint8_t> buffer((size_t)kChunk);
  while (n > 0) {
    // The comparison is unsigned, so the cast to int64_t happens only for values below 1 MB.
    int64_t want = n < (uint64_t)kChunk ? (int64_t)n : kChunk;
    if (!PkgReadAll(from, buffer.data(), want) || !PkgWrite(to, buffer.data(), want)) return false;
    n -= (uint64_t)want;
    // Progress is reported per piece, after it is written, and the pieces add up to n.
    if (step) step((uint64_t)want);
  }
  return true;
}

// The name stays in the target's folder, so a later PkgRename does not have to cross file systems.
// The process id keeps two runs apart, but within one run the same path gives the same name.
std::string PkgTempBeside(const std::string& path) {
  char tag[48];
  std::snprintf(tag, sizeof tag, ".%u.part", PkgProcessId());
  return path + tag;
}

// Joins rel to root, or answers the empty text if rel could lead elsewhere: an empty or absolute
// path, a colon (as in "C:x") or a ".." part. It works on the text alone and does not look at the
// disk. Root "src" and rel "a//./b\c" give "src/a/b/c", as empty and "." parts are dropped.
std::string PkgBelow(const std::string& root, const std::string& rel) {
  if (rel.empty() || IsSeparator(rel[0]) || rel.find(':') != std::string::npos) return "";
  std::string joined = root;
  if (!joined.empty() && !IsSeparator(joined.back())) joined += '/';
  size_t i = 0;
  // The bound includes rel.size(), so a separator at the end just yields one more empty part,
  // which is skipped.
  while (i <= rel.size()) {
    size_t j = i;
    while (j < rel.size() && !IsSeparator(rel[j])) ++j;
    std::string part = rel.substr(i, j - i);
    if (part == "..") return "";
    if (!part.empty() && part != ".") {
      if (!joined.empty() && !IsSeparator(joined.back())) joined += '/';
      joined += part;
    }
    i = j + 1;
  }
  return joined;
}

// PkgRead may deliver less than asked, at most 1 MB a call, hence the loop. The end of the file
// before n bytes is a failure; n of 0 succeeds without a read.
bool PkgReadAll(const TPkgFile& f, void* buffer, int64_t n) {
  uint8_t* p = static_cast<uint8_t*>(buffer);
  while (n > 0) {
    int64_t got = PkgRead(f, p, n);
    if (got <= 0) return false;
    p += got;
    n -= got;
  }
  return true;
}

bool PkgReadText(const std::string& path, std::string& text) {
  TPkgFile f;
  if (!PkgOpenRead(path, f)) return false;
  int64_t size = PkgSize(f);
  // Texts are held in memory whole, so 1 GB or more is refused, as is a size that cannot be read
  // (-1).
  bool ok = size >= 0 && size < (1 << 30);
  if (ok) {
    text.assign((size_t)size, '\0');
    ok = size == 0 || PkgReadAll(f, &text[0], size);
  }
  PkgClose(f);
  return ok;
}

// Compares the file's identity, not its name, so two spellings of a path or two hard links count
// as the same file. Both must exist: two missing paths have equal zero fields and would otherwise
// match.
bool PkgSameFile(const std::string& a, const std::string& b) {
  TPkgStat x = PkgStatPath(a), y = PkgStatPath(b);
  return x.exists && y.exists && x.volume == y.volume && x.id == y.id;
}

#ifdef _WIN32

namespace {
HANDLE H(const TPkgFile& f) { return (HANDLE)f.handle; }
}  // namespace

bool PkgOpenRead(const std::string& path, TPkgFile& f) {
  // Sharing for reading only means the open fails while another program has the file open for
  // writing, and keeps writers out while it is read.
  HANDLE h = CreateFileW(FsWidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  f.handle = (intptr_t)h;
  return h != INVALID_HANDLE_VALUE;
}

// The last parameter has no use here, as Windows has no permission bit for programs. An existing
// file is emptied.
bool PkgCreate(const std::string& path, TPkgFile& f, bool) {
  HANDLE h = CreateFileW(FsWidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  f.handle = (intptr_t)h;
  return h != INVALID_HANDLE_VALUE;
}

void PkgStdout(TPkgFile& f) { f.handle = (intptr_t)GetStdHandle(STD_OUTPUT_HANDLE); }

void PkgClose(TPkgFile& f) {
  // Standard output belongs to the process and stays open. The handle is invalidated afterwards,
  // so a second close does nothing.
  if (H(f) != INVALID_HANDLE_VALUE && H(f) != GetStdHandle(STD_OUTPUT_HANDLE)) CloseHandle(H(f));
  f.handle = (intptr_t)INVALID_HANDLE_VALUE;
}

int64_t PkgSize(const TPkgFile& f) {
  LARGE_INTEGER size;
  return GetFileSizeEx(H(f), &size) ? (int64_t)size.QuadPart : -1;
}

bool PkgSeek(const TPkgFile& f, uint64_t offset) {
  LARGE_INTEGER at;
  at.QuadPart = (LONGLONG)offset;
  return SetFilePointerEx(H(f), at, nullptr, FILE_BEGIN) != 0;
}

// One call delivers at most 1 MB, which also keeps the count within a DWORD. The answer is 0 at
// the end of the file and -1 on an error.
int64_t PkgRead(const TPkgFile& f, void* buffer, int64_t n) {
  DWORD got = 0;
  DWORD want = n > kChunk ? (DWORD)kChunk : (DWORD)n;
  if (!ReadFile(H(f), buffer, want, &got, nullptr)) return -1;
  return (int64_t)got;
}

bool PkgWrite(const TPkgFile& f, const void* buffer, int64_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  while (n > 0) {
    DWORD put = 0;
    DWORD want = n > kChunk ? (DWORD)kChunk : (DWORD)n;
    // A write that succeeds with no bytes put would repeat forever, so it counts as a failure.
    if (!WriteFile(H(f), p, want, &put, nullptr) || put == 0) return false;
    p += put;
    n -= put;
  }
  return true;
}

bool PkgRename(const std::string& from, const std::string& to) {
  // The flag replaces an existing target, as rename does on POSIX.
  return MoveFileExW(FsWidePath(from).c_str(), FsWidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

void PkgRemove(const std::string& path) { DeleteFileW(FsWidePath(path).c_str()); }

bool PkgIsTerminal() {
  DWORD mode;
  // GetConsoleMode succeeds only for a console, so a redirected error stream answers false.
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

TPkgStat PkgStatPath(const std::string& path) {
  TPkgStat s{false, false, 0, std::string(), 0, 0};
  // No access rights are asked for and all sharing is allowed, so files in use elsewhere can be
  // examined too. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder.
  HANDLE h = CreateFileW(FsWidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return s;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(h, &info)) {
    s.exists = true;
    s.isFile = !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
               GetFileType(h) == FILE_TYPE_DISK;
    s.size = (uint64_t)info.nFileSizeHigh << 32 | info.nFileSizeLow;
    s.volume = info.dwVolumeSerialNumber;
    s.id = (uint64_t)info.nFileIndexHigh << 32 | info.nFileIndexLow;
    FILETIME local;
    SYSTEMTIME t;
    // If the time cannot be converted, it stays empty while the other fields hold.
    if (FileTimeToLocalFileTime(&info.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, &t))
      s.time = TimeText(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  }
  CloseHandle(h);
  return s;
}

#else

namespace {
int Fd(const TPkgFile& f) { return (int)f.handle; }
}  // namespace

bool PkgOpenRead(const std::string& path, TPkgFile& f) {
  f.handle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return f.handle >= 0;
}

bool PkgCreate(const std::string& path, TPkgFile& f, bool program) {
  // The process's umask narrows these modes, and they apply only to a newly created file; an
  // existing one keeps its own.
  f.handle = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, program ? 0777 : 0666);
  return f.handle >= 0;
}

void PkgStdout(TPkgFile& f) { f.handle = 1; }

void PkgClose(TPkgFile& f) {
  // Leaves descriptors 0 to 2 open, among them the 1 that PkgStdout hands out, and passes over the
  // -1 of a failed open.
  if (f.handle > 2) close(Fd(f));
  f.handle = -1;
}

int64_t PkgSize(const TPkgFile& f) {
  struct stat st;
  return fstat(Fd(f), &st) == 0 ? (int64_t)st.st_size : -1;
}

bool PkgSeek(const TPkgFile& f, uint64_t offset) {
  return lseek(Fd(f), (off_t)offset, SEEK_SET) == (off_t)offset;
}

int64_t PkgRead(const TPkgFile& f, void* buffer, int64_t n) {
  for (;;) {
    ssize_t got = read(Fd(f), buffer, (size_t)(n > kChunk ? kChunk : n));
    // A read interrupted by a signal is repeated; other errors go back as -1.
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool PkgWrite(const TPkgFile& f, const void* buffer, int64_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  while (n > 0) {
    ssize_t put = write(Fd(f), p, (size_t)(n > kChunk ? kChunk : n));
    // Must come before the next test, which would take an interrupted write for a failure.
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= put;
  }
  return true;
}

bool PkgRename(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

void PkgRemove(const std::string& path) { unlink(path.c_str()); }

bool PkgIsTerminal() { return isatty(2) != 0; }

TPkgStat PkgStatPath(const std::string& path) {
  TPkgStat s{false, false, 0, std::string(), 0, 0};
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  // stat follows symbolic links, so a link to a regular file counts as one. Folders, pipes and
  // devices exist but are no files here.
  s.isFile = S_ISREG(st.st_mode);
  s.size = (uint64_t)st.st_size;
  s.volume = (uint64_t)st.st_dev;
  s.id = (uint64_t)st.st_ino;
  struct tm t;
  time_t mtime = st.st_mtime;
  // struct tm counts years from 1900 and months from 0, hence the additions.
  if (localtime_r(&mtime, &t))
    s.time = TimeText(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return s;
}

#endif
