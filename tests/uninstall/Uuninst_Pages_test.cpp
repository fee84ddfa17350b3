// The uninstaller's wizard rules: the resource texts shown at start-up and
// the page moves of Next and Back.
#include <gtest/gtest.h>

#include "RemovalWizard.h"

namespace {

const char kLogMissing[] =
    "The installation file log:|n%s|nis not found! The uninstall program will not run.";

TEST(UninstallResourceText, PutsThePathInAsText) {
  struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"C:\\Program Files\\App\\Instlog.lsl",
       "The installation file log:\r\nC:\\Program Files\\App\\Instlog.lsl\r\nis not found! The "
       "uninstall program will not run."},
      // No arguments: an empty path between the lines.
      {"", "The installation file log:\r\n\r\nis not found! The uninstall program will not run."},
      // Format directives and escapes in the path stay as they are.
      {"C:\\%s%n%x|n\\log", "The installation file log:\r\nC:\\%s%n%x|n\\log\r\nis not found! The "
                            "uninstall program will not run."},
  };
  for (const auto& c : cases) EXPECT_EQ(UninstallResourceText(kLogMissing, c.path), c.expected) << c.path;
  EXPECT_EQ(UninstallResourceText("%s and %s|r", "x"), "x and x\r\n");
  EXPECT_EQ(UninstallResourceText("Error!", "x"), "Error!");
}

TEST(UninstallPages, NextAndBack) {
  // Next: the choice page leads to the rows only for a custom removal.
  EXPECT_EQ(UninstallNextPage(pgUnChoice, true), pgUnSelect);
  EXPECT_EQ(UninstallNextPage(pgUnChoice, false), pgUnReady);
  EXPECT_EQ(UninstallNextPage(pgUnSelect, true), pgUnReady);
  // Back: an automatic removal skips the rows on its way back.
  EXPECT_EQ(UninstallBackPage(pgUnReady, true), pgUnChoice);
  EXPECT_EQ(UninstallBackPage(pgUnReady, false), pgUnSelect);
  EXPECT_EQ(UninstallBackPage(pgUnSelect, false), pgUnChoice);
  EXPECT_EQ(UninstallBackPage(pgUnChoice, false), pgUnChoice);
  EXPECT_EQ(UninstallBackPage(pgUnChoice, true), pgUnChoice);
}

TEST(UninstallPages, BackShownAboveTheFirstPageWithTheChoice) {
  EXPECT_FALSE(UninstallBackShown(pgUnChoice, true));
  EXPECT_TRUE(UninstallBackShown(pgUnSelect, true));
  EXPECT_TRUE(UninstallBackShown(pgUnReady, true));
  EXPECT_FALSE(UninstallBackShown(pgUnReady, false));
}

}  // namespace
