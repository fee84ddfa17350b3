// UnattendedAnswers: the fixed answer of every dialog of the dialog table in
// an unattended run, chosen so that nothing newer or belonging to the user is
// lost and anything that needs a person ends the run (with its roll-back):
// the answer, the exit code of the run it ends (exitSuccess when it goes on)
// and why, for the diagnostic log. The publisher's guide lists the same
// table ("Unattended installs").
#pragma once
#include <cstdint>
#include <string>

#include "ExitCodes.h"
#include "Dialogs.h"

struct TUnattendedAnswer {
  int32_t answer;      // dlgYes, dlgNo, dlgOk, dlgCancel
  TExitCode endsRun;   // exitSuccess: the run goes on
  const char* why;
};

// The answer to dlg. DLG_FILEWRITEPROTECTED depends on the item's record: a
// read-only file is replaced only when the record installs it read-only
// itself ("Attributes" with bit 0 set: the file is the product's own), else
// kept.
TUnattendedAnswer UnattendedAnswer(TSetupDlg dlg, const std::string& record);
