// Strut: the text vocabulary of both programs.
//
// Texts are std::string values holding UTF-8; positions and lengths are
// 0-based byte counts (every search and split is bytewise, which is exact on
// UTF-8: a delimiter of whole characters never matches inside another); an empty text and an absent text are the
// same. Nothing here throws: bad positions, indexes and counts are clipped or
// answered with the empty result, and searches answer with the codes below.
//
//   Strut_Text.cpp      plain edits, integers, buffers
//   Strut_Decimal.cpp   decimal digits of unsigned integers
//   Strut_Compare.cpp   TxtCompare, TxtSame, ASCII folding
//   Strut_Convert.cpp   hexadecimal, keyword tables
//   Strut_Tokens.cpp    token lists (split, get, find, add, enumerate, sort)
//   Strut_ByteScan.cpp  counting and locating one-byte delimiters quickly
//   Strut_Scan.cpp      searches: text, byte set, byte class, enclosed regions
//   Strut_Escape.cpp    escape sequences, path shortening
//   Strut_KeyLocate.cpp section/key texts: finding sections and keys
//   Strut_KeyStore.cpp  section/key texts: descriptors, read, write, put line
//   Strut_System.cpp    date, time and temporary-folder texts (Windows only)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FuncRef.h"
#include "Memory.h"

// ---- results of searches ----------------------------------------------------

enum : int32_t {
  txtNotFound = -1,    // nothing matches
  txtEmpty = -2,       // the text or the pattern is empty
  txtOutOfRange = -3,  // the start lies outside the text
};

// ---- plain edits -------------------------------------------------------------

// The bytes [start, start+count); count -1 (any negative) = to the end; clipped
// at the end; a start outside the text gives the empty text.
std::string TxtCopy(const std::string& text, int32_t start, int32_t count);
// Inserts piece before the byte at position; 0 = front; -1 (any negative) or
// at/after the end = append; an empty piece changes nothing.
void TxtInsert(std::string& text, const std::string& piece, int32_t position);
void TxtAppend(std::string& text, const std::string& piece);
// Removes [start, start+count); count -1 (any negative) = to the end; clipped at
// the end; a start outside the text changes nothing.
void TxtDelete(std::string& text, int32_t start, int32_t count);
// TxtDelete(start, count) then TxtInsert(piece, start); start -1 appends.
void TxtReplace(std::string& text, const std::string& piece, int32_t start, int32_t count);
// Removes leading and trailing bytes 0x20 only (tabs and line ends stay).
void TxtTrimSpaces(std::string& text);
// text := the count bytes at buffer (count below 0 taken as 0; null buffer: empty).
void TxtFromBuf(std::string& text, const void* buffer, int32_t count);
// text := the bytes up to the terminating zero (null buffer: empty).
void TxtFromPChar(std::string& text, const char* buffer);
// text := n zero bytes (n below 0 taken as 0): a receiving buffer for system calls.
void TxtMakeZeroed(std::string& text, int32_t n);
// Decimal text of the value ("%d").
std::string TxtFromInt(int32_t value);
// Appends the decimal digits of value, with leading zeros up to minDigits
// ("%0*llu"; minDigits 1 or less: none).
void TxtAppendDecimal(std::string& text, uint64_t value, int minDigits = 1);

// ---- comparison --------------------------------------------------------------

enum : uint32_t {
  cmpCase = 0x01,        // bytes as they are; without it a-z compare as A-Z (nothing else folds)
  cmpPrefix = 0x02,      // the second operand starts with the first (first's length compared)
  cmpTrim = 0x04,        // bytes <= 0x20 at both ends of the first operand are ignored
  cmpStartsWith = 0x08,  // the first operand starts with the second
};

enum : int32_t {
  cmpInvalid = 0,  // an operand absent or empty in its range, or nothing to compare
  cmpEqual = 1,
  cmpLess = 2,     // the first operand is less
  cmpGreater = 3,  // the first operand is greater
};

