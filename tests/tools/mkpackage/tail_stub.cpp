// A Windows console program that serves as the stub of a package: it reads
// its own package as the setup program does and checks every entry that its
// script's [FILES] list names against the file it came from.
//
//   tail_stub.exe ROOT    the package must hold the script and the entries;
//                         each record's "Name" below the target folder
//                         («@T»\...) is the file below ROOT
//   tail_stub.exe         (no package appended) the package must be empty
// Exit status 0 when everything matched.
#include <cstdio>
#include <string>

#include "Package.h"
#include "Strut.h"
#include "Tail.h"

namespace {

TPackage gPackage;

std::string Entry(const std::string& name, bool& found) {
  std::string bytes;
  found = PackageRead(gPackage, name, bytes) == readOk;
  return bytes;
}

int CheckEntries(const std::string& root) {
  bool found;
  std::string script = Entry("[SETUPINFO]", found);
  if (TxtReadKey(script, "GLOBAL", "InfoVersion", fmtText) != "QV10C") {
    std::printf("no script in the package\n");
    return 1;
  }
  std::string list = TxtReadKey(script, "FILES", "List", fmtList);
  int n = TxtCountTkns(list, "\xC2\xA7");
  int failed = 0;
  for (int i = 0; i < n; ++i) {
    std::string record;
    TxtGetTkn(list, record, "\xC2\xA7", i, 0);
    std::string id = TxtReadKey(record, "", "Pack id", fmtRecord);
    std::string name = TxtReadKey(record, "", "Name", fmtRecord);
    const std::string target = "\xC2\xAB@T\xC2\xBB\\";
    if (name.compare(0, target.size(), target) != 0) continue;  // not a file below ROOT
    name = name.substr(target.size());
    std::string entry = Entry(id, found);
    std::vector<uint8_t> file;
    bool read = TailReadFile(root + "\\" + name, file);
    bool same = read && found && entry == std::string(file.begin(), file.end()) &&
                TxtReadKey(record, "", "Size", fmtRecord) == TxtFromInt((int32_t)file.size());
    std::printf("%s %s %d %s\n", id.c_str(), name.c_str(), (int)entry.size(), same ? "ok" : "DIFFERS");
    if (!same) ++failed;
  }
  std::string un = Entry("[UNINSTALLER]", found);
  std::printf("[UNINSTALLER] %d\n", (int)un.size());
  if (un.empty()) ++failed;
  return n > 0 && failed == 0 ? 0 : 1;
}

}  // namespace

// The package builder takes as its stub only a program that carries the
// setup program's single-instance name; this stand-in shows it in its output.
const char kSetupName[] = "QUAVSETUP";

int main(int argc, char** argv) {
  // The whole package is checked first, as the setup program does before it installs.
  TPackOpen opened = PackageOpen(gPackage, TailModulePath());
  bool intact = opened == openOk && PackageVerify(gPackage, nullptr);
  std::printf("%s stand-in: package of %d entries from %s%s\n", kSetupName,
              (int)gPackage.index.entries.size(), TailModulePath().c_str(),
              opened == openOk && !intact ? " (damaged)" : "");
  int status = argc > 1 ? (intact ? CheckEntries(argv[1]) : 1) : (opened == openNone ? 0 : 1);
  PackageClose(gPackage);
  return status;
}
