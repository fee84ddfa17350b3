// mkpackage test SETUP.exe [--upgrade-from OLD.exe] [--junit FILE] [--keep]
//                 [--probe PROBE.exe] [--base-prefix DIR]
//
// Installs the setup unattended, as a deployment tool does, in a throwaway
// Wine prefix on a private X display, checks from outside what it installed
// (against the package's own entries and script) and removes it with its
// QuietUninstallString; the machine must then be as it was before. One line
// per check and a summary; exit status 0 only when every check passed.
#ifndef _WIN32
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>

#include "InstallLog.h"
#include "Package.h"
#include "Record.h"
#include "Sha256.h"
#include "Strut.h"
#include "TextCodec.h"
#include "Builder.h"
#include "Deploy.h"
#include "Trial.h"

namespace {

// This limit holds for one command line at a time: each run through RunExpectingZero gets the full
// 120 seconds, so a whole trial may take several times as long.
const int kRunSeconds = 120;  // the longest a setup or removal may take

// The options as typed. An empty string means that the option was not given, and later steps test
// for just that, so no default may be filled in here.
struct TTrialArgs {
  std::string setup, upgradeFrom, junit, probe, basePrefix;
  bool keep = false;
};

// Reading starts at word 2, behind the program name and the command word. The fields are filled in
// even when an error comes back, so the caller must look at the error before using them.
std::string ParseArgs(int argc, char** argv, TTrialArgs& a) {
  TPkgWords w;
  std::string error = PkgReadWords(argc, argv, 2, {"--keep"}, {"--upgrade-from", "--junit", "--probe", "--base-prefix"},
                                   "mkpackage test SETUP.exe [--upgrade-from OLD.exe] [--junit FILE] [--keep] "
                                   "[--probe PROBE.exe] [--base-prefix DIR]",
                                   w);
  a.setup = w.file;
  a.upgradeFrom = w.Value("--upgrade-from");
  a.junit = w.Value("--junit");
  a.probe = w.Value("--probe");
  a.basePrefix = w.Value("--base-prefix");
  a.keep = w.Flag("--keep");
  return error;
}

#ifdef _WIN32
// The trial runs on Linux only (PkgWineMissing says so first).
std::string Absolute(const std::string& path) { return path; }
std::string FindProbe(const std::string& given) { return given; }
#else
// Puts the current directory in front of a relative path: "out/s.exe" in /w becomes
// "/w/out/s.exe". An empty path stays empty, so an option that was not given still reads as such
// afterwards. When getcwd fails the path comes back as it was.
std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char here[4096];
  return getcwd(here, sizeof here) ? std::string(here) + "/" + path : path;
}

// The probe: the option's, else qvprobe.exe beside this program, else in
// the Windows build beside the host build it comes from (build/win32/tools).
std::string FindProbe(const std::string& given) {
  // A given path is not tried out here; PkgTestCommand tests the result, whichever way it was
  // found.
  if (!given.empty()) return Absolute(given);
  char self[4096];
  // readlink writes no closing zero, so the string is built from the length it answers.
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  std::string dir = std::string(self, (size_t)n);
  dir.resize(dir.rfind('/'));
  // With the program in build/host/tools, the second candidate climbs two levels to build and goes
  // down to build/win32/tools. The first one that is a file wins.
  for (std::string candidate : {dir + "/qvprobe.exe", dir + "/../../win32/tools/qvprobe.exe"})
    if (PkgStatPath(candidate).isFile) return candidate;
  return "";
}
#endif

