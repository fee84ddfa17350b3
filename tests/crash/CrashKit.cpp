// The crash series' world: state, differences, process trees.
#include "CrashKit.h"

#include <regex>

namespace crash {

namespace {

const char kInstallLog[] = "Instlog.lsl";

uint64_t Digest(const std::string& bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// The install log with the times blanked: the run's own (its header's date
// and time, the records of the uninstaller and the shortcuts, the merged
// list's date of the earlier run) change from run to run in the system's
// format ("1/4/2027 6:23:25 AM"); the product files' times are the tree's.
std::string LogWithoutTimes(const std::string& log) {
  static const std::regex times("[0-9]{1,4}[/.-][0-9]{1,2}[/.-][0-9]{1,4}|[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?( ?[AP]M)?");
  return std::regex_replace(log, times, "-");
}

// A file the run makes at its own time (a shortcut, the uninstaller): its
// time and a shortcut's bytes say when, not what.
bool MadeByTheRun(const std::string& name) {
  std::string n = name;
  CharUpperBuffA(&n[0], (DWORD)n.size());
  return n == "QVUNINST.EXE" || (n.size() > 4 && n.compare(n.size() - 4, 4, ".LNK") == 0);
}

// Every file and folder below folder: size, attributes, write time and a
// digest of all its bytes (the install log's without its run's time).
void Tree(const std::string& folder, std::vector<std::string>& lines) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    std::string name = found.cFileName, path = folder + "\\" + name;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      lines.push_back("dir " + path);
      Tree(path, lines);
      continue;
    }
    std::string bytes = machine::ReadBytes(path);
    bool log = TxtSame(name, kInstallLog, 0);
    if (log) bytes = LogWithoutTimes(bytes);
    bool made = MadeByTheRun(name);
    if (made && name.back() != 'e' && name.back() != 'E') bytes.clear();
    lines.push_back("file " + path + " " + std::to_string(found.nFileSizeLow) + " " +
                    std::to_string(found.dwFileAttributes) + " " +
                    (log || made ? std::string("-") : machine::LocalTimeText(path)) + " " +
                    std::to_string(Digest(bytes)));
  } while (FindNextFileA(h, &found));
  FindClose(h);
}

// The key's values and subkeys in one registry view; the fingerprint as
// whether it matches the log beside it.
void Keys(HKEY root, const char* rootName, REGSAM view, const std::string& subkey, std::vector<std::string>& lines) {
  HKEY key;
  if (RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return;
  std::string where = std::string(view == KEY_WOW64_64KEY ? "64 " : "32 ") + rootName + "\\" + subkey;
  lines.push_back("key " + where);
  for (DWORD i = 0;; ++i) {
    char name[512];
    BYTE data[4096];
    DWORD nameLen = sizeof name, type = 0, size = sizeof data;
    if (RegEnumValueA(key, i, name, &nameLen, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    std::string text = TxtHexEncode(data, (int32_t)size);
    // The fingerprint: whether it matches its log is FingerprintLine's.
    if (std::string(name) == "InstallDate" || std::string(name) == kLogFingerprintValue) text = "-";
    lines.push_back("value " + where + " [" + name + "] " + std::to_string(type) + " " + text);
  }
  std::vector<std::string> subkeys;
  for (DWORD i = 0;; ++i) {
    char name[512];
    DWORD nameLen = sizeof name;
    if (RegEnumKeyExA(key, i, name, &nameLen, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    subkeys.push_back(name);
  }
  RegCloseKey(key);
  for (const std::string& s : subkeys) Keys(root, rootName, view, subkey + "\\" + s, lines);
}

void BothViews(HKEY root, const char* rootName, const std::string& subkey, std::vector<std::string>& lines) {
  Keys(root, rootName, KEY_WOW64_32KEY, subkey, lines);
  Keys(root, rootName, KEY_WOW64_64KEY, subkey, lines);
}

std::string TempFolder() {
  char temp[MAX_PATH] = "";
  GetTempPathA(sizeof temp, temp);
  return FsNoTrailingBackslashes(temp);
}

std::vector<std::string> RunRoots() {
  std::vector<std::string> roots = {TempFolder()};
  std::string base = FsNoTrailingBackslashes(ProtectedFolderBase());
  if (!base.empty() && !TxtSame(base, roots[0], 0)) roots.push_back(base);
  // The run root that a machine-wide run makes its run folders in.
  if (!base.empty()) roots.push_back(base + "\\" + kRunRoot);
  return roots;
}

bool IsRunRoot(const std::string& path) {
  std::vector<std::string> roots = RunRoots();
  return TxtSame(path, roots.back(), 0);
}

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(folder + "\\" + name);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return names;
}

std::string Upper(std::string text) {
  CharUpperBuffA(&text[0], (DWORD)text.size());
  return text;
}

// The paths the system deletes at the next restart (the uninstaller's
// private copy schedules itself so): not left behind.
std::set<std::string> PendingDeletes() {
  std::set<std::string> paths;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager", 0, KEY_QUERY_VALUE,
                    &key) != ERROR_SUCCESS)
    return paths;
  DWORD size = 0, type = 0;
  std::vector<char> data;
  LONG r = RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, &type, nullptr, &size);
  if (r == ERROR_SUCCESS) {
    data.resize(size + 2, 0);
    r = RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, &type, (BYTE*)data.data(), &size);
  }
  RegCloseKey(key);
  if (r != ERROR_SUCCESS) return paths;
  std::vector<std::string> items;
  for (const char* at = data.data(); at < data.data() + size; at += strlen(at) + 1) items.push_back(at);
  for (size_t i = 0; i + 1 < items.size(); i += 2)
    if (items[i + 1].empty()) paths.insert(Upper(items[i].substr(items[i].compare(0, 4, "\\??\\") ? 0 : 4)));
  return paths;
}

