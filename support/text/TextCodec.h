// TextCodec: the one pair of conversions between the programs' texts and the
// system's wide texts, and the reading of texts written in Windows-1252.
//
// Inside the programs a text is UTF-8; the system's W calls take and give
// UTF-16. Every conversion between the two goes through TxtToUtf16 and
// TxtFromUtf16 (on Windows through TxtWide and TxtUtf8, their wchar_t forms),
// so that one rule decides what becomes of a text that is not well formed:
// an invalid UTF-8 sequence, and an unpaired surrogate of UTF-16, each become
// U+FFFD (the replacement character), never a silent truncation.
//
// Texts stored before the programs spoke UTF-8 (scripts, packages, install
// logs) are Windows-1252: TxtCp1252ToUtf8 reads them. Its five undefined
// bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the same
// number, as the system's own conversion does, so nothing is lost.
#pragma once

#include <cstddef>
#include <string>

// The code point that stands in for what is not well formed.
const char32_t kReplacementChar = 0xFFFD;

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF). When it is not and badOffset is given, *badOffset is the
// byte position of the first sequence that is not.
bool TxtIsUtf8(const std::string& text, size_t* badOffset = nullptr);

// UTF-8 to UTF-16 and back.
std::u16string TxtToUtf16(const std::string& utf8);
std::string TxtFromUtf16(const char16_t* text, size_t length);
inline std::string TxtFromUtf16(const std::u16string& text) { return TxtFromUtf16(text.data(), text.size()); }

// Windows-1252 bytes as UTF-8.
std::string TxtCp1252ToUtf8(const std::string& text);

// ---- stored texts: scripts and install logs ------------------------------------
//
// A stored text is in one of two forms: UTF-8 (marked by its package's flag
// or by the byte-order mark EF BB BF in front) or Windows-1252 (every
// script, package and install log written before the programs spoke UTF-8).
// The marks of scripts and logs (Strut.h) are the same characters in both
// forms, so a text decoded from Windows-1252 reads as it did before.

// The UTF-8 byte-order mark.
const char kUtf8Bom[] = "\xEF\xBB\xBF";
bool TxtHasUtf8Bom(const std::string& bytes);

enum TTxtForm {
  formCp1252,   // no byte-order mark and not well-formed UTF-8
  formUtf8,     // well-formed UTF-8 without a byte-order mark (plain ASCII too)
  formUtf8Bom,  // opens with the byte-order mark (well formed or not: the caller checks)
};
// The form of a text whose form nothing else records (a script as its
// author saved it, a text file it names).
TTxtForm TxtStoredForm(const std::string& bytes);
// A stored text as UTF-8: with utf8 the bytes without a byte-order mark in
// front, else the bytes read as Windows-1252.
std::string TxtStoredToUtf8(const std::string& bytes, bool utf8);
// 1-based line (counted at LF bytes) and column (bytes from the line's start,
// 1-based) of the byte at offset, to name a place in a stored text.
void TxtLineAndColumn(const std::string& bytes, size_t offset, int& line, size_t& column);
// UTF-8 as Windows-1252 where every character has a byte there; false, out
// unchanged, where one has none (or the text is not well formed).
bool TxtUtf8ToCp1252(const std::string& text, std::string& out);

#ifdef _WIN32
// The wchar_t forms for the W calls (wchar_t is UTF-16 on Windows).
// TxtWide is the one way a text reaches a W call. A text that is not
// well-formed UTF-8 can only be one stored before the programs spoke UTF-8
// (a script, a package name or an install log of an earlier version that
// no reader has decoded yet): it is read as Windows-1252, so its characters
// reach the system intact instead of as replacement characters.
std::wstring TxtWide(const std::string& utf8);
std::string TxtUtf8(const wchar_t* text, size_t length);
std::string TxtUtf8(const wchar_t* text);  // NUL-ended; a null pointer is ""
inline std::string TxtUtf8(const std::wstring& text) { return TxtUtf8(text.data(), text.size()); }

// The code-page boundary: the texts a setup library written for the
// interface before UTF-8 gets and gives are in the system's ANSI code page
// (engine/Library.h); these two convert them, with TxtWide and TxtUtf8, and
// are the only conversions of that kind. (Until the programs' texts are all
// UTF-8 they also serve the W calls that have no A form: the Restart
// Manager, the list of operations at the restart.) A character the code page
// lacks becomes the code page's default character.
std::wstring TxtAnsiToWide(const std::string& ansi);
std::string TxtWideToAnsi(const wchar_t* text, size_t length);
inline std::string TxtWideToAnsi(const std::wstring& text) { return TxtWideToAnsi(text.data(), text.size()); }
#endif
