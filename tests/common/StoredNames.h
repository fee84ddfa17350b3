// Folders as the file system stores them, read and removed through the W
// calls alone (independent of the helpers under test): names in any script,
// paths beyond MAX_PATH.
#pragma once
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PathRules.h"
#include "TextCodec.h"

// The names in a folder (without "." and ".."), as UTF-8, sorted.
inline std::vector<std::string> StoredNames(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(FsWidePath(folder + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = TxtUtf8(found.cFileName);
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  std::sort(names.begin(), names.end());
  return names;
}

// Removes a folder with everything in it, read-only files too.
inline void RemoveStoredTree(const std::string& folder) {
  for (const std::string& name : StoredNames(folder)) {
    const std::string path = folder + "\\" + name;
    const std::wstring wide = FsWidePath(path);
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_DIRECTORY)
      RemoveStoredTree(path);
    else
      DeleteFileW(wide.c_str());
  }
  RemoveDirectoryW(FsWidePath(folder).c_str());
}
