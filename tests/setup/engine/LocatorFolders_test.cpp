// The names whose locator answer is known without asking it: plain names the
// listed folders do not hold, in a folder that fits the locator's buffer.
#include <gtest/gtest.h>

#include <string>

#include "LocatorFolders.h"

namespace {

TEST(LocatorFolders, PlainNames) {
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"app.exe", true},        {"Read Me.txt", true},     {"a-b_c+d,e;f=g[h]{i}.dat", true},
      {"", false},              {"PROGRA~1.TXT", false},   {"name.", false},
      {"name ", false},         {"a:stream", false},       {"a/b", false},
      {"a\\b", false},          {"wild*.txt", false},      {"q?.txt", false},
      {"caf\xE9.txt", false},   {"CON", false},            {"con.txt", false},
      {"Nul", false},           {"COM1.log", false},       {"lpt9", false},
      {"COM10", true},          {"CONSOLE.txt", true},     {"aux .txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

TEST(LocatorFolders, KnownOnlyForListedFoldersThatDoNotHoldTheName) {
  TLocatorFolders folders;
  EXPECT_FALSE(LocatorAnswerKnown(folders, "new.dll", 10));  // not listed: ask
  folders.tried = folders.listed = true;
  folders.names = {"KNOWN.DLL", "WIN.INI"};
  EXPECT_TRUE(LocatorAnswerKnown(folders, "new.dll", 10));
  EXPECT_FALSE(LocatorAnswerKnown(folders, "Known.dll", 10));  // any case
  EXPECT_FALSE(LocatorAnswerKnown(folders, "new.dll", 0));     // no folder
  EXPECT_TRUE(LocatorAnswerKnown(folders, "new.dll", 259));
  EXPECT_FALSE(LocatorAnswerKnown(folders, "new.dll", 260));  // past the locator's buffer
  NoteInstalledName(folders, "New.DLL");
  EXPECT_FALSE(LocatorAnswerKnown(folders, "new.dll", 10));  // the run put one somewhere
}

}  // namespace
