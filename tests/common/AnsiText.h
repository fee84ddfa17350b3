// Test texts written in UTF-8 source. The system's texts (scripts, records,
// install logs) are UTF-8 inside the programs, so such a text is taken as it
// is; the name stays from the time they were Windows-1252, when this turned
// «NAME» into the bytes AB .. BB and ÷ into F7. A test that needs the bytes
// of a text stored in Windows-1252 (an older script or log) makes them with
// TxtUtf8ToCp1252 (TextCodec.h).
#pragma once
#include <string>

inline std::string Ansi(const std::string& utf8) { return utf8; }
