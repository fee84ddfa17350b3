// Journal: the machine's values that name the journals of running installs,
// and the start-up undo of the runs that never ended.
#include "Journal.h"

#ifdef _WIN32

#include "DiagLog.h"
#include "FilesUt.h"
#include "RegUt.h"

namespace {

const char kPointerKey[] = "Software\\Quav Setup\\Run journals";
const HKEY kPointerRoots[] = {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER};

void ReadPointers(HKEY root, std::vector<TJournalPointer>& pointers) {
  HKEY key;
  if (RegOpenKeyExA(root, kPointerKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (DWORD i = 0;; ++i) {
    char name[260];
    BYTE data[1024];
    DWORD nameLen = sizeof name, size = sizeof data - 1, type = 0;
    LONG r = RegEnumValueA(key, i, name, &nameLen, nullptr, &type, data, &size);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS || type != REG_SZ) continue;
    data[size] = 0;
    pointers.push_back({root, name, (const char*)data});
  }
  RegCloseKey(key);
}

// The journal at the path undone and its files removed. A journal that is
// there but cannot be read is still being written (its run holds it open):
// it is left alone. Answers whether it was undone.
bool UndoJournal(const TJournalPointer& pointer) {
  std::string text = FsReadAll(pointer.path, fsModeRead);
  if (text.empty() && FsAttrMatch(pointer.path, 0xFFFFFFFF)) return false;
  TJournal journal = JournalRead(text);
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

}  // namespace

bool JournalPointerSet(const std::string& name, const std::string& path, TJournalPointer& pointer) {
  for (HKEY root : kPointerRoots)
    if (RegValueWriteText(root, kPointerKey, name, true, path, "TEXT")) {
      pointer = {root, name, path};
      return true;
    }
  return false;
}

void JournalPointerDelete(const TJournalPointer& pointer) {
  RegValueDelete(pointer.root, kPointerKey, pointer.name);
  RegDeleteEmptyKeys(RegRootName(pointer.root) + "\\" + kPointerKey);
}

std::vector<TJournalPointer> JournalPointers() {
  std::vector<TJournalPointer> pointers;
  for (HKEY root : kPointerRoots) ReadPointers(root, pointers);
  return pointers;
}

std::vector<std::string> RecoverInterruptedRuns() {
  std::vector<std::string> undone;
  for (const TJournalPointer& pointer : JournalPointers())
    if (UndoJournal(pointer)) undone.push_back(pointer.path);
  if (!undone.empty()) DiagLogLine("Interrupted setup runs rolled back: " + std::to_string(undone.size()));
  return undone;
}

#endif
