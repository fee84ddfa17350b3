// The run journal's text: every step comes back as written, whatever bytes
// its fields hold; a line cut off while it was written ends the journal
// there; after a damaged line only the steps that delete what the run made
// are taken; a text without the header is no journal.
#include "RunJournal.h"

#include <gtest/gtest.h>

namespace {

std::vector<TJournalStep> Sample() {
  return {TJournalFolder{"C:\\Temp\\QVS0001.tmp\\"},
          TJournalMadeFolder{"C:\\App\\Sub"},
          TJournalCreated{"C:\\App\\Sub\\new.txt"},
          TJournalBackup{"C:\\App\\a.txt", "C:\\Temp\\QVS0001.tmp\\1\\a.txt", 33, 132500000000000000u, 0,
                         18446744073709551615u},
          // Registry data may hold any byte: tabs, line breaks, '%', 0xA7.
          TJournalValue{"HKEY_CURRENT_USER\\Software\\X", "Na\tme", true, "TEXT",
                        std::string("a%b\r\nc\x01\xA7\xF7", 9)},
          TJournalValue{"HKEY_CURRENT_USER\\Software\\X", "", false, "", ""},
          TJournalScheduled{"C:\\App\\qvn1.tmp", "C:\\App\\b.dll"},
          TJournalServicesTemps{"C:\\App\\Sub", "VER1.tmp|ver2.TMP"},
          TJournalOutdatedKey{"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Old"},
          TJournalCommitted{},
          TJournalCount{"C:\\Windows\\System32\\lib.dll", -1}};
}

std::string Text(const std::vector<TJournalStep>& steps) {
  std::string text = kJournalHeader;
  for (const TJournalStep& s : steps) text += JournalLine(s);
  return text;
}

void ExpectSteps(const TJournal& j, const std::vector<TJournalStep>& steps) {
  ASSERT_EQ(j.steps.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(JournalKind(j.steps[i]), JournalKind(steps[i])) << i;
    EXPECT_TRUE(j.steps[i] == steps[i]) << i;
  }
}

TEST(RunJournal, StepsComeBackAsWrittenOneLineEach) {
  const std::string text = Text(Sample());
  TJournal j = JournalRead(text);
  EXPECT_TRUE(j.valid);
  EXPECT_FALSE(j.torn);
  ExpectSteps(j, Sample());
  // One step is one line: no raw control byte inside a line.
  size_t lines = 0;
  for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, Sample().size() + 1);
  EXPECT_EQ(text.find('\x01'), std::string::npos);
}

TEST(RunJournal, ALineCutOffWhileWrittenIsLeftOut) {
  const std::string whole = Text(Sample());
  const std::string last = JournalLine(Sample().back());
  // Cut anywhere inside the last line, CR LF included: the steps before stay.
  for (size_t cut = 1; cut <= last.size(); ++cut) {
    TJournal j = JournalRead(whole.substr(0, whole.size() - cut));
    std::vector<TJournalStep> expected = Sample();
    expected.pop_back();
    EXPECT_TRUE(j.valid);
    EXPECT_EQ(j.torn, cut < last.size()) << cut;
    ExpectSteps(j, expected);
  }
}

