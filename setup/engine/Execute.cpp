// engine: the programs to run: EXECUTE items, the deferred and run-at-exit
// lists, the commands and the close request of the setup program.
#include "Execute.h"

#ifdef _WIN32

#include <windows.h>

#include <shlobj.h>

#include "DiagLog.h"
#include "Elevation.h"
#include "ShellUt.h"

namespace {

const std::string kEntryDelim(kTxtItemEnd);
// U+00B0 in UTF-8: a whole character, so it never matches inside another
// (the byte 0xB0 alone ends many, Cyrillic letters among them).
const std::string kArgsMark = "\xC2\xB0";

void SystemReboot() { ExitWindowsEx(EWX_REBOOT, 0); }
void SystemAssocChanged() { SHChangeNotify(SHCNE_ASSOCCHANGED, 0, nullptr, nullptr); }

// Removes trailing blanks; a "?" then at the end goes and makes the item
// optional (blanks in front of it stay).
bool TakeOptionalMark(std::string& caption) {
  while (!caption.empty() && caption.back() == ' ') caption.pop_back();
  // "Readme ?  " answers true and leaves "Readme " with its blank; "Readme  " answers false but
  // has lost its blanks too.
  if (caption.empty() || caption.back() != '?') return false;
  caption.pop_back();
  return true;
}

bool RunEntry(const std::string& entry, int32_t, void*) {
  size_t mark = entry.rfind(kArgsMark);
  if (mark == std::string::npos)
    RunCommand(entry, std::string(), true);
  else
    RunCommand(entry.substr(0, mark), entry.substr(mark + kArgsMark.size()), true);
  return true;
}

// A program the shell cannot start is not reported to the user; the
// diagnostic log has the cause.
void RunThroughShell(const std::string& command, const std::string& arguments) {
  TSysResult started = ShellRun(command, arguments, std::string(), "open");
  if (!started) DiagLogFailure("program not started: " + command, started);
}

}  // namespace

TCommandSystem& CommandSystem() {
  // One table serves the whole program, so a pointer replaced through the reference holds for
  // later commands; a null pointer turns its key word into a no-op.
  static TCommandSystem system = {SystemReboot, SystemAssocChanged};
  return system;
}

void RunCommand(const std::string& command, const std::string& arguments, bool asDesktopUser) {
  if (command.empty()) return;
  // The arguments may carry what the user typed: only the command is named.
  DiagLogLine("program run: " + command);
  if (command == "REBOOT") {
    if (CommandSystem().reboot) CommandSystem().reboot();
  } else if (command == "ASSCHANGED") {
    if (CommandSystem().assocChanged) CommandSystem().assocChanged();
  } else if (!asDesktopUser || !SysIsElevated()) {
    RunThroughShell(command, arguments);
  } else {
    HRESULT result = S_OK;
    if (ShellRunAsDesktopUser(command, arguments, std::string(), "open", result)) {
      DiagLogLine("run by the desktop's shell, with the desktop user's rights");
      return;
    }
    DiagLogFailure("the desktop's shell cannot run it: run with this run's rights", ShellResult(result));
    RunThroughShell(command, arguments);
  }
}

void AttachPrograms(TInstallRun& run, TSetupPrograms& programs) {
  run.executeItem = [&programs](TInstallRun& r) { ExecuteItem(r, programs); };
  run.resetPrograms = [&programs](TInstallRun&) { ResetPrograms(programs); };
}

void OfferRestart(TSetupPrograms& programs, const std::string& caption) {
  const std::string entry = std::string("REBOOT") + kArgsMark;
  if (TxtFindTkn(programs.deferred, entry, kEntryDelim, TknCmp(cmpCase)) >= 0) return;
  TxtAddTkn(programs.deferred, entry, kEntryDelim, tknAppend | TknCmp(cmpCase));
  programs.rows.push_back(caption);
  DiagLogLine("restart offered on the end page: " + caption);
}

void ExecuteItem(TInstallRun& run, TSetupPrograms& programs) {
  const std::string& rec = run.item.record;
  std::string caption = RecordText(rec, "Caption");
  const std::string command = RecordText(rec, "Command");
  const std::string arguments = RecordText(rec, "Args");
  const bool test = run.ctx.testFlag;
  if (TakeOptionalMark(caption)) {
    if (!test)
      TxtAddTkn(programs.deferred, command + kArgsMark + arguments, kEntryDelim,
                tknAppend | TknCmp(cmpCase));
    programs.rows.push_back(caption);
    DiagLogLine("program offered on the end page: " + caption);
  } else if (!test) {
    RunCommand(command, arguments);
  }
}

void ResetPrograms(TSetupPrograms& programs) { programs = TSetupPrograms(); }

void SetCheckedPrograms(TSetupPrograms& programs, const std::vector<bool>& checked) {
  // Clearing first lets a repeated call replace the earlier choice instead of adding to it.
  programs.runAtExit.clear();
  if (programs.deferred.empty()) return;
  std::string entry;
  int32_t count = TxtCountTkns(programs.deferred, kEntryDelim);
  // Rows beyond the end of checked count as unchecked: entries A, B, C with {true, false} leave
  // only A.
  for (int32_t i = 0; i < count && (size_t)i < checked.size(); ++i) {
    if (!checked[i]) continue;
    TxtGetTkn(programs.deferred, entry, kEntryDelim, i, 0);
    TxtAddTkn(programs.runAtExit, entry, kEntryDelim, tknAppend | TknCmp(cmpCase));
  }
}

void RunProgramsAtExit(const TSetupPrograms& programs) {
  TxtEnumTkns(programs.runAtExit, kEntryDelim, 0,
              [](const std::string& entry, int32_t i) { return RunEntry(entry, i, nullptr); });
}

// The programs start last, so a close refused by the user or the library starts none of them.
bool SetupCloseQuery(TSetupDialogs& dialogs, bool finished, TSetupLibrary& library,
                     uintptr_t window, const TSetupPrograms& programs) {
  if (!finished && dialogs.AskExit() != dlgYes) return false;
  if (!SetupLibraryAllows(library, -1, -1, window)) return false;
  RunProgramsAtExit(programs);
  return true;
}

#endif
