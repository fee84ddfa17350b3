// RunJournal: see RunJournal.h.
#include "RunJournal.h"

// Turns undo steps into journal lines and a journal text back into steps. JournalLine escapes each
// field, so TAB and CR LF occur only as separators; JournalRead relies on this to cut the text
// into lines, which ReadLine splits and Unescape decodes. Both directions must keep the same
// escape rule, shared through NeedsEscape.
const char kJournalHeader[] = "QVJOURNAL 1\r\n";

namespace {

const char kHex[] = "0123456789ABCDEF";

bool NeedsEscape(unsigned char c) { return c < 0x20 || c == '%'; }

void AppendEscaped(std::string& out, const std::string& field) {
  for (char ch : field) {
    // Unsigned, so bytes from 0x80 up do not turn negative and pass as control bytes. TAB (0x09)
    // becomes "%09".
    unsigned char c = (unsigned char)ch;
    if (!NeedsEscape(c)) {
      out += ch;
      continue;
    }
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Lower-case digits are refused, as the writer produces upper case only.
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One field of a line back to its bytes; false for a bad escape or a raw
// byte that the writer escapes.
bool Unescape(const std::string& text, size_t from, size_t to, std::string& field) {
  field.clear();
  for (size_t i = from; i < to; ++i) {
    unsigned char c = (unsigned char)text[i];
    if (c != '%') {
      if (NeedsEscape(c)) return false;
      field += (char)c;
      continue;
    }
    // The '%' and both digits must lie inside this field.
    if (to - i < 3) return false;
    int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    field += (char)(high * 16 + low);
    i += 2;
  }
  return true;
}

// The step of the line text[from, to) (without its CR LF).
bool ReadLine(const std::string& text, size_t from, size_t to, TJournalStep& step) {
  if (to - from < 1 || JournalFieldCount(text[from]) < 0) return false;
  step.kind = (TJournalKind)text[from];
  step.fields.clear();
  size_t at = from + 1;
  while (at < to) {
    if (text[at] != '\t') return false;
    size_t end = text.find('\t', at + 1);
    // The search covers the whole text, so a TAB found in a later line is capped at this line's
    // end.
    if (end == std::string::npos || end > to) end = to;
    std::string field;
    if (!Unescape(text, at + 1, end, field)) return false;
    step.fields.push_back(field);
    at = end;
  }
  // More fields are accepted: a 'V' step has three, or five when a value existed.
  return (int)step.fields.size() >= JournalFieldCount(step.kind);
}

}  // namespace

int JournalFieldCount(char kind) {
  switch (kind) {
    case jrnFolder:
    case jrnCreated:
    case jrnMadeFolder:
      return 1;
    case jrnBackup:
      return 6;
    case jrnValue:
      return 3;
    case jrnCount:
    case jrnScheduled:
      return 2;
  }
  return -1;
}

std::string JournalLine(const TJournalStep& step) {
  std::string line(1, (char)step.kind);
  for (const std::string& field : step.fields) {
    line += '\t';
    AppendEscaped(line, field);
  }
  return line + "\r\n";
}

TJournal JournalRead(const std::string& text) {
  TJournal journal;
  const std::string header = kJournalHeader;
  if (text.compare(0, header.size(), header) != 0) return journal;
  journal.valid = true;
  size_t at = header.size();
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    TJournalStep step;
    if (end == std::string::npos || !ReadLine(text, at, end, step)) {
      // Reading stops here, keeping the steps before it.
      journal.torn = true;
      break;
    }
    journal.steps.push_back(step);
    at = end + 2;
  }
  return journal;
}
