// The package builder, run in-process on a scratch folder: build, list and
// extract round trips, the script rewrite, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "BuilderRun.h"
#include "StubBytes.h"
#include "Strut.h"
#include "Package.h"
#include "Tail.h"
#include "Builder.h"

#ifndef _WIN32
#include <time.h>
#include <utime.h>
#endif

namespace fs = std::filesystem;

namespace {

using builder::gErr;
using builder::gOut;

using builder::ReadBytes;
using builder::WriteBytes;

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = (char)(gen() & 0xFF);
  return s;
}

const std::string F = "\xC3\xB7\xC3\xB7";  // field end of a record

// A script with [GLOBAL] and a [FILES] list of the given record lines (the
// first on line 7), and the group BASE.
std::string Script(const std::vector<std::string>& records) {
  std::string s = "[GLOBAL]\r\nInfoVersion=QV10C\r\nPages=INST\r\n\r\n[FILES]\r\nList=\r\n";
  for (const std::string& r : records) s += "\"" + r + "\r\n";
  return s + "\r\n[FILES_GROUPS]\r\nGroups=BASE\r\n[MENU]\r\nList=\r\n";
}

// A record that installs the source file under its own name.
std::string Src(const std::string& source) { return "Name=\xC2\xAB@T\xC2\xBB\\" + source + F + "Source=" + source; }

struct Builder : ::testing::Test {
  fs::path dir, root, stub, script, out;

