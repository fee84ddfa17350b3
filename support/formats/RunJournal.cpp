// RunJournal: see RunJournal.h.
#include "RunJournal.h"

#include <cstdlib>

// Turns the undo steps of a run into journal lines and back. JournalLine writes the kind letter
// and the escaped fields that TFieldsOf lists; JournalRead checks the header, cuts the text at CR
// LF and has ReadLine unescape the fields, check their number and build the step through StepOf. A
// new kind must therefore be added alike to FieldCount, StepOf, TFieldsOf and the table in
// JournalKind.
const char kJournalHeader[] = "QVJOURNAL 1\r\n";

namespace {

const char kHex[] = "0123456789ABCDEF";

// Writer and reader share this test: what AppendEscaped escapes, Unescape refuses to take raw.
// Bytes from 0x80 up, as in UTF-8 names, pass unchanged.
bool NeedsEscape(unsigned char c) { return c < 0x20 || c == '%'; }

void AppendEscaped(std::string& out, const std::string& field) {
  for (char ch : field) {
    unsigned char c = (unsigned char)ch;
    if (!NeedsEscape(c)) {
      out += ch;
      continue;
    }
    // The high half comes first: a TAB (0x09) becomes "%09" and '%' (0x25) becomes "%25".
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Lower-case digits are refused too, as the writer uses only those of kHex.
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
    // The escape needs three bytes inside this field. A field ending in "%4" has two left and
    // fails, instead of taking the TAB or the next field's bytes as a digit.
    if (to - i < 3) return false;
    int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    field += (char)(high * 16 + low);
    i += 2;
  }
  return true;
}

// The fields of the line text[from, to) (without its CR LF) after its kind
// letter.
bool ReadFields(const std::string& text, size_t from, size_t to, std::vector<std::string>& fields) {
  // Each field is opened by its TAB, so "S", TAB, "a", TAB, "2" gives "a" and "2". A bare letter
  // gives no field, and a letter with one TAB gives one empty field.
  size_t at = from + 1;
  while (at < to) {
    if (text[at] != '\t') return false;
    size_t end = text.find('\t', at + 1);
    // The search runs over the whole text and may find a TAB in a later line, so the end is held
    // to this line.
    if (end == std::string::npos || end > to) end = to;
    std::string field;
    if (!Unescape(text, at + 1, end, field)) return false;
    fields.push_back(field);
    at = end;
  }
  return true;
}

// The number of fields a step of the kind has at least; -1 for no kind.
int FieldCount(char kind) {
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
    case jrnServicesTemps:
    case jrnOutdatedKey:
      return 1;
    case jrnCommitted:
      return 0;
  }
  return -1;
}

// Reading never fails: "12x" gives 12, and a field that does not start with a number gives 0.
uint64_t Unsigned(const std::string& field) { return std::strtoull(field.c_str(), nullptr, 10); }

// The step of a kind from its fields (as many as FieldCount asks at least).
TJournalStep StepOf(char kind, std::vector<std::string>& f) {
  switch (kind) {
    case jrnFolder:
      return TJournalFolder{f[0]};
    case jrnCreated:
      return TJournalCreated{f[0]};
    case jrnMadeFolder:
      return TJournalMadeFolder{f[0]};
    case jrnBackup:
      return TJournalBackup{f[0], f[1], (uint32_t)Unsigned(f[2]), Unsigned(f[3]), Unsigned(f[4]), Unsigned(f[5])};
    case jrnValue:
      // FieldCount asks for only three fields here, so the size must be checked before f[3] and
      // f[4] are used.
      if (f[2] == "1" && f.size() >= 5) return TJournalValue{f[0], f[1], true, f[3], f[4]};
      return TJournalValue{f[0], f[1], false, std::string(), std::string()};
    case jrnCount:
      return TJournalCount{f[0], (int32_t)std::strtol(f[1].c_str(), nullptr, 10)};
    case jrnServicesTemps:
      return TJournalServicesTemps{f[0], f.size() > 1 ? f[1] : std::string()};
    case jrnOutdatedKey:
      return TJournalOutdatedKey{f[0]};
    case jrnCommitted:
      return TJournalCommitted{};
  }
  // Only jrnScheduled gets here: every other kind returns above, and ReadLine has refused unknown
  // letters.
  return TJournalScheduled{f[0], f[1]};
}

// The step of the line text[from, to) (without its CR LF).
bool ReadLine(const std::string& text, size_t from, size_t to, TJournalStep& step) {
  // The length test comes first, since an empty line has no kind letter to look at.
  if (to - from < 1 || FieldCount(text[from]) < 0) return false;
  std::vector<std::string> fields;
  // StepOf indexes the fields without checking, so a line with too few must be turned away before
  // it.
  if (!ReadFields(text, from, to, fields) || (int)fields.size() < FieldCount(text[from])) return false;
  step = StepOf(text[from], fields);
  return true;
}

