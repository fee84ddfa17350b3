// Journal: the machine's values that name the journals of running installs,
// and the start-up undo of the runs that never ended.
#include "Journal.h"

#include <cctype>

#ifdef _WIN32

#include "DiagLog.h"
#include "FilesUt.h"
#include "InstallMode.h"
#include "Owned.h"
#include "ProtectedFolder.h"
#include "PathRules.h"
#include "Strut.h"
#include "TextCodec.h"

const char kJournalFileName[] = "Journal.qvj";
const char kRunFolderPrefix[] = "QVS";

namespace {

const char kPointerKey[] = "Software\\Quav Setup\\Run journals";
const char kPointerParent[] = "Software\\Quav Setup";
const char kRunRootName[] = "Quav Setup";
bool IsRunFolderName(const std::string& name) {
  const size_t n = sizeof kRunFolderPrefix - 1;
  if (name.size() != n + 12 || !TxtSame(name.substr(0, n), kRunFolderPrefix, 0) ||
      !TxtSame(name.substr(n + 8), ".tmp", 0))
    return false;
  for (size_t i = n; i < n + 8; ++i)
    if (!std::isxdigit((unsigned char)name[i])) return false;
  return true;
}
// The views a value may lie in: the process's own, and the 64-bit one, where
// an earlier version wrote the values of a 64-bit product's run.
const REGSAM kViews[] = {0, KEY_WOW64_64KEY};

void ReadPointers(HKEY root, REGSAM view, std::vector<TJournalPointer>& pointers) {
  TOwnedKey key;
  if (RegOpenKeyExW(root, TxtWide(kPointerKey).c_str(), 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS) return;
  for (DWORD i = 0;; ++i) {
    wchar_t name[260];
    // A journal's path may be a long one (up to 32767 characters).
    std::vector<wchar_t> data(32768);
    DWORD nameLen = 260, size = (DWORD)((data.size() - 1) * sizeof(wchar_t)), type = 0;
    LONG r = RegEnumValueW(key.Get(), i, name, &nameLen, nullptr, &type, (BYTE*)data.data(), &size);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS || type != REG_SZ) continue;
    data[size / sizeof(wchar_t)] = 0;
    const std::string text = TxtUtf8(name, nameLen);
    bool seen = false;  // on a system without views both read the same key
    for (const TJournalPointer& p : pointers) seen = seen || (p.root == root && p.name == text);
    if (!seen) pointers.push_back({root, text, TxtUtf8(data.data()), view});
  }
}

// Deletes root\subkey in the view when it holds no values and no subkeys.
void DeleteKeyWhenEmpty(HKEY root, const char* subkey, REGSAM view) {
  DWORD subkeys = 1, values = 1;
  const std::wstring wide = TxtWide(subkey);
  {
    TOwnedKey key;
    if (RegOpenKeyExW(root, wide.c_str(), 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS) return;
    RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                     nullptr, nullptr);
  }
  if (subkeys || values) return;
  if (view == 0) {
    RegDeleteKeyW(root, wide.c_str());
    return;
  }
  typedef LONG(WINAPI * TDeleteKeyEx)(HKEY, LPCWSTR, REGSAM, DWORD);
  TDeleteKeyEx deleteKeyEx =
      (TDeleteKeyEx)(void*)GetProcAddress(GetModuleHandleW(L"advapi32.dll"), "RegDeleteKeyExW");
  if (deleteKeyEx) deleteKeyEx(root, wide.c_str(), view, 0);
}

std::string RootName(HKEY root) { return root == HKEY_CURRENT_USER ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE"; }

// The journal a value names undone (or, when it holds its commit, finished)
// and its files removed, when it passes the scope's checks; a journal failing
// them is not undone and its value goes. A journal that is there but cannot
// be read is still being written (its run holds it open): it is left alone.
// Answers whether it was undone.
bool UndoJournal(const TJournalScope& scope, const TJournalPointer& pointer) {
  std::string text = FsReadAll(pointer.path, fsModeRead);
  if (text.empty() && FsAttrMatch(pointer.path, 0xFFFFFFFF)) return false;
  TJournal journal = JournalRead(text);
  std::string why = JournalRefusal(scope, pointer.path, pointer.name, journal);
  if (!why.empty()) {
    DiagLogLine("Roll-back of an interrupted setup run refused: journal " + pointer.path + " (named under " +
                RootName(pointer.root) + "): " + why + "; nothing of it is undone, its value is deleted");
    JournalPointerDelete(pointer);
    return false;
  }
  const bool committed = JournalCommitted(journal);
  DiagLogLine(std::string(committed ? "Completion of a setup run that ended after its commit: journal "
                                    : "Roll-back of an interrupted setup run: journal ") +
              pointer.path + ", " + std::to_string(journal.steps.size()) + " steps" +
              (journal.valid ? std::string() : " (no journal there)") +
              (journal.torn ? " (a line cut off or damaged)" : ""));
  if (committed)
    FinishJournalSteps(journal.steps);
  else
    UndoJournalSteps(journal.steps);
  // The value goes as soon as the steps are undone: the journal is never
  // taken up again; a clean-up broken off after it is the orphan folders'.
  JournalPointerDelete(pointer);
  RemoveJournalFiles(journal.steps, pointer.path);
  return !committed;
}

std::string g_runBase;  // SetMachineRunBase's
std::string g_runRoot;  // the run root made, with the base it was made in
std::string g_runRootBase;
bool g_runRootMade = false;

// The machine's run root, made and checked once per process (again when it
// went or its base changed).
std::string MachineRunRoot() {
  std::string& root = g_runRoot;
  if (g_runRootMade && g_runRootBase == g_runBase &&
      (root.empty() || GetFileAttributesW(FsWidePath(root).c_str()) != INVALID_FILE_ATTRIBUTES))
    return root;
  g_runRootMade = true;
  g_runRootBase = g_runBase;
  root.clear();
  std::string base = g_runBase.empty() ? ProtectedFolderBase() : g_runBase;
  if (base.empty()) return root;
  TFolderCheck check = ProtectedFolderEnsure(base + kRunRootName);
  if (check.Ok())
    root = base + kRunRootName + "\\";
  else
    DiagLogFailure("the run root " + base + kRunRootName + " cannot be used: " + check.why, SysFailure(check.error));
  return root;
}

}  // namespace

void SetMachineRunBase(const std::string& base) { g_runBase = base; }

TJournalScope ProcessJournalScope() {
  TJournalScope scope;
  scope.machine = ProcessRunsForMachine();
  scope.root = scope.machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  if (scope.machine) {
    scope.runRoot = MachineRunRoot();
  } else {
    std::string temp = TxtTempDir();
    if (!temp.empty()) scope.runRoot = temp + "\\";
  }
  return scope;
}

TSysResult JournalPointerSet(const std::string& name, const std::string& path, TJournalPointer& pointer,
                             HKEY root) {
  if (!root) root = ProcessRunsForMachine() ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  TOwnedKey key;
  TSysResult set = SysStatus(
      RegCreateKeyExW(root, TxtWide(kPointerKey).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(), nullptr));
  const std::wstring data = TxtWide(path);
  if (set)
    set = SysStatus(RegSetValueExW(key.Get(), TxtWide(name).c_str(), 0, REG_SZ, (const BYTE*)data.c_str(),
                                   (DWORD)((data.size() + 1) * sizeof(wchar_t))));
  if (set) pointer = {root, name, path, 0};
  return set;
}

void JournalPointerDelete(const TJournalPointer& pointer) {
  {
    TOwnedKey key;
    if (RegOpenKeyExW(pointer.root, TxtWide(kPointerKey).c_str(), 0, KEY_SET_VALUE | pointer.view, key.Put()) ==
        ERROR_SUCCESS)
      RegDeleteValueW(key.Get(), TxtWide(pointer.name).c_str());
  }
  DeleteKeyWhenEmpty(pointer.root, kPointerKey, pointer.view);
  DeleteKeyWhenEmpty(pointer.root, kPointerParent, pointer.view);
}

std::vector<TJournalPointer> JournalPointers(HKEY root) {
  std::vector<TJournalPointer> pointers;
  for (REGSAM view : kViews) ReadPointers(root, view, pointers);
  return pointers;
}

std::vector<std::string> RecoverInterruptedRuns(const TJournalScope& scope) {
  std::vector<std::string> undone;
  for (const TJournalPointer& pointer : JournalPointers(scope.root))
    if (UndoJournal(scope, pointer)) undone.push_back(pointer.path);
  if (!undone.empty()) DiagLogLine("Interrupted setup runs rolled back: " + std::to_string(undone.size()));
  RemoveOrphanRunFolders(scope);
  return undone;
}

void RemoveOrphanRunFolders(const TJournalScope& scope) {
  if (scope.runRoot.empty()) return;
  const std::vector<TJournalPointer> pointers = JournalPointers(scope.root);
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(FsWidePath(scope.runRoot + kRunFolderPrefix + "*.tmp").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  std::vector<std::string> orphans;
  do {
    const std::string name = TxtUtf8(found.cFileName);
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsRunFolderName(name)) continue;
    bool named = false;
    for (const TJournalPointer& p : pointers) named = named || TxtSame(p.name, name, 0);
    if (!named) orphans.push_back(scope.runRoot + name);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  for (const std::string& folder : orphans) {
    // A journal its run still writes is held open for writing: that run goes on.
    TOwnedHandle journal(CreateFileW(FsWidePath(folder + "\\" + kJournalFileName).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!journal && GetLastError() == ERROR_SHARING_VIOLATION) continue;
    journal.Reset();
    DiagLogLine("a run folder that no journal names removed: " + folder);
    RemoveRunFolder(folder);
  }
}

#endif