// Whether the registration's log and fingerprint agree ("" when there is
// no registration or no log).
std::string FingerprintLine(const acc::TProduct& p) {
  std::string log = machine::ReadBytes(p.target + "\\" + kInstallLog);
  if (log.empty() || acc::RegText(HKEY_LOCAL_MACHINE, acc::kUninstall + p.key, "UninstallString") == "<none>")
    return "";
  TLogTrust trust = LogFingerprintCheck(p.key, log);
  return "fingerprint " + p.key + (trust == logTrusted ? " matches" : " MISMATCH") + "\n";
}

void DeleteBothViews(HKEY root, const std::string& subkey) {
  size_t sep = subkey.rfind('\\');
  for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    HKEY parent;
    if (RegOpenKeyExA(root, subkey.substr(0, sep).c_str(), 0, KEY_ALL_ACCESS | view, &parent) != ERROR_SUCCESS)
      continue;
    RegDeleteTreeA(parent, subkey.substr(sep + 1).c_str());
    RegDeleteKeyExA(parent, subkey.substr(sep + 1).c_str(), view, 0);
    RegCloseKey(parent);
  }
}

}  // namespace

const std::set<std::string>& Keep() {
  static std::set<std::string> names;
  static bool read = false;
  if (!read)
    for (const std::string& root : RunRoots())
      for (const std::string& e : Entries(root)) names.insert(e);
  read = true;
  return names;
}

std::string State(const TVersions& v) {
  std::vector<std::string> lines;
  Tree(v.v1.target, lines);
  // The program groups' parent (both versions share it) with everything below.
  const std::string menuParent = machine::ProgramsFolder() + "\\" + v.v1.menuParent;
  if (!v.v1.menuParent.empty() && machine::IsFolder(menuParent)) lines.push_back("dir " + menuParent);
  for (const acc::TProduct* p : {&v.v1, &v.v2}) {
    Tree(acc::MenuFolderOf(*p), lines);
    BothViews(HKEY_LOCAL_MACHINE, "HKLM", acc::kUninstall + p->key, lines);
    BothViews(HKEY_CURRENT_USER, "HKCU", std::string(acc::kKeys) + "\\" + p->key, lines);
  }
  BothViews(HKEY_CURRENT_USER, "HKCU", std::string(acc::kKeys) + "\\" + v.v1.key.substr(0, v.v1.key.size() - 1), lines);
  BothViews(HKEY_LOCAL_MACHINE, "HKLM", kJournals, lines);
  BothViews(HKEY_CURRENT_USER, "HKCU", kJournals, lines);
  std::set<std::string> pending = PendingDeletes();
  // A deletion left waiting for a restart in the product's place would take
  // what a later installation puts there.
  for (const std::string& path : pending)
    if (path.compare(0, sizeof kRoot, Upper(std::string(kRoot) + "\\")) == 0) lines.push_back("pending delete " + path);
  for (const std::string& root : RunRoots())
    for (const std::string& e : Entries(root)) {
      if (Keep().count(e) || pending.count(Upper(e)) || IsRunRoot(e)) continue;
      lines.push_back((machine::IsFolder(e) ? "run-dir " : "run-file ") + e);
      Tree(e, lines);
    }
  if (!v.shared.empty())
    lines.push_back("shared " + v.shared + (machine::Exists(v.shared) ? " there " : " gone ") +
                    std::to_string(Digest(machine::ReadBytes(v.shared))) + " count " +
                    std::to_string(machine::SharedCount(v.shared)));
  return machine::SortedLines(lines) + FingerprintLine(v.v1) + FingerprintLine(v.v2);
}