// The fields of a step, in the order of its line.
struct TFieldsOf {
  std::vector<std::string> operator()(const TJournalFolder& s) const { return {s.path}; }
  std::vector<std::string> operator()(const TJournalCreated& s) const { return {s.path}; }
  std::vector<std::string> operator()(const TJournalMadeFolder& s) const { return {s.path}; }
  std::vector<std::string> operator()(const TJournalBackup& s) const {
    // The order must match the indexes in StepOf: attributes are f[2] and the three times f[3] to
    // f[5], all decimal as Unsigned reads them.
    return {s.original,
            s.backup,
            std::to_string(s.attributes),
            std::to_string(s.created),
            std::to_string(s.accessed),
            std::to_string(s.written)};
  }
  std::vector<std::string> operator()(const TJournalValue& s) const {
    if (s.existed) return {s.key, s.name, "1", s.type, s.data};
    // Type and data are dropped when no value existed; the step read back still equals this one,
    // because the comparison ignores them then.
    return {s.key, s.name, "0"};
  }
  std::vector<std::string> operator()(const TJournalCount& s) const { return {s.path, std::to_string(s.before)}; }
  std::vector<std::string> operator()(const TJournalScheduled& s) const { return {s.source, s.target}; }
  std::vector<std::string> operator()(const TJournalServicesTemps& s) const { return {s.folder, s.existing}; }
  std::vector<std::string> operator()(const TJournalOutdatedKey& s) const { return {s.key}; }
  std::vector<std::string> operator()(const TJournalCommitted&) const { return {}; }
};

// The kinds whose undo only deletes what the run made: still taken after a
// line that cannot be read.
bool DeletesOnly(const TJournalStep& step) {
  return std::holds_alternative<TJournalCreated>(step) || std::holds_alternative<TJournalMadeFolder>(step) ||
         std::holds_alternative<TJournalServicesTemps>(step);
}

}  // namespace

// With one comparison for each kind, std::variant can compare whole steps: first the kind held,
// then the contents through these.
bool operator==(const TJournalFolder& a, const TJournalFolder& b) { return a.path == b.path; }
bool operator==(const TJournalCreated& a, const TJournalCreated& b) { return a.path == b.path; }
bool operator==(const TJournalMadeFolder& a, const TJournalMadeFolder& b) { return a.path == b.path; }
bool operator==(const TJournalBackup& a, const TJournalBackup& b) {
  return a.original == b.original && a.backup == b.backup && a.attributes == b.attributes &&
         a.created == b.created && a.accessed == b.accessed && a.written == b.written;
}
bool operator==(const TJournalValue& a, const TJournalValue& b) {
  return a.key == b.key && a.name == b.name && a.existed == b.existed &&
         (!a.existed || (a.type == b.type && a.data == b.data));
}
bool operator==(const TJournalCount& a, const TJournalCount& b) { return a.path == b.path && a.before == b.before; }
bool operator==(const TJournalScheduled& a, const TJournalScheduled& b) {
  return a.source == b.source && a.target == b.target;
}
bool operator==(const TJournalServicesTemps& a, const TJournalServicesTemps& b) {
  return a.folder == b.folder && a.existing == b.existing;
}
bool operator==(const TJournalOutdatedKey& a, const TJournalOutdatedKey& b) { return a.key == b.key; }
bool operator==(const TJournalCommitted&, const TJournalCommitted&) { return true; }

bool JournalCommitted(const TJournal& journal) {
  // A commit that follows an unreadable line is not among the steps, because JournalRead drops it,
  // so such a journal counts as not committed.
  for (const TJournalStep& step : journal.steps)
    if (std::holds_alternative<TJournalCommitted>(step)) return true;
  return false;
}

TJournalKind JournalKind(const TJournalStep& step) {
  // The table is indexed by the variant's position and must keep the order of TJournalStep: a
  // TJournalBackup has index 3 and gives 'B'. Reordering one alone would still compile but write
  // wrong letters.
  static const TJournalKind kinds[] = {jrnFolder, jrnCreated,   jrnMadeFolder,    jrnBackup,
                                       jrnValue,  jrnCount,     jrnScheduled,     jrnServicesTemps,
                                       jrnOutdatedKey, jrnCommitted};
  return kinds[step.index()];
}

std::string JournalLine(const TJournalStep& step) {
  // A count of 2 for the path "a%b" gives 'S', TAB, "a%25b", TAB, "2" and CR LF.
  std::string line(1, (char)JournalKind(step));
  for (const std::string& field : std::visit(TFieldsOf(), step)) {
    line += '\t';
    AppendEscaped(line, field);
  }
  return line + "\r\n";
}

TJournal JournalRead(const std::string& text) {
  TJournal journal;
  const std::string header = kJournalHeader;
  // A text shorter than the header, even an empty one, differs here as well and comes back with
  // valid false and no steps.
  if (text.compare(0, header.size(), header) != 0) return journal;
  journal.valid = true;
  size_t at = header.size();
  while (at < text.size()) {
    // CR and LF inside a field are escaped, so this pair can only be a line's end. A lone CR or LF
    // stays within the line and makes Unescape refuse it.
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      journal.torn = true;
      break;
    }
    TJournalStep step;
    bool read = ReadLine(text, at, end, step);
    if (!read) journal.torn = true;
    // torn stays set for the rest of the text. With the lines 'C', an unreadable one, 'B' and 'C',
    // both 'C' steps are kept and the 'B' is dropped, as its undo would do more than delete.
    if (read && (!journal.torn || DeletesOnly(step))) journal.steps.push_back(step);
    // Moves on after an unreadable line too, so that the deletions named further down are still
    // found.
    at = end + 2;
  }
  return journal;
}
