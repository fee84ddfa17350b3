// FilesUt: enumerating the files that match a pattern, optionally through
// every subfolder.
#include "FilesUt.h"

#include "Owned.h"
#include "PathRules.h"
#include "TextCodec.h"

#ifdef _WIN32

namespace {

// Calls visit(name, attributes) for every entry matching pattern; stops and
// answers false when visit does.
typedef TFuncRef<bool(const std::string& name, DWORD attributes)> TVisit;

bool EachEntry(const std::string& pattern, TVisit visit) {
  if (!FsPathFits(pattern)) return true;
  WIN32_FIND_DATAW found;
  TOwnedFind find(FindFirstFileW(FsWidePath(pattern).c_str(), &found));
  if (!find) return true;
  bool go = true;
  do {
    found.cFileName[MAX_PATH - 1] = 0;
    go = visit(TxtUtf8(found.cFileName), found.dwFileAttributes);
  } while (go && FindNextFileW(find.Get(), &found));
  return go;
}

struct TEnumRun {
  std::string folder;  // ends in "\"
  std::string namePattern;
  uint32_t mask;
  TFsEnum callback;  // referred to for the enumeration's time only
};

bool VisitMatch(const TEnumRun& run, const std::string& name, DWORD attributes) {
  if (((attributes ? attributes : fsAttrZero) & run.mask) == 0 || !FsIsValidName(name)) return true;
  std::string path = run.folder + name;
  // A name that makes the path too long for the system is passed over.
  return !FsPathFits(path) || run.callback(path);
}

bool EnumIn(const TEnumRun& run, bool intoSubfolders);

bool VisitFolder(const TEnumRun& parent, const std::string& name, DWORD attributes) {
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || !FsIsValidName(name)) return true;
  TEnumRun run = parent;
  run.folder = parent.folder + name + "\\";
  return EnumIn(run, true);
}

bool EnumIn(const TEnumRun& run, bool intoSubfolders) {
  auto match = [&](const std::string& name, DWORD attributes) { return VisitMatch(run, name, attributes); };
  if (!EachEntry(run.folder + run.namePattern, match)) return false;
  auto folder = [&](const std::string& name, DWORD attributes) { return VisitFolder(run, name, attributes); };
  return !intoSubfolders || EachEntry(run.folder + "*", folder);
}

}  // namespace

bool FsEnumFiles(const std::string& pattern, uint32_t mask, TFsEnum callback, bool intoSubfolders) {
  if (!callback) return true;
  size_t sep = pattern.find_last_of("\\/");
  TEnumRun run = {FsDirPart(pattern), sep == std::string::npos ? pattern : pattern.substr(sep + 1),
                  mask, callback};
  return EnumIn(run, intoSubfolders);
}

#endif
