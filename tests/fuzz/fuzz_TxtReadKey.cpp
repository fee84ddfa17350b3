// Reads keys and sections of arbitrary texts with arbitrary names and
// descriptors: every located offset lies inside the text, and a read value
// never holds more than the stored bytes (plus join texts) allow.
#include "StrutFuzz.h"

namespace {

// The section's place found the plainest way, line by line: lines split at
// the line end's occurrences left to right, a line's first byte its first
// byte above 0x20. Answers false when the section is missing.
bool ReferenceSection(const std::string& text, const std::string& section, const TTxtKeyFmt& fmt,
                      int32_t& blockStart, int32_t& blockLen, int32_t& insertAt) {
  const std::string le = TxtFmtLineEnd(fmt);
  struct TLine { size_t start, end, first; };
  std::vector<TLine> lines;
  for (size_t s = 0;;) {
    size_t e = le.empty() ? std::string::npos : text.find(le, s);
    size_t end = e == std::string::npos ? text.size() : e;
    size_t first = s;
    while (first < end && (uint8_t)text[first] <= 0x20) ++first;
    lines.push_back({s, end, first});
    if (e == std::string::npos) break;
    s = e + le.size();
  }
  const std::string header = std::string(1, (char)fmt.open) + section + std::string(1, (char)fmt.close);
  auto opensWith = [&](const TLine& l, const std::string& word) {
    if (l.end - l.first < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if (TxtUpCase((uint8_t)text[l.first + i]) != TxtUpCase((uint8_t)word[i])) return false;
    return true;
  };
  size_t h = 0;
  while (h < lines.size() && !opensWith(lines[h], header)) ++h;
  if (h == lines.size()) return false;
  blockStart = (int32_t)(lines[h].start == 0 ? 0 : lines[h].start - le.size());
  size_t end = text.size(), filled = lines[h].end;
  for (size_t i = h + 1; i < lines.size(); ++i) {
    const TLine& l = lines[i];
    if (l.first < l.end && (uint8_t)text[l.first] == fmt.open) {
      end = l.start - le.size();
      break;
    }
    if (l.first < l.end) filled = l.end;
  }
  blockLen = (int32_t)end - blockStart;
  insertAt = (int32_t)filled;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  TTxtKeyFmt fmt = FuzzKeyFmt(in);
  std::string section = in.ConsumeRandomLengthString(16);
  std::string key = in.ConsumeRandomLengthString(16);
  std::string text = in.ConsumeRemainingBytesAsString();

  TTxtKeyPos pos = TxtLocateKey(text, section, key, fmt);
  FuzzCheckKeyPos(pos, text);
  int32_t blockStart = -1, blockLen = 0, insertAt = 0;
  if (!section.empty() && text.size() < 4096) {
    bool found = ReferenceSection(text, section, fmt, blockStart, blockLen, insertAt);
    FuzzCheck(found == (pos.blockStart >= 0));
    if (found) FuzzCheck(pos.blockStart == blockStart && pos.blockLen == blockLen && pos.insertAt == insertAt);
  }
  std::string value = TxtReadKey(text, section, key, fmt);
  if (key.empty()) {
    FuzzCheck(value == (pos.bodyStart >= 0 ? text.substr(pos.bodyStart, pos.bodyLen) : ""));
  } else if (pos.valueStart < 0) {
    FuzzCheck(value.empty());
  } else if (!(fmt.flags & keyContinue) ||
             ((fmt.flags & keyKeepBreaks) && !(fmt.flags & keyStripLead) &&
              TxtFmtJoin(fmt) == std::string(1, (char)fmt.continuation))) {
    FuzzCheck(value == text.substr(pos.valueStart, pos.valueLen));
  } else {
    // Each continuation line gives up at least its continuation byte for a
    // join text of at most two bytes.
    FuzzCheck(value.size() <= (size_t)pos.valueLen * 2 + 2);
  }
  return 0;
}
