// script: the value forms of script texts (integers, booleans, record fields).
#include "RegUt.h"
#include "Script.h"

namespace {

// The boolean keywords; a text matches up to the end of the shorter of the two.
// clang-format off
const uint8_t kBoolTable[] = {
    4, 'T', 'r', 'u', 'e', 1, 0, 0, 0,
    5, 'F', 'a', 'l', 's', 'e', 0, 0, 0, 0,
    1, '1', 1, 0, 0, 0,
    1, '0', 0, 0, 0, 0,
    0};
// clang-format on

}  // namespace

int32_t ScriptTextToInt(const std::string& text, int32_t def) {
  // The registry helpers read integer texts the same way.
  int32_t value = def;
  RegTextToInt(text, value);
  return value;
}

bool ScriptBool(const std::string& text, bool def) {
  return TxtKwdFind(text, kBoolTable, -1, def ? 1 : 0) != 0;
}

int32_t RecordInt(const std::string& record, const std::string& key, int32_t def) {
  return ScriptTextToInt(RecordText(record, key), def);
}

uint64_t RecordSize(const std::string& record, const std::string& key) {
  std::string text = RecordText(record, key);
  TxtTrimSpaces(text);
  // Decimal, or hexadecimal after "$" (as every integer of a script).
  const bool hex = !text.empty() && text[0] == '$';
  const uint64_t base = hex ? 16 : 10;
  if (text.size() <= (hex ? 1u : 0u)) return 0;
  uint64_t value = 0;
  for (size_t i = hex ? 1 : 0; i < text.size(); ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9' ? c - '0'
                : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                              : -1;
    if (digit < 0) return 0;
    if (value > (UINT64_MAX - (uint64_t)digit) / base) return UINT64_MAX;
    value = value * base + (uint64_t)digit;
  }
  return value;
}
