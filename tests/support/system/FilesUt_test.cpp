// Path logic of FilesUt: validation, name/folder/root parts, command-line split.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FilesUt.h"

namespace {

std::string Repeat(char c, size_t n) { return std::string(n, c); }

// "C:\" followed by folders of 9-byte names up to exactly n bytes.
std::string PathOfLength(size_t n) {
  std::string p = "C:\\";
  while (p.size() < n) {
    if (p.back() != '\\' && (p.size() - 3) % 10 == 9) p += '\\';
    else p += 'a';
  }
  if (p.back() == '\\') p.back() = 'b';
  return p;
}

TEST(FsIsValidPath, Table) {
  const struct {
    const char* path;
    bool valid;
  } cases[] = {
      {"C:\\", true},
      {"z:\\", true},
      {"C:\\a b\\c.d", true},
      {"C:\\Program Files\\App\\file.dll", true},
      {"C:\\a\\", false},
      {"C:a", false},
      {"C:", false},
      {"C:\\a\\..", false},
      {"C:\\.", false},
      {"C:\\ \\x", false},
      {"C:\\a\\\\b", false},
      {"1:\\a", false},
      {"\\\\server\\share\\a", false},
      {"C:/a", false},
      {"C:\\a/b", false},
      {"C:\\a:b", false},
      {"C:\\a*", false},
      {"C:\\a?", false},
      {"C:\\<a>", false},
      {"C:\\a|b", false},
      {"C:\\\"a\"", false},
      {"C:\\a\tb", false},
      {"C:\\a\x1f", false},
      {"C:\\.a", true},
      {"C:\\a.", true},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(FsIsValidPath(c.path), c.valid) << c.path;
}

TEST(FsIsValidPath, ZeroByteInsideIsRefused) {
  // The system would end the path at the zero and reach another file.
  EXPECT_FALSE(FsIsValidPath(std::string("C:\\a\0b", 6)));
  EXPECT_FALSE(FsIsValidName(std::string("a\0b", 3)));
}

// Paths beyond MAX_PATH are paths too (they reach the system in the long
// form); only the system's own limit for those ends them.
TEST(FsIsValidPath, LongestPathTheSystemTakes) {
  for (size_t n : {(size_t)259, (size_t)260, (size_t)1000, (size_t)fsMaxPath}) {
    ASSERT_EQ(PathOfLength(n).size(), n);
    EXPECT_TRUE(FsIsValidPath(PathOfLength(n))) << n;
  }
  EXPECT_FALSE(FsIsValidPath(PathOfLength((size_t)fsMaxPath + 1)));
}

TEST(FsIsValidName, Table) {
  const struct {
    const char* name;
    bool valid;
  } cases[] = {
      {"file.txt", true}, {"a b", true},   {"...a", true}, {".", false},  {"..", false},
      {" . ", false},     {"", false},     {"a\\b", false}, {"a/b", false}, {"a:b", false},
      {"b?.txt", false},  {"\x01", false}, {"\xE4\xF6", true},
  };
  for (const auto& c : cases) EXPECT_EQ(FsIsValidName(c.name), c.valid) << c.name;
  std::set<char> forbidden = {'<', '>', '/', '|', '"', '*', '?', ':', '\\'};
  for (int b = 1; b < 256; ++b) {
    bool bad = b < 32 || forbidden.count((char)b);
    EXPECT_EQ(FsIsValidName(std::string("a") + (char)b), !bad) << b;
  }
}

// A name's limit counts characters as the file system does (UTF-16 units),
// not the bytes of its UTF-8 text.
TEST(FsIsValidName, AtMostTheFileSystemsCharacters) {
  auto times = [](const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
  };
  const std::string ja = "\xE8\xA3\xBD";          // U+88FD, 3 bytes, 1 unit
  const std::string emoji = "\xF0\x9F\x93\xA6";  // U+1F4E6, 4 bytes, 2 units
  EXPECT_TRUE(FsIsValidName(times("a", 255)));
  EXPECT_FALSE(FsIsValidName(times("a", 256)));
  EXPECT_TRUE(FsIsValidName(times(ja, 255)));
  EXPECT_FALSE(FsIsValidName(times(ja, 256)));
  EXPECT_TRUE(FsIsValidName(times(emoji, 127) + "a"));
  EXPECT_FALSE(FsIsValidName(times(emoji, 128)));
}

TEST(FsNamePartAndDirPart, Table) {
  const struct {
    const char* path;
    const char* name;
    const char* dir;
  } cases[] = {
      {"C:\\a\\b.txt", "b.txt", "C:\\a\\"},
      {"C:\\a\\b?.txt", "", "C:\\a\\"},
      {"file.txt", "file.txt", "\\"},
      {"C:\\a/b.txt", "b.txt", "C:\\a\\"},
      {"C:\\a\\", "", "C:\\a\\"},
      {"C:\\", "", "C:\\"},
      {"C:\\a\\..", "", "C:\\a\\"},
      {"C:b.txt", "", "\\"},
      {"", "", "\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FsNamePart(c.path), c.name) << c.path;
    EXPECT_EQ(FsDirPart(c.path), c.dir) << c.path;
  }
  std::string longPath = "C:\\" + Repeat('x', 1000);
  EXPECT_EQ(FsDirPart(longPath), "C:\\");
  EXPECT_EQ(FsNamePart(longPath), "");  // longer than any file system keeps a name
  EXPECT_EQ(FsNamePart("C:\\" + Repeat('x', 255)).size(), 255u);
}

TEST(FsRootPart, DriveOrShare) {
  const struct {
    const char* path;
    const char* root;
  } cases[] = {
      {"C:\\a\\b", "C:"},          {"c:", "c:"},
      {"\\\\srv\\share\\a", "\\\\srv\\share"}, {"\\\\srv\\share", "\\\\srv\\share"},
      {"\\\\srv\\", ""},           {"\\\\srv", ""},
      {"\\\\\\share", ""},         {"\\a\\b", ""},
      {"a\\b", ""},                {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FsRootPart(c.path), c.root) << c.path;
}

TEST(FsSplitCommandLineBy, LongestExistingLeadingPart) {
  std::set<std::string> files = {"C:\\Program Files\\App\\un.exe", "C:\\a.exe", "C:\\Program",
                                 "C:\\x y.exe"};
  const struct {
    const char* line;
    bool found;
    const char* program;
    const char* arguments;
  } cases[] = {
      {"C:\\Program Files\\App\\un.exe C:\\Program Files\\App\\Instlog.lsl", true,
       "C:\\Program Files\\App\\un.exe", "C:\\Program Files\\App\\Instlog.lsl"},
      {"\"C:\\Program Files\\App\\un.exe\" \"C:\\log.lsl\"", true, "C:\\Program Files\\App\\un.exe",
       "C:\\log.lsl\""},
      {"  \"\"C:\\a.exe", true, "C:\\a.exe", ""},
      {"C:\\a.exe", true, "C:\\a.exe", ""},
      {"C:\\a.exe   TEST=1 LNG=EN", true, "C:\\a.exe", "TEST=1 LNG=EN"},
      // After a hit, the first candidate naming nothing ends the search.
      {"C:\\Program x\\App\\un.exe", true, "C:\\Program", "x\\App\\un.exe"},
      {"C:\\x y.exe z", true, "C:\\x y.exe", "z"},
      {"C:\\missing.exe arg", false, "", ""},
      {"", false, "", ""},
      {"   \"\" ", false, "", ""},
  };
  auto inSet = [&](const std::string& path) { return files.count(path) != 0; };
  for (const auto& c : cases) {
    std::string program = "old", arguments = "old";
    EXPECT_EQ(FsSplitCommandLineBy(c.line, inSet, program, arguments), c.found) << c.line;
    EXPECT_EQ(program, c.program) << c.line;
    EXPECT_EQ(arguments, c.arguments) << c.line;
  }
}

TEST(FsArgumentPath, AQuotedPathLosesItsClosingQuote) {
  // What the split leaves of '"C:\P\un.exe" "C:\P\Instlog.lsl"' and of the unquoted form.
  EXPECT_EQ(FsArgumentPath("C:\\P\\Instlog.lsl\""), "C:\\P\\Instlog.lsl");
  EXPECT_EQ(FsArgumentPath("C:\\P\\Instlog.lsl\"  "), "C:\\P\\Instlog.lsl");
  EXPECT_EQ(FsArgumentPath("C:\\Program Files\\P\\Instlog.lsl"), "C:\\Program Files\\P\\Instlog.lsl");
  EXPECT_EQ(FsArgumentPath(""), "");
}

TEST(FsSplitCommandLineBy, CandidatesBeyondTheLongestPathAreNotTried) {
  int calls = 0;
  auto anything = [&](const std::string& path) {
    ++calls;
    return path.size() <= (size_t)fsMaxPath;
  };
  std::string line = "C:\\a";
  for (int i = 0; i < 20000; ++i) line += " b";
  std::string program, arguments;
  EXPECT_TRUE(FsSplitCommandLineBy(line, anything, program, arguments));
  EXPECT_LE(program.size(), (size_t)fsMaxPath);
  EXPECT_LE(calls, fsMaxPath / 2 + 1);
  EXPECT_EQ(program + " " + arguments, line);
}

}  // namespace