struct TTxtCmpResult {
  int32_t code;       // cmpInvalid, cmpEqual, cmpLess, cmpGreater
  int32_t posFirst;   // where the comparison stopped, as an offset into first
  int32_t posSecond;  // the same, as an offset into second
};

// Compares first[firstStart, firstEnd) with second[0, secondLen). The stop
// positions tell the first differing byte, or the end of the shorter operand,
// when the code is not cmpEqual.
TTxtCmpResult TxtCompare(const void* first, int32_t firstStart, int32_t firstEnd,
                         const void* second, int32_t secondLen, uint32_t flags);
// True when both texts are empty, else when TxtCompare answers cmpEqual.
bool TxtSame(const std::string& a, const std::string& b, uint32_t flags);
// The ASCII letters a-z as A-Z; every other byte unchanged.
inline uint8_t TxtUpCase(uint8_t c) { return (c >= 'a' && c <= 'z') ? (uint8_t)(c - 0x20) : c; }

// ---- token lists -------------------------------------------------------------
//
// A list is one text whose items lie between the non-overlapping occurrences of
// the delimiter (1 to 255 bytes, compared exactly, found left to right). An
// empty list is one empty item. Items are numbered from 0. The token flags take
// the low 16 bits of a flags word; compare flags for matching items go in the
// high 16 bits (TknCmp(cmpCase) and so on).

enum : uint32_t {
  tknDelete = 0x01,      // TxtGetTkn: also remove the item from the list
  tknClamp = 0x04,       // TxtGetTkn: clamp an out-of-range index to the first/last item
  tknFromEnd = 0x08,     // TxtGetTkn: index counted from the last item; TxtEnumTkns: last to first
  tknAppend = 0x10,      // TxtAddTkn: add at the end (default: at the front)
  tknMove = 0x20,        // TxtAddTkn: an item already present is removed and added again
  tknKeepEmpty = 0x40,   // TxtEnumTkns: empty items are passed to the callback too
  tknRemove = 0x80,      // TxtAddTkn: remove the item instead of adding it
  tknDescending = 0x100, // TxtSortTkns: descending order
};

// Compare flags placed in the high word of a token flags word.
constexpr uint32_t TknCmp(uint32_t cmpFlags) { return cmpFlags << 16; }

// Fills spans (cleared first) with one (start, length) pair per item: element
// 2k is item k's start, element 2k+1 its length. Answers the item count.
int32_t TxtSplitTkns(const std::string& list, const std::string& delim, std::vector<int32_t>& spans);
// Number of items of the list (at least 1).
int32_t TxtCountTkns(const std::string& list, const std::string& delim);

// item := item number index (tknFromEnd, tknClamp adjust it; absent: empty and
// the list unchanged). With tknDelete the item goes together with the
// delimiter after it (for the last item, the one before it). Answers the item
// count, after a deletion one less; deleting the only item leaves '' and 0.
int32_t TxtGetTkn(std::string& list, std::string& item, const std::string& delim,
                  int32_t index, uint32_t flags);
// The same for a list that may not change: tknDelete is ignored. (A list held
// in a non-const variable takes the overload above; std::as_const peeks.)
int32_t TxtGetTkn(const std::string& list, std::string& item, const std::string& delim,
                  int32_t index, uint32_t flags);
// Index of the first item equal to text under the compare flags in the high
// word, or -1. An empty text or an empty item never matches.
int32_t TxtFindTkn(const std::string& list, const std::string& text, const std::string& delim,
                   uint32_t flags);
// Adds text at the front (tknAppend: the end) unless present; tknMove re-adds a
// present item; tknRemove removes the first equal item instead. Into an empty
// list the text alone. Answers whether the text was an item before the call.
bool TxtAddTkn(std::string& list, const std::string& text, const std::string& delim,
               uint32_t flags);
// present true: TxtAddTkn without tknRemove; false: with tknRemove.
bool TxtSetTkn(std::string& list, const std::string& text, const std::string& delim,
               bool present, uint32_t flags);

