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
