// The setup program's /LOG=: a refused command line writes no file; the log
// never empties a file that is not a log of ours (it keeps its bytes, the
// lines go after them) and does not follow a link at its last part; a log of
// ours is begun anew.
#include "AcceptanceKit.h"

namespace {

using acc::TProduct;

class SecurityLog : public acc::TScenario {
 protected:
  int Run(const TProduct& p, const std::string& args) { return acc::RunToExit(Exe(p), args).code; }
};

TEST_F(SecurityLog, ARefusedLineWritesNoFile) {
  TProduct& p = Product();
  p.files = {{"a.txt", "a"}};
  Build(p);
  const std::string precious = base + "\\precious.ini", fresh = base + "\\fresh.log";
  engine::MakeFile(precious, "[boot]\r\nshell=explorer.exe\r\n");
  for (const std::string& log : {precious, fresh}) {
    EXPECT_EQ(Run(p, "/VERYSILENT /QUIET /LOG=\"" + log + "\""), 1639);
    EXPECT_EQ(Run(p, "/LOG=\"" + log + "\" /S /DIR= "), 1639);
  }
  EXPECT_EQ(engine::ReadBytes(precious), "[boot]\r\nshell=explorer.exe\r\n");
  EXPECT_FALSE(engine::Exists(fresh));
  EXPECT_FALSE(engine::Exists(p.target));
}

TEST_F(SecurityLog, AFileNotOursKeepsItsBytesAndOursIsBegunAnew) {
  TProduct& p = Product();
  p.files = {{"a.txt", "a"}};
  Build(p);
  const std::string precious = base + "\\precious.ini", ours = pkgs + "\\setup.log";
  const std::string bytes = "[boot]\r\nshell=explorer.exe\r\n";
  engine::MakeFile(precious, bytes);
  EXPECT_EQ(Run(p, "/VERYSILENT /LOG=\"" + precious + "\""), 0);
  std::string text = engine::ReadBytes(precious);
  EXPECT_EQ(text.substr(0, bytes.size()), bytes);
  EXPECT_NE(text.find("exit code 0\r\n"), std::string::npos) << text;
  EXPECT_EQ(RemoveSilently(p), 0);

  engine::MakeFile(ours, "2026-01-01 10:00:00.000 an earlier run's line\r\n");
  EXPECT_EQ(Run(p, "/VERYSILENT /LOG=\"" + ours + "\""), 0);
  text = engine::ReadBytes(ours);
  EXPECT_EQ(text.find("an earlier run's line"), std::string::npos) << text;
  EXPECT_NE(text.find("exit code 0\r\n"), std::string::npos) << text;
  EXPECT_EQ(RemoveSilently(p), 0);
  TakeAwayUninstaller(p);
}

// The links of tests/uninstall/make-links.sh (Wine cannot make them from the
// Windows side): the file a link leads to is never emptied; where the system
// shows the link as one (Windows), nothing is written through it at all.
TEST_F(SecurityLog, ALinkIsNotFollowed) {
  const std::string prog = "C:\\qvremoval_links\\Prog", linked = prog + "\\Linked.dat",
                    target = "C:\\qvremoval_links\\Outside\\target.dat";
  if (!engine::Exists(linked) || !(machine::Attributes(prog + "\\Through") & FILE_ATTRIBUTE_REPARSE_POINT))
    GTEST_SKIP() << "the links of make-links.sh are not there";
  TProduct& p = Product();
  p.files = {{"a.txt", "a"}};
  Build(p);
  const std::string before = engine::ReadBytes(target);
  ASSERT_EQ(before, "target\n");
  EXPECT_EQ(Run(p, "/VERYSILENT /LOG=\"" + linked + "\""), 0);
  std::string after = engine::ReadBytes(target);
  EXPECT_EQ(after.substr(0, before.size()), before);
  if (machine::Attributes(linked) & FILE_ATTRIBUTE_REPARSE_POINT) {
    EXPECT_EQ(after, before);
  }
  // A folder link is no log file.
  EXPECT_EQ(RemoveSilently(p), 0);
  EXPECT_EQ(Run(p, "/VERYSILENT /LOG=\"" + prog + "\\Through\""), 0);
  EXPECT_EQ(RemoveSilently(p), 0);
  TakeAwayUninstaller(p);
}

}  // namespace
