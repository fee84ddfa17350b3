// The world of the earlier-installation tests on top of the engine kit:
// registrations of other products, hand-written previous logs, scripts with
// an Obsoletes list, and the dialog sections of the detection.
#pragma once
#include "EngineKit.h"
#include "Execute.h"
#include "Library.h"
#include "Previous.h"
#include "TextCodec.h"

namespace previous {

using namespace engine;

inline const char* const* DetectionDialogs() {
  static const char* const names[] = {"DLG_PRGRMEXIST_UPDATE", "DLG_PRGRMEXIST_NOUPDATE",
                                      "DLG_PRGRMNOTEXIST_ABORT", "DLG_PRGRMCONFLICT_ABORT",
                                      "DLG_OWNEDFOLDER", "DLG_FILENAMEERROR", nullptr};
  return names;
}

// Dialog sections whose text shows the earlier product's name.
inline std::string DetectionSections() {
  std::string text;
  for (const char* const* n = DetectionDialogs(); *n; ++n)
    text += std::string("[") + *n + "]\r\nTitle=" + *n + "\r\nText=«@OLDPRD»\r\n";
  return text;
}

struct TWorld {
  TEngine e;
  std::vector<std::string> otherKeys;
  TSetupContext* ctx = nullptr;

  explicit TWorld(const std::string& name) : e(name) {}
  ~TWorld() {
    for (const std::string& k : otherKeys) DeleteTree(HKEY_LOCAL_MACHINE, kUninstall + k);
  }

  // A session whose script has the detection dialogs, the page list and
  // (when not empty) an Obsoletes list; ownKey false takes away the
  // product's own registration key.
  TSession& Start(const std::vector<std::string>& obsoletes, bool ownKey = true,
                  const std::string& lists = std::string()) {
    TSession& s = e.Start(DetectionSections() + lists);
    std::string list;
    for (const std::string& item : obsoletes) list += (list.empty() ? "" : "\xC2\xA7") + item;
    if (!list.empty()) TxtWriteKey(s.ctx.script, "GLOBAL", "Obsoletes", list, fmtList);
    TxtWriteKey(s.ctx.script, "GLOBAL", "Pages", "INTR;FLDR;SHRT;READY;SEND", fmtText);
    if (!ownKey) TxtWriteKey(s.ctx.script, "GLOBAL", "Uninstall", "", fmtText);
    SetupSetScriptVariables(s.ctx);
    ctx = &s.ctx;
    return s;
  }

  // Registers key with "UninstallString" = program + " " + logPath (the
  // program file is made unless told otherwise).
  void Register(const std::string& key, const std::string& program, const std::string& logPath,
                bool makeProgram = true) {
    if (key != e.uninstKey) otherKeys.push_back(key);
    if (makeProgram) MakeFile(program, "MZ");
    RegValueWriteText(HKEY_LOCAL_MACHINE, kUninstall + key, "UninstallString", true,
                      program + " " + logPath, "TEXT");
  }
  // A previous log: header of product, folder and key, and removal lists, in
  // the form of the logs before UTF-8.
  void WriteLog(const std::string& path, const std::string& product, const std::string& folder,
                const std::string& key, const std::vector<logfx::List>& uninstall = {}) {
    std::string text = "Signature=QV10C\r\nLanguage=^EN\r\nProduct=" + product +
                       "\r\nProductId=OLD1\r\nDate=12/31/00\r\nTime=5:33:24 PM\r\nPath=" + folder +
                       "\r\nStart=Old Group\r\nGroups=BASE;OLDEXTRA\r\nUninstall=" + key + "\r\n";
    if (!uninstall.empty()) text += logfx::Section("UNINSTALL", uninstall);
    // As an earlier setup program wrote it: Windows-1252, without a mark.
    std::string older;
    MakeFile(path, TxtUtf8ToCp1252(text, older) ? older : LogFileBytes(text));
  }
  std::string Var(const std::string& v) const { return GetVariable(*ctx, v); }
};

inline std::string Item(const std::string& key, const std::string& mode) {
  return "Key=" + key + kJoin + "Mode=" + mode;
}

// Waits (bounded) for a file to appear.
inline bool WaitForFile(const std::string& path, DWORD ms = 30000) {
  for (DWORD waited = 0; waited < ms; waited += 50) {
    if (Exists(path)) return true;
    Sleep(50);
  }
  return Exists(path);
}

}  // namespace previous
