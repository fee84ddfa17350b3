// mkpackage list / extract: reading the entries of a built package through
// the setup program's own reader (both package formats; the verified one is
// checked whole first).
#include "Package.h"
#include "Builder.h"

namespace {

// Opens the package and checks it; answers the exit status with a message
// when it cannot be read.
int Open(const std::string& path, TPackage& pkg) {
  switch (PackageOpen(pkg, path)) {
    case openNone: {
      TPkgStat st = PkgStatPath(path);
      return PkgFail(st.exists ? path + " carries no package" : "package " + path + " not found");
    }
    case openDamaged: return PkgFail(path + ": the package is damaged");
    default: break;
  }
  if (!PackageVerify(pkg, nullptr)) return PkgFail(path + ": the package is damaged");
  return 0;
}

// Hands read bytes on to the file.
auto WriteTo(const TPkgFile& file) {
  return [&file](const void* data, size_t size) { return PkgWrite(file, data, (int64_t)size); };
}

}  // namespace

bool PkgCarriesPackage(const std::string& path) {
  TPackage pkg;
  return PackageOpen(pkg, path) != openNone;
}

int PkgListCommand(int argc, char** argv) {
  if (argc != 3) return PkgFail("usage: mkpackage list PACKAGE");
  TPackage pkg;
  int status = Open(argv[2], pkg);
  if (status) return status;
  for (const TPackEntry& e : pkg.index.entries) {
    std::string size = PkgNum(e.size);
    if (size.size() < 12) size.insert(0, 12 - size.size(), ' ');
    gPkgOut(size + "  " + e.name + "\n");
  }
  PackageClose(pkg);
  return 0;
}

int PkgExtractCommand(int argc, char** argv) {
  if (argc != 4 && !(argc == 6 && std::string(argv[4]) == "--out"))
    return PkgFail("usage: mkpackage extract PACKAGE NAME [--out FILE]");
  std::string package = argv[2], name = argv[3];
  TPackage pkg;
  int status = Open(package, pkg);
  if (status) return status;
  TPackItem item = PackageFind(pkg, name);
  if (!item.Found()) return PkgFail(name + ": no such entry in " + package);
  TPkgFile out;
  if (argc == 4) {
    PkgStdout(out);
    return PackageStream(pkg, item, WriteTo(out)) == readOk ? 0 : PkgFail("cannot write the entry");
  }
  std::string path = argv[5];
  if (PkgSameFile(path, package)) return PkgFail("output " + path + " is the package itself");
  std::string temp = PkgTempBeside(path);
  if (!PkgCreate(temp, out, false)) return PkgFail("cannot create " + temp);
  bool ok = PackageStream(pkg, item, WriteTo(out)) == readOk;
  PkgClose(out);
  if (ok && PkgRename(temp, path)) return 0;
  PkgRemove(temp);
  return PkgFail("cannot write " + path);
}
