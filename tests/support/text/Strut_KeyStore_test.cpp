// Section/key texts: locating, reading and writing keys and sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Strut.h"

namespace {
using std::string;

const string kSample =
    "[A]\r\nk1=red\r\nKey2 = blue\r\n  k3=green\r\n\r\n[B]\r\nk1=black\r\n";

struct ReadRow {
  string text;
  const char* section;
  const char* key;
  const TTxtKeyFmt* fmt;
  string want;
};

TEST(StrutKeyStore, ReadTable) {
  const string cont = "[S]\r\nL=one\r\n\"two\r\n  \"three\"x\r\nM=1\r\n";
  const ReadRow rows[] = {
      {kSample, "A", "k1", nullptr, "red"},
      {kSample, "a", "K1", nullptr, "red"},
      {kSample, "A", "Key2", nullptr, ""},  // a blank before the separator
      {kSample, "A", "Key2 ", nullptr, " blue"},
      {kSample, "A", "k3", nullptr, "green"},  // indented key
      {kSample, "C", "k1", nullptr, ""},
      {kSample, "", "k1", nullptr, "red"},
      {kSample, "A", "", nullptr, "k1=red\r\nKey2 = blue\r\n  k3=green\r\n"},
      {kSample, "B", "", nullptr, "k1=black\r\n"},
      {kSample, "B", "k1", &fmtText, "black"},
      {kSample, "", "", nullptr, kSample},
      {kSample, "C", "", nullptr, ""},
      // Continued values under each descriptor.
      {cont, "S", "L", &fmtText, "one\r\ntwo\r\nthree\"x"},
      {cont, "S", "L", &fmtList, "one\xC2\xA7two\xC2\xA7three\"x"},
      {cont, "S", "L", &fmtRaw, "one\r\n\"two\r\n  \"three\"x"},
      {cont, "S", "L", &fmtDefault, "one"},
      {cont, "S", "L", nullptr, "one"},
      {cont, "S", "M", &fmtText, "1"},
      {"L=a\r\n\"\"two", "", "L", &fmtText, "a\r\n\"two"},  // one continuation byte goes
      {"L=a\r\n\"\"two", "", "L", &fmtList, "a\xC2\xA7\"two"},
      {"L=\"one", "", "L", &fmtList, "one"},
      {"L=  \"one", "", "L", &fmtList, "one"},
      {"L=\"\"one", "", "L", &fmtList, "one"},
      {"L=\t\"one\r\n\t\"two", "", "L", &fmtList, "one\xC2\xA7two"},
      {"L=one\r\n\r\n\"two", "", "L", &fmtText, "one"},     // an empty line ends the value
      {"L=one\r\n   \r\n\"two", "", "L", &fmtText, "one"},  // so does a blank line
      {"L=one\r\nx\"two", "", "L", &fmtText, "one"},
      // Names fold only ASCII letters.
      {"[\xC4]\r\nk=1", "\xE4", "k", nullptr, ""},
      {"[\xC4]\r\nk=1", "\xC4", "k", nullptr, "1"},
      {"[S]\r\n\xC4=1", "S", "\xE4", nullptr, ""},
      {"k=1 ", "", "k", nullptr, "1 "},  // trailing blanks stay
      {"k=\r\nk=2", "", "k", nullptr, ""},
      {"k\r\nk=2", "", "k", nullptr, "2"},  // a line without separator is no key
      {"ak1=x\r\nk1=y", "", "k1", nullptr, "y"},
      {"k1=a\nk2=b", "", "k2", nullptr, ""},  // LF alone is no line end here
      {"k1=a\nk2=b", "", "k1", nullptr, "a\nk2=b"},
      {"[ S ]\r\nk=1", "S", "k", nullptr, ""},
      {"[S]\r\nk=1\r\n[S]\r\nk=2", "S", "k", nullptr, "1"},  // the first one counts
      {"[S]\r\nk=1\r\nk=2", "S", "k", nullptr, "1"},
      {"[S]\r\nk=1\r\n  [T]\r\nj=2", "S", "j", nullptr, ""},  // an indented header ends S
      {"[S]\r\nk=1\r\nx [T]\r\nj=2", "S", "j", nullptr, "2"},  // this line does not
      {"[S]\r\n[T]\r\nk=1", "S", "", nullptr, ""},
      {"[S]", "S", "", nullptr, ""},
      {"[S]", "S", "k", nullptr, ""},
      {"", "S", "k", nullptr, ""},
      {"", "", "", nullptr, ""},
      {"FNT=Arial\xC3\xB7\xC3\xB7" "FNTSZ=12\xC3\xB7\xC3\xB7" "COL=1", "", "FNTSZ", &fmtRecord, "12"},
      {"FNT=Arial\xC3\xB7\xC3\xB7" "FNTSZ=12\xC3\xB7\xC3\xB7" "COL=1", "", "col", &fmtRecord, "1"},
  };
  for (const ReadRow& r : rows)
    EXPECT_EQ(TxtReadKey(r.text, r.section, r.key, r.fmt), r.want)
        << "[" << r.section << "] " << r.key << " in '" << r.text << "'";
}

// A section header counts only as the first non-blank bytes of its line, so a
// header text that a value carries does not start a section.
TEST(StrutKeyStore, HeaderInsideValueIsNoHeader) {
  const string t =
      "[A]\r\nk=[T]\r\nPath=C:\\Games [UNINSTALL]\r\nj=1\r\n\r\n  [T]\r\nx=2\r\n"
      "[UNINSTALL]\r\nFile=a.dat\r\n";
  EXPECT_EQ(TxtReadKey(t, "T", "x"), "2");
  EXPECT_EQ(TxtReadKey(t, "A", "j"), "1");
  EXPECT_EQ(TxtReadKey(t, "A", "Path"), "C:\\Games [UNINSTALL]");
  EXPECT_EQ(TxtReadKey(t, "UNINSTALL", "File"), "a.dat");
  EXPECT_EQ(TxtReadKey(t, "UNINSTALL", ""), "File=a.dat\r\n");

  // Writing into a section whose header text only stands inside a value adds
  // the section and leaves the value alone.
  string w = "[A]\r\nk=[T]\r\n";
  TxtWriteKey(w, "T", "y", "3");
  EXPECT_EQ(w, "[A]\r\nk=[T]\r\n[T]\r\ny=3\r\n");
  TxtWriteKey(w, "T", "y", "4");
  EXPECT_EQ(w, "[A]\r\nk=[T]\r\n[T]\r\ny=4\r\n");
  TxtWriteKey(w, "T", "", "");
  EXPECT_EQ(w, "[A]\r\nk=[T]");
}

TEST(StrutKeyStore, LocateFields) {
  TTxtKeyPos p = TxtLocateKey(kSample, "A", "k1");
  EXPECT_EQ(p.valueStart, 8);
  EXPECT_EQ(p.valueLen, 3);
  EXPECT_EQ(p.keyFrom, 3);
  EXPECT_EQ(p.keyLen, 8);
  EXPECT_EQ(p.blockStart, 0);
  EXPECT_EQ(p.bodyStart, 5);
  // The body ends at the line end before "[B]"'s line (the one of the empty line).
  const int32_t bEnd = (int32_t)kSample.find("[B]") - 2;
  EXPECT_EQ(p.bodyLen, bEnd - 5);
  EXPECT_EQ(p.blockLen, bEnd);
  EXPECT_EQ(p.insertAt, (int32_t)kSample.find("green") + 5);

  p = TxtLocateKey(kSample, "B", "k1");
  EXPECT_EQ(p.blockStart, bEnd);
  EXPECT_EQ(p.blockLen, (int32_t)kSample.size() - bEnd);
  EXPECT_EQ(p.insertAt, (int32_t)kSample.size() - 2);

  p = TxtLocateKey(kSample, "C", "k1");
  EXPECT_LT(p.bodyStart, 0);
  EXPECT_LT(p.blockStart, 0);
  EXPECT_LT(p.valueStart, 0);
  EXPECT_LT(p.keyFrom, 0);
  EXPECT_EQ(p.insertAt, (int32_t)kSample.size() - 2);
  EXPECT_EQ(TxtLocateKey(" \r\n ", "C", "k").insertAt, 0);

  p = TxtLocateKey("k=", "", "k");
  EXPECT_EQ(p.valueStart, 2);  // an empty value that exists
  EXPECT_EQ(p.valueLen, 0);
  p = TxtLocateKey("k", "", "k");
  EXPECT_LT(p.valueStart, 0);
}

struct WriteRow {
  string text;
  const char* section;
  const char* key;
  string value;
  const TTxtKeyFmt* fmt;
  string want;
};

TEST(StrutKeyStore, WriteTable) {
  const string rec = "FNT=Arial\xC3\xB7\xC3\xB7" "FNTSZ=12\xC3\xB7\xC3\xB7" "COL=1";
  const WriteRow rows[] = {
      {kSample, "A", "k1", "new", nullptr,
       "[A]\r\nk1=new\r\nKey2 = blue\r\n  k3=green\r\n\r\n[B]\r\nk1=black\r\n"},
      {kSample, "A", "k4", "x", nullptr,
       "[A]\r\nk1=red\r\nKey2 = blue\r\n  k3=green\r\nk4=x\r\n\r\n[B]\r\nk1=black\r\n"},
      {kSample, "C", "k1", "z", nullptr, kSample + "[C]\r\nk1=z\r\n"},
      {kSample, "C", "k1", "z", &fmtRaw, kSample + "\r\n[C]\r\nk1=z\r\n"},
      {kSample, "A", "k1", "", nullptr,
       "[A]\r\nKey2 = blue\r\n  k3=green\r\n\r\n[B]\r\nk1=black\r\n"},
      {kSample, "A", "k3", "g", nullptr,
       "[A]\r\nk1=red\r\nKey2 = blue\r\nk3=g\r\n\r\n[B]\r\nk1=black\r\n"},
      {kSample, "A", "", "a=1\r\nb=2", nullptr, "[A]\r\na=1\r\nb=2\r\n[B]\r\nk1=black\r\n"},
      {kSample, "B", "", "", nullptr, "[A]\r\nk1=red\r\nKey2 = blue\r\n  k3=green\r\n"},
      {kSample, "B", "", "q=1", nullptr,
       "[A]\r\nk1=red\r\nKey2 = blue\r\n  k3=green\r\n[B]\r\nq=1"},
      {kSample, "C", "", "q=1", nullptr, kSample + "[C]\r\nq=1\r\n"},
      {kSample, "C", "", "", nullptr, kSample},
      {kSample, "", "k1", "x", nullptr,
       "[A]\r\nk1=x\r\nKey2 = blue\r\n  k3=green\r\n\r\n[B]\r\nk1=black\r\n"},
      {"x=1\r\n[A]\r\na=1\r\n[B]", "A", "", "a=2", &fmtRaw,
       "x=1\r\n\r\n[A]\r\na=2\r\n\r\n[B]"},  // blank lines around a replaced section
      {"", "A", "k", "v", nullptr, "[A]\r\nk=v"},
      {"", "", "k", "v", nullptr, "k=v"},
      {"", "A", "k", "v", &fmtRaw, "\r\n[A]\r\nk=v"},
      {"x=1", "S", "k", "", nullptr, "x=1\r\n[S]"},  // an empty value still adds the header
      {"x=1  \r\n \r\n", "S", "k", "v", nullptr, "x=1\r\n[S]\r\nk=v\r\n  \r\n \r\n"},
      {"[S]\r\n[T]\r\nk=1", "S", "k", "v", nullptr, "[S]\r\nk=v\r\n[T]\r\nk=1"},
      {"[S]\r\nk=1\r\n[S]\r\nk=2", "S", "k", "v", nullptr, "[S]\r\nk=v\r\n[S]\r\nk=2"},
      {"k=1", "", "k", "v", nullptr, "k=v"},
      // Rewriting a key keeps an empty line above it.
      {"[S]\r\na=1\r\n\r\nk=1\r\nb=2", "S", "k", "2", nullptr, "[S]\r\na=1\r\n\r\nk=2\r\nb=2"},
      {"\r\nk=1", "", "k", "2", nullptr, "\r\nk=2"},
      {"[S]\r\n\r\n  k=1\r\n\"x", "S", "k", "2", &fmtText, "[S]\r\n\r\nk=2"},
      {"[S]\r\na=1\r\n\r\nk=1\r\nb=2", "S", "k", "", nullptr, "[S]\r\na=1\r\n\r\nb=2"},
      {"k=1\r\nj=2", "", "k", "", nullptr, "\r\nj=2"},
      {"a=1\r\n", "", "b", "2", nullptr, "a=1\r\nb=2"},
      // Removing a key removes its later duplicates in the section too, so the
      // key reads empty afterwards; a section of the same name further on is
      // never reached.
      {"[S]\r\nk=1\r\nj=0\r\n  K=2\r\n[T]\r\nk=3\r\n[S]\r\nk=4", "S", "k", "", nullptr,
       "[S]\r\nj=0\r\n[T]\r\nk=3\r\n[S]\r\nk=4"},
      {"L=1\r\n\"a\r\nL=2\r\n\"b\r\nM=1", "", "L", "", &fmtText, "\r\nM=1"},
      // An indented or continued key becomes one key=value line.
      {"[S]\r\n  L=one\r\n\"two\r\n  \"three\r\nM=1", "S", "L", "x", &fmtText,
       "[S]\r\nL=x\r\nM=1"},
      {"[S]\r\nL=one\r\n\"two\r\nM=1", "S", "L", "", &fmtList, "[S]\r\nM=1"},
      // The value goes in as given, line ends included.
      {"[S]\r\nM=1", "S", "L", "a\r\n\"b", &fmtText, "[S]\r\nM=1\r\nL=a\r\n\"b"},
      // Record values.
      {rec, "", "FNTSZ", "14", &fmtRecord, "FNT=Arial\xC3\xB7\xC3\xB7" "FNTSZ=14\xC3\xB7\xC3\xB7" "COL=1"},
      {rec, "", "NEW", "5", &fmtRecord, rec + "\xC3\xB7\xC3\xB7" "NEW=5"},
      {rec, "", "FNT", "", &fmtRecord, "\xC3\xB7\xC3\xB7" "FNTSZ=12\xC3\xB7\xC3\xB7" "COL=1"},
      {rec, "", "COL", "", &fmtRecord, "FNT=Arial\xC3\xB7\xC3\xB7" "FNTSZ=12"},
      {"Source=a\xC3\xB7\xC3\xB7x=1\xC3\xB7\xC3\xB7Source=b", "", "Source", "", &fmtRecord, "\xC3\xB7\xC3\xB7x=1"},
      {"", "", "", "whole", nullptr, "whole"},
  };
  for (const WriteRow& r : rows) {
    string t = r.text;
    TxtWriteKey(t, r.section, r.key, r.value, r.fmt);
    EXPECT_EQ(t, r.want) << "[" << r.section << "] " << r.key << "='" << r.value << "' in '"
                         << r.text << "'";
  }
}

TEST(StrutKeyStore, RecordsInsideSections) {
  string t = "[FILES]\r\n";
  const string r1 = "Groups=BASE\xC3\xB7\xC3\xB7Name=a.dat\xC3\xB7\xC3\xB7Size=10";
  TxtWriteKey(t, "FILES", "0", r1);
  TxtWriteKey(t, "FILES", "1", "Groups=EXTRA\xC3\xB7\xC3\xB7Name=b.dat");
  string got = TxtReadKey(t, "FILES", "0");
  EXPECT_EQ(got, r1);
  EXPECT_EQ(TxtReadKey(got, "", "Name", fmtRecord), "a.dat");
  TxtWriteKey(got, "", "Size", "11", fmtRecord);
  TxtWriteKey(t, "files", "0", got);
  EXPECT_EQ(t, "[FILES]\r\n0=Groups=BASE\xC3\xB7\xC3\xB7Name=a.dat\xC3\xB7\xC3\xB7Size=11\r\n"
               "1=Groups=EXTRA\xC3\xB7\xC3\xB7Name=b.dat\r\n");
}

TEST(StrutKeyStore, PutLineTable) {
  struct Row { const char* text; const char* line; int32_t pos; const char* want; };
  const Row rows[] = {
      {"", "L", 0, "L"},
      {"", "L", -1, "L"},
      {"ab", "L", -1, "ab\r\nL"},
      {"ab\r\n", "L", -1, "ab\r\nL"},
      {"ab\r\n", "L", 99, "ab\r\nL"},
      {"ab\r\ncd", "L", 4, "ab\r\nL\r\ncd"},
      {"ab\r\ncd", "L", 2, "ab\r\nL\r\ncd"},
      {"ab", "L", 0, "L\r\nab"},
      {"ab", "L", 1, "a\r\nL\r\nb"},
      {"ab\r\n", "", 2, "ab\r\n\r\n"},
  };
  for (const Row& r : rows) {
    string t = r.text;
    TxtPutLine(t, r.line, r.pos, "\r\n");
    EXPECT_EQ(t, r.want) << "'" << r.text << "' at " << r.pos;
  }
  string t = "a";
  TxtPutLine(t, "b", -1, "\xC3\xB7\xC3\xB7");
  EXPECT_EQ(t, "a\xC3\xB7\xC3\xB7" "b");
}

// ---- a setup-script-sized text --------------------------------------------------

// Deterministic numbers for the script and the edits.
struct Lcg {
  uint32_t s = 12345;
  uint32_t Next(uint32_t n) {
    s = s * 1103515245u + 12345u;
    return (s >> 8) % n;
  }
};

struct Script {
  std::vector<string> lines;
  // section -> key -> value, as the text should read
  std::map<string, std::map<string, string>> model;
};

// 24 sections of 20 keys (480 keys), with indented keys, blank lines, comment-like
// lines, record values and a header text inside a value.
Script MakeScript() {
  Script s;
  Lcg rnd;
  for (int sec = 0; sec < 24; ++sec) {
    string name = "SECTION" + std::to_string(sec);
    if (sec) s.lines.push_back("");
    s.lines.push_back("[" + name + "]");
    s.lines.push_back("; a note about " + name);
    for (int k = 0; k < 20; ++k) {
      string key = "Key" + std::to_string(k);
      string value;
      switch (rnd.Next(4)) {
        case 0: value = "value " + std::to_string(rnd.Next(100000)); break;
        case 1: value = "Groups=BASE\xC3\xB7\xC3\xB7Name=\xC2\xAB@T\xC2\xBB\\f" + std::to_string(k) + ".dat"; break;
        case 2: value = "C:\\Games [SECTION" + std::to_string(sec + 1) + "]"; break;
        default: value = "$00FF00"; break;
      }
      string indent = k % 7 == 3 ? "  " : (k % 11 == 5 ? "\t" : "");
      if (k == 12 && sec % 3 == 0) s.lines.push_back("");
      s.lines.push_back(indent + key + "=" + value);
      s.model[name][key] = value;
    }
  }
  return s;
}

string Join(const std::vector<string>& lines) {
  string t;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) t += "\r\n";
    t += lines[i];
  }
  return t + "\r\n";
}

