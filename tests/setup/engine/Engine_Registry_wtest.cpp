// Registry items: new and existing values, install modes, values below the
// uninstall key, the INTEGER and BINARY forms, unknown roots, unlogged values.
#include <gtest/gtest.h>

#include "EngineKit.h"

using namespace engine;

namespace {

std::string Reg(const std::string& key, const std::string& name, const std::string& type,
                const std::string& data, TFields more = {}) {
  return BaseRec({{"Key", key}, {"Name", name}, {"Type", type}, {"Data", data}}, more);
}

struct Registry : ::testing::Test {
  TEngine e{"registry"};
  std::string hkcu() const { return "HKEY_CURRENT_USER\\" + e.keys; }
  std::string List(const char* section) { return TxtReadKey(e.Log(), section, "Registers", fmtRaw); }
};

TEST_F(Registry, NewAndExistingValues) {
  RegValueWriteText(HKEY_CURRENT_USER, e.keys, "Old", true, "before", "TEXT");
  RegValueWriteText(HKEY_CURRENT_USER, e.keys, "Kept", true, "7", "INTEGER");
  e.Start(ListSection("REGISTER",
                      {Reg(hkcu(), "Old", "TEXT", "after"),
                       Reg(hkcu(), "Kept", "TEXT", "changed", {{"InstMode", "2"}}),
                       Reg(hkcu(), "New", "INTEGER", "$FF"),
                       Reg(hkcu(), "Absent", "TEXT", "x", {{"InstMode", "1"}}),
                       Reg(hkcu() + "\\Deep", "Bin", "BIN", "de ad-BE ef"),
                       Reg(hkcu(), "", "T", "default value"),
                       Reg("HKLM\\" + e.keys, "Unknown", "TEXT", "x"),
                       Reg(hkcu(), "Quiet", "TEXT", "q", {{"LogWritten", "False"}})}));
  ASSERT_TRUE(e.Run());
  EXPECT_TRUE(e.Dialogs().empty());
  EXPECT_EQ(ValueText(HKEY_CURRENT_USER, e.keys, "Old"), "TEXT:after");
  EXPECT_EQ(ValueText(HKEY_CURRENT_USER, e.keys, "Kept"), "INTEGER:7");
  EXPECT_EQ(ValueText(HKEY_CURRENT_USER, e.keys, "New"), "INTEGER:255");
  EXPECT_EQ(ValueText(HKEY_CURRENT_USER, e.keys, "Absent"), "<none>");
  EXPECT_EQ(ValueText(HKEY_CURRENT_USER, e.keys + "\\Deep", "Bin"), "BINARY:DEADBEEF");
  EXPECT_EQ(ValueText(HKEY_CURRENT_USER, e.keys, ""), "TEXT:default value");
  EXPECT_EQ(ValueText(HKEY_CURRENT_USER, e.keys, "Quiet"), "TEXT:q");

  // An existing value rewritten: its old content in OLD, the new one in
  // UPDATED, no removal record. Values as the registry keeps them; an empty
  // value name leaves no "Name" field.
  EXPECT_EQ(List("OLD"), Stored({Rec({{"Key", hkcu()}, {"Name", "Old"}, {"Type", "TEXT"}, {"Data", "before"}})}));
  EXPECT_EQ(List("UPDATED"), Stored({Rec({{"Key", hkcu()}, {"Name", "Old"}, {"Type", "TEXT"}, {"Data", "after"}})}));
  EXPECT_EQ(List("ADDED"),
            Stored({Rec({{"Key", hkcu()}, {"Name", "New"}, {"Type", "INTEGER"}, {"Data", "255"}}),
                    Rec({{"Key", hkcu() + "\\Deep"}, {"Name", "Bin"}, {"Type", "BINARY"}, {"Data", "DEADBEEF"}}),
                    Rec({{"Key", hkcu()}, {"Type", "TEXT"}, {"Data", "default value"}})}));
  EXPECT_EQ(List("UNINSTALL"), Stored({logfx::RegRec(hkcu(), "New"), logfx::RegRec(hkcu() + "\\Deep", "Bin"),
                                       Rec({{"Key", hkcu()}})}));
  EXPECT_EQ(e.Log().find("Unknown"), std::string::npos);
  EXPECT_EQ(e.Log().find("Quiet"), std::string::npos);
  EXPECT_EQ(e.Log().find("Kept"), std::string::npos);
}

TEST_F(Registry, ValuesBelowTheUninstallKey) {
  std::string un = std::string(kUninstall) + e.uninstKey;
  RegValueWriteText(HKEY_LOCAL_MACHINE, un, "DisplayName", true, "Earlier", "TEXT");
  // The root in other letter case is logged as the table writes it; only the
  // subkey decides (HKEY_CURRENT_USER below the same path counts too).
  e.Start(ListSection("REGISTER",
                      {Reg("hkey_local_machine\\" + un, "DisplayName", "TEXT", "«@UNINSTDSP»"),
                       Reg("HKEY_LOCAL_MACHINE\\" + un, "UninstallString", "TEXT", "u.exe log"),
                       Reg("HKEY_CURRENT_USER\\" + un, "User", "TEXT", "u")}));
  ASSERT_TRUE(e.Run());
  DeleteTree(HKEY_CURRENT_USER, un);
  std::string hklm = "HKEY_LOCAL_MACHINE\\" + un;
  EXPECT_EQ(ValueText(HKEY_LOCAL_MACHINE, un, "DisplayName"), "TEXT:Sample Product");
  EXPECT_EQ(List("OLD"), Stored({Rec({{"Key", hklm}, {"Name", "DisplayName"}, {"Type", "TEXT"}, {"Data", "Earlier"}})}));
  EXPECT_EQ(List("UPDATED"),
            Stored({Rec({{"Key", hklm}, {"Name", "DisplayName"}, {"Type", "TEXT"}, {"Data", "Sample Product"}})}));
  EXPECT_EQ(TxtReadKey(e.Log(), "UNINSTALLREG", "Registers", fmtRaw),
            Stored({logfx::RegRec(hklm, "DisplayName"),
                    logfx::RegRec(hklm, "UninstallString"),
                    logfx::RegRec("HKEY_CURRENT_USER\\" + un, "User")}));
  EXPECT_EQ(List("UNINSTALL"), "");
}

}  // namespace