// Called per item with its index in the list (skipped empty items counted);
// returns true to go on, false to stop.
typedef TFuncRef<bool(const std::string& item, int32_t index)> TTxtEnumTkn;
// Walks the items first to last (tknFromEnd: last to first); empty items only
// with tknKeepEmpty. No callback: nothing happens.
void TxtEnumTkns(const std::string& list, const std::string& delim, uint32_t flags,
                 TTxtEnumTkn callback);

// The items first to last, each without its leading and trailing blanks
// (TxtTrimSpaces); items that are empty then are left out ("a; b ;;" gives
// "a", "b"): a list a person wrote, such as "/COMPONENTS=a, b".
std::vector<std::string> TxtTrimmedTkns(const std::string& list, const std::string& delim);

// What TxtAddTkns merges: the items of source, first to last, each added to
// list by TxtAddTkn(list, item, listDelim, flags).
struct TTxtAddTkns {
  std::string list;             // the list the items are added to
  std::string source;           // the items to add
  std::string listDelim = ";";  // the list's delimiter
  std::string sourceDelim = ";";
  uint32_t flags = 0;           // TxtAddTkn's flags
};
// The list with every non-empty item of the source added.
std::string TxtAddTkns(const TTxtAddTkns& add);
// Exchange sort of the items in place (compare flags in the high word;
// tknDescending reverses). Empty items never move.
void TxtSortTkns(std::string& list, const std::string& delim, uint32_t flags);

// ---- conversions and keyword tables -----------------------------------------

// 2n upper-case hexadecimal digits, high digit first.
std::string TxtHexEncode(const void* bytes, int32_t n);
// Decodes the digit pairs among the first textLen bytes of text (-1: all; other
// bytes skipped; an unpaired last digit dropped) into out, which must hold
// textLen / 2 bytes. Answers the number of bytes written.
int32_t TxtHexDecode(const std::string& text, void* out, int32_t textLen);
// The value of a hexadecimal digit (either case); -1 for any other byte.
int TxtHexDigit(char c);

// A keyword table: entries [length 1..255][name bytes][int32 little-endian],
// ended by a length byte 0.
// Value of the first entry whose name matches name (ASCII case folded), else
// def. nameLen >= 0: the first nameLen bytes of name against entries of that
// length only; -1: any entry, compared up to the end of the shorter of the two.
// An empty name gives def.
int32_t TxtKwdFind(const std::string& name, const uint8_t* table, int32_t nameLen, int32_t def);
// Name of the first entry with that value, or the empty text.
std::string TxtKwdName(int32_t value, const uint8_t* table);

// ---- system texts (Windows) ------------------------------------------------------

#ifdef _WIN32
struct _SYSTEMTIME;
// Date / time in the user's default locale and format; empty on failure.
std::string TxtDateText(const _SYSTEMTIME& time);
std::string TxtTimeText(const _SYSTEMTIME& time);
// The system temporary folder without its trailing backslash.
std::string TxtTempDir();
#endif

// ---- text scanner ----------------------------------------------------------------

enum : uint32_t {
  fndBackward = 0x01,   // candidates from the start towards the beginning
  fndNoCase = 0x02,     // a-z and A-Z match each other (no other byte folds)
  fndNot = 0x04,        // byte searches: a byte NOT in the set / class
  fndFromEnd = 0x20,    // the start is counted from the end: 0 = the last byte
  escCrLf = 0x100,      // TxtUnescape: the n and r escapes both give CR LF
  fndFromLast = 0x10000,// TxtFindClass: start -1 = backward from the last byte
  fndBlanks = 0x20000,  // TxtFindClass with fndNot: bytes <= 0x20 skipped too;
                        // TxtStripRun: bytes <= 0x20 belong to the run
};

