// mkpackage test: a trial of a finished setup as a deployment tool runs it,
// in a throwaway Wine prefix on a private X display, checked from outside.
//
// The parts: what the machine holds (TTrialState: files and folders of drive
// C:, registry keys and values) and how two states differ; what the setup
// program's diagnostic log says it did with each item; the checks with their
// results and the JUnit report (all portable, TrialCheck.cpp); and
// the Wine session that runs the programs (Wine.cpp, Linux only).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// ---- checks and the report ----------------------------------------------------------

struct TTrialCheck {
  std::string name;    // "install exits 0", "file C:\...\a.txt"
  bool passed;
  std::string detail;  // why it failed (or what was found)
  double seconds;
};

struct TTrialReport {
  std::vector<TTrialCheck> checks;
  // Adds a check and prints its line ("ok   NAME" / "FAIL NAME: DETAIL").
  void Add(const std::string& name, bool passed, const std::string& detail = "", double seconds = 0);
  size_t Failed() const;
};
// The report as JUnit XML: one test suite, one test case per check.
std::string PkgJUnit(const TTrialReport& r, const std::string& suite);

// ---- the machine's state ------------------------------------------------------------

struct TTrialState {
  // Windows path ("C:\Program Files\X\a.txt") -> "folder" or "file SIZE TIME".
  std::map<std::string, std::string> files;
  // "HKEY_LOCAL_MACHINE\SOFTWARE\X" -> "" for a key; "KEY\[NAME]" -> the data
  // as Wine writes it ("text", dword:00000001, hex:...) for a value ("KEY\[]":
  // the default value); 64-bit view (which holds the 32-bit one under Wow6432Node).
  std::map<std::string, std::string> registry;
  std::map<std::string, std::string> registry64;  // the same, paths upper-cased, for lookups
  // SOFTWARE of both roots in the 32-bit view, paths upper-cased.
  std::map<std::string, std::string> registry32;
};

// Reads a key saved in Wine's registry text format (what the probe writes)
// into the map, its paths below root.
void PkgReadSavedKey(const std::string& text, const std::string& root, std::map<std::string, std::string>& into);
// What after holds that before did not, what it lost and what changed, one
// line each ("left: file C:\x\a.txt", "changed: registry value KEY\[Name]",
// "gone: folder C:\y"), leaving out what changes on its own (the temporary
// folders, Wine's own bookkeeping; see kPkgTrialIgnored).
std::vector<std::string> PkgStateChanges(const TTrialState& before, const TTrialState& after);
// Paths and keys left out of the comparison (prefixes, upper case).
extern const std::vector<std::string> kPkgTrialIgnored;

// A registry value in the given view (64: the 64-bit view; 32: the 32-bit
// view of SOFTWARE): found, and its text (REG_SZ, REG_EXPAND_SZ), number
// (REG_DWORD) or data as written.
bool PkgRegistryValue(const TTrialState& s, bool view64, const std::string& key, const std::string& name,
                      std::string& text);

// ---- the setup program's account of a run --------------------------------------------

// One item line of the diagnostic log: "file C:\x\a.txt (entry [0001]): ADDED".
struct TTrialItem {
  std::string kind;    // "file", "registry value", "shortcut"
  std::string target;  // path, or KEY\NAME
  std::string entry;   // package entry of a file
  std::string status;  // ADDED, UPDATED, SKIPPED, CORRUPTED ...
};
std::vector<TTrialItem> PkgDiagItems(const std::string& diagLog);

// ---- the session (Wine.cpp) --------------------------------------------------

struct TWineSession {
  std::string work;     // the throwaway folder: prefix, home, logs, copies
  std::string prefix;   // WINEPREFIX
  std::string probe;    // qvprobe.exe
  std::string display;  // ":N"
  intptr_t xvfb = -1;   // process id
  bool keep = false;
};

// What is missing of Wine and Xvfb, as a message naming the Debian packages;
// empty when everything is there.
std::string PkgWineMissing();
// Makes the work folder, starts Xvfb and the prefix (a copy of base when
// given, made there first when base holds none). Answers the empty text or
// the error.
std::string PkgWineStart(TWineSession& s, const std::string& base);
// Ends every Wine process of the prefix and Xvfb; removes the work folder
// unless s.keep.
void PkgWineStop(TWineSession& s);
// Runs the Windows command line through the probe and waits at most seconds:
// the exit code, or false with why (timeout, not started). windows gets the
// titles of the windows closed when close is set.
bool PkgWineRun(TWineSession& s, const std::string& commandLine, int seconds, bool close, uint32_t& code,
                std::string& why, std::vector<std::string>* windows = nullptr);
// The paths in their long forms (8.3 names resolved), in the same order.
std::vector<std::string> PkgWineLongPaths(TWineSession& s, const std::vector<std::string>& paths);
// The machine's state now.
bool PkgWineState(TWineSession& s, TTrialState& state, std::string& why);
// The Linux path of a Windows path (C: is the prefix's drive_c, Z: the root),
// each part found whatever its case; empty for another drive.
std::string PkgWinePath(const TWineSession& s, const std::string& windowsPath);
// The Windows path of a Linux path (on Z:).
std::string PkgWineZPath(const std::string& linuxPath);
