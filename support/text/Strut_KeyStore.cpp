// Reading and writing keys and sections of a section/key text.
#include "Strut.h"

const TTxtKeyFmt fmtDefault = {0x5B, 0x5D, 0x3D, 0x2B, {0}, {0x0D, 0x0A}, 0};
const TTxtKeyFmt fmtText = {0x5B, 0x5D, 0x3D, 0x22, {0}, {0x0D, 0x0A},
                            keyContinue | keyKeepBreaks};
const TTxtKeyFmt fmtList = {0x5B, 0x5D, 0x3D, 0x22, {0xC2, 0xA7}, {0x0D, 0x0A},
                            keyContinue | keyStripLead};
const TTxtKeyFmt fmtRaw = {0x5B, 0x5D, 0x3D, 0x22, {0x22}, {0x0D, 0x0A},
                           keyContinue | keyKeepBreaks | keyBlankLine};
const TTxtKeyFmt fmtRecord = {0x5B, 0x5D, 0x3D, 0x22, {0}, {0xC3, 0xB7, 0xC3, 0xB7}, 0};

namespace {
// A zero-terminated field of up to four bytes as a text.
std::string PairText(const uint8_t (&b)[4]) {
  size_t n = 0;
  while (n < 4 && b[n]) ++n;
  return std::string(reinterpret_cast<const char*>(b), n);
}

bool HasAt(const std::string& text, size_t pos, const std::string& piece) {
  return !piece.empty() && pos + piece.size() <= text.size() &&
         text.compare(pos, piece.size(), piece) == 0;
}

// Joins the lines of a continued value as the descriptor says: the line ends
// stay (keyKeepBreaks) or give way to the join text, and the blanks and the
// continuation byte that open each continuation line go.
void JoinContinued(std::string& value, const TTxtKeyFmt& fmt) {
  const char cont = (char)fmt.continuation;
  const std::string join = TxtFmtJoin(fmt);
  const std::string le = TxtFmtLineEnd(fmt);
  if (fmt.flags & keyStripLead) {
    size_t n = 0;
    while (n < value.size() && ((uint8_t)value[n] <= 0x20 || value[n] == cont)) ++n;
    value.erase(0, n);
  }
  if ((fmt.flags & keyKeepBreaks) && join == std::string(1, cont)) return;
  if (le.empty()) return;
  const bool keepBreaks = (fmt.flags & keyKeepBreaks) != 0;
  // The joined value is built in one pass (a list of thousands of lines would
  // otherwise move its rest once per line): from each line end on, up to and
  // including the next continuation byte, the text gives way to the join.
  std::string joined;
  size_t from = 0;
  for (;;) {
    size_t q = value.find(le, from);
    size_t c = q == std::string::npos ? q : value.find(cont, q + le.size());
    if (c == std::string::npos) break;
    size_t keptEnd = keepBreaks ? q + le.size() : q;
    joined.append(value, from, keptEnd - from);
    joined += join;
    from = c + 1;
  }
  if (from == 0) return;
  joined.append(value, from, std::string::npos);
  value.swap(joined);
}
}  // namespace

std::string TxtFmtLineEnd(const TTxtKeyFmt& fmt) { return PairText(fmt.lineEnd); }
std::string TxtFmtJoin(const TTxtKeyFmt& fmt) { return PairText(fmt.join); }

std::string TxtReadKey(const std::string& text, const std::string& section,
                       const std::string& key, const TTxtKeyFmt* fmt) {
  const TTxtKeyFmt& f = fmt ? *fmt : fmtDefault;
  TTxtKeyPos pos = TxtLocateKey(text, section, key, f);
  if (key.empty()) {
    if (pos.bodyStart < 0) return std::string();
    return text.substr((size_t)pos.bodyStart, (size_t)pos.bodyLen);
  }
  if (pos.valueStart < 0) return std::string();
  std::string value = text.substr((size_t)pos.valueStart, (size_t)pos.valueLen);
  if (f.flags & keyContinue) JoinContinued(value, f);
  return value;
}

std::string TxtReadKey(const std::string& text, const std::string& section,
                       const std::string& key, const TTxtKeyFmt& fmt) {
  return TxtReadKey(text, section, key, &fmt);
}

