// mkpackage: the findings of the checks, collected first and shown together,
// so that one run names every mistake of a script.
#include "Builder.h"
#include "Check.h"

void PkgAdd(TPkgFindings& f, TPkgLevel level, const std::string& where, const std::string& text) {
  f.list.push_back(TPkgFinding{level, where, text});
}

std::string PkgAt(const std::string& file, int line) {
  return line > 0 ? file + ": line " + PkgNum((uint64_t)line) : file;
}

bool PkgFindingsStop(const TPkgFindings& f) {
  for (const TPkgFinding& x : f.list)
    if (x.level == levelError || (f.strict && x.level == levelWarning)) return true;
  return false;
}

void PkgShowFindings(const TPkgFindings& f) {
  for (const TPkgFinding& x : f.list) {
    const char* kind = x.level == levelNote ? "note: " : x.level == levelWarning ? (f.strict ? "warning (an error with --strict): " : "warning: ") : "";
    gPkgErr("mkpackage: " + (x.where.empty() ? "" : x.where + ": ") + kind + x.text + "\n");
  }
}
