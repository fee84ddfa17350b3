// The floor of the peer benchmark: the least a program can do to put a
// payload's files on the disk, or to take them off again, under the same
// system. It writes every file of a payload from memory (one buffer of the
// file's size, at most 8 MB, written as often as the size needs), or deletes
// every file and folder, with the plain file calls and nothing else: no
// package, no checks, no log, no journal. Its time is what ours is compared
// with as the machine's limit.
//   qv_peer_floor write FOLDER COUNT SIZE PERDIR   COUNT files of SIZE bytes
//   qv_peer_floor delete FOLDER COUNT PERDIR       the same files and folders
// The names are the payload's: f00000, f00001, ... in FOLDER (PERDIR 0), or
// PERDIR of them to a subfolder d000, d001, ... Exit code 0 when every call
// succeeded, 1 otherwise.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::wstring Digits(unsigned long value, int width) {
  std::wstring out((size_t)width, L'0');
  for (int i = width - 1; i >= 0 && value; --i, value /= 10) out[(size_t)i] = (wchar_t)(L'0' + value % 10);
  return out;
}

std::wstring Wide(const char* text) {
  std::wstring out;
  while (*text) out += (wchar_t)(unsigned char)*text++;
  return out;
}

// The folder of file i (the payload's folder or its subfolder), with a backslash.
std::wstring FolderOf(const std::wstring& root, unsigned long i, unsigned long perDir) {
  return perDir ? root + L"\\d" + Digits(i / perDir, 3) + L"\\" : root + L"\\";
}

bool WriteAll(const std::wstring& root, unsigned long count, unsigned long long size, unsigned long perDir) {
  bool ok = CreateDirectoryW(root.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
  const size_t chunk = (size_t)(size < (8u << 20) ? size : (8u << 20));
  std::vector<char> bytes(chunk ? chunk : 1);
  uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = (char)x;
  }
  for (unsigned long i = 0; i < count; ++i) {
    const std::wstring folder = FolderOf(root, i, perDir);
    if (perDir && i % perDir == 0) ok = CreateDirectoryW(folder.c_str(), nullptr) && ok;
    HANDLE h = CreateFileW((folder + L"f" + Digits(i, 5)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      ok = false;
      continue;
    }
    for (unsigned long long done = 0; done < size;) {
      DWORD n = (DWORD)(size - done < chunk ? size - done : chunk), put = 0;
      if (!WriteFile(h, bytes.data(), n, &put, nullptr) || put != n) {
        ok = false;
        break;
      }
      done += n;
    }
    CloseHandle(h);
  }
  return ok;
}

bool DeleteAll(const std::wstring& root, unsigned long count, unsigned long perDir) {
  bool ok = true;
  for (unsigned long i = 0; i < count; ++i) {
    const std::wstring folder = FolderOf(root, i, perDir);
    ok = DeleteFileW((folder + L"f" + Digits(i, 5)).c_str()) && ok;
    if (perDir && (i % perDir == perDir - 1 || i == count - 1)) ok = RemoveDirectoryW(folder.c_str()) && ok;
  }
  return RemoveDirectoryW(root.c_str()) && ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "write" && argc == 6)
    return WriteAll(Wide(argv[2]), std::strtoul(argv[3], nullptr, 10), std::strtoull(argv[4], nullptr, 10),
                    std::strtoul(argv[5], nullptr, 10))
               ? 0
               : 1;
  if (mode == "delete" && argc == 5)
    return DeleteAll(Wide(argv[2]), std::strtoul(argv[3], nullptr, 10), std::strtoul(argv[4], nullptr, 10)) ? 0 : 1;
  std::fprintf(stderr, "usage: qv_peer_floor write FOLDER COUNT SIZE PERDIR | delete FOLDER COUNT PERDIR\n");
  return 2;
}
