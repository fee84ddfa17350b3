// The crash series: a setup update and a removal ended as a crash would, then
// started again; the machine compared with what it must be. Not part of the
// test suite (make crash-test runs it); prints its figures.
//
//   crash_series random-update RUNS SEED   v1 -> v2 killed at moments spread
//                                          over the run, then the next start
//   crash_series random-removal RUNS SEED  the registered removal killed, then
//                                          run again
//   crash_series steps-update              the update ended by the test seam
//                                          after each journal step in turn
//   crash_series steps-removal             the removal ended after each step
//   crash_series steps-... 0 1 check       the same as a test of the suite:
//                                          fails unless every run is exact
//
// After an update the machine must equal v1 or v2 exactly; after a removal
// it must be as before the install. Each run prints one line; the series
// ends with "runs N, exact N, differs N, hung N" and the kinds of differences.
#include <cstdio>
#include <cstdlib>

#include "CrashKit.h"

namespace {

using crash::TTree;
using crash::TVersions;

// A start that only recovers: the next start undoes an interrupted run
// before it looks at its command line's pages, which then refuse it.
const char kRecoverOnly[] = "/VERYSILENT /TYPE=NOSUCHTYPE";
const char kInstall[] = "/VERYSILENT";
// A step table's answer when a run is not exact: a finding of make
// crash-test, a failure of the test suite.
const int kFindings = 3;

struct TTally {
  int runs = 0, exact = 0, differs = 0, hung = 0;
  std::map<std::string, int> kinds;  // each difference kind: in how many runs

  void Add(const std::string& what, const std::vector<std::string>& differences, const TVersions& v, bool hungRun) {
    ++runs;
    std::string kinds = crash::Kinds(differences, v);
    if (hungRun) {
      ++hung;
      kinds = "hung" + (kinds.empty() ? "" : ", " + kinds);
    } else if (differences.empty()) {
      ++exact;
    } else {
      ++differs;
    }
    for (size_t at = 0; !kinds.empty() && at != std::string::npos;) {
      size_t comma = kinds.find(", ", at);
      std::string k = kinds.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      ++this->kinds[k.substr(0, k.find(" ("))];
      at = comma == std::string::npos ? comma : comma + 2;
    }
    std::printf("%s: %s%s\n", what.c_str(), differences.empty() && !hungRun ? "exact" : "differs: ",
                differences.empty() && !hungRun ? "" : kinds.c_str());
    if (std::getenv("CRASH_VERBOSE"))
      for (size_t i = 0; i < differences.size() && i < 12; ++i) std::printf("    %s\n", differences[i].c_str());
    std::fflush(stdout);
  }
  void Print(const char* series) const {
    std::printf("== %s: runs %d, exact %d, differs %d, hung %d\n", series, runs, exact, differs, hung);
    for (const auto& k : kinds) std::printf("   %-28s in %d runs\n", k.first.c_str(), k.second);
    std::fflush(stdout);
  }
};

bool Install(const acc::TProduct& p) {
  int code = crash::RunToEnd(crash::Exe(p), kInstall);
  if (code != 0) std::printf("  install of %s ended %d\n", p.key.c_str(), code);
  return code == 0;
}

// The registered quiet removal: program and arguments; false when the
// registration or its program is gone.
bool QuietRemoval(const acc::TProduct& p, std::string& program, std::string& args) {
  std::string cmd = acc::RegText(HKEY_LOCAL_MACHINE, acc::kUninstall + p.key, "QuietUninstallString");
  size_t at = cmd.find(" /S ");
  if (cmd == "<none>" || at == std::string::npos) return false;
  program = cmd.substr(0, at);
  args = cmd.substr(at + 1);
  return machine::Exists(program);
}

// The update's outcome: the differences from v1's state or v2's, whichever
// is nearer; what names which it is.
std::vector<std::string> Nearer(const std::string& s1, const std::string& s2, const std::string& state,
                                std::string& what) {
  std::vector<std::string> d1 = crash::Differences(s1, state), d2 = crash::Differences(s2, state);
  bool second = d2.size() < d1.size();
  what += second ? " (v2)" : " (v1)";
  return second ? d2 : d1;
}

// The removal started again from its registration after the first was
// ended; the differences from the clean machine.
std::vector<std::string> RemoveAgain(const TVersions& v, const std::string& clean, std::string& what,
                                     bool& hung) {
  std::string program, args;
  std::vector<std::string> extra;
  if (QuietRemoval(v.v2, program, args)) {
    int code = crash::RunToEnd(program, args);
    hung = code == -2;
    if (code != 0) extra.push_back("! rerun exit code " + std::to_string(code));
    what += " rerun " + std::to_string(code);
  } else if (acc::RegText(HKEY_LOCAL_MACHINE, acc::kUninstall + v.v2.key, "QuietUninstallString") != "<none>") {
    extra.push_back("! registration orphaned (its uninstaller is gone)");
    what += " not rerun";
  } else {
    // What a removal ended after its registration's deletion left goes at
    // the next restart.
    int code = crash::RunToEnd("C:\\windows\\system32\\wineboot.exe", "-r");
    if (code != 0) extra.push_back("! restart exit code " + std::to_string(code));
    what += " no registration, restarted";
  }
  std::vector<std::string> d = crash::Differences(clean, crash::State(v));
  d.insert(d.end(), extra.begin(), extra.end());
  return d;
}

void ArmSeam(bool on) {
  if (on) {
    DWORD one = 1;
    RegSetKeyValueA(HKEY_LOCAL_MACHINE, crash::kMarkerKey, "Fault steps", REG_DWORD, &one, sizeof one);
  } else {
    machine::DeleteTree(HKEY_LOCAL_MACHINE, crash::kMarkerKey);
  }
}

}  // namespace

