// The setup script as the setup program gets it: from the package that the
// package builder appended to a program file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Library.h"
#include "Script.h"
#include "StubBytes.h"
#include "Tail.h"
#include "mkpackage.h"

namespace fs = std::filesystem;

namespace {

void Quiet(const std::string&) {}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), (std::streamsize)bytes.size());
}

struct Package : ::testing::Test {
  fs::path dir;
  TSetupContext ctx;

  void SetUp() override {
    gPkgOut = Quiet;
    gPkgErr = Quiet;
    // Other builds may run this test at the same time.
    dir = fs::temp_directory_path() /
          ("Package_test_" + std::to_string(std::random_device()()));
    fs::remove_all(dir);
    WriteBytes(dir / "stub.exe", SetupStubBytes(1024, 1));
  }
  void TearDown() override {
    gPkgOut = nullptr;
    gPkgErr = nullptr;
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Builds setup.exe from the script and the files below root; answers the
  // builder's exit status.
  int Build(const std::string& script) {
    WriteBytes(dir / "product.ini", script);
    std::vector<std::string> args{"mkpackage", "build",
                                  "--stub",    (dir / "stub.exe").string(),
                                  "--script",  (dir / "product.ini").string(),
                                  "--root",    (dir / "root").string(),
                                  "--out",     (dir / "setup.exe").string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    return PkgMain((int)argv.size(), argv.data());
  }
};

const std::string F = "\xF7\xF7";

TEST_F(Package, ScriptFromBuiltPackage) {
  WriteBytes(dir / "root" / "readme.txt", "payload bytes");
  const std::string script =
      "[GLOBAL]\r\nInfoVersion=QV10C\r\nPages=INTR;FLDR;INST\r\nProduct=Acme\r\n"
      "[DEFAULT]\r\nBtnNext^IT=Avanti\r\nBtnNext=Next\r\n"
      "[PAGE_INTR]\r\nText=Welcome to \xAB@PRODUCT\xBB|nsetup\r\n"
      "[FILES_GROUPS]\r\nGroups=BASE\r\n"
      "[FILES]\r\nDefaultPath=C:\\Acme\r\nList=\r\n"
      "\"Groups=BASE" +
      F + "Name=\xAB@T\xBB\\readme.txt" + F +
      "Source=readme.txt\r\n"
      "[VARIABLES]\r\nGREETING=hello\r\n";
  ASSERT_EQ(Build(script), 0);

  SetupReadArguments(ctx, "LNG=IT");
  SetupChooseLanguage(ctx);
  SetupLoadScriptFrom(ctx, (dir / "setup.exe").string());
  ASSERT_TRUE(ScriptVersionOk(ctx)) << ctx.script;
  SetupFillTargetFolders(ctx);
  SetupSetScriptVariables(ctx);

  EXPECT_EQ(PageText(ctx, "INTR", "BtnNext"), "Avanti");
  EXPECT_EQ(PageTextExpanded(ctx, "INTR", "Text"), "Welcome to Acme\r\nsetup");
  EXPECT_EQ(GetVariable(ctx, "GREETING"), "hello");
  EXPECT_EQ(GetVariable(ctx, "@T"), "C:\\Acme");

  // The builder gave the list record its entry; the entry is in the package.
  std::string record = ExpandText(ctx, ScriptList(ctx, "FILES", "List"));
  EXPECT_EQ(RecordText(record, "Name"), "C:\\Acme\\readme.txt");
  EXPECT_EQ(RecordInt(record, "Size", -1), 13);
  std::string bytes;
  EXPECT_EQ(PackageRead(ctx.package, RecordText(record, "Pack id"), bytes), readOk);
  EXPECT_EQ(bytes, "payload bytes");
}

TEST_F(Package, ScriptWrittenWithLineFeedsOnly) {
  ASSERT_EQ(Build("[GLOBAL]\nInfoVersion=QV10C\n[PAGE_READ]\nTextMemo=one\n\"two\n"), 0);
  SetupLoadScriptFrom(ctx, (dir / "setup.exe").string());
  EXPECT_TRUE(ScriptVersionOk(ctx));
  EXPECT_EQ(PageText(ctx, "READ", "TextMemo"), "one\r\ntwo");
}

// A package cut short, or with a changed byte in its header, script, index or
// trailer, gives no script at all, so the version check refuses it before
// anything is installed. (The payload's blocks are checked when the install
// run starts.)
TEST_F(Package, DamagedPackageGivesNoScript) {
  WriteBytes(dir / "root" / "a.txt", std::string(3000, 'a'));
  ASSERT_EQ(Build("[GLOBAL]\r\nInfoVersion=QV10C\r\n[FILES_GROUPS]\r\nGroups=BASE\r\n[FILES]\r\nList=\r\n\"Groups=BASE" + F +
                  "Name=C:\\a.txt" + F + "Source=a.txt\r\n"),
            0);
  std::ifstream in(dir / "setup.exe", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t stub = (size_t)fs::file_size(dir / "stub.exe");
  auto flipped = [&](size_t at) {
    std::string bytes = whole;
    bytes[at] ^= 1;
    return bytes;
  };
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"whole", whole},
      {"one byte short", whole.substr(0, whole.size() - 1)},
      {"cut inside the payload", whole.substr(0, stub + (whole.size() - stub) / 2)},
      {"a byte of the header", flipped(stub + 9)},
      {"a byte of the script", flipped(stub + 40)},
      {"a byte of the index", flipped(whole.size() - 40)},
      {"a byte of the trailer", flipped(whole.size() - 10)},
  };
  for (const auto& c : cases) {
    SetupReleasePackage(ctx);  // the file is not rewritten while the package maps it
    WriteBytes(dir / "spoilt.exe", c.bytes);
    SetupLoadScriptFrom(ctx, (dir / "spoilt.exe").string());
    const bool whole = std::string(c.what) == "whole";
    EXPECT_EQ(ScriptVersionOk(ctx), whole) << c.what;
    EXPECT_EQ(ctx.package.index.entries.empty(), !whole) << c.what;
  }
}

// The setup library's entry calls on a compressed package read from its
// file: read (size, then bytes, cut to the buffer), replace, add and delete;
// the file's entries stay as they are beneath.
TEST_F(Package, LibraryEntryCallsOnACompressedPackage) {
  std::string text;
  for (int i = 0; text.size() < 100000; ++i) text += "row " + std::to_string(i) + "\r\n";
  WriteBytes(dir / "root" / "a.txt", text);
  ASSERT_EQ(Build("[GLOBAL]\r\nInfoVersion=QV10C\r\n[FILES_GROUPS]\r\nGroups=BASE\r\n[FILES]\r\nList=\r\n\"Groups=BASE" + F +
                  "Name=C:\\a.txt" + F + "Source=a.txt\r\n"),
            0);
  SetupLoadScriptFrom(ctx, (dir / "setup.exe").string());
  ASSERT_TRUE(ScriptVersionOk(ctx));
  SetCallbackContext(&ctx);
  auto get = [](const char* name, uint32_t room) {
    uint32_t size = room;
    std::string buffer(room, '#');
    GetValueCallback(name, room ? &buffer[0] : nullptr, &size, valPackageEntry);
    return room ? buffer.substr(0, size) : std::to_string(size);
  };
  EXPECT_EQ(get("[0000]", 0), std::to_string(text.size()));
  EXPECT_EQ(get("[0000]", 200000), text);
  EXPECT_EQ(get("[0000]", 10), text.substr(0, 10));
  uint32_t size = 3;
  SetValueCallback("[0000]", "new", &size, valPackageEntry);
  EXPECT_EQ(get("[0000]", 100), "new");
  size = 2;
  SetValueCallback("[EXTRA]", "xy", &size, valPackageEntry);
  EXPECT_EQ(get("[EXTRA]", 100), "xy");
  size = 0;
  SetValueCallback("[0000]", "", &size, valPackageEntry);
  EXPECT_EQ(get("[0000]", 0), "0");
  EXPECT_EQ(PackageSize(ctx.package, "[0000]"), -1);
  EXPECT_EQ(ctx.package.index.entries.size(), 2u) << "the file's entries stay";
  SetCallbackContext(nullptr);
}

TEST_F(Package, FileWithoutPackage) {
  SetupLoadScriptFrom(ctx, (dir / "stub.exe").string());
  EXPECT_TRUE(ctx.package.index.entries.empty());
  EXPECT_EQ(ctx.script, "");
  EXPECT_FALSE(ScriptVersionOk(ctx));
  SetupLoadScriptFrom(ctx, (dir / "missing.exe").string());
  EXPECT_FALSE(ScriptVersionOk(ctx));
}

}  // namespace