// Search region (all searches): forward from start, at most count candidates
// (negative = up to the end), a match may run past the last candidate but not
// past the end of the text; fndBackward: from start down to 0. fndFromEnd first
// turns start into length-1-start. A start out of range: forward -> -3;
// fndBackward alone -> from the last byte; fndFromEnd forward -> from byte 0;
// fndFromEnd + fndBackward -> -3. Results are absolute positions, -1 when
// nothing matches, -2 for an empty text or pattern.

// Accepts or rejects a match at pos; a rejected match is passed over.
typedef TFuncRef<bool(const std::string& text, int32_t pos)> TTxtFindFilter;

int32_t TxtFind(const std::string& text, int32_t start, int32_t count, uint32_t flags,
                const std::string& pattern, TTxtFindFilter filter = nullptr);
// First byte that is in set (fndNot: that is not).
int32_t TxtFindChar(const std::string& text, int32_t start, int32_t count, uint32_t flags,
                    const std::string& set);
// First byte equal to c (fndNot: different; with fndBlanks also above 0x20).
int32_t TxtFindClass(const std::string& text, int32_t start, int32_t count, uint32_t flags,
                     uint8_t c);
// The byte at index (0-255); 0 for an empty text; -3 out of range. fndFromEnd:
// 0 = the last byte, an index beyond the start gives the first byte.
int32_t TxtCharAt(const std::string& text, int32_t index, uint32_t flags);
// Removes the run of byte c (fndBlanks: and bytes <= 0x20) from position
// forward (fndBackward: backward; position -1 then = the last byte).
void TxtStripRun(std::string& text, int32_t position, uint8_t c, uint32_t flags);

// A region between an open and a close marker; all -1 when none was found.
struct TTxtEnclosed {
  int32_t outerStart;  // the open marker's first byte
  int32_t outerLen;    // up to the end of the close marker
  int32_t innerStart;  // the bytes between the markers
  int32_t innerLen;
};
// The innermost region: the first close marker among the candidates (start,
// count as a forward search) with the last open marker at or after start that
// ends at or before it. Answers whether one was found.
bool TxtFindEnclosed(const std::string& text, int32_t start, int32_t count,
                     const std::string& open, const std::string& close, TTxtEnclosed& region);

// Decodes escape sequences (esc then a b f n r t v, esc ' " ?, x<hex>, #<dec>)
// in [start, start+count) (count -1 = to the end). Unknown pairs stay; an esc
// at the end of the region stays; x or # without digits removes the pair.
void TxtUnescape(std::string& text, int32_t start, int32_t count, uint32_t flags, uint8_t esc);
// Replaces folder names of a "\" path by "..." until it fits maxLen: mode 0
// from the one after the first component on, any other mode from the one before
// the last component back. Answers the number removed; -1 when already short
// enough; 0 when there is no folder name between the first and last component.
int32_t TxtShortenPath(std::string& path, int32_t maxLen, int32_t mode);

// ---- the marks of scripts, logs and records -----------------------------------
//
// The characters that structure a script, an install log and a record value,
// in their UTF-8 form, the one every text inside the programs has. A stored
// Windows-1252 text (a script or log written before the programs spoke
// UTF-8) holds them as the bytes 0xF7 0xF7, 0xAB, 0xBB and 0xA7, which its
// decoding (TextCodec.h) turns into these.
constexpr char kTxtFieldEnd[] = "\xC3\xB7\xC3\xB7";  // U+00F7 twice: between a record's fields
constexpr char kTxtRefOpen[] = "\xC2\xAB";           // U+00AB: opens a variable reference
constexpr char kTxtRefClose[] = "\xC2\xBB";          // U+00BB: closes it
constexpr char kTxtItemEnd[] = "\xC2\xA7";           // U+00A7: between the items of a list value

// ---- section/key text store ------------------------------------------------------