namespace {

// Milliseconds since start.
DWORD Since(DWORD start) { return GetTickCount() - start; }

// The moment of run i of n within a run of ms: spread over it, at a random
// place of its own part.
DWORD Moment(int i, int n, DWORD ms) { return (DWORD)(((double)i + (double)std::rand() / RAND_MAX) * ms / n); }

int RandomUpdate(const TVersions& v, int runs) {
  crash::CleanMachine(v);
  if (!Install(v.v1)) return 1;
  DWORD start = GetTickCount();
  if (!Install(v.v2)) return 1;
  DWORD ms = Since(start);
  std::string s2 = crash::State(v);
  std::printf("the whole update takes %lu ms\n", (unsigned long)ms);
  TTally tally;
  for (int i = 0; i < runs; ++i) {
    crash::CleanMachine(v);
    if (!Install(v.v1)) return 1;
    std::string s1 = crash::State(v);
    DWORD at = Moment(i, runs, ms);
    TTree setup;
    setup.Start(crash::Exe(v.v2), kInstall);
    bool ended = setup.Wait(at);
    setup.Kill();
    int code = crash::RunToEnd(crash::Exe(v.v2), kRecoverOnly);
    std::string what = "kill at " + std::to_string(at) + " ms" + (ended ? " (had ended)" : "");
    std::vector<std::string> d = Nearer(s1, s2, crash::State(v), what);
    tally.Add(what, d, v, code == -2);
  }
  crash::CleanMachine(v);
  tally.Print("random-update");
  return 0;
}

int RandomRemoval(const TVersions& v, int runs) {
  crash::CleanMachine(v);
  std::string clean = crash::State(v), program, args;
  if (!Install(v.v2) || !QuietRemoval(v.v2, program, args)) return 1;
  DWORD start = GetTickCount();
  int code = crash::RunToEnd(program, args);
  DWORD ms = Since(start);
  std::printf("the whole removal takes %lu ms (exit code %d) and leaves: %s\n", (unsigned long)ms, code,
              crash::Kinds(crash::Differences(clean, crash::State(v)), v).c_str());
  TTally tally;
  for (int i = 0; i < runs; ++i) {
    crash::CleanMachine(v);
    if (!Install(v.v2) || !QuietRemoval(v.v2, program, args)) {
      // Left by the run before (a process still waiting, a held name): a finding, not the end.
      tally.Add("reset before kill " + std::to_string(i), {"! the install before the kill failed"}, v, true);
      continue;
    }
    DWORD at = Moment(i, runs, ms);
    TTree removal;
    removal.Start(program, args);
    bool ended = removal.Wait(at);
    removal.Kill();
    std::string what = "kill at " + std::to_string(at) + " ms" + (ended ? " (had ended)" : "");
    bool hung = false;
    std::vector<std::string> d = RemoveAgain(v, clean, what, hung);
    tally.Add(what, d, v, hung);
  }
  crash::CleanMachine(v);
  tally.Print("random-removal");
  return 0;
}

// The update ended after step N for N = 1, 2, ... until a run completes
// before its step N (it must then equal v2).
int StepsUpdate(const TVersions& v) {
  crash::CleanMachine(v);
  if (!Install(v.v1) || !Install(v.v2)) return 1;
  std::string s2 = crash::State(v);
  TTally tally;
  for (int n = 1; n < 2000; ++n) {
    crash::CleanMachine(v);
    if (!Install(v.v1)) return 1;
    std::string s1 = crash::State(v);
    TTree setup;
    setup.Start(crash::Exe(v.v2), kInstall, "install:" + std::to_string(n));
    bool hung = !setup.Wait(crash::kBoundMs);
    setup.Kill();
    if (!hung && !setup.SeamFired()) {
      std::printf("step %d: not reached, the run completed (exit code %lu): %d steps\n", n,
                  (unsigned long)setup.RootCode(), n - 1);
      // The run that went through must be exact too.
      std::vector<std::string> d = crash::Differences(s2, crash::State(v));
      if (setup.RootCode() != 0) d.push_back("! exit code " + std::to_string(setup.RootCode()));
      tally.Add("the whole run", d, v, false);
      break;
    }
    int code = crash::RunToEnd(crash::Exe(v.v2), kRecoverOnly);
    std::string what = "step " + std::to_string(n);
    std::vector<std::string> d = Nearer(s1, s2, crash::State(v), what);
    tally.Add(what, d, v, hung || code == -2);
  }
  crash::CleanMachine(v);
  tally.Print("steps-update");
  return tally.runs > 0 && tally.exact == tally.runs ? 0 : kFindings;
}

int StepsRemoval(const TVersions& v) {
  crash::CleanMachine(v);
  std::string clean = crash::State(v), program, args;
  TTally tally;
  for (int n = 1; n < 2000; ++n) {
    crash::CleanMachine(v);
    if (!Install(v.v2) || !QuietRemoval(v.v2, program, args)) return 1;
    TTree removal;
    removal.Start(program, args, "removal:" + std::to_string(n));
    bool hung = !removal.Wait(crash::kBoundMs);
    removal.Kill();
    if (!hung && !removal.SeamFired()) {
      std::printf("step %d: not reached, the removal completed (exit code %lu): %d steps\n", n,
                  (unsigned long)removal.RootCode(), n - 1);
      // The removal that went through must leave the clean machine and say so.
      std::vector<std::string> d = crash::Differences(clean, crash::State(v));
      if (removal.RootCode() != 0) d.push_back("! exit code " + std::to_string(removal.RootCode()));
      tally.Add("the whole removal", d, v, false);
      break;
    }
    std::string what = "step " + std::to_string(n);
    bool hungAgain = false;
    std::vector<std::string> d = RemoveAgain(v, clean, what, hungAgain);
    tally.Add(what, d, v, hung || hungAgain);
  }
  crash::CleanMachine(v);
  tally.Print("steps-removal");
  return tally.runs > 0 && tally.exact == tally.runs ? 0 : kFindings;
}

}  // namespace

