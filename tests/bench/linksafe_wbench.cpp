// What the link-safe file calls cost (Windows, under Wine): per file, the
// removal's handle-checked deletion (FsDeleteFileAt) against DeleteFileW of
// the same files, the folder chains made one checked level at a time
// (FsForceDirsAt) against CreateDirectoryW, and the two ways of reading a
// handle's attributes (GetFileInformationByHandle also asks the volume).
// Scratch folder: C:\qvlinkbench (removed at the end).
#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "LinkSafe.h"
#include "TextCodec.h"

namespace {

const char kRoot[] = "C:\\qvlinkbench";
const int kFiles = 1000;
const int kFolders = 100;

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string Name(int i) {
  std::string digits = std::to_string(100000 + i).substr(1);
  return std::string(kRoot) + "\\f" + digits;
}

void MakeFiles() {
  for (int i = 0; i < kFiles; ++i) {
    HANDLE h = CreateFileW(TxtWide(Name(i)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(h, "x", 1, &put, nullptr);
    CloseHandle(h);
  }
}

// Microseconds per call of what over the files.
template <class Call>
double PerFile(Call call) {
  double t0 = Now();
  for (int i = 0; i < kFiles; ++i) call(i);
  return (Now() - t0) * 1e6 / kFiles;
}

void Report(const char* what, double ours, const char* plainWhat, double plain) {
  std::printf("%-44s %8.1f us   %-28s %8.1f us   ratio %5.2f x\n", what, ours, plainWhat, plain,
              plain > 0 ? ours / plain : 0.0);
}

}  // namespace

int main() {
  setvbuf(stdout, nullptr, _IONBF, 0);
  CreateDirectoryW(TxtWide(kRoot).c_str(), nullptr);
  MakeFiles();
  double plain = PerFile([](int i) { DeleteFileW(TxtWide(Name(i)).c_str()); });
  MakeFiles();
  int refused = 0;
  double ours = PerFile([&](int i) { refused += FsDeleteFileAt(Name(i)).Ok() ? 0 : 1; });
  Report("FsDeleteFileAt, 1,000 files in one folder", ours, "DeleteFileW", plain);
  if (refused) std::printf("  (%d deletions refused!)\n", refused);

  MakeFiles();
  HANDLE h = CreateFileW(TxtWide(Name(0)).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  double full = PerFile([&](int) {
    BY_HANDLE_FILE_INFORMATION info;
    GetFileInformationByHandle(h, &info);
  });
  double tag = PerFile([&](int) {
    FILE_ATTRIBUTE_TAG_INFO info;
    GetFileInformationByHandleEx(h, FileAttributeTagInfo, &info, sizeof info);
  });
  CloseHandle(h);
  Report("GetFileInformationByHandle", full, "...Ex(FileAttributeTagInfo)", tag);
  for (int i = 0; i < kFiles; ++i) DeleteFileW(TxtWide(Name(i)).c_str());

  const auto chain = [](const char* kind, int i) {
    return std::string(kRoot) + "\\" + kind + "\\a" + std::to_string(i) + "\\b";
  };
  double t0 = Now();
  for (int i = 0; i < kFolders; ++i) FsForceDirsAt(chain("ours", i));
  double made = (Now() - t0) * 1e6 / kFolders;
  t0 = Now();
  CreateDirectoryW(TxtWide(std::string(kRoot) + "\\plain").c_str(), nullptr);
  for (int i = 0; i < kFolders; ++i) {
    std::string b = chain("plain", i);
    CreateDirectoryW(TxtWide(b.substr(0, b.size() - 2)).c_str(), nullptr);
    CreateDirectoryW(TxtWide(b).c_str(), nullptr);
  }
  double plainMade = (Now() - t0) * 1e6 / kFolders;
  Report("FsForceDirsAt, 100 chains of two new levels", made, "CreateDirectoryW x2", plainMade);
  for (const char* kind : {"ours", "plain"}) {
    for (int i = 0; i < kFolders; ++i) {
      std::string b = chain(kind, i);
      RemoveDirectoryW(TxtWide(b).c_str());
      RemoveDirectoryW(TxtWide(b.substr(0, b.size() - 2)).c_str());
    }
    RemoveDirectoryW(TxtWide(std::string(kRoot) + "\\" + kind).c_str());
  }
  RemoveDirectoryW(TxtWide(kRoot).c_str());
  return 0;
}
#else
int main() { return 0; }
#endif
