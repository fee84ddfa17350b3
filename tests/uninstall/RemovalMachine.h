// The machine state that the removal tests set up and check: test folders
// under 'C:\qvremoval', registry keys under
// 'HKEY_CURRENT_USER\Software\QvRemovalTest', shared-library counts named by
// test paths, and message boxes answered from a script.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "MachineKit.h"
#include "Removal.h"

namespace removal {

using machine::kSharedDlls;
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
  // The holders' question: its texts, and the answer (No unless set).
  std::vector<TCloseHoldersTexts> holderLists;
  bool closeHolders = false;
  bool CloseHolders(const TCloseHoldersTexts& texts) override {
    holderLists.push_back(texts);
    return closeHolders;
  }
  bool Ask(const std::string& question) override {
    asked.push_back(question);
    size_t i = asked.size() - 1;
    return i < answers.size() && answers[i];
  }
  void Inform(const std::string& message) override { shown.push_back(message); }
  void CloseMain() override { ++closed; }
};

using machine::Attributes;
using machine::Exists;
using machine::IsFolder;
using machine::MakeFile;
using machine::RemoveTree;
using machine::SetText;
using machine::SetSharedCount;
using machine::SharedCount;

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
  MakeFile(path, LogFileBytes(log));
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
}

// A log file's text, as the programs read it.
inline std::string ReadFileText(const std::string& path) { return LogFileText(machine::ReadBytes(path)); }

// The uninstaller's state for the log at path, as its start-up makes it.
inline TUninstallState StateFor(const std::string& logPath) {
  TUninstallState state;
  UninstallBegin(state, logPath, ReadFileText(logPath));
  return state;
}

}  // namespace removal
