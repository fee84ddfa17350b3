// mkpackage: the files of a folder, for sources that name a folder or a
// wildcard, listed in one order on every system (bytewise sorted paths).
#include <algorithm>
#include <cstdio>

#include "PathRules.h"
#include "Strut.h"
#include "TextCodec.h"
#include "Builder.h"
#include "Check.h"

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
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW(FsWidePath(folder + "\\*").c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return false;
  do {
    std::string name = TxtUtf8(data.cFileName);
    if (name != "." && name != "..")
      items.push_back(TFolderItem{name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                                            !(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)});
  } while (FindNextFileW(h, &data));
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

std::string PkgShownName(const std::string& name) {
  std::string out;
  for (size_t at = 0; at < name.size();) {
    size_t bad = 0;
    std::string rest = name.substr(at);
    if (TxtIsUtf8(rest, &bad)) return out + rest;
    out += rest.substr(0, bad);
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02X", (unsigned)(uint8_t)rest[bad]);
    out += hex;
    at += bad + 1;
  }
  return out;
}

bool PkgIsFolder(const std::string& path) {
  if (HasNul(path)) return false;
#ifdef _WIN32
  DWORD a = GetFileAttributesW(FsWidePath(path).c_str());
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

namespace {
// The position behind the character that starts at name[n] (a UTF-8
// sequence's continuation bytes belong to it).
size_t NextChar(const std::string& name, size_t n) {
  ++n;
  while (n < name.size() && ((uint8_t)name[n] & 0xC0) == 0x80) ++n;
  return n;
}
}  // namespace

bool PkgWildcardMatch(const std::string& pattern, const std::string& name) {
  // "?" stands for one character, which in UTF-8 may be several bytes.
  size_t p = 0, n = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n = NextChar(name, n);
    } else if (p < pattern.size() && TxtUpCase((uint8_t)pattern[p]) == TxtUpCase((uint8_t)name[n])) {
      ++p;
      ++n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = starN = NextChar(name, starN);
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
