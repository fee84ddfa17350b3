// Every setup script that the README and the script author's guide show (a
// fenced block holding "InfoVersion=") and the sample product's script are
// built by the package builder as a publisher would: in UTF-8, with a file
// for each Source, an entry for each Pack id no Source gives, and --strict.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BuilderRun.h"
#include "StubBytes.h"
#include "Builder.h"

namespace fs = std::filesystem;

namespace {

using builder::gErr;

const std::string kField = "\xC3\xB7\xC3\xB7";  // ÷÷ in UTF-8

const auto ReadText = builder::ReadBytes;
const auto WriteText = builder::WriteBytes;

struct TShownScript {
  std::string where;  // "README.md:155"
  std::string text;
};

// The fenced blocks of a Markdown text that hold a whole script.
std::vector<TShownScript> ShownScripts(const std::string& file) {
  std::vector<TShownScript> scripts;
  std::ifstream in(fs::path(QV_SOURCE_DIR) / file, std::ios::binary);
  std::string line, block;
  int number = 0, opened = 0;
  bool inside = false;
  while (std::getline(in, line)) {
    ++number;
    if (line.compare(0, 3, "```") == 0) {
      if (inside && block.find("\nInfoVersion=") != std::string::npos)
        scripts.push_back(TShownScript{file + ":" + std::to_string(opened), block});
      inside = !inside;
      opened = number;
      block = "\n";
      continue;
    }
    if (inside) block += line + "\n";
  }
  return scripts;
}

// The value of a field that follows "name=" up to the field's end.
std::vector<std::string> FieldValues(const std::string& text, const std::string& name) {
  std::vector<std::string> values;
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    if (at > 0 && text[at - 1] != '\n' && text[at - 1] != '"' && text.compare(at - 2, 2, kField.substr(2)) != 0)
      continue;
    size_t from = at + name.size();
    size_t end = std::min(text.find(kField, from), text.find_first_of("\r\n", from));
    values.push_back(text.substr(from, end - from));
  }
  return values;
}

struct Guide : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    builder::CaptureTexts();
    dir = builder::ScratchFolder("guide_scripts_test");
    WriteText(dir / "installer.exe", SetupStubBytes(4096, 1));
    WriteText(dir / "entry.bin", "an entry");
  }
  void TearDown() override {
    builder::ReleaseTexts();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // The files a publisher would have beside the script: each Source (a
  // folder gets two files, one in a subfolder; a wildcard one match) and
  // each @file: text.
  void MakeFiles(const std::string& script, const fs::path& root) {
    for (std::string source : FieldValues(script, "Source=")) {
      for (char& c : source)
        if (c == '\\') c = '/';
      if (source.back() == '/') {
        // The names are UTF-8 (on Windows a narrow path would be the ANSI code page).
        WriteText(root / fs::u8path(source) / "one.txt", "one");
        WriteText(root / fs::u8path(source) / "sub" / "two.txt", "two");
        continue;
      }
      for (char& c : source)
        if (c == '*' || c == '?') c = 'x';
      WriteText(root / fs::u8path(source), "content of " + source);
    }
    const std::string file = "=@file:";
    for (size_t at = script.find(file); at != std::string::npos; at = script.find(file, at + 1)) {
      size_t from = at + file.size();
      WriteText(dir / script.substr(from, script.find('\n', from) - from), "A text.\nIts second line.\n");
    }
  }

  // --entry options for the Pack ids that no Source gives.
  std::vector<std::string> Entries(const std::string& script) {
    std::vector<std::string> args;
    for (const std::string& id : FieldValues(script, "Pack id=")) {
      size_t line = script.rfind('\n', script.find("Pack id=" + id));
      size_t end = script.find('\n', line + 1);
      if (script.substr(line, end - line).find("Source=") != std::string::npos) continue;
      args.insert(args.end(), {"--entry", id + "=" + (dir / "entry.bin").string()});
    }
    return args;
  }

  int Build(const std::string& script, const fs::path& root) {
    WriteText(dir / "product.ini", script);
    std::vector<std::string> args{"mkpackage", "build", "--strict", "--stub", (dir / "installer.exe").string(),
                                  "--script", (dir / "product.ini").string(), "--root", root.string(),
                                  "--out", (dir / "setup.exe").string()};
    std::vector<std::string> entries = Entries(script);
    args.insert(args.end(), entries.begin(), entries.end());
    gErr.clear();
    return builder::Run(std::vector<std::string>(args.begin() + 1, args.end()));
  }
};

TEST_F(Guide, EveryScriptShownBuilds) {
  std::vector<TShownScript> scripts = ShownScripts("README.md");
  for (const TShownScript& s : ShownScripts("docs/script-guide.md")) scripts.push_back(s);
  ASSERT_FALSE(scripts.empty());
  for (const TShownScript& s : scripts) {
    fs::path root = dir / ("root_" + std::to_string(&s - scripts.data()));
    MakeFiles(s.text, root);
    EXPECT_EQ(Build(s.text, root), 0) << s.where << ":\n" << gErr;
    EXPECT_EQ(gErr.find("warning"), std::string::npos) << s.where << ":\n" << gErr;
  }
}

TEST_F(Guide, TheSampleProductBuildsFromItsUtf8Script) {
  fs::path sample = fs::path(QV_SOURCE_DIR) / "examples" / "sample";
  EXPECT_EQ(Build(ReadText(sample / "product.ini.in"), sample / "files"), 0) << gErr;
  // Kept in UTF-8, it is packed as it is: no note of a conversion.
  EXPECT_EQ(gErr.find("note:"), std::string::npos) << gErr;
}

}  // namespace
