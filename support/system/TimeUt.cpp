// TimeUt: date-time texts.
#include "TimeUt.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one number at pos: leading blanks, an optional sign, decimal digits.
// Answers false when no digit follows (pos then stands after the blanks); the
// value wraps modulo 2^32.
bool ReadNumber(const std::string& text, size_t& pos, uint32_t& value) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  size_t p = pos;
  bool negative = false;
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
  if (p >= text.size() || !IsDigit(text[p])) return false;
  uint32_t v = 0;
  while (p < text.size() && IsDigit(text[p])) v = v * 10u + (uint32_t)(text[p++] - '0');
  value = negative ? 0u - v : v;
  pos = p;
  return true;
}

}  // namespace

TTimeFields TimeParse(const std::string& text) {
  TTimeFields t = {};
  uint16_t* fields[] = {&t.wYear, &t.wMonth, &t.wDay, &t.wHour, &t.wMinute, &t.wSecond, &t.wMilliseconds};
  size_t next = 0;
  size_t pos = 0;
  while (next < 7 && pos < text.size()) {
    uint32_t value;
    if (ReadNumber(text, pos, value)) *fields[next++] = (uint16_t)value;
    ++pos;  // the separator after a number, or a byte that starts none
  }
  return t;
}

#ifdef _WIN32

#include "Strut.h"

namespace {

std::string DateTimeText(const SYSTEMTIME& time) { return TxtDateText(time) + " " + TxtTimeText(time); }

}  // namespace

std::string TimeNowText() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return DateTimeText(now);
}

std::string TimeFileText(const FILETIME& time) {
  SYSTEMTIME fields;
  if (!FileTimeToSystemTime(&time, &fields)) return std::string();
  return DateTimeText(fields);
}

#endif
