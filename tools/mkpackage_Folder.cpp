// mkpackage: the files of a folder, for sources that name a folder or a
// wildcard, listed in one order on every system (bytewise sorted paths).
#include <algorithm>

#include "Strut.h"
#include "mkpackage.h"
#include "mkpackage_Check.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

namespace {

struct TFolderItem {
  std::string name;
  bool folder;
};

// A name with a NUL byte names nothing (the system would read it cut short).
bool HasNul(const std::string& path) { return path.find('\0') != std::string::npos; }

// The entries of a folder; a linked folder (symbolic link, junction) counts as
// no folder, so that a link that points above itself is not walked forever.
bool ReadFolder(const std::string& folder, std::vector<TFolderItem>& items) {
  if (HasNul(folder)) return false;
#ifdef _WIN32
  WIN32_FIND_DATAA data;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return false;
  do {
    std::string name = data.cFileName;
    if (name != "." && name != "..")
      items.push_back(TFolderItem{name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                                            !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)});
  } while (FindNextFileA(h, &data));
  FindClose(h);
  return true;
#else
  DIR* d = opendir(folder.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    struct stat st;
    bool plainFolder = lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    if (name != "." && name != "..") items.push_back(TFolderItem{name, plainFolder});
  }
  closedir(d);
  return true;
#endif
}

bool Walk(const std::string& folder, const std::string& prefix, bool recursive,
          std::vector<std::string>& files) {
  std::vector<TFolderItem> items;
  if (!ReadFolder(folder, items)) return false;
  for (const TFolderItem& i : items) {
    if (!i.folder) {
      if (PkgStatPath(folder + "/" + i.name).isFile) files.push_back(prefix + i.name);
    } else if (recursive && !Walk(folder + "/" + i.name, prefix + i.name + "/", true, files)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool PkgIsFolder(const std::string& path) {
  if (HasNul(path)) return false;
#ifdef _WIN32
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
#else
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
#endif
}

bool PkgListFolder(const std::string& folder, bool recursive, std::vector<std::string>& files) {
  files.clear();
  if (!Walk(folder, "", recursive, files)) return false;
  std::sort(files.begin(), files.end());
  return true;
}

bool PkgWildcardMatch(const std::string& pattern, const std::string& name) {
  size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || TxtUpCase((uint8_t)pattern[p]) == TxtUpCase((uint8_t)name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
