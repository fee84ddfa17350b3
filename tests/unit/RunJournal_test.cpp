// The run journal's text: every step comes back as written, whatever bytes
// its fields hold; a line cut off while it was written, or damaged, ends the
// journal there; a text without the header is no journal.
#include "RunJournal.h"

#include <gtest/gtest.h>

namespace {

TJournalStep Step(TJournalKind kind, std::vector<std::string> fields) {
  TJournalStep step;
  step.kind = kind;
  step.fields = std::move(fields);
  return step;
}

std::vector<TJournalStep> Sample() {
  return {Step(jrnFolder, {"C:\\Temp\\QVS0001.tmp\\"}),
          Step(jrnMadeFolder, {"C:\\App\\Sub"}),
          Step(jrnCreated, {"C:\\App\\Sub\\new.txt"}),
          Step(jrnBackup, {"C:\\App\\a.txt", "C:\\Temp\\QVS0001.tmp\\1\\a.txt", "33",
                           "132500000000000000", "0", "18446744073709551615"}),
          // Registry data may hold any byte: tabs, line breaks, '%', 0xA7.
          Step(jrnValue, {"HKEY_CURRENT_USER\\Software\\X", "Na\tme", "1", "TEXT",
                          std::string("a%b\r\nc\x01\xA7\xF7", 9)}),
          Step(jrnValue, {"HKEY_CURRENT_USER\\Software\\X", "", "0"}),
          Step(jrnCount, {"C:\\Windows\\System32\\lib.dll", "0"})};
}

std::string Text(const std::vector<TJournalStep>& steps) {
  std::string text = kJournalHeader;
  for (const TJournalStep& s : steps) text += JournalLine(s);
  return text;
}

void ExpectSteps(const TJournal& j, const std::vector<TJournalStep>& steps) {
  ASSERT_EQ(j.steps.size(), steps.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(j.steps[i].kind, steps[i].kind) << i;
    EXPECT_EQ(j.steps[i].fields, steps[i].fields) << i;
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

TEST(RunJournal, DamagedLinesEndTheJournalThere) {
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
  };
  for (const auto& c : cases) {
    TJournal j = JournalRead(head + c.line + JournalLine(Sample()[2]));
    EXPECT_TRUE(j.torn) << c.name;
    ExpectSteps(j, {Sample()[1]});
  }
  EXPECT_FALSE(JournalRead("QVJOURNAL 2\r\n").valid);
  EXPECT_FALSE(JournalRead("").valid);
  EXPECT_TRUE(JournalRead(kJournalHeader).valid);
}

}  // namespace
