// The machine as the install and removal tests set it up and compare it (the
// files, registry and places of MachineState.h), an install session with
// scripted dialog windows, and a product installed from a package made by the
// package builder together with the machine state it has to leave as it found
// it.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "MachineState.h"
#include "ScriptedWindows.h"
#include "Engine.h"
#include "Removal.h"

namespace machine {

// ---- install runs ----

// One install session: script, package, dialogs and the run state.
struct TSession {
  TSetupContext ctx;
  TScriptedWindows win;
  TSetupDialogs dlg{ctx, win};
  TInstallRun run{dlg};
  TSession() { win.dialogs = &dlg; }
};

// The session of a package's install run as the wizard starts it: the
// script loaded with the system variables, the folders and groups chosen
// (the program group's own name "Group"). False when the package has no
// script of ours.
inline bool LoadForInstall(TSession& s, const std::string& package, const std::string& target,
                           const std::string& menu, const std::string& groups) {
  SetupLoadScriptFrom(s.ctx, package);
  if (!ScriptVersionOk(s.ctx)) return false;
  s.ctx.suffix = "^EN";
  SetupFillSystemVariables(s.ctx);
  SetupSetScriptVariables(s.ctx);
  SetVariable(s.ctx, "@T", target);
  SetVariable(s.ctx, "@SMFOLDER", menu);
  SetVariable(s.ctx, "@SMFOLDERSUB", "Group");
  SetVariable(s.ctx, "@GROUPS", groups);
  s.run.freeSpace = 1;
  return true;
}

// A product installed from a package beside the test program and the machine
// it must leave as it found it: the test's folder root\<test>, the product's
// keys below HKEY_CURRENT_USER, its uninstall registration and two shared
// libraries, one that another installation already uses twice and one that
// nothing uses yet.
struct TProductMachine {
  std::string root, keys, uninstallKey;  // uninstallKey: below HKEY_LOCAL_MACHINE
  std::string base, target, menu, uninstDir, logPath;
  std::string shared3, shared1;  // counted 2 before the install, and not at all
  std::string before;            // Machine() before the install

  // The places below root\test: the install folder, the program group and
  // the uninstaller's folder; the libraries are <libs>Shared3.dll and
  // <libs>Shared1.dll.
  void Place(const std::string& test, const std::string& targetSub, const std::string& menuSub,
             const std::string& uninstSub, const std::string& libs) {
    base = root + "\\" + test;
    target = base + "\\" + targetSub;
    menu = base + "\\" + menuSub;
    uninstDir = base + "\\" + uninstSub;
    logPath = target + "\\Instlog.lsl";
    shared3 = SharedTarget(libs + "Shared3.dll");
    shared1 = SharedTarget(libs + "Shared1.dll");
  }

  // The machine before: a file beside the install folder, the given folders
  // below base (parents of the product's folders), a key of the product with
  // a value of its own, and the library another installation uses twice.
  void MakeBefore(std::initializer_list<const char*> folders) {
    CleanUp();
    MakeFile(base + "\\Other\\keep.txt", "not the product's");
    for (const char* f : folders) CreateDirectoryA((base + "\\" + f).c_str(), nullptr);
    SetText(keys + "\\Existing", "Kept", "old");
    MakeFile(shared3, "an older copy", "2000/01/01 00:00:00");
    SetSharedCount(shared3, 2);
    before = Machine();
  }

  void CleanUp() {
    RemoveTree(base);
    RemoveDirectoryA(root.c_str());
    DeleteTree(HKEY_CURRENT_USER, keys);
    DeleteTree(HKEY_LOCAL_MACHINE, uninstallKey);
    for (const std::string& lib : {shared3, shared1}) {
      FsDelete(lib);
      RegValueDelete(HKEY_LOCAL_MACHINE, kSharedDlls, lib);
    }
  }

  // Everything an install and a removal may touch, as one text.
  std::string Machine() const {
    std::string text = Snapshot(base) + SnapshotKeys(HKEY_CURRENT_USER, keys) +
                       SnapshotKeys(HKEY_LOCAL_MACHINE, uninstallKey);
    for (const std::string& lib : {shared3, shared1})
      text += lib + (Exists(lib) ? " there" : " gone") + " count " + std::to_string(SharedCount(lib)) +
              "\n";
    return text;
  }

  // An install run of the package as the wizard starts it, with the
  // uninstaller's folder in uninstVariable: the earlier log of the folder,
  // when there is one, is the previous log. The dialogs the run showed go to
  // dialogs; false when the package has no script of ours or the run failed.
  bool Install(const std::string& package, const std::string& uninstVariable,
               std::vector<std::string>& dialogs) {
    TSession s;
    if (!LoadForInstall(s, ModuleDir() + "\\" + package, target, menu, "BASE")) return false;
    SetVariable(s.ctx, uninstVariable, uninstDir);
    s.run.previousLog = LogFileText(ReadBytes(logPath));
    bool ok = RunInstall(s.run);
    dialogs = s.win.Titles();
    return ok;
  }
};

}  // namespace machine
