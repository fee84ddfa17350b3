// Decimal digits of unsigned integers, appended to a text: the plain form of
// "%u" and "%0Nu" that keeps the C library's formatted output (and its
// floating-point machinery) out of the programs.
#include "Strut.h"

void TxtAppendDecimal(std::string& text, uint64_t value, int minDigits) {
  char digits[20];  // 2^64 - 1 has 20 digits
  int n = 0;
  do {
    digits[n++] = (char)('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int pad = n; pad < minDigits; ++pad) text += '0';
  while (n > 0) text += digits[--n];
}
