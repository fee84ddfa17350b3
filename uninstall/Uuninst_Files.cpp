// Uuninst: releasing a shared library and deleting a file with the companions
// that the system help viewer leaves beside a help file.
#include "Uuninst.h"

#ifdef _WIN32

#include "FilesUt.h"
#include "RegUt.h"

namespace {

const char kFilePlaceHolder[] = "%FILE%";

}  // namespace

const char kSharedLibraryCounts[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

bool ReleaseSharedFile(const TUninstallState& state, TUninstallPrompts& prompts,
                       const std::string& path) {
  int32_t count = 0;
  RegValueReadInt(HKEY_LOCAL_MACHINE, kSharedLibraryCounts, path, count);
  int64_t n = (int64_t)count - 1;  // a stored -2^31 must not wrap round
  if (n < 0) return true;          // not counted
  if (n > 0) {             // other installations still use it
    RegValueWriteInt(HKEY_LOCAL_MACHINE, kSharedLibraryCounts, path, false, (int32_t)n);
    return false;
  }
  std::string question = UninstallText(state.fullLog, "DLGDLLREMOVE");
  if (!prompts.Ask(UninstallReplace(question, kFilePlaceHolder, FsNamePart(path)))) return false;
  RegValueDelete(HKEY_LOCAL_MACHINE, kSharedLibraryCounts, path);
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
