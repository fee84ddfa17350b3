// The unattended answers of the dialog table: nothing newer or belonging to
// the user is lost, anything that needs a person ends the run with its exit
// code, an earlier installation is updated in place.
#include "UnattendedAnswers.h"

#include <gtest/gtest.h>

namespace {

TEST(UnattendedAnswers, EveryDialogOfTheTable) {
  struct Row {
    TSetupDlg dlg;
    int32_t answer;
    TExitCode endsRun;
  } rows[] = {
      {dlgExit, dlgYes, exitSuccess},
      {dlgConfirmSetupCancel, dlgYes, exitRefused},
      {dlgFileNameError, dlgOk, exitFailed},
      {dlgOwnedFolder, dlgOk, exitFailed},
      {dlgPrgrmConflictAbort, dlgOk, exitFailed},
      {dlgPrgrmNotExistAbort, dlgOk, exitFailed},
      {dlgPrgrmExistUpdate, dlgYes, exitSuccess},
      {dlgPrgrmExistNoUpdate, dlgYes, exitSuccess},
      {dlgNotEnoughSpace, dlgNo, exitFailed},
      {dlgDiskFull, dlgOk, exitFailed},
      {dlgOutOfMemory, dlgOk, exitFailed},
      {dlgFileUsedByWindows, dlgCancel, exitFailed},
      {dlgFileCorrupted, dlgCancel, exitFailed},
      {dlgFileWriteError, dlgCancel, exitFailed},
      {dlgFileOlder, dlgNo, exitSuccess},
      {dlgFileLanguageDiffers, dlgNo, exitSuccess},
      {dlgFileWriteProtected, dlgNo, exitSuccess},
  };
  ASSERT_EQ(sizeof rows / sizeof rows[0], (size_t)dlgTableSize);
  for (const Row& r : rows) {
    TUnattendedAnswer a = UnattendedAnswer(r.dlg, "Name=C:\\x\xC3\xB7\xC3\xB7" "Attributes=32");
    EXPECT_EQ(a.answer, r.answer) << DialogRow(r.dlg).section;
    EXPECT_EQ(a.endsRun, r.endsRun) << DialogRow(r.dlg).section;
    EXPECT_NE(std::string(a.why), "") << DialogRow(r.dlg).section;
    // The answer is one of the dialog's own buttons.
    bool offered = false;
    switch (DialogRow(r.dlg).buttons) {
      case btnsAllYesNo: offered = a.answer == dlgYes || a.answer == dlgNo || a.answer == dlgAll; break;
      case btnsSkipCancel: offered = a.answer == dlgSkip || a.answer == dlgCancel; break;
      case btnsOk: offered = a.answer == dlgOk; break;
      case btnsYesNo: offered = a.answer == dlgYes || a.answer == dlgNo; break;
    }
    EXPECT_TRUE(offered) << DialogRow(r.dlg).section;
  }
}

// A read-only file on the machine is replaced only when the record installs
// the file read-only itself.
TEST(UnattendedAnswers, WriteProtectedFollowsTheRecord) {
  struct Row {
    const char* record;
    int32_t answer;
  } rows[] = {
      {"Name=C:\\a.dll", dlgNo},
      {"Name=C:\\a.dll\xC3\xB7\xC3\xB7" "Attributes=0", dlgNo},
      {"Name=C:\\a.dll\xC3\xB7\xC3\xB7" "Attributes=32", dlgNo},
      {"Name=C:\\a.dll\xC3\xB7\xC3\xB7" "Attributes=1", dlgYes},
      {"Name=C:\\a.dll\xC3\xB7\xC3\xB7" "Attributes=$21", dlgYes},
      {"Name=C:\\a.dll\xC3\xB7\xC3\xB7" "Attributes=x", dlgNo},
  };
  for (const Row& r : rows)
    EXPECT_EQ(UnattendedAnswer(dlgFileWriteProtected, r.record).answer, r.answer) << r.record;
  // Other dialogs do not read the record.
  EXPECT_EQ(UnattendedAnswer(dlgFileOlder, rows[3].record).answer, dlgNo);
}

}  // namespace