void ForgetShared(const TVersions& v) {
  if (v.shared.empty()) return;
  SetFileAttributesA(v.shared.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(v.shared.c_str());
  RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, machine::kSharedDlls, v.shared.c_str());
}

void CleanMachine(const TVersions& v) {
  machine::RemoveTree(v.v1.target);
  if (!v.v1.menuParent.empty()) machine::RemoveTree(machine::ProgramsFolder() + "\\" + v.v1.menuParent);
  for (const acc::TProduct* p : {&v.v1, &v.v2}) {
    machine::RemoveTree(acc::MenuFolderOf(*p));
    DeleteBothViews(HKEY_LOCAL_MACHINE, acc::kUninstall + p->key);
    machine::DeleteTree(HKEY_CURRENT_USER, std::string(acc::kKeys) + "\\" + p->key);
  }
  machine::DeleteTree(HKEY_CURRENT_USER, std::string(acc::kKeys) + "\\" + v.v1.key.substr(0, v.v1.key.size() - 1));
  DeleteBothViews(HKEY_LOCAL_MACHINE, kJournals);
  DeleteBothViews(HKEY_CURRENT_USER, kJournals);
  for (const std::string& root : RunRoots())
    for (const std::string& e : Entries(root)) {
      if (Keep().count(e) || IsRunRoot(e)) continue;
      if (machine::IsFolder(e)) machine::RemoveTree(e);
      SetFileAttributesA(e.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(e.c_str());
    }
  if (!v.shared.empty()) {
    ForgetShared(v);
    machine::MakeFile(v.shared, kSharedBytes);
    machine::SetSharedCount(v.shared, kOtherUsers);
  }
}

std::vector<std::string> Differences(const std::string& reference, const std::string& state) {
  auto lines = [](const std::string& text) {
    std::multiset<std::string> set;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      set.insert(text.substr(at, end - at));
      at = end + 1;
    }
    return set;
  };
  std::multiset<std::string> a = lines(reference), b = lines(state);
  std::vector<std::string> out;
  for (const std::string& l : a)
    if (!b.count(l)) out.push_back("- " + l);
  for (const std::string& l : b)
    if (!a.count(l)) out.push_back("+ " + l);
  return out;
}

namespace {

// The kind of one difference line.
std::string KindOf(const std::string& line, const TVersions& v) {
  auto has = [&](const std::string& part) { return line.find(part) != std::string::npos; };
  std::string target = v.v1.target + "\\";
  if (line.compare(0, 4, "+ ! ") == 0) return line.find("exit code") != std::string::npos ? "rerun failed" : line.substr(4);
  if (has("MISMATCH")) return "log/fingerprint mismatch";
  if (has(" fingerprint ")) return "fingerprint";
  if (has("run-dir ") || has("run-file ")) return "run folder left";
  for (const std::string& root : RunRoots())
    if (has(root + "\\")) return "";  // inside a run folder: counted as the folder
  if (has(kJournals)) return "journal pointer";
  if (has("pending delete ")) return "deletion waiting for a restart";
  if (line.compare(2, 7, "shared ") == 0) return "shared library or count";
  if (has(acc::kUninstall)) return "registration";
  if (has(acc::kKeys)) return "product values";
  if (has(machine::ProgramsFolder())) return "shortcuts";
  size_t at = line.find(target);
  if (at != std::string::npos) {
    std::string rest = line.substr(at + target.size());
    rest = rest.substr(0, rest.find(' '));
    std::string name = FsNamePart(rest);
    if (TxtSame(name.substr(0, 3), "ver", 0) && name.size() > 4 && TxtSame(name.substr(name.size() - 4), ".tmp", 0))
      return "leftover ver*.tmp";
    if (TxtSame(name, kInstallLog, 0)) return "install log";
    if (TxtSame(name, "QvUninst.exe", 0)) return "uninstaller file";
    return "product files";
  }
  if (has("dir " + v.v1.target)) return "product folder";
  return "other";
}

}  // namespace

