// FilesUt: creating and removing folder chains.
#include "FilesUt.h"

#ifdef _WIN32

#include <vector>

#include "LinkSafe.h"
#include "PathRules.h"
#include "Strut.h"

TSysResult FsForceDirs(const std::string& folder) {
  TSysResult made = FsForceDirsAt(folder);
  SetLastError(made.code);
  return made;
}

void FsRemoveEmptyDirs(const std::string& folder, const std::string& stop) {
  // The walk goes over canonical paths: a ".." in the text must not take it
  // past stop ("C:\App2" is not inside "C:\App", and a walk from it would
  // never meet it).
  if (!stop.empty() && !FsPathInside(folder, stop)) return;
  std::string current = FsCanonicalPath(folder);
  std::string last = FsCanonicalPath(stop);
  // A drive or share alone is never removed: "C:" names the drive's current
  // folder, which is not part of the chain.
  std::string root = FsRootPart(current);
  while (!current.empty() && current != root) {
    FsRemoveFolderAt(current);
    if (TxtSame(current, last, 0)) break;
    std::string dropped;
    TxtGetTkn(current, dropped, "\\", 0, tknFromEnd | tknDelete);
  }
}

#endif
