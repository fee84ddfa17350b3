// FilesUt: path validation and the name, folder and root parts of a path.
// Pure text logic, shared by every build.
#include "FilesUt.h"

namespace {

// Bytes that no file name may hold. The zero byte is among them: the system
// would end the name there and so reach a different file.
bool IsForbiddenNameByte(unsigned char c) {
  if (c < 32) return true;
  switch (c) {
    case '<': case '>': case '/': case '|': case '"': case '*': case '?': case ':': case '\\':
      return true;
  }
  return false;
}

bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

}  // namespace

bool FsIsValidName(const std::string& text) {
  bool hasNameByte = false;
  size_t units = 0;  // UTF-16 units: a 4-byte sequence is two, the others one
  for (unsigned char c : text) {
    if (IsForbiddenNameByte(c)) return false;
    if (c != ' ' && c != '.') hasNameByte = true;
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
  }
  return hasNameByte && units <= (size_t)fsMaxName;
}

bool FsIsValidPath(const std::string& text) {
  if (text.size() < 3 || text.size() > (size_t)fsMaxPath) return false;
  if (!IsAsciiLetter((unsigned char)text[0]) || text[1] != ':' || text[2] != '\\') return false;
  if (text.size() == 3) return true;  // the root alone
  size_t start = 3;
  for (;;) {
    size_t end = text.find('\\', start);
    if (!FsIsValidName(text.substr(start, end == std::string::npos ? std::string::npos : end - start)))
      return false;  // also an empty component, hence a trailing "\"
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

std::string FsNamePart(const std::string& path) {
  size_t sep = LastSeparator(path);
  std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
  return FsIsValidName(name) ? name : std::string();
}

std::string FsDirPart(const std::string& path) {
  size_t sep = LastSeparator(path);
  return (sep == std::string::npos ? std::string() : path.substr(0, sep)) + "\\";
}

std::string FsRootPart(const std::string& path) {
  if (path.size() >= 2 && IsAsciiLetter((unsigned char)path[0]) && path[1] == ':')
    return path.substr(0, 2);
  if (path.compare(0, 2, "\\\\") != 0) return std::string();
  size_t server = path.find('\\', 2);
  if (server == std::string::npos || server == 2) return std::string();
  size_t share = path.find('\\', server + 1);
  if (share == std::string::npos) share = path.size();
  if (share == server + 1) return std::string();  // no share name
  return path.substr(0, share);
}
