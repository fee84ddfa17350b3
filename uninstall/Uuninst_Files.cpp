// Uuninst: releasing a shared library and deleting a file with the companions
// that the system help viewer leaves beside a help file.
#include "Uuninst.h"

#ifdef _WIN32

#include "FilesUt.h"
#include "SharedCounts.h"

namespace {

const char kFilePlaceHolder[] = "%FILE%";

}  // namespace

bool ReleaseSharedFile(const TUninstallState& state, TUninstallPrompts& prompts,
                       const std::string& path) {
  int32_t count = 0;
  SharedCountRead(path, count);
  int32_t n = SharedCountChanged(count, -1);
  if (n < 0) return true;  // not counted
  if (n > 0) {             // other installations still use it
    SharedCountStore(path, n, false);
    return false;
  }
  std::string question = UninstallText(state.fullLog, "DLGDLLREMOVE");
  if (!prompts.Ask(UninstallReplace(question, kFilePlaceHolder, FsNamePart(path)))) return false;
  SharedCountStore(path, 0, false);
  return true;
}

bool DeleteWithHelpFiles(const std::string& path) {
  const bool deleted = RemoveListedFile(path);
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || !TxtSame(path.substr(dot + 1), "hlp", 0)) return deleted;
  std::string base = path.substr(0, dot);
  for (const char* companion : {".gid", ".fts", ".ftg"}) RemoveListedFile(base + companion);
  return deleted;
}

#endif
