// Matut: small integer helpers with fixed rounding rules.
#pragma once
#include <cstdint>

// Quotient truncated toward zero and remainder; b = 0 answers 0 and remainder 0.
int32_t DivMod(int32_t a, int32_t b, int32_t& remainder);
// DivMod when b != 0, otherwise the default with remainder 0.
int32_t DivOr(int32_t a, int32_t b, int32_t defaultValue, int32_t& remainder);
int32_t DivOr(int32_t a, int32_t b, int32_t defaultValue);
// a / b rounded away from zero; 0 when b = 0.
int32_t DivAwayFromZero(int32_t a, int32_t b);
// DivAwayFromZero (a * b, c) with the product in 32 bits.
int32_t MulDivAway(int32_t a, int32_t b, int32_t c);
// Bytes of one pixel row padded to a multiple of unit bytes.
int32_t RowBytes(int32_t bitsPerPixel, int32_t width, int32_t unit);
// x * a / b rounded to nearest, ties to even; 0 when b = 0, limited to 32 bits.
int32_t MulDivRound(int32_t x, int32_t a, int32_t b);
int32_t MulDivRoundPlusOne(int32_t x, int32_t a, int32_t b);
// v limited to [min (a, b), max (a, b)]; answers the new v.
int32_t Clamp(int32_t& v, int32_t a, int32_t b);
// Out-of-range values wrap to the other end by flags 0x01 (above), 0x02 (below), 0x04 (both).
int32_t ClampWrap(uint32_t flags, int32_t a, int32_t b, int32_t& v);
int32_t Min(int32_t a, int32_t b);
int32_t Max(int32_t a, int32_t b);
bool InRange(int32_t v, int32_t lo, int32_t hi);
void Swap(int32_t& a, int32_t& b);
void MulInPlace(int32_t& v, int32_t a);
