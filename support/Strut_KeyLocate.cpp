// Finding sections and keys in a section/key text.
//
// The text is walked line by line: line ends are the non-overlapping
// occurrences of the descriptor's line end, found left to right, and a line's
// first byte is its first byte above 0x20 (the line end is never skipped). A
// section header and a key count only where they are the first bytes of their
// line: a header text that stands inside a value or after other bytes of a
// line (a folder name "C:\Games [UNINSTALL]", a page text naming "[FILES]")
// never starts a section.
#include "Strut.h"

namespace {
// One line: [start, end) without its line end; first = its first non-blank byte
// (end when it has none); next = the start of the following line (npos at the end).
struct TKeyLine {
  size_t start = 0, end = 0, first = 0, next = 0;
};

class TLineWalker {
 public:
  TLineWalker(const std::string& text, const std::string& lineEnd) : text_(text), le_(lineEnd) {}

  // The line that starts at start.
  TKeyLine At(size_t start) const {
    TKeyLine l;
    l.start = start;
    size_t p = le_.empty() ? std::string::npos : text_.find(le_, start);
    l.end = p == std::string::npos ? text_.size() : p;
    l.next = p == std::string::npos ? std::string::npos : p + le_.size();
    l.first = start;
    while (l.first < l.end && (uint8_t)text_[l.first] <= 0x20) ++l.first;
    return l;
  }
  // Offset of the line end before the line at start, or 0 for the first line.
  size_t LineEndBefore(size_t start) const { return start == 0 ? 0 : start - le_.size(); }
  // Whether the line's first bytes are word (ASCII case folded) and, after
  // them, the byte tail (none when tail is negative).
  bool StartsWith(const TKeyLine& l, const std::string& word, int tail) const {
    size_t need = word.size() + (tail >= 0 ? 1 : 0);
    if (l.first == l.end || l.end - l.first < need) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if (TxtUpCase((uint8_t)text_[l.first + i]) != TxtUpCase((uint8_t)word[i])) return false;
    return tail < 0 || (uint8_t)text_[l.first + word.size()] == (uint8_t)tail;
  }

 private:
  const std::string& text_;
  const std::string le_;
};

const size_t npos = std::string::npos;

// Fills the section fields; answers the start of the header's line (0 without
// a section name) or npos when the section is missing.
size_t LocateSection(const std::string& text, const std::string& section, const TTxtKeyFmt& fmt,
                     const TLineWalker& w, TTxtKeyPos& pos) {
  const int32_t n = (int32_t)text.size();
  if (section.empty()) {
    pos.bodyStart = pos.blockStart = 0;
    pos.bodyLen = pos.blockLen = pos.insertAt = n;
    return 0;
  }
  std::string header = std::string(1, (char)fmt.open) + section + std::string(1, (char)fmt.close);
  TKeyLine h;
  bool found = false;
  for (size_t s = 0; s != npos; s = h.next) {
    h = w.At(s);
    if (w.StartsWith(h, header, -1)) {
      found = true;
      break;
    }
  }
  if (!found) {
    pos.bodyStart = pos.blockStart = -1;
    pos.bodyLen = pos.blockLen = 0;
    pos.insertAt = TxtFindClass(text, -1, -1, fndFromLast | fndNot | fndBlanks, 0x20) + 1;
    if (pos.insertAt < 0) pos.insertAt = 0;
    return npos;
  }
  pos.blockStart = (int32_t)w.LineEndBefore(h.start);
  pos.bodyStart = h.next == npos ? n : (int32_t)h.next;
  // The body runs up to the next line whose first byte opens a header; new keys
  // go after the last line that holds anything.
  int32_t blockEnd = n;
  size_t lastFilledEnd = h.end;
  for (size_t s = h.next; s != npos;) {
    TKeyLine l = w.At(s);
    if (l.first < l.end && (uint8_t)text[l.first] == fmt.open) {
      blockEnd = (int32_t)w.LineEndBefore(l.start);
      break;
    }
    if (l.first < l.end) lastFilledEnd = l.end;
    s = l.next;
  }
  pos.insertAt = (int32_t)lastFilledEnd;
  // A header directly followed by the next one has an empty body (the line end
  // before the next header is the header's own).
  pos.bodyLen = blockEnd > pos.bodyStart ? blockEnd - pos.bodyStart : 0;
  pos.blockLen = blockEnd - pos.blockStart;
  return h.start;
}

void LocateValue(const std::string& text, const std::string& key, const TTxtKeyFmt& fmt,
                 const TLineWalker& w, size_t from, TTxtKeyPos& pos) {
  const size_t blockEnd = (size_t)pos.blockStart + (size_t)pos.blockLen;
  TKeyLine l;
  bool found = false;
  for (size_t s = from; s != npos && s < blockEnd; s = l.next) {
    l = w.At(s);
    if (w.StartsWith(l, key, fmt.separator)) {
      found = true;
      break;
    }
  }
  if (!found) return;
  pos.valueStart = (int32_t)(l.first + key.size() + 1);
  pos.keyFrom = (int32_t)w.LineEndBefore(l.start);
  size_t valueEnd = l.end;
  if (fmt.flags & keyContinue) {
    for (size_t s = l.next; s != npos;) {
      TKeyLine c = w.At(s);
      if (c.first == c.end || (uint8_t)text[c.first] != fmt.continuation) break;
      valueEnd = c.end;
      s = c.next;
    }
  }
  pos.valueLen = (int32_t)valueEnd - pos.valueStart;
  pos.keyLen = (int32_t)valueEnd - pos.keyFrom;
}
}  // namespace

TTxtKeyPos TxtLocateKey(const std::string& text, const std::string& section,
                        const std::string& key, const TTxtKeyFmt* fmt) {
  const TTxtKeyFmt& f = fmt ? *fmt : fmtDefault;
  TTxtKeyPos pos{-1, 0, -1, 0, -1, -1, 0, 0, 0};
  TLineWalker w(text, TxtFmtLineEnd(f));
  size_t headerLine = LocateSection(text, section, f, w, pos);
  if (headerLine != npos && !key.empty()) LocateValue(text, key, f, w, headerLine, pos);
  return pos;
}

TTxtKeyPos TxtLocateKey(const std::string& text, const std::string& section,
                        const std::string& key, const TTxtKeyFmt& fmt) {
  return TxtLocateKey(text, section, key, &fmt);
}