std::string Kinds(const std::vector<std::string>& differences, const TVersions& v) {
  std::map<std::string, int> kinds;
  for (const std::string& d : differences) ++kinds[KindOf(d, v)];
  kinds.erase("");
  std::string out;
  for (const auto& k : kinds) out += (out.empty() ? "" : ", ") + k.first + " (" + std::to_string(k.second) + ")";
  return out;
}

// ---- process trees ----

TTree::~TTree() {
  Kill();
  for (HANDLE h : handles_) CloseHandle(h);
  if (job_) CloseHandle(job_);
}

bool TTree::Start(const std::string& exe, const std::string& args, const std::string& step) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::string line = "\"" + exe + "\"" + (args.empty() ? "" : " " + args);
  std::vector<char> cmd(line.begin(), line.end());
  cmd.push_back(0);
  if (!step.empty()) SetEnvironmentVariableA(kStepVariable, step.c_str());
  // The tree is a job: a child started before the watch sees it is in it too.
  job_ = CreateJobObjectA(nullptr, nullptr);
  bool started = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                                &si, &pi) != 0;
  SetEnvironmentVariableA(kStepVariable, nullptr);
  if (!started) return false;
  if (job_) AssignProcessToJobObject(job_, pi.hProcess);
  ResumeThread(pi.hThread);
  CloseHandle(pi.hThread);
  handles_.push_back(pi.hProcess);
  pids_.insert(pi.dwProcessId);
  return true;
}

// Takes in every process whose parent is one of the tree's.
void TTree::Watch() {
  for (bool more = true; more;) {
    more = false;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32 e = {};
    e.dwSize = sizeof e;
    for (BOOL ok = Process32First(snap, &e); ok; ok = Process32Next(snap, &e)) {
      if (!pids_.count(e.th32ParentProcessID) || pids_.count(e.th32ProcessID)) continue;
      HANDLE h = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, e.th32ProcessID);
      pids_.insert(e.th32ProcessID);
      if (h) handles_.push_back(h);
      more = true;
    }
    CloseHandle(snap);
  }
}

// The number of processes in the tree's job; -1 when the system cannot tell.
int JobProcesses(HANDLE job) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info = {};
  if (!job || !QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr))
    return -1;
  return (int)info.ActiveProcesses;
}

bool TTree::Wait(DWORD bound) {
  DWORD start = GetTickCount();
  for (;;) {
    // The job holds every process of the tree; the process list is walked
    // only where the job cannot say (Wine's list can break while processes
    // come and go).
    int inJob = JobProcesses(job_);
    bool running = inJob > 0;
    if (inJob < 0) {
      Watch();
      for (HANDLE h : handles_) running = running || WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    }
    if (!running) return true;
    if (GetTickCount() - start > bound) return false;
    Sleep(5);
  }
}

void TTree::Kill() {
  if (job_) TerminateJobObject(job_, 0xDEAD);
  if (JobProcesses(job_) >= 0) {
    for (DWORD waited = 0; JobProcesses(job_) > 0 && waited < kBoundMs; waited += 5) Sleep(5);
    return;
  }
  Watch();
  for (HANDLE h : handles_) TerminateProcess(h, 0xDEAD);
  for (HANDLE h : handles_) WaitForSingleObject(h, kBoundMs);
  Watch();
  for (HANDLE h : handles_) TerminateProcess(h, 0xDEAD);
}

DWORD TTree::RootCode() const {
  DWORD code = (DWORD)-1;
  if (!handles_.empty()) GetExitCodeProcess(handles_[0], &code);
  return code;
}

bool TTree::SeamFired() const {
  for (HANDLE h : handles_) {
    DWORD code = 0;
    if (GetExitCodeProcess(h, &code) && code == kFaultExitCode) return true;
  }
  // A process further down the tree notes it in the marker key.
  char fired[64] = "";
  DWORD size = sizeof fired;
  bool noted = RegGetValueA(HKEY_LOCAL_MACHINE, kMarkerKey, "Fault fired", RRF_RT_REG_SZ, nullptr, fired, &size) ==
               ERROR_SUCCESS;
  if (noted) RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, kMarkerKey, "Fault fired");
  return noted;
}

int RunToEnd(const std::string& exe, const std::string& args) {
  TTree tree;
  if (!tree.Start(exe, args)) return -1;
  if (!tree.Wait(kBoundMs)) return -2;
  return (int)tree.RootCode();
}

}  // namespace crash
