// Integer helpers with fixed rounding rules.
#include "Matut.h"

#include <cmath>

// Divides, scales and limits integers, with a defined answer where plain arithmetic would trap or
// overflow. The rounding-away chain builds upward from DivMod through DivAwayFromZero and
// MulDivAway to RowBytes, so a change in DivMod reaches them all.
int32_t DivMod(int32_t a, int32_t b, int32_t& remainder) {
  if (b == 0) {
    remainder = 0;
    return 0;
  }
  // In 64 bits so that INT32_MIN / -1 wraps instead of trapping.
  int64_t q = (int64_t)a / b;
  remainder = (int32_t)((int64_t)a - q * b);
  return (int32_t)(uint32_t)(uint64_t)q;
}

int32_t DivOr(int32_t a, int32_t b, int32_t defaultValue, int32_t& remainder) {
  if (b == 0) {
    remainder = 0;
    return defaultValue;
  }
  return DivMod(a, b, remainder);
}

int32_t DivOr(int32_t a, int32_t b, int32_t defaultValue) {
  int32_t remainder;
  return DivOr(a, b, defaultValue, remainder);
}

int32_t DivAwayFromZero(int32_t a, int32_t b) {
  int32_t remainder;
  // 7 / 2 gives 3 remainder 1 and becomes 4; -7 / 2 gives -3 remainder -1 and becomes -4. A zero
  // divisor leaves remainder 0, so the 0 stays.
  int32_t q = DivMod(a, b, remainder);
  // The remainder's sign follows a; the quotient moves away from zero in the
  // direction of the exact result.
  if (remainder != 0) q += ((remainder > 0) == (b > 0)) ? 1 : -1;
  return q;
}

int32_t MulDivAway(int32_t a, int32_t b, int32_t c) {
  int32_t product = (int32_t)((uint32_t)a * (uint32_t)b);
  return DivAwayFromZero(product, c);
}

int32_t RowBytes(int32_t bitsPerPixel, int32_t width, int32_t unit) {
  // A row of 5 pixels at 24 bits with unit 4 has 120 bits; 120 / 32 rounds up to 4 units, so 16
  // bytes.
  return MulDivAway(bitsPerPixel, width, unit * 8) * unit;
}

int32_t MulDivRound(int32_t x, int32_t a, int32_t b) {
  if (b == 0) return 0;
  long double v = std::nearbyint((long double)x * a / b);
  // Checked before the cast, as converting an out-of-range floating value to an integer is
  // undefined.
  if (v >= 2147483647.0L) return INT32_MAX;
  if (v <= -2147483648.0L) return INT32_MIN;
  return (int32_t)v;
}

int32_t MulDivRoundPlusOne(int32_t x, int32_t a, int32_t b) {
  return (int32_t)((uint32_t)MulDivRound(x, a, b) + 1u);
}

int32_t Clamp(int32_t& v, int32_t a, int32_t b) {
  int32_t lo = Min(a, b), hi = Max(a, b);
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  return v;
}

int32_t ClampWrap(uint32_t flags, int32_t a, int32_t b, int32_t& v) {
  int32_t lo = Min(a, b), hi = Max(a, b);
  if (v > hi) {
    // The excess is not carried over: 12 in 0 to 9 wraps to 0, not to 2.
    v = (flags & 0x05) ? lo : hi;
  } else if (v < lo) {
    v = (flags & 0x06) ? hi : lo;
  }
  return v;
}

int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
bool InRange(int32_t v, int32_t lo, int32_t hi) { return lo <= v && v <= hi; }

void Swap(int32_t& a, int32_t& b) {
  int32_t t = a;
  a = b;
  b = t;
}

void MulInPlace(int32_t& v, int32_t a) { v = (int32_t)((uint32_t)v * (uint32_t)a); }