  void SetUp() override {
    builder::CaptureTexts();
    dir = builder::ScratchFolder("mkpackage_test");
    root = dir / "root";
    stub = dir / "stub.exe";
    script = dir / "product.ini";
    out = dir / "setup.exe";
    fs::create_directories(root);
    WriteBytes(stub, SetupStubBytes(511, 1));  // 511 bytes: pad of 1
  }
  void TearDown() override {
    builder::ReleaseTexts();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  int Run(std::vector<std::string> args) { return builder::Run(args); }
  int Build(std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"build", "--stub", stub.string(), "--script", script.string(),
                                  "--root", root.string(), "--out", out.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }
  std::string Extract(const std::string& name) {
    fs::path to = dir / "extracted";
    fs::remove(to);
    if (Run({"extract", out.string(), name, "--out", to.string()}) != 0) return "<failed>";
    return ReadBytes(to);
  }
  // The n-th record of the package's [FILES] list.
  std::string Record(const std::string& setupInfo, int n) {
    std::string item;
    TxtGetTkn(TxtReadKey(setupInfo, "FILES", "List", fmtList), item, "\xC2\xA7", n, 0);
    return item;
  }
  // Nothing but the inputs is left in the folder.
  std::vector<std::string> Leftovers() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string n = e.path().filename().string();
      if (n != "root" && n != "stub.exe" && n != "product.ini" && n != "un.exe" &&
          n != "extracted") names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(Builder, RoundTripByteForByte) {
  // Sizes around the copy's 4 MB pieces, an empty file and a file in a subfolder.
  std::vector<std::pair<std::string, std::string>> files{
      {"a.dat", RandomBytes(100, 2)},
      {"sub\\big.bin", RandomBytes((4u << 20) + 3, 3)},
      {"sub/deeper/empty.txt", ""},
      {"c.dll", RandomBytes(4u << 20, 4)},
  };
  std::vector<std::string> records;
  for (const auto& f : files) {
    std::string onDisk = f.first;
    for (char& c : onDisk)
      if (c == '\\') c = '/';
    WriteBytes(root / onDisk, f.second);
    records.push_back("Groups=BASE" + F + "Name=\xC2\xAB@T\xC2\xBB\\" + f.first + F + "Source=" + f.first);
  }
  records.push_back("Name=\xC2\xAB@W\xC2\xBB\\QVUninst01c.exe" + F + "Pack id=[UNINSTALLER]" + F +
                    "LogWritten=False");
  WriteBytes(script, Script(records));
  WriteBytes(dir / "un.exe", "uninstaller");
  std::string image = RandomBytes(77, 5);
  WriteBytes(dir / "img.bmp", image);
  ASSERT_EQ(Build({"--entry", "[UNINSTALLER]=" + (dir / "un.exe").string(), "--entry",
                   "[IMAGE_1]=" + (dir / "img.bmp").string()}),
            0)
      << gErr;
  EXPECT_NE(gOut.find("7 entries"), std::string::npos) << gOut;

  gOut.clear();
  ASSERT_EQ(Run({"list", out.string()}), 0) << gErr;
  std::string setupInfo = Extract("[SETUPINFO]");
  EXPECT_EQ(gOut, "         " + std::to_string(setupInfo.size()) + "  [SETUPINFO]\n" +
                      "          11  [UNINSTALLER]\n"
                      "          77  [IMAGE_1]\n"
                      "         100  [0000]\n"
                      "     4194307  [0001]\n"
                      "           0  [0002]\n"
                      "     4194304  [0003]\n");
  for (size_t i = 0; i < files.size(); ++i) {
    std::string id = "[000" + std::to_string(i) + "]";
    EXPECT_EQ(Extract(id), files[i].second) << id;
    std::string rec = Record(setupInfo, (int)i);
    EXPECT_EQ(TxtReadKey(rec, "", "Pack id", fmtRecord), id);
    EXPECT_EQ(TxtReadKey(rec, "", "Size", fmtRecord), std::to_string(files[i].second.size()));
    EXPECT_EQ(TxtReadKey(rec, "", "Time", fmtRecord).size(), 19u) << rec;
    EXPECT_EQ(TxtReadKey(rec, "", "Groups", fmtRecord), "BASE");
    EXPECT_FALSE(TxtLocateKey(rec, "", "Source", fmtRecord).valueStart >= 0) << rec;
  }
  EXPECT_EQ(Record(setupInfo, 4), records[4]) << "records without a source stay as they are";
  EXPECT_EQ(Extract("[UNINSTALLER]"), "uninstaller");
  EXPECT_EQ(Extract("[IMAGE_1]"), image);
  // Only the list changed: the rest of the script is the same text.
  std::string original = ReadBytes(script);
  TTxtKeyPos was = TxtLocateKey(original, "FILES", "List", fmtRaw);
  TTxtKeyPos now = TxtLocateKey(setupInfo, "FILES", "List", fmtRaw);
  EXPECT_EQ(setupInfo.substr(0, (size_t)now.valueStart), original.substr(0, (size_t)was.valueStart));
  EXPECT_EQ(setupInfo.substr((size_t)(now.valueStart + now.valueLen)),
            original.substr((size_t)(was.valueStart + was.valueLen)));

  // The file: the stub unchanged, then the package, whose checks hold and
  // whose reader finds the same entries; the file ends on a multiple of 8.
  std::string whole = ReadBytes(out);
  EXPECT_EQ(whole.substr(0, 511), ReadBytes(stub));
  EXPECT_EQ(whole.size() % 8, 0u);
  TPackage pkg;
  ASSERT_EQ(PackageOpen(pkg, out.string()), openOk);
  EXPECT_TRUE(PackageVerify(pkg, nullptr));
  std::string bytes;
  EXPECT_EQ(PackageRead(pkg, "[0001]", bytes), readOk);
  EXPECT_EQ(bytes, files[1].second);
  EXPECT_EQ(PackageRead(pkg, "[SETUPINFO]", bytes), readOk);
  EXPECT_EQ(bytes, setupInfo);
  EXPECT_EQ(PackageSize(pkg, "[0002]"), 0);
  EXPECT_EQ(PackageSize(pkg, "[0009]"), -1);
  PackageClose(pkg);
  std::vector<std::string> left{"img.bmp", "setup.exe"};
  EXPECT_EQ(Leftovers(), left);
}

TEST_F(Builder, GivenFieldsStayAndNumberingSkipsNamedEntries) {
  WriteBytes(root / "a", "A");
  WriteBytes(root / "b", "BB");
  WriteBytes(root / "c", "CCC");
  WriteBytes(script, Script({
                         // On the key's line and indented: the layout is kept.
                         "Name=\xC2\xAB@T\xC2\xBB\\x" + F + "Pack id=[0000]",  // refers to an entry given otherwise
                         Src("a") + F + "Size=999" + F + "Time=2001/01/15 10:00:00",
                         Src("b") + F + "Pack id=[MINE]",
                         Src("c"),
                     }));
  std::string text = ReadBytes(script);
  text.replace(text.find("\r\n\"Name=\xC2\xAB@T\xC2\xBB\\x"), 3, "\r\n  \"");
  WriteBytes(script, text);
  WriteBytes(dir / "un.exe", "u");
  ASSERT_EQ(Build({"--entry", "[0000]=" + (dir / "un.exe").string(), "--entry",
                   "[0001]=" + (dir / "un.exe").string()}),
            0)
      << gErr;
  std::string info = Extract("[SETUPINFO]");
  EXPECT_NE(info.find("List=\r\n  \"Name=\xC2\xAB@T\xC2\xBB\\x" + F + "Pack id=[0000]\r\n\"Name=\xC2\xAB@T\xC2\xBB\\a" + F + "Size=999" + F +
                      "Time=2001/01/15 10:00:00" + F + "Pack id=[0002]\r\n"),
            std::string::npos)
      << info;
  EXPECT_EQ(TxtReadKey(Record(info, 2), "", "Pack id", fmtRecord), "[MINE]");
  EXPECT_EQ(TxtReadKey(Record(info, 3), "", "Pack id", fmtRecord), "[0003]");
  EXPECT_EQ(Extract("[0002]"), "A");
  EXPECT_EQ(Extract("[MINE]"), "BB");
  EXPECT_EQ(Extract("[0003]"), "CCC");
  EXPECT_EQ(Extract("[0001]"), "u");
  EXPECT_EQ(Extract("[0000]"), "u");
}

TEST_F(Builder, EachItemOfALineHoldingTheListDelimiterIsARecord) {
  // The setup program reads the list as items joined by 0xA7: each part of
  // such a line gets its own entry, named as the setup program reads it.
  WriteBytes(root / "a", "A");
  WriteBytes(root / "b", "BB");
  WriteBytes(script, Script({Src("a") + F + "Pack id=[X]\xC2\xA7" + Src("b"), "Name=\xC2\xAB@T\xC2\xBB\\y" + F + "Pack id=[X]"}));
  ASSERT_EQ(Build(), 0) << gErr;
  std::string info = Extract("[SETUPINFO]");
  EXPECT_EQ(TxtReadKey(Record(info, 0), "", "Pack id", fmtRecord), "[X]");
  EXPECT_EQ(TxtReadKey(Record(info, 1), "", "Pack id", fmtRecord), "[0000]");
  EXPECT_EQ(Record(info, 2), "Name=\xC2\xAB@T\xC2\xBB\\y" + F + "Pack id=[X]");
  EXPECT_EQ(Extract("[X]"), "A");
  EXPECT_EQ(Extract("[0000]"), "BB");
}

TEST_F(Builder, TheFirstRecordStartsWhereTheSetupProgramStartsTheList) {
  // The setup program strips blanks and quotes at the start of the list's
  // value, over the empty key line and into the first record's line.
  WriteBytes(root / "a", "A");
  for (const std::string& first : {std::string("\"") + Src("a"), std::string(" \"  ") + Src("a")}) {
    WriteBytes(script, Script({first, "Name=\xC2\xAB@T\xC2\xBB\\y" + F + "Pack id=[Y]"}));
    WriteBytes(dir / "un.exe", "u");
    ASSERT_EQ(Build({"--entry", "[Y]=" + (dir / "un.exe").string()}), 0) << gErr;
    std::string info = Extract("[SETUPINFO]");
    EXPECT_EQ(TxtReadKey(Record(info, 0), "", "Pack id", fmtRecord), "[0000]") << first;
    EXPECT_EQ(Record(info, 1), "Name=\xC2\xAB@T\xC2\xBB\\y" + F + "Pack id=[Y]");
    EXPECT_EQ(Extract("[0000]"), "A");
  }
}

TEST_F(Builder, LineEndsInLfAloneBecomeCrLf) {
  WriteBytes(root / "a", "A");
  WriteBytes(script, "[GLOBAL]\nInfoVersion=QV10C\n[FILES]\nList=\n\"Name=\xC2\xAB@T\xC2\xBB\\a" + F + "Source=a\n");
  ASSERT_EQ(Build(), 0) << gErr;
  std::string info = Extract("[SETUPINFO]");
  EXPECT_EQ(info, "[GLOBAL]\r\nInfoVersion=QV10C\r\n[FILES]\r\nList=\r\n\"Name=\xC2\xAB@T\xC2\xBB\\a" + F + "Pack id=[0000]" + F +
                      "Size=1" + F + "Time=" + TxtReadKey(Record(info, 0), "", "Time", fmtRecord) +
                      "\r\n");
}

#ifndef _WIN32
TEST_F(Builder, TimeIsTheFilesLocalModificationTime) {
  setenv("TZ", "UTC", 1);
  tzset();
  WriteBytes(root / "a", "A");
  struct utimbuf t = {979552800, 979552800};  // 2001-01-15 10:00:00 UTC
  ASSERT_EQ(utime((root / "a").c_str(), &t), 0);
  WriteBytes(script, Script({Src("a")}));
  ASSERT_EQ(Build(), 0) << gErr;
  EXPECT_EQ(TxtReadKey(Record(Extract("[SETUPINFO]"), 0), "", "Time", fmtRecord),
            "2001/01/15 10:00:00");
}
#endif

TEST_F(Builder, RefusalsNameTheCauseAndLeaveNoOutput) {
  WriteBytes(root / "a", "A");
  WriteBytes(dir / "un.exe", "u");
  fs::create_directories(root / "sub");
  std::string un = (dir / "un.exe").string();
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::string> extra;
    std::string message;
  } cases[] = {
      {"a wildcard matching nothing", Script({Src("*.zip")}), {}, "line 7: \"Source\" *.zip matches no file"},
      {"missing source", Script({Src("a"), Src("nothere")}), {}, "line 8: source file"},
      {"empty source", Script({Src("")}), {}, "line 7: empty \"Source\""},
      {"source above the root", Script({Src("..\\stub.exe")}), {}, "line 7: \"Source\" ..\\stub.exe is not a path below"},
      {"absolute source", Script({Src((dir / "stub.exe").string())}), {}, "line 7: \"Source\""},
      {"an empty folder as source", Script({Src("sub")}), {}, "line 7: \"Source\" sub matches no file"},
      {"duplicate pack id", Script({Src("a") + F + "Pack id=[X]", Src("a") + F + "Pack id=[X]"}),
       {}, "line 8: duplicate entry name [X] (also stored for line 7)"},
      {"pack id of an --entry", Script({Src("a") + F + "Pack id=[U]"}), {"--entry", "[U]=" + un},
       "line 7: duplicate entry name [U] (also stored for --entry [U])"},
      {"--entry twice", Script({}), {"--entry", "[U]=" + un, "--entry", "[U]=" + un},
       "--entry [U]: duplicate entry name"},
      {"--entry of the script", Script({}), {"--entry", "[SETUPINFO]=" + un},
       "--entry [SETUPINFO]: duplicate entry name"},
      {"--entry file missing", Script({}), {"--entry", "[U]=" + un + "x"}, "not found"},
      {"no InfoVersion", "[GLOBAL]\r\nPages=INST\r\n[FILES]\r\nList=\r\n\"Source=a\r\n", {},
       "no \"InfoVersion\" in [GLOBAL]"},
      {"InfoVersion elsewhere", "[OTHER]\r\nInfoVersion=QV10C\r\n", {}, "no \"InfoVersion\""},
      {"output is the stub", Script({}), {"--out", (dir / "stub.exe").string()}, "is the input file"},
      {"output is the script", Script({}), {"--out", (dir / "product.ini").string()}, "is the input file"},
      {"output is a source", Script({Src("a")}), {"--out", (root / "a").string()}, "is the input file"},
      {"output is an --entry file", Script({}), {"--entry", "[U]=" + un, "--out", un}, "is the input file"},
      {"unknown option", Script({}), {"--stubb", "x"}, "unknown option --stubb"},
  };
  for (const Case& c : cases) {
    WriteBytes(script, c.script);
    WriteBytes(out, "old output");
    WriteBytes(root / "a", "A");
    gErr.clear();
    std::vector<std::string> extra = c.extra;
    int rc = Build(extra);
    EXPECT_EQ(rc, 1) << c.what;
    EXPECT_NE(gErr.find(c.message), std::string::npos) << c.what << ": " << gErr;
    EXPECT_EQ(ReadBytes(out), "old output") << c.what;
    EXPECT_EQ(ReadBytes(root / "a"), "A") << c.what;
    EXPECT_EQ(ReadBytes(dir / "un.exe"), "u") << c.what;
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"setup.exe"}) << c.what;
  }
}

