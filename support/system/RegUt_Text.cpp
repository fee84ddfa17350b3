// RegUt: the keyword tables and the text forms of value data. Pure text logic,
// shared by every build.
#include "RegUt.h"

#include "Strut.h"

// Entries: name length, name, value (4 bytes, low byte first); the literal's
// own zero ends the table. The root values are those of the predefined root
// keys (HKEY_CLASSES_ROOT is 0x80000000 and so on); HKEY_AUTO and HKA share
// regAutoRootValue, resolved to a real root by RegRootFromName.
const uint8_t regRootTable[] =
    "\x11" "HKEY_CLASSES_ROOT" "\x00\x00\x00\x80"
    "\x11" "HKEY_CURRENT_USER" "\x01\x00\x00\x80"
    "\x12" "HKEY_LOCAL_MACHINE" "\x02\x00\x00\x80"
    "\x0A" "HKEY_USERS" "\x03\x00\x00\x80"
    "\x15" "HKEY_PERFORMANCE_DATA" "\x04\x00\x00\x80"
    "\x13" "HKEY_CURRENT_CONFIG" "\x05\x00\x00\x80"
    "\x0D" "HKEY_DYN_DATA" "\x06\x00\x00\x80"
    "\x09" "HKEY_AUTO" "\x0F\x00\x00\x80"
    "\x03" "HKA" "\x0F\x00\x00\x80";

const uint8_t regTypeTable[] =
    "\x04" "TEXT" "\x01\x00\x00\x00"
    "\x03" "TXT" "\x01\x00\x00\x00"
    "\x06" "BINARY" "\x03\x00\x00\x00"
    "\x07" "INTEGER" "\x04\x00\x00\x00";

uint32_t RegTypeFromName(const std::string& typeName) {
  return (uint32_t)TxtKwdFind(typeName, regTypeTable, -1, regNone);
}

bool RegTextToInt(const std::string& text, int32_t& value) {
  size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
  uint32_t base = 10;
  if (p < text.size() && text[p] == '$') {
    base = 16;
    ++p;
  }
  if (p >= text.size()) return false;
  uint32_t v = 0;
  for (; p < text.size(); ++p) {
    int digit = TxtHexDigit(text[p]);
    if (digit < 0 || (uint32_t)digit >= base) return false;
    v = v * base + (uint32_t)digit;
  }
  value = (int32_t)(negative ? 0u - v : v);
  return true;
}

std::string RegDataFromText(const std::string& text, const std::string& typeName, uint32_t& type) {
  type = RegTypeFromName(typeName);
  switch (type) {
    case regText:
      return std::string(text.data(), text.size() + 1);  // with the terminating zero
    case regBinary: {
      std::string bytes(text.size() / 2, '\0');
      bytes.resize((size_t)TxtHexDecode(text, bytes.empty() ? nullptr : &bytes[0], -1));
      return bytes;
    }
    case regInteger: {
      int32_t v = 0;
      RegTextToInt(text, v);  // no number: 0
      uint32_t u = (uint32_t)v;
      const char bytes[4] = {(char)u, (char)(u >> 8), (char)(u >> 16), (char)(u >> 24)};
      return std::string(bytes, 4);
    }
  }
  return std::string();
}

void RegTextFromData(const std::string& data, uint32_t type, std::string& text,
                     std::string& typeName) {
  text.clear();
  typeName.clear();
  switch (type) {
    case regText:
      // Up to the terminating zero; data stored without one is taken whole.
      text = data.substr(0, data.find('\0'));
      typeName = "TEXT";
      break;
    case regBinary:
      text = TxtHexEncode(data.data(), (int32_t)data.size());
      typeName = "BINARY";
      break;
    case regInteger:
      if (data.size() != 4) break;  // not a 4-byte integer: no text form
      {
        const uint8_t* b = (const uint8_t*)data.data();
        text = TxtFromInt((int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 |
                                    (uint32_t)b[3] << 24));
      }
      typeName = "INTEGER";
      break;
  }
}

const char kUninstallKeyPrefix[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::string RegUninstallKey(const std::string& name) {
  return name.empty() ? std::string() : kUninstallKeyPrefix + name;
}

bool RegBelowUninstallKeys(const std::string& subkey) {
  std::string trimmed = subkey;
  TxtTrimSpaces(trimmed);
  return TxtSame(kUninstallKeyPrefix, TxtCopy(trimmed, 0, (int32_t)sizeof kUninstallKeyPrefix - 1), 0);
}
