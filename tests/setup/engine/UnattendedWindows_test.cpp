// The unattended windows under the setup dialogs: no dialog reaches a window,
// each is answered from the table with @SETUPRESULT set as for a person's
// answer, the first answer that ends the run leaves its exit code, every
// decision is in the diagnostic log, and the progress window is the real
// one's only with /SILENT.
#include "UnattendedWindows.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "DiagLog.h"
#include "FileText.h"
#include "ScriptedWindows.h"

namespace {

struct TUnattendedFixture {
  TScriptedWindows real;
  TUnattendedWindows windows;
  TSetupContext ctx;
  TSetupDialogs dialogs;
  explicit TUnattendedFixture(bool silent) : windows(real, silent), dialogs(ctx, windows) {
    ctx.script = "[DLG_FILEOLDER]\r\nTitle=Newer file\r\nText=x\r\n";
  }
};

TEST(UnattendedWindows, DialogsAnsweredFromTheTableAndLogged) {
  const std::string path = testing::TempDir() + "unattended_windows.txt";
  ASSERT_TRUE(DiagLogOpen(path));
  TUnattendedFixture f(false);
  EXPECT_EQ(f.dialogs.AskFileOlder(), dlgNo);
  EXPECT_EQ(GetVariable(f.ctx, "@SETUPRESULT"), "9");
  EXPECT_EQ(f.dialogs.EndCode(), exitSuccess);
  EXPECT_EQ(f.dialogs.AskPrgrmExistUpdate(), dlgYes);
  EXPECT_EQ(GetVariable(f.ctx, "@SETUPRESULT"), "9");  // Yes leaves it as it was
  EXPECT_EQ(f.dialogs.AskFileWriteProtected("Name=C:\\a\xC3\xB7\xC3\xB7" "Attributes=1"), dlgYes);
  EXPECT_EQ(f.dialogs.AskFileUsedByWindows(), dlgCancel);
  EXPECT_EQ(f.dialogs.EndCode(), exitFailed);
  // A later ending answer does not change the code of the first.
  EXPECT_EQ(f.dialogs.AskConfirmSetupCancel(), dlgYes);
  EXPECT_EQ(f.dialogs.EndCode(), exitFailed);
  EXPECT_TRUE(f.real.seen.empty());
  DiagLogClose();
  std::string log = ReadFileText(path);
  std::remove(path.c_str());
  for (const char* line :
       {"DLG_FILEOLDER \"Newer file\" answered No (unattended): the installed file is newer: it is kept\r\n",
        "dialog DLG_FILEOLDER: No\r\n", "DLG_FILEUSEDBYWINDOWS \"File in Use\" answered Cancel (unattended)",
        "dialog DLG_FILEWRITEPROTECTED: Yes\r\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\nin\n" << log;
}

TEST(UnattendedWindows, ProgressOnlyWhenSilent) {
  for (bool silent : {false, true}) {
    TUnattendedFixture f(silent);
    f.real.labelChars = 40;
    f.windows.ProgressShow(true);
    f.windows.ProgressSetRange(100);
    f.windows.ProgressSetPos(50);
    f.windows.ProgressSetLabel("Copying a");
    EXPECT_EQ(f.real.progressVisible, silent);
    EXPECT_EQ(f.real.position, silent ? 50 : 0);
    EXPECT_EQ(f.real.label, silent ? "Copying a" : "");
    // Without a label nothing is shortened to fit one.
    EXPECT_EQ(f.windows.ProgressLabelChars(), silent ? 40 : 0);
    // The waiting messages are handled either way (the hidden wizard's).
    f.windows.HandleWaitingMessages();
    EXPECT_EQ(f.real.pumps, 1);
  }
}

}  // namespace