TEST_F(Builder, StubWithAPackageIsRefused) {
  WriteBytes(script, Script({}));
  ASSERT_EQ(Build(), 0) << gErr;
  fs::rename(out, stub);
  EXPECT_EQ(Build(), 1);
  EXPECT_NE(gErr.find("already carries a package"), std::string::npos) << gErr;
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(Builder, ListAndExtractOfDamagedOrForeignFiles) {
  WriteBytes(root / "a", RandomBytes(1000, 6));
  WriteBytes(root / "b", "b");
  WriteBytes(script, Script({Src("a"), Src("b")}));
  ASSERT_EQ(Build(), 0) << gErr;
  // Cut inside the package: nothing of it is listed or extracted.
  std::string whole = ReadBytes(out);
  WriteBytes(out, whole.substr(0, whole.size() - 500));
  gOut.clear();
  EXPECT_EQ(Run({"list", out.string()}), 1);
  EXPECT_EQ(gOut, "");
  EXPECT_NE(gErr.find("damaged"), std::string::npos) << gErr;
  EXPECT_EQ(Extract("[0001]"), "<failed>");
  EXPECT_EQ(Extract("[SETUPINFO]"), "<failed>");
  // A file without a package.
  EXPECT_EQ(Run({"list", stub.string()}), 1);
  EXPECT_NE(gErr.find("carries no package"), std::string::npos) << gErr;
  EXPECT_EQ(Run({"list", (dir / "none").string()}), 1);
  EXPECT_EQ(Run({"extract", out.string()}), 1);
  EXPECT_EQ(Run({"frobnicate"}), 2);
}

// Compressed and stored builds of the same inputs: both round-trip, the
// compressed one is smaller for text, and two builds are byte-identical.
TEST_F(Builder, CompressionChoicesRoundTripAndRepeatByteForByte) {
  std::string text;
  for (int i = 0; text.size() < (1u << 20); ++i) text += "line " + std::to_string(i % 977) + " of the text\r\n";
  WriteBytes(root / "t.txt", text);
  WriteBytes(root / "r.bin", RandomBytes((16u << 20) + 5000, 8));  // more than a block, incompressible
  for (int i = 0; i < 30; ++i) WriteBytes(root / ("s" + std::to_string(i)), RandomBytes(1000 + i, 20 + i) + text.substr(0, 5000));
  std::vector<std::string> records{Src("t.txt"), Src("r.bin")};
  for (int i = 0; i < 30; ++i) records.push_back(Src("s" + std::to_string(i)));
  WriteBytes(script, Script(records));
  struct TCase { const char* option; bool smaller; } cases[] = {
      {"--compress=none", false}, {"--compress=zstd:1", true}, {"--compress zstd:3", true}};
  for (const TCase& c : cases) {
    std::vector<std::string> extra;
    // "--compress VALUE" as two words, the others as one.
    std::string option = c.option;
    size_t blank = option.find(' ');
    if (blank == std::string::npos) {
      extra.push_back(option);
    } else {
      extra.push_back(option.substr(0, blank));
      extra.push_back(option.substr(blank + 1));
    }
    gOut.clear();
    ASSERT_EQ(Build(extra), 0) << gErr << c.option;
    std::string first = ReadBytes(out);
    EXPECT_NE(gOut.find("33 entries"), std::string::npos) << gOut;
    EXPECT_NE(gOut.find(" bytes in, "), std::string::npos) << gOut;
    EXPECT_EQ(first.size() < text.size() + (16u << 20), c.smaller) << c.option;
    EXPECT_EQ(Extract("[0000]"), text) << c.option;
    EXPECT_EQ(Extract("[0001]"), ReadBytes(root / "r.bin")) << c.option;
    for (int i = 0; i < 30; i += 7) EXPECT_EQ(Extract("[" + std::string(i + 2 < 10 ? "000" : "00") + std::to_string(i + 2) + "]"), ReadBytes(root / ("s" + std::to_string(i)))) << c.option << i;
    ASSERT_EQ(Build(extra), 0) << gErr;
    EXPECT_TRUE(ReadBytes(out) == first) << c.option << ": two builds differ";
  }
  EXPECT_EQ(Build({"--compress=lz4"}), 1);
  EXPECT_EQ(Build({"--compress=zstd:23"}), 1);
  EXPECT_NE(gErr.find("--compress"), std::string::npos) << gErr;
}

// A package of the older stored format (a chain of records behind a double
// magic) is still read, also behind the zeros that align a certificate table;
// other bytes behind its terminator are damage.
TEST_F(Builder, OlderStoredPackagesAreRead) {
  const std::string image = ReadBytes(stub);
  auto chain = [&](const std::string& payload) {
    std::vector<uint8_t> file(image.begin(), image.end());
    TailAddEntry(file, "[SETUPINFO]", "[GLOBAL]\r\n", 10, true);
    TailAddEntry(file, "[0000]", payload.data(), (int32_t)payload.size(), true);
    return std::string(file.begin(), file.end());
  };
  // The payload's last byte is a zero, and the package's size no multiple
  // of 8, so that an entry one byte short is told from a whole one.
  std::string payload("payload\0", 8);
  if (chain(payload).size() % 8 == 0) payload.insert(0, "p");
  const std::string old = chain(payload);
  size_t align = (8 - old.size() % 8) % 8;
  // The entry's length one byte short: its record ends in the zero, which
  // with three bytes of the terminator looks like a terminator.
  std::string shortEntry = old;
  shortEntry[old.size() - 4 - payload.size() - 4] -= 1;
  struct TCase { const char* what; std::string bytes; bool ok; } cases[] = {
      {"as built", old, true}, {"with alignment zeros", old + std::string(align, '\0'), true},
      {"with zeros that align nothing", old + std::string(align + 1, '\0'), false},
      {"with a stray byte", old + "x", false}, {"with eight zeros", old + std::string(8, '\0'), false},
      {"an entry one byte short", shortEntry, false}};
  for (const TCase& c : cases) {
    WriteBytes(out, c.bytes);
    TPackage pkg;
    ASSERT_EQ(PackageOpen(pkg, out.string()), c.ok ? openOk : openDamaged) << c.what;
    if (!c.ok) continue;
    std::string bytes;
    EXPECT_EQ(PackageRead(pkg, "[0000]", bytes), readOk);
    EXPECT_EQ(bytes, payload);
    EXPECT_FALSE(pkg.checksummed);
    EXPECT_TRUE(PackageVerify(pkg, nullptr));
    PackageClose(pkg);
  }
}

// One changed byte anywhere in the package (header, script, blocks, index,
// pad, trailer), a cut at any place, or a byte appended is found: the reader
// refuses to open it or its check of the blocks fails. Bytes of the program
// image are not the package's (a signature changes them).
TEST_F(Builder, EveryChangedOrMissingByteOfThePackageIsFound) {
  WriteBytes(root / "a.txt", std::string(20000, 'a') + RandomBytes(3000, 9));
  WriteBytes(root / "b.bin", RandomBytes(5000, 10));
  WriteBytes(script, Script({Src("a.txt"), Src("b.bin")}));
  const size_t stubSize = ReadBytes(stub).size();
  for (const char* option : {"--compress=none", "--compress=zstd:1"}) {
    ASSERT_EQ(Build({option}), 0) << gErr;
    const std::string good = ReadBytes(out);
    auto found = [&](const std::string& bytes) {
      WriteBytes(out, bytes);
      TPackage pkg;
      bool refused = PackageOpen(pkg, out.string()) != openOk || !PackageVerify(pkg, nullptr);
      PackageClose(pkg);
      return refused;
    };
    std::vector<size_t> offsets;
    for (size_t at = stubSize; at < good.size(); at += (good.size() - stubSize) / 61 + 1) offsets.push_back(at);
    for (size_t k = 0; k < 40; ++k) {
      offsets.push_back(stubSize + k);       // the header, the script's block
      offsets.push_back(good.size() - 1 - k);  // the trailer, its pad, the index's end
    }
    for (size_t at : offsets) {
      std::string flipped = good;
      flipped[at] = (char)(flipped[at] ^ 0x10);
      EXPECT_TRUE(found(flipped)) << option << ": flip at " << at - stubSize;
      EXPECT_TRUE(found(good.substr(0, at))) << option << ": cut at " << at - stubSize;
    }
    EXPECT_TRUE(found(good + std::string(1, '\0'))) << option << ": a byte appended";
    std::string image = good;
    image[stubSize / 2] ^= 0x10;
    EXPECT_FALSE(found(image)) << option << ": a byte of the image";
    EXPECT_FALSE(found(good)) << option;
  }
}

// The entry limit is 4 GB - 1 on every build, a 32-bit one included (where a
// file of 4 GB or more is larger than a size_t).
TEST(EntryLimit, FourGigabytesLessOneFit) {
  EXPECT_TRUE(PkgFitsEntry(0));
  EXPECT_TRUE(PkgFitsEntry(0xFFFFFFFFull));
  EXPECT_FALSE(PkgFitsEntry(0x100000000ull));
  EXPECT_FALSE(PkgFitsEntry(0x1FFFFFFFFull));
}

}  // namespace
