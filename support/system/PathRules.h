// PathRules: the rules both programs apply to path texts, in one place.
//
// Every "does this path lie in that folder" question of the setup program and
// the uninstaller is answered here, on canonical full paths, so that a name
// such as "C:\App\..\Other" or "C:\App\.\x" cannot pass for a path inside
// "C:\App", and "C:\App2" is never inside "C:\App". The rules are lexical (no
// file is opened): a reparse point on the way is the caller's to refuse.
#pragma once

#include <string>

// The canonical full form of an absolute path text: "\" as the separator
// ("/" is taken as one), no empty, "." or ".." parts (a ".." takes away the
// part before it), trailing dots and blanks of a part dropped as the file
// system drops them, no trailing separator except after a drive ("C:\").
// A "\\?\" prefix is taken off ("\\?\UNC\s\x" is "\\s\x"). The empty text
// for anything else: a relative path, a drive without its root ("C:x"), a
// ".." above the root, a device path ("\\.\"), a UNC path without its share.
std::string FsCanonicalPath(const std::string& path);

enum TPathInside {
  insideOrSame,  // the folder itself counts as inside
  strictlyInside,  // only what lies below the folder
};

// Whether path lies in folder, both taken in their canonical full forms and
// compared without regard to ASCII letter case. A path or folder that has no
// canonical form is inside nothing and holds nothing.
bool FsPathInside(const std::string& path, const std::string& folder,
                  TPathInside mode = insideOrSame);

// The text without the backslashes it ends in ("C:\App\\" gives "C:\App",
// "C:\" gives "C:", "\\" the empty text): a folder as the system variables,
// the folder boxes and the folder calls of both programs take it.
std::string FsNoTrailingBackslashes(const std::string& path);

#ifdef _WIN32
// The full form of a path as the system makes it (GetFullPathName): a
// relative or drive-relative path taken from the current folder, "." and
// ".." resolved. The text as it is when the system cannot make one.
std::string FsFullPathName(const std::string& path);

// The form of a path for the W file calls, the one way a path reaches them.
// A path shorter than kShortPathLimit is its UTF-16 text as it is (relative
// paths keep working); a longer one is made full and canonical and given the
// "\\?\" prefix ("\\?\UNC\" for "\\server\share"), which lifts the
// MAX_PATH limit and, with it, the system's own clean-up of the text.
const size_t kShortPathLimit = 248;  // a folder's limit: MAX_PATH less an 8.3 name
std::wstring FsWidePath(const std::string& path);
#endif
