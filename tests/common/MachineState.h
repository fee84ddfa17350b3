// The machine as the tests set it up and compare it: files and folders,
// registry keys, shared-library counts, snapshots of a folder or key that
// compare as texts, and the places fixtures and shortcuts live. Files are
// made, read and removed through Win32 itself, not through the helpers under
// test; nothing here needs more than the support library.
#pragma once
#include <windows.h>

#include <shlobj.h>
#include <winver.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "FilesUt.h"
#include "PathRules.h"
#include "RegUt.h"
#include "Strut.h"
#include "TextCodec.h"
#include "TimeUt.h"

namespace machine {

const char kSharedDlls[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// ---- files ----

inline DWORD Attributes(const std::string& path) { return GetFileAttributesW(TxtWide(path).c_str()); }
inline bool Exists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }
inline bool IsFolder(const std::string& path) {
  DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates the file (and its folders) with the bytes, over an existing one
// whatever its attributes; with a time, gives it that local time (creation,
// access and write).
inline void MakeFile(const std::string& path, const std::string& bytes = "data",
                     const char* localTime = nullptr) {
  std::string folder = path.substr(0, path.rfind('\\'));
  for (size_t at = folder.find('\\', 3);; at = folder.find('\\', at + 1)) {
    CreateDirectoryW(TxtWide(folder.substr(0, at)).c_str(), nullptr);
    if (at == std::string::npos) break;
  }
  SetFileAttributesW(TxtWide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
  HANDLE h = CreateFileW(TxtWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD put = 0;
  WriteFile(h, bytes.data(), (DWORD)bytes.size(), &put, nullptr);
  CloseHandle(h);
  if (!localTime) return;
  SYSTEMTIME st = TimeParse(localTime);
  FILETIME local, ft;
  SystemTimeToFileTime(&st, &local);
  LocalFileTimeToFileTime(&local, &ft);
  h = CreateFileW(TxtWide(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  SetFileTime(h, &ft, &ft, &ft);
  CloseHandle(h);
}

// The file's bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::string& path) {
  HANDLE h = CreateFileW(TxtWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "";
  std::string text(GetFileSize(h, nullptr), '\0');
  DWORD got = 0;
  if (!text.empty()) ReadFile(h, &text[0], (DWORD)text.size(), &got, nullptr);
  CloseHandle(h);
  text.resize(got);
  return text;
}

// Removes a folder with everything in it, read-only files included; a
// junction or link is removed itself, never entered.
inline void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(TxtWide(folder + "\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = TxtUtf8(found.cFileName);
      if (name == "." || name == "..") continue;
      std::string path = folder + "\\" + name;
      SetFileAttributesW(TxtWide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
      bool dir = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
      if (dir && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) RemoveTree(path);
      else if (dir) RemoveDirectoryW(TxtWide(path).c_str());
      else DeleteFileW(TxtWide(path).c_str());
    } while (FindNextFileW(h, &found));
    FindClose(h);
  }
  RemoveDirectoryW(TxtWide(folder).c_str());
}

// The file's last-write time as local time, '2001/01/15 10:00:00'; "none"
// when it has none.
inline std::string LocalTimeText(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(TxtWide(path).c_str(), GetFileExInfoStandard, &data)) return "none";
  FILETIME local;
  SYSTEMTIME st;
  FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
  FileTimeToSystemTime(&local, &st);
  char buf[64];
  wsprintfA(buf, "%04d/%02d/%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour,
            st.wMinute, st.wSecond);
  return buf;
}

inline std::string SortedLines(std::vector<std::string>& lines) {
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// Every file and folder below folder with size, attributes, write time and
// contents, one line each.
inline void SnapshotTree(const std::string& folder, std::vector<std::string>& lines) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(TxtWide(folder + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = TxtUtf8(found.cFileName);
    if (name == "." || name == "..") continue;
    std::string path = folder + "\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      lines.push_back("dir " + path);
      SnapshotTree(path, lines);
    } else {
      char head[64];
      wsprintfA(head, "file %lu %lx ", found.nFileSizeLow, found.dwFileAttributes);
      lines.push_back(head + path + " " + LocalTimeText(path) + " " +
                      TxtHexEncode(ReadBytes(path).data(), (int32_t)std::min<size_t>(64, found.nFileSizeLow)));
    }
  } while (FindNextFileW(h, &found));
  FindClose(h);
}

// The folder's tree as sorted lines: two snapshots compare as texts.
inline std::string Snapshot(const std::string& folder) {
  std::vector<std::string> lines;
  SnapshotTree(folder, lines);
  return SortedLines(lines);
}

// ---- registry ----

// The key, its values (name, type and data) and its subkeys, one line each.
inline void SnapshotKey(HKEY root, const std::string& subkey, std::vector<std::string>& lines) {
  HKEY key;
  if (RegOpenKeyExW(root, TxtWide(subkey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  lines.push_back("key " + subkey);
  for (DWORD i = 0;; ++i) {
    wchar_t name[512];
    DWORD nameLen = 512, type = 0, size = 0;
    BYTE data[8192];
    size = sizeof data;
    if (RegEnumValueW(key, i, name, &nameLen, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    lines.push_back("value " + subkey + " [" + TxtUtf8(name) + "] " + std::to_string(type) + " " +
                    TxtHexEncode(data, (int32_t)size));
  }
  for (DWORD i = 0;; ++i) {
    wchar_t name[512];
    DWORD nameLen = 512;
    if (RegEnumKeyExW(key, i, name, &nameLen, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    SnapshotKey(root, subkey + "\\" + TxtUtf8(name), lines);
  }
  RegCloseKey(key);
}

inline std::string SnapshotKeys(HKEY root, const std::string& subkey) {
  std::vector<std::string> lines;
  SnapshotKey(root, subkey, lines);
  return SortedLines(lines);
}

// Deletes the key with all its subkeys.
inline void DeleteTree(HKEY root, const std::string& subkey) {
  HKEY key;
  if (RegOpenKeyExW(root, TxtWide(subkey).c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  for (;;) {
    wchar_t name[512];
    DWORD nameLen = 512;
    if (RegEnumKeyExW(key, 0, name, &nameLen, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    DeleteTree(root, subkey + "\\" + TxtUtf8(name));
  }
  RegCloseKey(key);
  RegDeleteKeyW(root, TxtWide(subkey).c_str());
}

// A text value below HKEY_CURRENT_USER.
inline void SetText(const std::string& subkey, const std::string& name, const std::string& value) {
  std::wstring wide = TxtWide(value);
  RegSetKeyValueW(HKEY_CURRENT_USER, TxtWide(subkey).c_str(), TxtWide(name).c_str(), REG_SZ, wide.c_str(),
                  (DWORD)(wide.size() + 1) * sizeof(wchar_t));
}

// The shared-library count of path; -1 when there is none.
inline int SharedCount(const std::string& path) {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, TxtWide(kSharedDlls).c_str(), TxtWide(path).c_str(), RRF_RT_REG_DWORD, nullptr, &value,
                   &size) != ERROR_SUCCESS)
    return -1;
  return (int)value;
}
inline void SetSharedCount(const std::string& path, DWORD count) {
  RegSetKeyValueW(HKEY_LOCAL_MACHINE, TxtWide(kSharedDlls).c_str(), TxtWide(path).c_str(), REG_DWORD, &count, sizeof count);
}

// ---- places ----

// The folder of the test program, where the fixtures are built.
inline std::string ModuleDir() {
  char buf[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  std::string path(buf, n);
  return path.substr(0, path.rfind('\\'));
}

// The current user's start-menu programs folder.
inline std::string ProgramsFolder() {
  char buf[MAX_PATH] = "";
  SHGetSpecialFolderPathA(nullptr, buf, CSIDL_PROGRAMS, FALSE);
  return buf;
}

// Where the system's file locator puts a new shared library of that name
// (the test program links the version library for it).
inline std::string SharedTarget(const std::string& name) {
  char file[MAX_PATH] = "", cur[MAX_PATH] = "", dest[MAX_PATH] = "", windows[MAX_PATH] = "";
  UINT curLen = sizeof cur, destLen = sizeof dest;
  lstrcpynA(file, name.c_str(), sizeof file);
  GetWindowsDirectoryA(windows, sizeof windows);
  VerFindFileA(VFFF_ISSHAREDFILE, file, windows, windows, cur, &curLen, dest, &destLen);
  return FsLongPath(FsNoTrailingBackslashes(dest)) + "\\" + name;
}

}  // namespace machine