// After a power cut the disk may hold later lines of a journal and not an
// earlier one (only the lines before a change of what the machine had are
// waited for): the steps before the damage are undone as written, and of
// the whole lines after it those that delete what the run made (a new file,
// a new folder, the services' temporaries), never one that changes what the
// machine had.
TEST(RunJournal, AfterADamagedLineOnlyWhatTheRunMadeIsTaken) {
  const std::string head = std::string(kJournalHeader) + JournalLine(Sample()[1]);
  const struct {
    const char* name;
    std::string line;
  } cases[] = {
      {"unknown kind", "X\ta\r\n"},
      {"too few fields", "S\tC:\\a\r\n"},
      {"bad escape", "C\tC:\\a%G1\r\n"},
      {"escape cut short", "C\tC:\\a%4\r\n"},
      {"lower-case escape", "C\tC:\\a%0a\r\n"},
      {"raw control byte", std::string("C\tC:\\a\x01\r\n")},
      {"no tab after the kind", "Cx\ty\r\n"},
      {"empty line", "\r\n"},
      {"zeros the disk never wrote", std::string(40, '\0') + "C\tC:\\x\r\n"},
  };
  for (const auto& c : cases) {
    TJournal j = JournalRead(head + c.line + JournalLine(Sample()[3]) + JournalLine(Sample()[2]) +
                             JournalLine(Sample()[4]) + JournalLine(Sample()[7]) + JournalLine(Sample()[9]) +
                             JournalLine(Sample()[8]));
    EXPECT_TRUE(j.torn) << c.name;
    ExpectSteps(j, {Sample()[1], Sample()[2], Sample()[7]});
    EXPECT_FALSE(JournalCommitted(j)) << c.name;
  }
  EXPECT_FALSE(JournalRead("QVJOURNAL 2\r\n").valid);
  EXPECT_FALSE(JournalRead("").valid);
  EXPECT_TRUE(JournalRead(kJournalHeader).valid);
}

// The lines as every version of the program wrote them read as the steps
// they name and are written again to the letter: a journal an earlier
// version left is undone at the next start as it was meant.
TEST(RunJournal, TheLinesOfEarlierVersionsReadAsTheirSteps) {
  const struct {
    const char* line;
    TJournalStep step;
  } cases[] = {
      {"P\tC:\\T\\QVS1.tmp\\\r\n", TJournalFolder{"C:\\T\\QVS1.tmp\\"}},
      {"C\tC:\\App\\n.txt\r\n", TJournalCreated{"C:\\App\\n.txt"}},
      {"D\tC:\\App\\Sub\r\n", TJournalMadeFolder{"C:\\App\\Sub"}},
      {"B\tC:\\App\\a.txt\tC:\\T\\QVS1.tmp\\Backup\\1\\a.txt\t35\t1\t2\t3\r\n",
       TJournalBackup{"C:\\App\\a.txt", "C:\\T\\QVS1.tmp\\Backup\\1\\a.txt", 35, 1, 2, 3}},
      {"V\tHKEY_CURRENT_USER\\Software\\X\tName\t1\tDWORD\t7\r\n",
       TJournalValue{"HKEY_CURRENT_USER\\Software\\X", "Name", true, "DWORD", "7"}},
      {"V\tHKEY_CURRENT_USER\\Software\\X\tName\t0\r\n",
       TJournalValue{"HKEY_CURRENT_USER\\Software\\X", "Name", false, "", ""}},
      {"S\tC:\\Windows\\lib.dll\t2\r\n", TJournalCount{"C:\\Windows\\lib.dll", 2}},
      {"R\tC:\\App\\qvn1.tmp\tC:\\App\\b.dll\r\n", TJournalScheduled{"C:\\App\\qvn1.tmp", "C:\\App\\b.dll"}},
  };
  for (const auto& c : cases) {
    TJournal j = JournalRead(std::string(kJournalHeader) + c.line);
    ASSERT_EQ(j.steps.size(), 1u) << c.line;
    EXPECT_FALSE(j.torn) << c.line;
    EXPECT_TRUE(j.steps[0] == c.step) << c.line;
    EXPECT_EQ(JournalLine(c.step), c.line);
  }
  // A value marked as there without its type and data is undone as one
  // that was not there; fields after a kind's own are passed over.
  TJournal j = JournalRead(std::string(kJournalHeader) + "V\tHKEY_CURRENT_USER\\X\tN\t1\r\n" +
                           "C\tC:\\a.txt\textra\r\n");
  ASSERT_EQ(j.steps.size(), 2u);
  EXPECT_TRUE(j.steps[0] == TJournalStep(TJournalValue{"HKEY_CURRENT_USER\\X", "N", false, "", ""}));
  EXPECT_TRUE(j.steps[1] == TJournalStep(TJournalCreated{"C:\\a.txt"}));
}

}  // namespace
