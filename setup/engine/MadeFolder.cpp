// engine: the folder the FILES walk made, and the names put there.
#include "MadeFolder.h"

#include "Engine.h"
#include "FilesUt.h"

void EnterFolder(TMadeFolder& current, const std::string& folder) {
  if (TxtSame(folder, current.path, 0)) return;
  current.path = folder;
  current.names.clear();
#ifdef _WIN32
  // (Its result is not checked: a folder that cannot be made fails each file.)
  bool existed = FsAttrMatch(folder, fsMaskFolder);
  FsForceDirs(folder);
  current.made = !existed && FsAttrMatch(folder, fsMaskFolder);
#else
  current.made = false;
#endif
}

bool KnownAbsent(const TMadeFolder& current, const std::string& folder, const std::string& name) {
  return current.made && TxtSame(folder, current.path, 0) && IsPlainFileName(name) &&
         current.names.count(UpperKey(name)) == 0;
}

void NotePut(TMadeFolder& current, const std::string& folder, const std::string& name, bool straight) {
  if (!TxtSame(folder, current.path, 0)) return;
  current.names.insert(UpperKey(name));
  if (!straight) current.made = false;
}
