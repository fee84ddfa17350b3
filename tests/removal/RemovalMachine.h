// The machine state that the removal tests set up and check: test folders
// under 'C:\qvremoval', registry keys under
// 'HKEY_CURRENT_USER\Software\QvRemovalTest', shared-library counts named by
// test paths, and message boxes answered from a script.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "Uuninst.h"

namespace removal {

const char kSharedDlls[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const char kTestRoot[] = "C:\\qvremoval";
const char kTestKeys[] = "Software\\QvRemovalTest";
const char kTestKeysFull[] = "HKEY_CURRENT_USER\\Software\\QvRemovalTest";

// Answers the questions in order (No once the script is used up) and records
// everything shown.
class TScriptedPrompts : public TUninstallPrompts {
 public:
  std::vector<bool> answers;
  std::vector<std::string> asked, shown;
  int closed = 0;
  bool Ask(const std::string& question) override {
    asked.push_back(question);
    size_t i = asked.size() - 1;
    return i < answers.size() && answers[i];
  }
  void Inform(const std::string& message) override { shown.push_back(message); }
  void CloseMain() override { ++closed; }
};

inline DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }
inline bool Exists(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }
inline bool IsFolder(const std::string& path) {
  DWORD a = Attributes(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates the file (and its folders) holding text.
inline void MakeFile(const std::string& path, const std::string& text = "data") {
  std::string folder = path.substr(0, path.rfind('\\'));
  for (size_t at = folder.find('\\', 3); ; at = folder.find('\\', at + 1)) {
    CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
    if (at == std::string::npos) break;
  }
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD put = 0;
  WriteFile(h, text.data(), (DWORD)text.size(), &put, nullptr);
  CloseHandle(h);
}

// Removes a test tree; a junction or link is removed itself, never entered.
inline void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      std::string path = folder + "\\" + name;
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      bool dir = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
      if (dir && !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) RemoveTree(path);
      else if (dir) RemoveDirectoryA(path.c_str());
      else DeleteFileA(path.c_str());
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
  RemoveDirectoryA(folder.c_str());
}

inline void SetText(const std::string& subkey, const std::string& name, const std::string& value) {
  RegSetKeyValueA(HKEY_CURRENT_USER, subkey.c_str(), name.c_str(), REG_SZ, value.c_str(),
                  (DWORD)value.size() + 1);
}
inline bool HasValue(const std::string& subkey, const std::string& name) {
  return RegGetValueA(HKEY_CURRENT_USER, subkey.c_str(), name.c_str(), RRF_RT_ANY, nullptr, nullptr,
                      nullptr) == ERROR_SUCCESS;
}
inline bool HasKey(const std::string& subkey) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The shared-library count of path; -1 when there is none.
inline int SharedCount(const std::string& path) {
  DWORD value = 0, size = sizeof value;
  if (RegGetValueA(HKEY_LOCAL_MACHINE, kSharedDlls, path.c_str(), RRF_RT_REG_DWORD, nullptr, &value,
                   &size) != ERROR_SUCCESS)
    return -1;
  return (int)value;
}
inline void SetSharedCount(const std::string& path, DWORD count) {
  RegSetKeyValueA(HKEY_LOCAL_MACHINE, kSharedDlls, path.c_str(), REG_DWORD, &count, sizeof count);
}
// Deletes every count named by a path inside folder.
inline void ForgetSharedCounts(const std::string& folder) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  std::vector<std::string> names;
  char name[1024];
  for (DWORD i = 0;; ++i) {
    DWORD len = sizeof name;
    if (RegEnumValueA(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    if (_strnicmp(name, folder.c_str(), folder.size()) == 0) names.push_back(name);
  }
  for (const std::string& n : names) RegDeleteValueA(key, n.c_str());
  RegCloseKey(key);
}

// Writes a log as the setup program does: a new read-only file.
inline void WriteLog(const std::string& path, const std::string& log) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
  MakeFile(path, log);
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
}

inline std::string ReadFileText(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "";
  std::string text(GetFileSize(h, nullptr), '\0');
  DWORD got = 0;
  if (!text.empty()) ReadFile(h, &text[0], (DWORD)text.size(), &got, nullptr);
  CloseHandle(h);
  text.resize(got);
  return text;
}

// The uninstaller's state for the log at path, as its start-up makes it.
inline TUninstallState StateFor(const std::string& logPath) {
  TUninstallState state;
  UninstallBegin(state, logPath, ReadFileText(logPath));
  return state;
}

}  // namespace removal
