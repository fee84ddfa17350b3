// Journal: the machine's values that name the journals of running installs,
// and the start-up undo of the runs that never ended.
#include "Journal.h"

#ifdef _WIN32

#include "DiagLog.h"
#include "FilesUt.h"
#include "InstallMode.h"
#include "Owned.h"
#include "ProtectedFolder.h"
#include "Strut.h"

namespace {

const char kPointerKey[] = "Software\\Quav Setup\\Run journals";
const char kPointerParent[] = "Software\\Quav Setup";
const char kRunRootName[] = "Quav Setup";
// The views a value may lie in: the process's own, and the 64-bit one, where
// an earlier version wrote the values of a 64-bit product's run.
const REGSAM kViews[] = {0, KEY_WOW64_64KEY};

void ReadPointers(HKEY root, REGSAM view, std::vector<TJournalPointer>& pointers) {
  TOwnedKey key;
  if (RegOpenKeyExA(root, kPointerKey, 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS) return;
  for (DWORD i = 0;; ++i) {
    char name[260];
    BYTE data[1024];
    DWORD nameLen = sizeof name, size = sizeof data - 1, type = 0;
    LONG r = RegEnumValueA(key.Get(), i, name, &nameLen, nullptr, &type, data, &size);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS || type != REG_SZ) continue;
    data[size] = 0;
    bool seen = false;  // on a system without views both read the same key
    for (const TJournalPointer& p : pointers) seen = seen || (p.root == root && p.name == name);
    if (!seen) pointers.push_back({root, name, (const char*)data, view});
  }
}

// Deletes root\subkey in the view when it holds no values and no subkeys.
void DeleteKeyWhenEmpty(HKEY root, const char* subkey, REGSAM view) {
  DWORD subkeys = 1, values = 1;
  {
    TOwnedKey key;
    if (RegOpenKeyExA(root, subkey, 0, KEY_READ | view, key.Put()) != ERROR_SUCCESS) return;
    RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                     nullptr, nullptr);
  }
  if (subkeys || values) return;
  if (view == 0) {
    RegDeleteKeyA(root, subkey);
    return;
  }
  typedef LONG(WINAPI * TDeleteKeyEx)(HKEY, LPCSTR, REGSAM, DWORD);
  TDeleteKeyEx deleteKeyEx =
      (TDeleteKeyEx)(void*)GetProcAddress(GetModuleHandleA("advapi32.dll"), "RegDeleteKeyExA");
  if (deleteKeyEx) deleteKeyEx(root, subkey, view, 0);
}

std::string RootName(HKEY root) { return root == HKEY_CURRENT_USER ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE"; }

// The journal a value names undone and its files removed, when it passes the
// scope's checks; a journal failing them is not undone and its value goes. A
// journal that is there but cannot be read is still being written (its run
// holds it open): it is left alone. Answers whether it was undone.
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
  DiagLogLine("Roll-back of an interrupted setup run: journal " + pointer.path + ", " +
              std::to_string(journal.steps.size()) + " steps" +
              (journal.valid ? std::string() : " (no journal there)") +
              (journal.torn ? " (its last line cut off)" : ""));
  UndoJournalSteps(journal.steps);
  // The value goes as soon as the steps are undone: the journal is never
  // taken up again.
  JournalPointerDelete(pointer);
  RemoveJournalFiles(journal.steps, pointer.path);
  std::string folder = FsDirPart(pointer.path);
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  RemoveDirectoryA(folder.c_str());
  return true;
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
      (root.empty() || GetFileAttributesA(root.c_str()) != INVALID_FILE_ATTRIBUTES))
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
  TSysResult set =
      SysStatus(RegCreateKeyExA(root, kPointerKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(), nullptr));
  if (set)
    set = SysStatus(RegSetValueExA(key.Get(), name.c_str(), 0, REG_SZ, (const BYTE*)path.c_str(),
                                   (DWORD)path.size() + 1));
  if (set) pointer = {root, name, path, 0};
  return set;
}

void JournalPointerDelete(const TJournalPointer& pointer) {
  {
    TOwnedKey key;
    if (RegOpenKeyExA(pointer.root, kPointerKey, 0, KEY_SET_VALUE | pointer.view, key.Put()) == ERROR_SUCCESS)
      RegDeleteValueA(key.Get(), pointer.name.c_str());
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
  return undone;
}

#endif
