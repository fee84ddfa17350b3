// Canonical full paths and the one containment test both programs use.
#include <gtest/gtest.h>

#include "PathRules.h"

TEST(PathRules, CanonicalForms) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\App", "C:\\App"},
      {"c:\\App\\", "c:\\App"},
      {"C:\\", "C:\\"},
      {"C:/App/sub//x", "C:\\App\\sub\\x"},
      {"C:\\App\\.\\x", "C:\\App\\x"},
      {"C:\\App\\..\\Other\\x", "C:\\Other\\x"},
      {"C:\\App\\sub\\..", "C:\\App"},
      {"C:\\App.\\x ", "C:\\App\\x"},
      {"\\\\?\\C:\\App\\x", "C:\\App\\x"},
      {"\\\\?\\UNC\\srv\\share\\x", "\\\\srv\\share\\x"},
      {"\\\\srv\\share\\a\\..\\b", "\\\\srv\\share\\b"},
      {"\\\\srv\\share", "\\\\srv\\share"},
      // no canonical form
      {"", ""},
      {"App\\x", ""},
      {"\\App", ""},
      {"C:App", ""},
      {"C:\\..", ""},
      {"C:\\App\\..\\..\\x", ""},
      {"C:\\App\\...\\x", ""},
      {"\\\\.\\C:\\x", ""},
      {"\\\\srv", ""},
      {"\\\\srv\\..\\x", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FsCanonicalPath(c.in), c.out) << c.in;
}

TEST(PathRules, Inside) {
  const struct {
    const char* path;
    const char* folder;
    bool orSame, strictly;
  } cases[] = {
      {"C:\\App\\x", "C:\\App", true, true},
      {"c:\\app\\X", "C:\\APP\\", true, true},
      {"C:\\App", "C:\\App", true, false},
      {"C:\\App\\", "C:\\App", true, false},
      {"C:\\App2\\x", "C:\\App", false, false},
      {"C:\\Program Files (x86)\\x", "C:\\Program Files", false, false},
      {"C:\\App\\..\\Other\\x", "C:\\App", false, false},
      {"C:\\App\\..\\App\\x", "C:\\App", true, true},
      {"C:\\App\\.\\x", "C:\\App", true, true},
      {"C:\\x", "C:\\", true, true},
      {"D:\\App\\x", "C:\\App", false, false},
      {"App\\x", "App", false, false},
      {"C:\\App\\x", "", false, false},
      {"", "C:\\App", false, false},
      {"\\\\?\\C:\\App\\x", "C:\\App", true, true},
      {"\\\\srv\\share\\x", "\\\\srv\\share", true, true},
      {"\\\\srv\\share2\\x", "\\\\srv\\share", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FsPathInside(c.path, c.folder, insideOrSame), c.orSame) << c.path << " in " << c.folder;
    EXPECT_EQ(FsPathInside(c.path, c.folder, strictlyInside), c.strictly) << c.path << " in " << c.folder;
  }
}

TEST(PathRules, NoTrailingBackslashes) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\a\\\\", "C:\\a"},
      {"C:\\a", "C:\\a"},
      {"C:\\a\\", "C:\\a"},
      {"C:\\", "C:"},
      {"\\\\", ""},
      {"", ""},
      {"a\\b/", "a\\b/"},  // only backslashes
      {"\\\\srv\\share\\", "\\\\srv\\share"},
  };
  for (const auto& c : cases) EXPECT_EQ(FsNoTrailingBackslashes(c.in), c.out) << c.in;
}