enum : uint32_t {
  keyContinue = 0x01,    // a value goes on over lines whose first byte is the continuation byte
  keyKeepBreaks = 0x02,  // continued values keep their line ends; join goes at each line's start
  keyStripLead = 0x04,   // blanks and continuation bytes at the start of a value are removed
  keyBlankLine = 0x08,   // an empty line goes ahead of a section header a write adds or replaces
};

// The syntax of one kind of section/key text.
struct TTxtKeyFmt {
  uint8_t open;          // first byte of a section header
  uint8_t close;         // last byte of a section header
  uint8_t separator;     // between key and value
  uint8_t continuation;  // first byte of a line that continues the previous value
  uint8_t join[4];       // put where a value's lines meet; zero-terminated (0 to 4 bytes)
  uint8_t lineEnd[4];    // the line end; zero-terminated (1 to 4 bytes)
  uint32_t flags;        // keyContinue, keyKeepBreaks, keyStripLead, keyBlankLine
};

extern const TTxtKeyFmt fmtDefault;  // [ ] = + , CR LF, no continuation
extern const TTxtKeyFmt fmtText;     // continued values come back as lines
extern const TTxtKeyFmt fmtList;     // continued values come back joined by kTxtItemEnd
extern const TTxtKeyFmt fmtRaw;      // continued values come back as stored
extern const TTxtKeyFmt fmtRecord;   // record values: fields joined by kTxtFieldEnd

// The line end / join text of a descriptor as a text.
std::string TxtFmtLineEnd(const TTxtKeyFmt& fmt);
std::string TxtFmtJoin(const TTxtKeyFmt& fmt);

// Where a key and its section lie (negative offsets: not there).
struct TTxtKeyPos {
  int32_t valueStart;  // first byte of the value (after the separator)
  int32_t valueLen;    // all its lines when continued
  int32_t keyFrom;     // the line end before the key's line (0 on the first line)
  int32_t keyLen;      // from keyFrom to the end of the value
  int32_t bodyStart;   // start of the line after the header; 0 without a section name
  int32_t blockStart;  // the line end before the header's line (0 on the first line)
  int32_t bodyLen;     // length of the section body
  int32_t blockLen;    // length of the whole section from blockStart
  int32_t insertAt;    // where a new key line goes
};

// A section header counts only as the first non-blank bytes of its line; a key
// only as the first non-blank bytes of a line of its section. Names match with
// ASCII case folded. Empty section: the whole text; empty key: the whole section.
// A null descriptor means fmtDefault.
TTxtKeyPos TxtLocateKey(const std::string& text, const std::string& section,
                        const std::string& key, const TTxtKeyFmt* fmt = nullptr);
TTxtKeyPos TxtLocateKey(const std::string& text, const std::string& section,
                        const std::string& key, const TTxtKeyFmt& fmt);
// The value (continued lines joined as the descriptor says); empty when absent.
// An empty key gives the section body.
std::string TxtReadKey(const std::string& text, const std::string& section,
                       const std::string& key, const TTxtKeyFmt* fmt = nullptr);
std::string TxtReadKey(const std::string& text, const std::string& section,
                       const std::string& key, const TTxtKeyFmt& fmt);
// Sets or adds key=value (empty value: removes the key); with an empty key,
// replaces the whole section body by value (empty value: removes the section,
// header included). A missing section is added after the last non-blank byte.
// A rewritten key replaces its own lines in place. With both names empty the
// whole text becomes value. The value goes in unchanged: line ends and
// continuation bytes are the caller's.
void TxtWriteKey(std::string& text, const std::string& section, const std::string& key,
                 const std::string& value, const TTxtKeyFmt* fmt = nullptr);
void TxtWriteKey(std::string& text, const std::string& section, const std::string& key,
                 const std::string& value, const TTxtKeyFmt& fmt);
// Inserts line as whole line(s) at position (negative or at/after the end:
// appended), adding line ends before/after it where it would otherwise join a
// neighbouring line. Into an empty text the line alone.
void TxtPutLine(std::string& text, const std::string& line, int32_t position,
                const std::string& lineEnd);