void TxtPutLine(std::string& text, const std::string& line, int32_t position,
                const std::string& lineEnd) {
  if (text.empty()) {
    text = line;
    return;
  }
  // Whether the bytes just before p are a line end.
  auto endsLine = [&](size_t p) { return p >= lineEnd.size() && HasAt(text, p - lineEnd.size(), lineEnd); };
  size_t pos = (position < 0 || (size_t)position >= text.size()) ? text.size() : (size_t)position;
  bool before = !lineEnd.empty() && pos != 0 && !endsLine(pos);
  bool after = !lineEnd.empty() && pos < text.size() && !HasAt(text, pos, lineEnd);
  std::string piece;
  piece.reserve(line.size() + 2 * lineEnd.size());
  if (before) piece += lineEnd;
  piece += line;
  if (after) piece += lineEnd;
  text.insert(pos, piece);
}

namespace {
// Replaces (or with an empty value removes) the whole section; answers where
// its header goes, or -1 for none.
int32_t WriteSection(std::string& text, const TTxtKeyPos& pos, const std::string& value,
                     const TTxtKeyFmt& fmt, const std::string& le) {
  const bool missing = pos.blockStart < 0;
  if (!missing) TxtDelete(text, pos.blockStart, pos.blockLen);
  if (value.empty()) return -1;
  int32_t headerAt = missing ? pos.insertAt : pos.blockStart;
  if (headerAt != pos.insertAt && (fmt.flags & keyBlankLine)) TxtInsert(text, le, headerAt);
  TxtPutLine(text, value, headerAt, le);
  return headerAt;
}

// Start of the line that holds the key: just after keyFrom, the line end before
// it, unless the key stands on the first line.
size_t KeyLineStart(const std::string& text, const TTxtKeyPos& pos, const std::string& le) {
  if (pos.keyFrom == 0 && !HasAt(text, 0, le)) return 0;
  return (size_t)pos.keyFrom + le.size();
}

// Removes the key's lines, and then those of every later line of the section
// that holds the same key: only the first of duplicate keys is ever read, so
// removing that one alone would bring back the next one's value.
void DeleteKey(std::string& text, const std::string& section, const std::string& key,
               const TTxtKeyFmt& fmt, TTxtKeyPos pos) {
  while (pos.valueStart >= 0) {
    TxtDelete(text, pos.keyFrom, pos.keyLen);
    pos = TxtLocateKey(text, section, key, fmt);
  }
}

// Sets, adds or removes one key; answers where the header of a missing section
// goes, or -1 when the section is there (or unnamed).
int32_t WriteValue(std::string& text, const TTxtKeyPos& pos, const std::string& section,
                   const std::string& key, const std::string& value, const TTxtKeyFmt& fmt,
                   const std::string& le) {
  const std::string line = key + std::string(1, (char)fmt.separator) + value;
  if (pos.valueStart >= 0 && !value.empty()) {
    // Rewritten in place: the key's lines (indentation and continuation lines
    // included) become the one new line, and the line end before them stays,
    // so an empty line above the key is kept.
    size_t start = KeyLineStart(text, pos, le);
    text.replace(start, (size_t)(pos.valueStart + pos.valueLen) - start, line);
    return -1;
  }
  if (pos.valueStart >= 0) {
    DeleteKey(text, section, key, fmt, pos);
    return -1;
  }
  if (!value.empty()) TxtPutLine(text, line, pos.insertAt, le);
  return (!section.empty() && pos.blockStart < 0) ? pos.insertAt : -1;
}
}  // namespace

void TxtWriteKey(std::string& text, const std::string& section, const std::string& key,
                 const std::string& value, const TTxtKeyFmt* fmt) {
  const TTxtKeyFmt& f = fmt ? *fmt : fmtDefault;
  const std::string le = TxtFmtLineEnd(f);
  if (section.empty() && key.empty()) {
    // The whole text is the one unnamed section: it becomes the value.
    text = value;
    return;
  }
  TTxtKeyPos pos = TxtLocateKey(text, section, key, f);
  int32_t headerAt = key.empty() ? WriteSection(text, pos, value, f, le)
                                 : WriteValue(text, pos, section, key, value, f, le);
  if (headerAt < 0) return;
  TxtPutLine(text, std::string(1, (char)f.open) + section + std::string(1, (char)f.close), headerAt, le);
  if (f.flags & keyBlankLine) TxtPutLine(text, std::string(), headerAt, le);
}

void TxtWriteKey(std::string& text, const std::string& section, const std::string& key,
                 const std::string& value, const TTxtKeyFmt& fmt) {
  TxtWriteKey(text, section, key, value, &fmt);
}
