// Hexadecimal texts and keyword tables.
#include "Strut.h"

std::string TxtHexEncode(const void* bytes, int32_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  if (!bytes || n <= 0) return out;
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  out.resize((size_t)n * 2);
  for (int32_t i = 0; i < n; ++i) {
    out[(size_t)i * 2] = digits[p[i] >> 4];
    out[(size_t)i * 2 + 1] = digits[p[i] & 15];
  }
  return out;
}

int TxtHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int32_t TxtHexDecode(const std::string& text, void* out, int32_t textLen) {
  if (!out) return 0;
  int32_t len = (int32_t)text.size();
  if (textLen >= 0 && textLen < len) len = textLen;
  uint8_t* o = static_cast<uint8_t*>(out);
  int32_t written = 0;
  int high = -1;
  for (int32_t i = 0; i < len; ++i) {
    int d = TxtHexDigit(text[(size_t)i]);
    if (d < 0) continue;
    if (high < 0) {
      high = d;
    } else {
      o[written++] = (uint8_t)(high << 4 | d);
      high = -1;
    }
  }
  return written;
}

namespace {
int32_t EntryValue(const uint8_t* p) {
  return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                   (uint32_t)p[3] << 24);
}

bool SameFolded(const uint8_t* a, const uint8_t* b, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (TxtUpCase(a[i]) != TxtUpCase(b[i])) return false;
  return true;
}
}  // namespace

int32_t TxtKwdFind(const std::string& name, const uint8_t* table, int32_t nameLen, int32_t def) {
  if (!table || name.empty() || nameLen == 0) return def;
  if (nameLen > 0 && (size_t)nameLen > name.size()) return def;
  const uint8_t* n = reinterpret_cast<const uint8_t*>(name.data());
  for (const uint8_t* p = table; *p; p += 1 + *p + 4) {
    int32_t len = *p;
    if (nameLen >= 0) {
      if (len == nameLen && SameFolded(n, p + 1, len)) return EntryValue(p + 1 + len);
    } else {
      int32_t m = len < (int32_t)name.size() ? len : (int32_t)name.size();
      if (SameFolded(n, p + 1, m)) return EntryValue(p + 1 + len);
    }
  }
  return def;
}

std::string TxtKwdName(int32_t value, const uint8_t* table) {
  if (!table) return std::string();
  for (const uint8_t* p = table; *p; p += 1 + *p + 4)
    if (EntryValue(p + 1 + *p) == value) return std::string(reinterpret_cast<const char*>(p + 1), *p);
  return std::string();
}
