// What the security cases share: their machine folder 'C:\qvsec\<case>',
// install logs written by hand with their fingerprints stored in either
// root, and the real uninstaller run to its end with the test's full rights
// or with the user's ordinary ones (the limited half of the split token),
// its exit code read here (GetExitCodeProcess).
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "InstallLogFixture.h"
#include "LogFingerprint.h"
#include "MachineKit.h"
#include "WizardDriver.h"

namespace sec {

const char kRoot[] = "C:\\qvsec";
const char kUninstallKeys[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

using machine::Exists;
using machine::MakeFile;
using machine::ReadBytes;
using machine::RemoveTree;

// The real uninstaller's bytes.
inline std::string UninstallerBytes() { return ReadBytes(wiz::HostPath(QV_UNINST_EXE)); }

// A log whose "UNINSTALL" lists the files, for the install folder and key;
// headerMore goes into the header (e.g. "Scope=user\r\n").
inline std::string LogOf(const std::string& folder, const std::string& key, const std::vector<std::string>& files,
                         const std::string& headerMore = "") {
  std::vector<std::string> records;
  for (const std::string& f : files) records.push_back(logfx::FileRec(f));
  return logfx::Header(folder, key) + headerMore + logfx::Section("UNINSTALL", {{"Files", records}}) +
         logfx::StandardTexts();
}

// Stores the log's fingerprint as the setup program does, below root.
inline void Vouch(HKEY root, const std::string& key, const std::string& log) {
  std::string subkey = kUninstallKeys + key;
  std::string digest = LogFingerprintOf(log);
  RegSetKeyValueA(root, subkey.c_str(), kLogFingerprintValue, REG_SZ, digest.c_str(), (DWORD)digest.size() + 1);
}

inline void Forget(const std::string& key) {
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) machine::DeleteTree(root, kUninstallKeys + key);
}

// Runs program with the arguments to its end (the user's ordinary rights
// when limited); answers its exit code, -1 when it did not start or end.
inline long RunToEnd(const std::string& program, const std::string& arguments, bool limited) {
  wiz::TSetupProcess p;
  bool started = limited ? p.StartLimited(program, arguments) : p.Start(program, arguments);
  if (!started || !p.WaitExit()) return -1;
  return (long)p.ExitCode();
}

// The fixture: the case's folder made empty before and removed after.
class TCase : public ::testing::Test {
 protected:
  std::string base;
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    base = std::string(kRoot) + "\\" + name;
    RemoveTree(base);
    CreateDirectoryA(kRoot, nullptr);
    CreateDirectoryA(base.c_str(), nullptr);
  }
  void TearDown() override { RemoveTree(base); }
};

}  // namespace sec