// For comparing names only, as Windows ignores case in paths and registry keys. The cast to
// uint8_t keeps bytes from 0x80 up from reaching TxtUpCase as negative numbers.
std::string Upper(std::string text) {
  for (char& c : text) c = (char)TxtUpCase((uint8_t)c);
  return text;
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The text starts with a blank because it is put straight behind "exit code N". A code that the
// table lacks adds nothing.
std::string Meaning(uint32_t code) {
  for (const TPkgReturnCode& c : kPkgReturnCodes)
    if ((uint32_t)c.code == code) return " (" + std::string(c.meaning) + ")";
  return "";
}

// The trial's state shared by its steps.
struct TTrial {
  TWineSession session;
  TTrialReport report;
  TPkgProduct product;
  // The state taken before the first setup run. Both ExpectUnchanged and the comparison after the
  // removal measure against it, so it must not be taken again later in the trial.
  TTrialState before;
};

// Runs a command line and checks that it exits 0.
bool RunExpectingZero(TTrial& t, const std::string& name, const std::string& commandLine, bool close = false,
                      std::vector<std::string>* windows = nullptr) {
  // Adds exactly one check, whether the command could not be run, exited with another code or
  // passed. Install counts on that when it extends the last check of the report.
  auto start = std::chrono::steady_clock::now();
  uint32_t code = 0;
  std::string why;
  // A false answer means there is no exit code to judge, and the reason is in why. Otherwise the
  // code decides, and a code other than 0 is reported with its meaning where the table has one.
  bool ran = PkgWineRun(t.session, commandLine, kRunSeconds, close, code, why, windows);
  if (!ran) t.report.Add(name, false, why, Since(start));
  else t.report.Add(name, code == 0, code == 0 ? "" : "exit code " + std::to_string(code) + Meaning(code), Since(start));
  return ran && code == 0;
}

// Checks that nothing changed since the state before.
void ExpectUnchanged(TTrial& t, const std::string& name) {
  // All differences go into the detail of a single check, joined by "; ". If the state cannot be
  // read, the check fails under the same name, so a failed reading never passes for "unchanged".
  TTrialState now;
  std::string why;
  if (!PkgWineState(t.session, now, why)) return t.report.Add(name, false, why);
  std::vector<std::string> changes = PkgStateChanges(t.before, now);
  std::string detail;
  for (const std::string& c : changes) detail += (detail.empty() ? "" : "; ") + c;
  t.report.Add(name, changes.empty(), detail);
}

std::string SetupCommand(const std::string& linuxPath, const std::string& switches) {
  return "\"" + PkgWineZPath(linuxPath) + "\" " + switches;
}

// Installs one setup unattended with its diagnostic log; answers the log's items.
bool Install(TTrial& t, const std::string& setup, const std::string& name, std::vector<TTrialItem>& items) {
  // The name is part of the log's file name, so in an upgrade trial the earlier version and the
  // new setup write separate logs.
  std::string log = t.session.work + "/" + name + ".log";
  std::string switches = std::string(kPkgSilentSwitches) + " /LOG=\"" + PkgWineZPath(log) + "\"";
  bool ok = RunExpectingZero(t, "install " + name + " exits 0", SetupCommand(setup, switches));
  std::string text;
  PkgReadText(log, text);
  items = PkgDiagItems(text);
  if (!ok) {
    // Why, in the setup's own words: the message an unattended run does not show.
    std::string why;
    // The last matching line wins, since each match overwrites why.
    for (const std::string& line : PkgSplit(text, '\n')) {
      // Skips the first two words of the log line: "A B command line refused: x" leaves "command
      // line refused: x". In a line without a blank the inner find gives npos, adding 1 wraps to
      // 0, and the second search fails too, so words stays empty.
      size_t at = line.find(' ', line.find(' ') + 1);
      std::string words = at == std::string::npos ? "" : line.substr(at + 1);
      if (words.find(" not shown (unattended): ") != std::string::npos ||
          words.compare(0, 22, "command line refused: ") == 0)
        why = words;
    }
    if (!why.empty()) {
      // The last check is the one RunExpectingZero has just added; no other check may be added
      // between the two. Extending it also brings the reason into the JUnit file, which is made
      // from the same report.
      t.report.checks.back().detail += "; the setup's log: " + why;
      gPkgOut("     the setup's log: " + why + "\n");
    }
  }
  // A log that names a path by its 8.3 name: the long names, which the
  // checks find from outside and compare.
  std::vector<std::string> shortNames;
  // Registry values are left out because their targets are keys, not paths, and a "~" in them
  // means nothing special.
  for (const TTrialItem& item : items)
    if (item.kind != "registry value" && item.target.find('~') != std::string::npos) shortNames.push_back(item.target);
  std::vector<std::string> longNames = PkgWineLongPaths(t.session, shortNames);
  // The n-th long name belongs to the n-th item picked above. This loop must therefore pick by the
  // very same condition, and PkgWineLongPaths must answer one name for each name given, in order.
  for (size_t i = 0, n = 0; i < items.size(); ++i)
    if (items[i].kind != "registry value" && items[i].target.find('~') != std::string::npos)
      items[i].target = longNames[n++];
  return ok;
}

// Compares only the start of the status, so text behind the word does not matter. Items with
// another status are passed over by the checks that ask this.
bool Installed(const TTrialItem& item) {
  return item.status.compare(0, 5, "ADDED") == 0 || item.status.compare(0, 7, "UPDATED") == 0;
}

// Feeds the entry to the hash piece by piece, so its size does not matter for memory. The callback
// answers true to keep the stream going. On a failed read hex is left as it was.
bool Digest(TPackage& pkg, const TPackItem& item, std::string& hex) {
  TSha256 hash;
  auto put = [&](const void* data, size_t n) {
    hash.Add(data, n);
    return true;
  };
  if (PackageStream(pkg, item, put) != readOk) return false;
  uint8_t digest[32];
  hash.Finish(digest);
  hex = TxtHexEncode(digest, 32);
  return true;
}

// Answers an empty string when the file cannot be opened. That equals no 64-digit digest, so the
// comparison in CheckFiles fails as it should.
std::string FileDigest(const std::string& path) {
  std::string bytes;
  TPkgFile f;
  if (!PkgOpenRead(path, f)) return "";
  TSha256 hash;
  std::string buffer(1 << 20, '\0');
  for (int64_t got; (got = PkgRead(f, &buffer[0], (int64_t)buffer.size())) > 0;) hash.Add(buffer.data(), (size_t)got);
  PkgClose(f);
  uint8_t digest[32];
  hash.Finish(digest);
  return TxtHexEncode(digest, 32);
}

// Every file the run installed is at its target with the size and the
// digest of its package entry.
void CheckFiles(TTrial& t, TPackage& pkg, const std::vector<TTrialItem>& items) {
  for (const TTrialItem& item : items) {
    // An item without an entry name has nothing in the package to be compared with.
    if (item.kind != "file" || !Installed(item) || item.entry.empty()) continue;
    std::string name = "file " + item.target;
    TPackItem entry = PackageFind(pkg, item.entry);
    std::string path = PkgWinePath(t.session, item.target);
    TPkgStat st = PkgStatPath(path);
    std::string want;
    // The order of the tests matters: the entry must be found before its size is asked for, and
    // the installed file is hashed only when it exists and its size agrees.
    if (!entry.Found() || !Digest(pkg, entry, want)) t.report.Add(name, false, "package entry " + item.entry + " unreadable");
    else if (path.empty() || !st.exists) t.report.Add(name, false, "missing after the install");
    else if ((int64_t)st.size != PackageSize(pkg, item.entry))
      t.report.Add(name, false, PkgNum(st.size) + " bytes; package entry " + item.entry + " has " +
                                    PkgNum((uint64_t)PackageSize(pkg, item.entry)));
    else t.report.Add(name, FileDigest(path) == want, "content differs from package entry " + item.entry);
  }
}

// Every FILES record of the installed groups is among the run's items.
void CheckRecords(TTrial& t, const std::string& groups, const std::vector<TTrialItem>& items) {
  std::string list = TxtReadKey(t.product.script, "FILES", "List", fmtList);
  // A multiset, because several records may name the same entry. Each match uses up one item: two
  // records with entry "[0003]" and a single item for it leave the second record reported.
  std::multiset<std::string> done;
  // The status is not asked here: a file the run dealt with without adding or updating it still
  // accounts for its record.
  for (const TTrialItem& item : items)
    if (item.kind == "file") done.insert(Upper(item.entry));
  for (int32_t i = 0, n = TxtCountTkns(list, kTxtItemEnd); i < n; ++i) {
    std::string record;
    TxtGetTkn(list, record, kTxtItemEnd, i, 0);
    std::string entry = RecordText(record, "Pack id"), recordGroups = RecordText(record, "Groups");
    bool selected = false;
    std::string group;
    // One shared group is enough, so the loop stops at the first match. A record without groups is
    // never selected and is skipped below.
    for (int32_t g = 0, m = TxtCountTkns(recordGroups, ";"); g < m && !selected; ++g) {
      TxtGetTkn(recordGroups, group, ";", g, 0);
      selected = TxtFindTkn(groups, group, ";", TknCmp(0)) >= 0;
    }
    if (!selected || entry.empty()) continue;
    auto it = done.find(Upper(entry));
    if (it != done.end()) {
      done.erase(it);
      continue;
    }
    // Only records left without an item are reported; when all are accounted for, this step adds
    // no line.
    t.report.Add("FILES record " + RecordText(record, "Name") + " (entry " + entry + ")", false,
                 "of an installed group, but the run did not install it");
  }
}

// The registry view and key of a REGISTER or registration key as written.
std::string KeyOfRun(const TTrial& t, TInstallScope scope, std::string key, bool& view64) {
  std::string upper = Upper(key);
  const std::pair<const char*, const char*> roots[] = {
      {"HKEY_AUTO\\", scope == scopeCurrentUser ? "HKEY_CURRENT_USER\\" : "HKEY_LOCAL_MACHINE\\"},
      {"HKLM\\", "HKEY_LOCAL_MACHINE\\"}, {"HKCU\\", "HKEY_CURRENT_USER\\"},
      {"HKEY_CLASSES_ROOT\\", "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\"}};
  // At most one root is replaced, as none of the replacements starts with a prefix from the table.
  // The rest of the key keeps its case: "hklm\Software\Acme" becomes
  // "HKEY_LOCAL_MACHINE\Software\Acme".
  for (const auto& r : roots)
    if (upper.compare(0, std::strlen(r.first), r.first) == 0) {
      key = r.second + key.substr(std::strlen(r.first));
      upper = Upper(key);
    }
  // For a product that is not x64, keys below SOFTWARE of either root are looked up in the 32-bit
  // view, all others in the 64-bit view. The numbers 28 and 27 are the lengths of the two prefixes
  // and must change along with them.
  view64 = t.product.x64 || !(upper.compare(0, 28, "HKEY_LOCAL_MACHINE\\SOFTWARE\\") == 0 ||
                              upper.compare(0, 27, "HKEY_CURRENT_USER\\SOFTWARE\\") == 0);
  return key;
}

void CheckRegistryAndShortcuts(TTrial& t, const TTrialState& now, const std::vector<TTrialItem>& items) {
  for (const TTrialItem& item : items) {
    if (!Installed(item)) continue;
    if (item.kind == "shortcut") {
      std::string path = PkgWinePath(t.session, item.target);
      t.report.Add("shortcut " + item.target, !path.empty() && PkgStatPath(path).isFile, "missing after the install");
    } else if (item.kind == "registry value") {
      // The last backslash parts the key from the value's name: "HKLM\Software\Acme\Path" gives
      // key "HKLM\Software\Acme" and value "Path".
      size_t slash = item.target.rfind('\\');
      bool view64 = false;
      // The first scope of the product stands for the scope of the unattended run, here as in
      // CheckRegistration, so the list must not be empty.
      std::string key = KeyOfRun(t, t.product.scopes.front(), item.target.substr(0, slash), view64);
      std::string value;
      // A target without a backslash fails here before any lookup. The check asks whether the
      // value is there; its data is not compared.
      bool found = slash != std::string::npos && PkgRegistryValue(now, view64, key, item.target.substr(slash + 1), value);
      t.report.Add("registry value " + item.target, found,
                   std::string("missing after the install (") + (view64 ? "64" : "32") + "-bit view)");
    }
  }
}

// The quoted program at the start of a command line exists.
std::string QuotedProgram(const TTrial& t, const std::string& command) {
  size_t close = command.size() > 1 && command[0] == '"' ? command.find('"', 1) : std::string::npos;
  if (close == std::string::npos) return "not quoted: " + command;
  std::string program = command.substr(1, close - 1);
  std::string path = PkgWinePath(t.session, program);
  return !path.empty() && PkgStatPath(path).isFile ? "" : "its program " + program + " is missing";
}

// The registration's values; answers the QuietUninstallString.
std::string CheckRegistration(TTrial& t, const TTrialState& now, std::string& installLocation) {
  TInstallScope scope = t.product.scopes.front();
  bool view64 = false;
  std::string key = KeyOfRun(t, scope, PkgUninstallKey(t.product, scope), view64);
  std::string name, version, uninstall, quiet;
  // DisplayName decides whether the product counts as registered. Without it the other values are
  // not looked at, and the empty answer makes RunTrial leave out the removal.
  bool registered = PkgRegistryValue(now, view64, key, "DisplayName", name);
  t.report.Add("registration " + key, registered, "missing after the install");
  if (!registered) return "";
  PkgRegistryValue(now, view64, key, "DisplayVersion", version);
  PkgRegistryValue(now, view64, key, "UninstallString", uninstall);
  PkgRegistryValue(now, view64, key, "QuietUninstallString", quiet);
  PkgRegistryValue(now, view64, key, "InstallLocation", installLocation);
  // For a name marked as expanded, the script's text cannot be expected word for word, so any name
  // that is not empty will do.
  t.report.Add("registration DisplayName", t.product.displayNameExpanded ? !name.empty() : name == t.product.displayName,
               "is \"" + name + "\", the script says \"" + t.product.displayName + "\"");
  t.report.Add("registration DisplayVersion", version == t.product.version,
               "is \"" + version + "\", the script says \"" + t.product.version + "\"");
  std::string why = QuotedProgram(t, uninstall);
  t.report.Add("registration UninstallString", why.empty(), why);
  why = QuotedProgram(t, quiet);
  t.report.Add("registration QuietUninstallString", why.empty(), why);
  return quiet;
}

// What the earlier version installed and this one does not is gone.
void CheckUpgradeLeftovers(TTrial& t, const std::vector<TTrialItem>& old, const std::vector<TTrialItem>& items) {
  // The kind is part of the key, so a file and a shortcut with the same target do not stand in for
  // each other.
  std::set<std::string> now;
  for (const TTrialItem& item : items)
    if (Installed(item)) now.insert(item.kind + " " + Upper(item.target));
  for (const TTrialItem& item : old) {
    if (!Installed(item) || item.kind == "registry value" || now.count(item.kind + " " + Upper(item.target))) continue;
    std::string path = PkgWinePath(t.session, item.target);
    // Asks whether anything exists at the path, not just a file, so a folder left behind counts as
    // well. A path that cannot be mapped counts as gone.
    t.report.Add("earlier version's " + item.kind + " " + item.target + " gone after the update",
                 path.empty() || !PkgStatPath(path).exists, "still there");
  }
}

// The install log's header: the groups installed.
std::string InstalledGroups(const TTrial& t, const std::string& installLocation) {
  // The log lies in the install folder, so this must be read before the removal runs.
  std::string log;
  PkgReadText(PkgWinePath(t.session, installLocation + "\\Instlog.lsl"), log);
  return TxtReadKey(LogFileText(log), "", "Groups", fmtText);
}

// The steps of the trial, after the session started.
void RunTrial(TTrial& t, const TTrialArgs& a, TPackage& pkg) {
  std::string why;
  // Must come before any setup runs, or its traces would become part of the state that later steps
  // compare with.
  if (!PkgWineState(t.session, t.before, why)) return t.report.Add("machine state before", false, why);
  RunExpectingZero(t, "TEST=1 /VERYSILENT exits 0", SetupCommand(a.setup, "TEST=1 /VERYSILENT"));
  std::vector<std::string> windows;
  RunExpectingZero(t, "/? exits 0", SetupCommand(a.setup, "/?"), true, &windows);
  t.report.Add("/? shows the switches", !windows.empty(), "no window was shown");
  // One comparison covers both runs above, so a failure here may come from either of them.
  ExpectUnchanged(t, "TEST=1 and /? install nothing");
  std::vector<TTrialItem> old, items;
  if (!a.upgradeFrom.empty() && !Install(t, a.upgradeFrom, "earlier version", old)) return;
  // After a failed update the earlier version is rightly still installed, so the comparison with
  // the first state is made only when no earlier version was put in.
  if (!Install(t, a.setup, "setup", items)) {
    // A failed run rolls back what it did.
    if (a.upgradeFrom.empty()) ExpectUnchanged(t, "the failed install leaves the machine as before");
    return;
  }
  TTrialState now;
  if (!PkgWineState(t.session, now, why)) return t.report.Add("machine state after the install", false, why);
  CheckFiles(t, pkg, items);
  CheckRegistryAndShortcuts(t, now, items);
  // installLocation must be declared ahead of quiet, because the call that initialises quiet fills
  // it in.
  std::string installLocation, quiet = CheckRegistration(t, now, installLocation);
  if (!installLocation.empty()) CheckRecords(t, InstalledGroups(t, installLocation), items);
  if (!a.upgradeFrom.empty()) CheckUpgradeLeftovers(t, old, items);
  // No further check is needed here: an empty string has already failed one in CheckRegistration.
  if (quiet.empty()) return;
  if (!RunExpectingZero(t, "QuietUninstallString exits 0", quiet)) return;
  TTrialState after;
  if (!PkgWineState(t.session, after, why)) return t.report.Add("machine state after the removal", false, why);
  // The first state is older than the earlier version's install too, so in an upgrade trial
  // anything left by either version shows up here. Each change becomes a failed check of its own.
  std::vector<std::string> changes = PkgStateChanges(t.before, after);
  for (const std::string& c : changes) t.report.Add("removal leaves the machine as before", false, c);
  if (changes.empty()) t.report.Add("removal leaves the machine as before", true);
}

}  // namespace

int PkgTestCommand(int argc, char** argv) {
  TTrialArgs a;
  std::string error = ParseArgs(argc, argv, a);
  if (!error.empty()) return PkgFail(error);
  // The paths go into Windows command lines in double quotes: one in a path
  // would end the quote and turn the rest into switches.
  for (const std::string& path : {Absolute(a.setup), Absolute(a.upgradeFrom), std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "")})
    if (path.find('"') != std::string::npos) return PkgFail(path + ": a path with a double quote cannot be given to the setup");
  TTrial t;
  // From here to the probe test the first error is kept and later tests leave it alone, so the
  // cheap refusals come before a Wine prefix is made.
  error = PkgReadProduct(a.setup, t.product);
  // Read only to refuse an unusable OLD.exe early; the trial itself compares with the new setup's
  // product.
  TPkgProduct earlier;
  if (error.empty() && !a.upgradeFrom.empty()) error = PkgReadProduct(a.upgradeFrom, earlier);
  if (error.empty()) error = PkgWineMissing();
  t.session.probe = FindProbe(a.probe);
  if (error.empty() && (t.session.probe.empty() || !PkgStatPath(t.session.probe).isFile))
    error = "the probe qvprobe.exe is not beside mkpackage" + (a.probe.empty() ? "" : " nor at " + a.probe) +
            "; give --probe PROBE.exe";
  if (!error.empty()) return PkgFail(error);
  a.setup = Absolute(a.setup);
  a.upgradeFrom = Absolute(a.upgradeFrom);
  TPackage pkg;
  // The package stays open until the trial is over, since CheckFiles streams its entries to
  // compare them with the installed files.
  PackageOpen(pkg, a.setup);
  t.session.keep = a.keep;
  auto start = std::chrono::steady_clock::now();
  error = PkgWineStart(t.session, a.basePrefix.empty() ? "" : Absolute(a.basePrefix));
  // A session that does not start is a failed check, not a usage error: the report and the summary
  // are still written and the exit status is 1.
  t.report.Add("Wine prefix and display ready", error.empty(), error, Since(start));
  if (error.empty()) RunTrial(t, a, pkg);
  PkgWineStop(t.session);
  PackageClose(pkg);
  if (a.keep) gPkgOut("kept " + t.session.work + " (prefix " + t.session.prefix + ")\n");
  if (!a.junit.empty()) {
    // Takes the file name alone: "/w/Setup.exe" gives the title "mkpackage test Setup.exe".
    std::string xml = PkgJUnit(t.report, "mkpackage test " + a.setup.substr(a.setup.rfind('/') + 1));
    TPkgFile f;
    // A report that cannot be written gives a warning only; the exit status still tells the
    // outcome of the checks.
    if (!PkgCreate(a.junit, f, false) || !PkgWrite(f, xml.data(), (int64_t)xml.size())) PkgWarn("cannot write " + a.junit);
    PkgClose(f);
  }
  size_t failed = t.report.Failed();
  // The seconds count from before the prefix was made, so they include its preparation and the
  // stop of the session.
  gPkgOut(std::to_string(t.report.checks.size() - failed) + " passed, " + std::to_string(failed) + " failed (" +
          std::to_string((int)Since(start)) + " s)\n");
  return failed ? 1 : 0;
}
