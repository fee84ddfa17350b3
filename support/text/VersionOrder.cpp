// VersionOrder: dotted versions compared part by part.
#include "VersionOrder.h"

namespace {

struct TPart {
  // Empty when the part is zero or has no digits, so "0" and "000" equal the default TPart that
  // stands for a missing part.
  std::string number;  // the leading digits without leading zeros
  std::string rest;    // the part's text after them, upper case
};

TPart PartAt(const std::string& text, size_t& pos) {
  TPart part;
  size_t end = text.find('.', pos);
  if (end == std::string::npos) end = text.size();
  size_t i = pos;
  while (i < end && text[i] == '0') ++i;
  while (i < end && text[i] >= '0' && text[i] <= '9') part.number += text[i++];
  for (; i < end; ++i) part.rest += (text[i] >= 'a' && text[i] <= 'z') ? (char)(text[i] - 32) : text[i];
  // After the last part this is size + 1, which ends the caller's <= test; a trailing dot leaves
  // pos at size and yields one more, empty part.
  pos = end + 1;
  return part;
}

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

int VersionCompare(const std::string& a, const std::string& b) {
  size_t pa = 0, pb = 0;
  while (pa <= a.size() || pb <= b.size()) {
    TPart x = pa <= a.size() ? PartAt(a, pa) : TPart();
    TPart y = pb <= b.size() ? PartAt(b, pb) : TPart();
    // Without leading zeros the longer run of digits is the larger number: "10" beats "9" here,
    // and no conversion can overflow.
    if (x.number.size() != y.number.size()) return x.number.size() < y.number.size() ? -1 : 1;
    if (int c = Sign(x.number.compare(y.number))) return c;
    if (int c = Sign(x.rest.compare(y.rest))) return c;
  }
  return 0;
}