int main(int argc, char** argv) {
  std::string series = argc > 1 ? argv[1] : "";
  int runs = argc > 2 ? std::atoi(argv[2]) : 10;
  std::srand(argc > 3 ? (unsigned)std::atoi(argv[3]) : 1u);
  // Wine starts its desktop process for the first program that asks for
  // it: started here, it is not one of the trees' (whose jobs would never
  // end with it in them).
  GetDesktopWindow();
  crash::Keep();  // the run folders already there are no run's
  bool steps = series.compare(0, 6, "steps-") == 0;
  TVersions v = steps ? crash::MakeVersions("steps", 6, 2, true) : crash::MakeVersions("random", 300, 50);
  if (!crash::BuildVersions(v)) {
    std::printf("the packages could not be built\n");
    return 1;
  }
  ArmSeam(steps);
  int result = 2;
  if (series == "random-update") result = RandomUpdate(v, runs);
  if (series == "random-removal") result = RandomRemoval(v, runs);
  if (series == "steps-update") result = StepsUpdate(v);
  if (series == "steps-removal") result = StepsRemoval(v);
  ArmSeam(false);
  crash::ForgetShared(v);
  machine::RemoveTree(crash::kPkgs);
  const bool check = argc > 4 && std::string(argv[4]) == "check";
  if (result == kFindings) result = check ? 1 : 0;
  if (result == 2) std::printf("usage: crash_series random-update|random-removal RUNS SEED | steps-update|steps-removal\n");
  return result;
}
