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

const size_t npos = std::string::npos;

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
  // Whether lines can be found from their first bytes: the line end is made
  // of bytes of 0x20 and below (so no byte above 0x20 is ever part of one)
  // and cannot overlap itself (so every occurrence of it is a line end).
  bool Plain() const {
    if (le_.empty()) return false;
    for (char c : le_)
      if ((uint8_t)c > 0x20) return false;
    for (size_t k = 1; k < le_.size(); ++k)
      if (le_.compare(0, le_.size() - k, le_, k, npos) == 0) return false;
    return true;
  }
  // For a plain line end: the start of the line whose first byte above 0x20
  // is at p, or npos when such a byte stands before p on its line.
  size_t LineStartIfFirst(size_t p) const {
    size_t q = p;
    while (q > 0 && (uint8_t)text_[q - 1] <= 0x20) --q;
    // [q, p) holds blanks only; the line starts behind the last line end in
    // it (a byte above 0x20 stands before q on the same line otherwise).
    for (size_t e = p - q >= le_.size() ? p - le_.size() + 1 : q; e-- > q;)
      if (text_.compare(e, le_.size(), le_) == 0) return e + le_.size();
    return q == 0 ? 0 : npos;
  }
  // For a plain line end: the start of the first line at or after from whose
  // first byte above 0x20 is open, or npos. Only the bytes open are visited,
  // not every line.
  size_t NextLineOpening(size_t from, char open) const {
    for (size_t p = text_.find(open, from); p != npos; p = text_.find(open, p + 1)) {
      size_t start = LineStartIfFirst(p);
      if (start != npos && start >= from) return start;
    }
    return npos;
  }
  const std::string& LineEnd() const { return le_; }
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

// The end of the body behind header line h (the line end before the next
// line that opens a header) and the end of its last line holding anything,
// found from the opening bytes and from the body's last byte above 0x20.
void BodyEndByOpening(const std::string& text, const TTxtKeyFmt& fmt, const TLineWalker& w,
                      const TKeyLine& h, int32_t& blockEnd, size_t& lastFilledEnd) {
  size_t next = w.NextLineOpening(h.next, (char)fmt.open);
  size_t limit = next == npos ? text.size() : w.LineEndBefore(next);
  if (next != npos) blockEnd = (int32_t)limit;
  size_t q = limit;
  while (q > h.next && (uint8_t)text[q - 1] <= 0x20) --q;
  if (q == h.next) return;  // blank lines only
  size_t end = text.find(w.LineEnd(), q - 1);
  lastFilledEnd = end == npos ? text.size() : end;
}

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
  // A long text (a FILES list of thousands of lines) is searched by its
  // opening bytes where the line end allows it, else line by line.
  // (A header's opening byte compares with ASCII case folded: a letter would
  // need both its cases looked for, so it takes the line walk too.)
  const uint8_t folded = (uint8_t)(fmt.open | 0x20);
  const bool letter = folded >= 'a' && folded <= 'z';
  const bool fast = w.Plain() && (uint8_t)fmt.open > 0x20 && !letter;
  // The lines that may hold the header: those opening with its first byte,
  // or every line.
  auto candidate = [&](size_t from) { return fast ? w.NextLineOpening(from, (char)fmt.open) : from; };
  for (size_t s = candidate(0); s != npos; s = h.next == npos ? npos : candidate(h.next)) {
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
  if (fast) {
    if (h.next != npos) BodyEndByOpening(text, fmt, w, h, blockEnd, lastFilledEnd);
  } else {
    for (size_t s = h.next; s != npos;) {
      TKeyLine l = w.At(s);
      if (l.first < l.end && (uint8_t)text[l.first] == fmt.open) {
        blockEnd = (int32_t)w.LineEndBefore(l.start);
        break;
      }
      if (l.first < l.end) lastFilledEnd = l.end;
      s = l.next;
    }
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
