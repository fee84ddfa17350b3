// The crash series' world: the product in two versions, the machine's state
// as one text, the state compared with a reference and the differences put
// into kinds, and a program's process tree, watched and killed at once.
#pragma once
#include <windows.h>

#include <tlhelp32.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "AcceptanceKit.h"
#include "FaultSeam.h"
#include "ProtectedFolder.h"

namespace crash {

const char kRoot[] = "C:\\qvcrash";         // the product's folder lies here
const char kPkgs[] = "C:\\qvcrash-pkg";     // the packages (outside the compared state)
const char kRunRoot[] = "Quav Setup";    // below the protected folder's base
const char kJournals[] = "Software\\Quav Setup\\Run journals";
const char kMarkerKey[] = "Software\\Quav Setup\\Tests";
const char kStepVariable[] = "QV_TEST_END_AT_STEP";
const DWORD kBoundMs = 120000;              // a run that takes longer has hung

// ---- the product ----

// Version 1 and 2 of one product: v2 replaces every second file of v1's
// (bigger, newer), keeps the rest, adds `added` files, changes the values and
// the shortcuts, and replaces v1's registration (Obsoletes, REPLACE).
struct TVersions {
  acc::TProduct v1, v2;
  // A shared library both versions carry (empty: none), which two other
  // installations count already: the state shows its count.
  std::string shared;
};
const char kSharedBytes[] = "a shared library";
const int kOtherUsers = 2;

inline std::string Bytes(size_t seed, size_t size) {
  std::string b(size, '\0');
  uint32_t x = (uint32_t)seed * 2654435761u + 1;
  for (char& c : b) {
    x = x * 1103515245u + 12345u;
    c = (char)(x >> 16);
  }
  return b;
}

inline TVersions MakeVersions(const std::string& name, size_t files, size_t added, bool shared = false) {
  TVersions v;
  if (shared) {
    const std::string lib = "QvCrash_" + name + ".dll";
    v.shared = acc::SharedTarget(lib);
    for (acc::TProduct* p : {&v.v1, &v.v2}) p->files.push_back({lib, kSharedBytes, "÷÷Shared=True"});
  }
  const std::string target = std::string(kRoot) + "\\" + name;
  for (int i = 0; i < 2; ++i) {
    acc::TProduct& p = i == 0 ? v.v1 : v.v2;
    p.key = "QvCrash_" + name + (i == 0 ? "1" : "2");
    p.product = "Crash " + name + (i == 0 ? " 1" : " 2");
    p.target = target;
    p.uninstaller = target + "\\QvUninst.exe";
    // The uninstaller listed in the log, as the guide installs it: the
    // removal recognises its own file and takes it last.
    p.uninstallerListed = true;
    // A nested program group: its emptied parent goes with the product.
    p.menuParent = "QvCrash " + name;
    p.registerRecords = "\"Groups=BASE÷÷Key=HKEY_CURRENT_USER\\Software\\QvAcceptTest\\QvCrash_" + name +
                        "\\Values÷÷Name=Version÷÷Type=TEXT÷÷Data=" + std::to_string(i + 1) + "\r\n";
  }
  v.v2.obsoletes = "Key=" + v.v1.key + "÷÷Mode=REPLACE";
  v.v2.registerRecords += "\"Groups=BASE÷÷Key=HKEY_CURRENT_USER\\Software\\QvAcceptTest\\QvCrash_" + name +
                          "\\Values÷÷Name=Added÷÷Type=TEXT÷÷Data=in 2\r\n";
  for (size_t i = 0; i < files; ++i) {
    std::string file = "d" + std::to_string(i / 30) + "\\f" + std::to_string(i) + ".dat";
    size_t size = i % 50 == 7 ? 600000 : 500 + (i * 7919) % 20000;
    v.v1.files.push_back({file, Bytes(i, size), "÷÷Time=2020/01/01 10:00:00"});
    bool replaced = i % 2 == 0;
    v.v2.files.push_back({file, replaced ? Bytes(i + 100000, size + 1000) : Bytes(i, size),
                          replaced ? "÷÷Time=2021/06/01 10:00:00" : "÷÷Time=2020/01/01 10:00:00"});
  }
  for (size_t i = 0; i < added; ++i)
    v.v2.files.push_back({"new\\n" + std::to_string(i) + ".dat", Bytes(i + 200000, 3000 + i * 97)});
  v.v1.files.push_back({"old.txt", "only in version 1"});
  v.v1.links = {{"Main", "d0\\f0.dat"}, {"Old", "old.txt"}};
  v.v2.links = {{"Main", "d0\\f0.dat"}, {"New", "new\\n0.dat"}};
  return v;
}

inline std::string Exe(const acc::TProduct& p) { return std::string(kPkgs) + "\\" + p.key + "\\setup.exe"; }

inline bool BuildVersions(const TVersions& v) {
  return acc::BuildPackage(v.v1, std::string(kPkgs) + "\\" + v.v1.key, Exe(v.v1)) == 0 &&
         acc::BuildPackage(v.v2, std::string(kPkgs) + "\\" + v.v2.key, Exe(v.v2)) == 0;
}

// ---- the machine's state ----

// The entries of %TEMP% and of the protected folder's base at the first
// call (the series' start): those the state leaves out and no clean-up touches.
const std::set<std::string>& Keep();
// The product's folder, shortcuts, values and registrations (both registry
// views), the journals' machine values, every entry of %TEMP% and of the
// protected folder's base (and of its run root) that Keep lacks, and whether each registration's
// log and fingerprint agree: as sorted lines.
std::string State(const TVersions& v);
// Everything State shows is removed by hand; the shared library is put
// back as the other installations have it.
void CleanMachine(const TVersions& v);
// The shared library and its count go (the series' end).
void ForgetShared(const TVersions& v);

// The lines of a that b lacks, and those of b that a lacks, prefixed "-"/"+".
std::vector<std::string> Differences(const std::string& reference, const std::string& state);
// The kinds of the differences, each named once, joined by ", ".
std::string Kinds(const std::vector<std::string>& differences, const TVersions& v);

// ---- a program and its process tree ----

class TTree {
 public:
  ~TTree();
  // Starts the program; env: QV_TEST_END_AT_STEP for it (empty: none).
  bool Start(const std::string& exe, const std::string& args, const std::string& step = "");
  // Waits up to the bound for the whole tree to end, watching for new
  // processes in it. False: still running (hung).
  bool Wait(DWORD bound);
  // Ends every process of the tree at once (TerminateProcess, as a crash).
  void Kill();
  DWORD RootCode() const;
  // A process of the tree ended through the seam.
  bool SeamFired() const;

 private:
  void Watch();
  std::vector<HANDLE> handles_;
  std::set<DWORD> pids_;
  HANDLE job_ = nullptr;
};

// Runs the program to its end within the bound; its exit code, or -1 when it
// did not start, -2 when it hung (then killed).
int RunToEnd(const std::string& exe, const std::string& args);

}  // namespace crash
