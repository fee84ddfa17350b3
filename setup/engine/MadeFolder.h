// engine: the folder the FILES walk made itself, and what it holds.
//
// Whether a file exists at its target is asked for every file; under Wine,
// asking for a name that a folder does not hold reads the whole folder. A
// folder that did not exist when the walk came to it holds only what the walk
// has put there since, so for a plain name (see IsPlainFileName) the answer is
// known. Files come in runs of one folder: the walk keeps the current one.
#pragma once
#include <string>
#include <unordered_set>

struct TMadeFolder {
  std::string path;  // the current folder, as the records name it
  bool made = false;  // the walk made it: it holds only the names below
  std::unordered_set<std::string> names;  // what the walk put there, ASCII upper case
};

// The walk comes to folder: made (with its missing parents) when it is not
// there; a folder already current stays as it is.
void EnterFolder(TMadeFolder& current, const std::string& folder);
// Whether the file name in folder is known not to exist: the walk made the
// folder, put no file of that name there, and the name is plain.
bool KnownAbsent(const TMadeFolder& current, const std::string& folder, const std::string& name);
// The walk dealt with a file of that name in folder: it may be there now.
// Only a file written straight to its name (not through the version services,
// which may leave their own temporary names) keeps the rest known.
void NotePut(TMadeFolder& current, const std::string& folder, const std::string& name, bool straight);