void ExpectModel(const string& text, const Script& s) {
  for (const auto& sec : s.model)
    for (const auto& kv : sec.second)
      ASSERT_EQ(TxtReadKey(text, sec.first, kv.first), kv.second) << sec.first << "/" << kv.first;
}

// The first line equal to content after the header of section.
size_t LineOf(const std::vector<string>& lines, const string& section, const string& content) {
  size_t i = 0;
  while (i < lines.size() && lines[i] != "[" + section + "]") ++i;
  while (i < lines.size() && lines[i] != content) ++i;
  return i;
}

// Compares the text with the expected lines and names the first that differs.
void ExpectLines(const string& text, const std::vector<string>& lines) {
  string want = Join(lines);
  if (text == want) return;
  size_t at = 0;
  while (at < text.size() && at < want.size() && text[at] == want[at]) ++at;
  size_t line = (size_t)std::count(want.begin(), want.begin() + (long)at, '\n');
  ADD_FAILURE() << "texts differ from line " << line + 1 << ": got '"
                << text.substr(at - std::min<size_t>(at, 20), 60) << "', want '"
                << want.substr(at - std::min<size_t>(at, 20), 60) << "'";
}

TEST(StrutKeyStore, ScriptSizedReadAndWriteKeepUntouchedLines) {
  Script s = MakeScript();
  string text = Join(s.lines);
  ASSERT_GT(text.size(), 10000u);
  ExpectModel(text, s);

  // Replace a value in place: only its line changes (the indentation goes).
  TxtWriteKey(text, "SECTION5", "Key3", "changed");
  size_t at = LineOf(s.lines, "SECTION5", "  Key3=" + s.model["SECTION5"]["Key3"]);
  ASSERT_LT(at, s.lines.size());
  s.lines[at] = "Key3=changed";
  s.model["SECTION5"]["Key3"] = "changed";
  ExpectLines(text, s.lines);

  // The same below an empty line: the empty line stays.
  TxtWriteKey(text, "SECTION6", "Key12", "again");
  at = LineOf(s.lines, "SECTION6", "Key12=" + s.model["SECTION6"]["Key12"]);
  ASSERT_LT(at, s.lines.size());
  ASSERT_EQ(s.lines[at - 1], "");
  s.lines[at] = "Key12=again";
  s.model["SECTION6"]["Key12"] = "again";
  ExpectLines(text, s.lines);

  // Delete a key: only its line goes.
  TxtWriteKey(text, "section7", "key10", "");
  at = LineOf(s.lines, "SECTION7", "  Key10=" + s.model["SECTION7"]["Key10"]);
  ASSERT_LT(at, s.lines.size());
  s.lines.erase(s.lines.begin() + (long)at);
  s.model["SECTION7"].erase("Key10");
  ExpectLines(text, s.lines);

  // Add a key: it follows the section's last line, before the blank line.
  TxtWriteKey(text, "SECTION9", "NewKey", "n");
  at = LineOf(s.lines, "SECTION10", "[SECTION10]");
  s.lines.insert(s.lines.begin() + (long)at - 1, "NewKey=n");
  s.model["SECTION9"]["NewKey"] = "n";
  ExpectLines(text, s.lines);

  // Add a section at the end.
  TxtWriteKey(text, "EXTRA", "x", "1");
  s.lines.push_back("[EXTRA]");
  s.lines.push_back("x=1");
  s.model["EXTRA"]["x"] = "1";
  ExpectLines(text, s.lines);

  // Many further edits against the model; untouched keys keep reading the same.
  Lcg rnd;
  for (int i = 0; i < 300; ++i) {
    string sec = "SECTION" + std::to_string(rnd.Next(24));
    string key = "Key" + std::to_string(rnd.Next(24));
    string value = rnd.Next(4) == 0 ? "" : "v" + std::to_string(i);
    TxtWriteKey(text, sec, key, value);
    if (value.empty()) {
      s.model[sec].erase(key);
    } else {
      s.model[sec][key] = value;
    }
  }
  ExpectModel(text, s);
  for (const auto& sec : s.model) {
    for (int k = 0; k < 24; ++k) {
      string key = "Key" + std::to_string(k);
      if (!sec.second.count(key)) {
        EXPECT_EQ(TxtLocateKey(text, sec.first, key).valueStart, -1) << sec.first << "/" << key;
      }
    }
  }
}
}  // namespace
