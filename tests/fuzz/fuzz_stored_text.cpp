// Any bytes as a stored script or install log, in both forms: the decoded
// text is always well-formed UTF-8 (a text behind the byte-order mark that
// is already so aside, which comes through as it is); a log written in the
// UTF-8 form reads back as the same text; an older log (Windows-1252) reads
// as its characters, which go back to the same bytes; and the marks of
// records and lists split a decoded text where its stored form had them.
#include "InstallLog.h"
#include "StrutFuzz.h"
#include "TextCodec.h"

namespace {

// Occurrences of a mark, non-overlapping, left to right.
size_t Count(const std::string& text, const std::string& mark) {
  size_t n = 0;
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + mark.size())) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes((const char*)data, size);
  const TTxtForm form = TxtStoredForm(bytes);
  const std::string text = TxtStoredToUtf8(bytes, form != formCp1252);
  FuzzCheck(form == formUtf8Bom ? text == bytes.substr(3) : TxtIsUtf8(text));
  if (form == formUtf8) FuzzCheck(text == bytes);
  // A log: marked, it is the text behind the mark; unmarked, Windows-1252.
  const std::string log = LogFileText(bytes);
  FuzzCheck(log == (TxtHasUtf8Bom(bytes) ? bytes.substr(3) : TxtCp1252ToUtf8(bytes)));
  FuzzCheck(LogFileText(LogFileBytes(log)) == log);
  if (!TxtHasUtf8Bom(bytes)) {
    std::string back;
    FuzzCheck(TxtUtf8ToCp1252(log, back) && back == bytes);
    // Every 0xAB, 0xBB and 0xA7 is its mark, F7 F7 pairs the field end.
    FuzzCheck(Count(log, kTxtRefOpen) == Count(bytes, "\xAB"));
    FuzzCheck(Count(log, kTxtRefClose) == Count(bytes, "\xBB"));
    FuzzCheck(Count(log, kTxtItemEnd) == Count(bytes, "\xA7"));
    FuzzCheck(Count(log, kTxtFieldEnd) == Count(bytes, "\xF7\xF7"));
    // The fields of a record read the same in both forms.
    FuzzCheck(TxtCountTkns(log, kTxtFieldEnd) == TxtCountTkns(bytes, "\xF7\xF7"));
  }
  return 0;
}
