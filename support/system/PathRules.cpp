// PathRules: canonical full paths and the containment test on them.
#include "PathRules.h"

#include <vector>

#include "Strut.h"
#include "TextCodec.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The root of an absolute path ("C:\" or "\\server\share") and where its
// parts begin; false for any other form.
bool SplitRoot(const std::string& path, std::string& root, size_t& rest) {
  if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && IsSeparator(path[2])) {
    root = path.substr(0, 2) + "\\";
    rest = 3;
    return true;
  }
  if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return false;
  // "\\server\share": both names present and plain.
  size_t serverEnd = 2;
  while (serverEnd < path.size() && !IsSeparator(path[serverEnd])) ++serverEnd;
  size_t shareEnd = serverEnd + 1;
  while (shareEnd < path.size() && !IsSeparator(path[shareEnd])) ++shareEnd;
  std::string server = path.substr(2, serverEnd - 2);
  std::string share = serverEnd < path.size() ? path.substr(serverEnd + 1, shareEnd - serverEnd - 1) : "";
  if (server.empty() || share.empty() || server == "." || server == "?" || server == ".." ||
      share == "." || share == "..")
    return false;
  root = "\\\\" + server + "\\" + share;
  rest = shareEnd;
  return true;
}

// "\\?\C:\x" is "C:\x" and "\\?\UNC\s\x" is "\\s\x"; any other text as it is.
std::string WithoutLongPrefix(const std::string& path) {
  if (path.compare(0, 4, "\\\\?\\") != 0) return path;
  std::string rest = path.substr(4);
  if (rest.size() >= 4 && TxtSame(rest.substr(0, 3), "UNC", 0) && IsSeparator(rest[3]))
    return "\\\\" + rest.substr(4);
  return rest;
}

}  // namespace

std::string FsCanonicalPath(const std::string& text) {
  std::string path = WithoutLongPrefix(text);
  std::string root;
  size_t start = 0;
  if (!SplitRoot(path, root, start)) return std::string();
  std::vector<std::string> parts;
  while (start < path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return std::string();
      parts.pop_back();
      continue;
    }
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
    // A part of dots and blanks only names nothing the file system would hold
    // under that name: no canonical form.
    if (part.empty()) return std::string();
    parts.push_back(part);
  }
  std::string out = root;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0 || out.back() != '\\') out += '\\';
    out += parts[i];
  }
  return out;
}

bool FsPathInside(const std::string& path, const std::string& folder, TPathInside mode) {
  std::string p = FsCanonicalPath(path);
  std::string f = FsCanonicalPath(folder);
  if (p.empty() || f.empty() || p.size() < f.size()) return false;
  if (!TxtSame(p.substr(0, f.size()), f, 0)) return false;
  if (p.size() == f.size()) return mode == insideOrSame;
  return f.back() == '\\' || p[f.size()] == '\\';
}

std::string FsNoTrailingBackslashes(const std::string& path) {
  size_t end = path.find_last_not_of('\\');
  return end == std::string::npos ? std::string() : path.substr(0, end + 1);
}

#ifdef _WIN32
#include <windows.h>

std::string FsFullPathName(const std::string& path) {
  std::wstring wide = TxtWide(path);
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    DWORD n = GetFullPathNameW(wide.c_str(), (DWORD)buf.size(), buf.data(), nullptr);
    if (n == 0) return path;
    if (n < buf.size()) return TxtUtf8(buf.data(), n);
    buf.resize(n + 1);
  }
}

std::wstring FsWidePath(const std::string& path) {
  std::wstring wide = TxtWide(path);
  if (wide.size() < kShortPathLimit || wide.compare(0, 4, L"\\\\?\\") == 0) return wide;
  std::string full = FsCanonicalPath(path);
  if (full.empty()) full = FsCanonicalPath(FsFullPathName(path));
  if (full.empty()) return wide;
  if (full.compare(0, 2, "\\\\") == 0) return L"\\\\?\\UNC\\" + TxtWide(full.substr(2));
  return L"\\\\?\\" + TxtWide(full);
}
#endif
