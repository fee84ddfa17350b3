// VersionOrder: the order of product versions ("2.10" after "2.9").
//
// A version is a text of dotted parts. Parts compare left to right, each by
// its leading decimal number taken as a number (leading zeros play no part,
// any length), then by what follows the number as text (ASCII case
// ignored). A missing part counts as 0, so "1.2" and "1.2.0" are the same
// version.
#pragma once
#include <string>

// -1, 0, 1 as a is lower than, the same as, higher than b.
int VersionCompare(const std::string& a, const std::string& b);
