// engine: the file locator's answer for a new file, known without asking it.
//
// The locator (VerFindFile) looks for a file's name in the file's own
// folder, in the Windows folder and in the system folder, opening each path;
// under Wine each of those lookups reads the whole folder, about 1 ms a
// file. For a file that is not shared and is not at its target yet, the
// answer depends only on whether the Windows or the system folder holds the
// name: when neither does, the locator finds no copy anywhere, sends the
// file to its own folder, and reports nothing in use. One listing of each
// folder when the FILES walk starts answers that for every file of the run.
#pragma once
#include <string>
#include <unordered_set>

struct TLocatorFolders {
  bool tried = false;   // listed (or tried to), once per FILES walk, at its first new file
  bool listed = false;  // every folder listed: without it, every file asks the locator
  // The names the folders hold (long and short forms) and the names of the
  // files this run has put anywhere, ASCII upper case.
  std::unordered_set<std::string> names;
};

// Lists the system's Windows and system folders and windowsDir (the Windows
// folder the engine hands the locator) when it is another path.
void ListLocatorFolders(TLocatorFolders& folders, const std::string& windowsDir);

// Whether the locator's answer for a file of this name (its name part, in a
// folder of folderLength characters) that is not shared and not at its
// target is known: the folders were listed, neither holds the name, the
// folder fits the locator's buffer, and the name is plain ASCII that the
// file system takes as written (no short-name '~', no device name, no
// stream, no trailing dot or blank).
bool LocatorAnswerKnown(const TLocatorFolders& folders, const std::string& name,
                        size_t folderLength);

// Whether a file name is plain ASCII that the file system takes as written:
// no short-name '~', no device name, no stream, no trailing dot or blank (so
// that no other name stands for the same file).
bool IsPlainFileName(const std::string& name);

// A file this run has put somewhere: a later file of its name asks the
// locator (the run may have put it into one of the listed folders).
void NoteInstalledName(TLocatorFolders& folders, const std::string& name);
