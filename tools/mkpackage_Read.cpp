// mkpackage list / extract: reading the entries of a built package.
#include "mkpackage.h"

namespace {

// Opens the package and walks it; answers the exit status with a message for
// a walk that did not run to its end or its stop.
int Walk(const std::string& path, TPkgVisit visit, void* context, TPkgWalk& result) {
  TPkgFile f;
  if (!PkgOpenRead(path, f)) return PkgFail("package " + path + " not found");
  result = PkgWalk(f, visit, context);
  PkgClose(f);
  switch (result) {
    case walkNoHeader: return PkgFail(path + " carries no package");
    case walkDamaged: return PkgFail(path + ": the package is damaged behind the entries shown");
    case walkReadError: return PkgFail("cannot read " + path);
    default: return 0;
  }
}

bool ListOne(const TPkgEntry& e, void*) {
  std::string size = PkgNum(e.dataLength);
  if (size.size() < 12) size.insert(0, 12 - size.size(), ' ');
  gPkgOut(size + "  " + e.name + "\n");
  return true;
}

struct TFound {
  std::string name;
  TPkgEntry entry;
  bool found;
};

bool FindOne(const TPkgEntry& e, void* context) {
  TFound& f = *static_cast<TFound*>(context);
  if (e.name != f.name) return true;
  f.entry = e;
  f.found = true;
  return false;
}

// Copies the entry's data from the package to out.
bool CopyEntry(const std::string& package, const TPkgEntry& e, const TPkgFile& out) {
  TPkgFile in;
  if (!PkgOpenRead(package, in)) return false;
  bool ok = PkgSeek(in, e.dataOffset) && PkgCopy(in, out, e.dataLength, nullptr, nullptr);
  PkgClose(in);
  return ok;
}

}  // namespace

int PkgListCommand(int argc, char** argv) {
  if (argc != 3) return PkgFail("usage: mkpackage list PACKAGE");
  TPkgWalk result;
  return Walk(argv[2], ListOne, nullptr, result);
}

int PkgExtractCommand(int argc, char** argv) {
  if (argc != 4 && !(argc == 6 && std::string(argv[4]) == "--out"))
    return PkgFail("usage: mkpackage extract PACKAGE NAME [--out FILE]");
  std::string package = argv[2];
  TFound found{argv[3], TPkgEntry(), false};
  TPkgWalk result;
  int status = Walk(package, FindOne, &found, result);
  if (!found.found) return status ? status : PkgFail(found.name + ": no such entry in " + package);
  TPkgFile out;
  if (argc == 4) {
    PkgStdout(out);
    return CopyEntry(package, found.entry, out) ? 0 : PkgFail("cannot write the entry");
  }
  std::string path = argv[5];
  if (PkgSameFile(path, package)) return PkgFail("output " + path + " is the package itself");
  std::string temp = PkgTempBeside(path);
  if (!PkgCreate(temp, out, false)) return PkgFail("cannot create " + temp);
  bool ok = CopyEntry(package, found.entry, out);
  PkgClose(out);
  if (ok && PkgRename(temp, path)) return 0;
  PkgRemove(temp);
  return PkgFail("cannot write " + path);
}
