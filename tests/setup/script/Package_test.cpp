// The setup script as the setup program gets it: from the package that the
// package builder appended to a program file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "Crc32.h"
#include "Library.h"
#include "PackFormat.h"
#include "Script.h"
#include "StubBytes.h"
#include "Tail.h"
#include "TextCodec.h"
#include "Builder.h"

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

const std::string F = kTxtFieldEnd;

TEST_F(Package, ScriptFromBuiltPackage) {
  WriteBytes(dir / "root" / "readme.txt", "payload bytes");
  const std::string script =
      "[GLOBAL]\r\nInfoVersion=QV10C\r\nPages=INTR;FLDR;INST\r\nProduct=Acme\r\n"
      "[DEFAULT]\r\nBtnNext^IT=Avanti\r\nBtnNext=Next\r\n"
      "[PAGE_INTR]\r\nText=Welcome to \xC2\xAB@PRODUCT\xC2\xBB|nsetup\r\n"
      "[FILES_GROUPS]\r\nGroups=BASE\r\n"
      "[FILES]\r\nDefaultPath=C:\\Acme\r\nList=\r\n"
      "\"Groups=BASE" +
      F + "Name=\xC2\xAB@T\xC2\xBB\\readme.txt" + F +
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

// Names, texts and registry data in Japanese and Cyrillic reach the setup
// program exactly as the UTF-8 script gives them.
TEST_F(Package, AUtf8ScriptArrivesExactly) {
  const std::string product = "\xE8\xA3\xBD\xE5\x93\x81";                              // 製品
  const std::string folder = "C:\\\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD1\x8B";  // C:\Программы
  const std::string file = "\xD1\x87\xD0\xB8\xD1\x82\xD0\xB0\xD0\xB9.txt";          // читай.txt
  const std::string data = "\xD0\x94\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5 \xF0\x9F\x98\x80";  // Данные 😀
  WriteBytes(dir / "root" / fs::u8path(file), "payload");
  const std::string script =
      "[GLOBAL]\r\nInfoVersion=QV10C\r\nProduct=" + product + "\r\n"
      "[PAGE_INTR]\r\nText=" + product + " \xC2\xAB@PRODUCT\xC2\xBB\r\n"
      "[FILES_GROUPS]\r\nGroups=BASE\r\n"
      "[FILES]\r\nDefaultPath=" + folder + "\r\nList=\r\n"
      "\"Groups=BASE" + F + "Name=\xC2\xAB@T\xC2\xBB\\" + file + F + "Source=" + file + "\r\n"
      "[REGISTER]\r\nList=\r\n"
      "\"Groups=BASE" + F + "Key=HKEY_CURRENT_USER\\Software\\" + product + F + "Name=" + product + F +
      "Type=TEXT" + F + "Data=" + data + "\r\n";
  ASSERT_EQ(Build(script), 0);
  SetupLoadScriptFrom(ctx, (dir / "setup.exe").string());
  ASSERT_TRUE(ScriptVersionOk(ctx)) << ctx.script;
  EXPECT_TRUE(ctx.package.scriptUtf8);
  SetupFillTargetFolders(ctx);
  SetupSetScriptVariables(ctx);
  EXPECT_EQ(PageTextExpanded(ctx, "INTR", "Text"), product + " " + product);
  std::string record = ExpandText(ctx, ScriptList(ctx, "FILES", "List"));
  EXPECT_EQ(RecordText(record, "Name"), folder + "\\" + file);
  std::string bytes;
  EXPECT_EQ(PackageRead(ctx.package, RecordText(record, "Pack id"), bytes), readOk);
  EXPECT_EQ(bytes, "payload");
  std::string value = ExpandText(ctx, ScriptList(ctx, "REGISTER", "List"));
  EXPECT_EQ(RecordText(value, "Key"), "HKEY_CURRENT_USER\\Software\\" + product);
  EXPECT_EQ(RecordText(value, "Name"), product);
  EXPECT_EQ(RecordText(value, "Data"), data);
}

// A package of the format before the UTF-8 flag (version 2) and one of the
// older stored chain hold a Windows-1252 script, with ÷÷ and «» as single
// bytes: the setup program reads each as the same UTF-8 text.
TEST_F(Package, AWindows1252ScriptOfAnEarlierPackageIsConverted) {
  const std::string cp1252 =
      "[GLOBAL]\r\nInfoVersion=QV10C\r\nProduct=Caf\xE9\r\n"
      "[PAGE_INTR]\r\nText=\xAB@PRODUCT\xBB cr\xE8me \x80\r\n"
      "[FILES]\r\nDefaultPath=C:\\Caf\xE9\r\nList=\r\n"
      "\"Groups=BASE\xF7\xF7Name=\xAB@T\xBB\\a.txt\xF7\xF7Pack id=[0000]\r\n"
      "\"Groups=BASE\xF7\xF7Name=\xAB@T\xBB\\b.txt\xF7\xF7Pack id=[0001]\r\n";
  const std::string image = SetupStubBytes(1024, 1);
  // Version 2: the header's flags are 0; the script one stored block.
  TPackIndex index;
  index.blocks.push_back(TPackBlock{codecStored, cp1252.size(), cp1252.size(), Crc32(0, cp1252.data(), cp1252.size()), 0, 0});
  index.entries.push_back(TPackEntry{"[SETUPINFO]", 0, cp1252.size()});
  std::string indexBytes = PackIndexBytes(index);
  std::string header = PackHeaderBytes(kPackHeaderSize + cp1252.size(), indexBytes, 0, kPackVersionWindows1252);
  std::string v2 = image + header + cp1252 + indexBytes;
  v2 += PackTrailerBytes(image.size(), v2.size(), header);
  // The older stored chain.
  std::vector<uint8_t> file(image.begin(), image.end());
  TailAddEntry(file, "[SETUPINFO]", cp1252.data(), (int32_t)cp1252.size(), true);
  std::string chain(file.begin(), file.end());
  for (const auto& c : {std::make_pair("version 2", v2), std::make_pair("older chain", chain)}) {
    SetupReleasePackage(ctx);
    WriteBytes(dir / "old.exe", c.second);
    SetupLoadScriptFrom(ctx, (dir / "old.exe").string());
    ASSERT_TRUE(ScriptVersionOk(ctx)) << c.first;
    EXPECT_FALSE(ctx.package.scriptUtf8) << c.first;
    EXPECT_EQ(ctx.script, TxtCp1252ToUtf8(cp1252)) << c.first;
    SetupFillTargetFolders(ctx);
    SetupSetScriptVariables(ctx);
    EXPECT_EQ(PageTextExpanded(ctx, "INTR", "Text"), "Caf\xC3\xA9 cr\xC3\xA8me \xE2\x82\xAC") << c.first;
    std::string list = ExpandText(ctx, ScriptList(ctx, "FILES", "List"));
    std::string second;
    ASSERT_EQ(TxtGetTkn(list, second, kTxtItemEnd, 1, 0), 2) << c.first << list;
    EXPECT_EQ(RecordText(second, "Name"), "C:\\Caf\xC3\xA9\\b.txt") << c.first;
    EXPECT_EQ(RecordText(second, "Pack id"), "[0001]") << c.first;
  }
}

// The header's version and flags: version 2 with no flags and version 3
// with the UTF-8 flag or none are read; anything else is no header of ours.
TEST_F(Package, HeaderVersionsAndFlags) {
  const struct {
    uint32_t version, flags;
    bool ok;
  } cases[] = {{2, 0, true}, {3, kPackScriptUtf8, true}, {3, 0, true},
               {2, kPackScriptUtf8, false}, {3, 2, false}, {4, 0, false}, {1, 0, false}};
  for (const auto& c : cases) {
    std::string h = PackHeaderBytes(64, "index", 0, 3);
    h.replace(4, 4, std::string(reinterpret_cast<const char*>(&c.version), 4));
    h.replace(24, 4, std::string(reinterpret_cast<const char*>(&c.flags), 4));
    const uint32_t crc = Crc32(0, h.data(), 28);
    h.replace(28, 4, std::string(reinterpret_cast<const char*>(&crc), 4));
    EXPECT_EQ(PackIsHeader(reinterpret_cast<const uint8_t*>(h.data())), c.ok) << c.version << " " << c.flags;
  }
  const std::string v3 = PackHeaderBytes(64, "index");
  EXPECT_EQ(PackGet32(reinterpret_cast<const uint8_t*>(v3.data()) + 4), kPackVersion);
  EXPECT_EQ(PackGet32(reinterpret_cast<const uint8_t*>(v3.data()) + 24), (uint32_t)kPackScriptUtf8);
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
