// Uuninst: whether a log is one the setup program wrote, or damaged (cut
// short, converted to LF line ends, overwritten). A damaged log removes
// nothing: its lists cannot be told from the bytes around them.
#include "Removal.h"

namespace {

const char kCrLf[] = "\r\n";

// Every LF follows a CR, every CR comes before an LF, and the text ends in one.
bool LinesEndInCrLf(const std::string& text) {
  if (text.size() < 2 || text.compare(text.size() - 2, 2, kCrLf) != 0) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
  }
  return true;
}

// The first line is the signature with a value.
bool OpensWithSignature(const std::string& text) {
  const std::string signature = std::string(kLogSignature) + "=";
  const size_t n = signature.size();
  return text.compare(0, n, signature) == 0 && text.size() > n && text[n] != '\r';
}

// Each header key has its line before the first section, and the install
// folder is named.
bool HeaderComplete(const std::string& text) {
  size_t firstSection = text.find("\r\n[");
  if (firstSection == std::string::npos) return false;
  std::string header = kCrLf + text.substr(0, firstSection + 2);
  for (const char* key : kLogHeaderKeys)
    if (header.find(kCrLf + std::string(key) + "=") == std::string::npos) return false;
  return !UninstallFolder(text).empty();
}

// The uninstaller's texts: their section with at least one key in it.
bool HasUninstallTexts(const std::string& text) {
  const std::string head = std::string("\r\n[") + kLogTexts + "]\r\n";
  size_t at = text.find(head);
  if (at == std::string::npos) return false;
  size_t body = at + head.size();
  size_t end = text.find("\r\n[", body);
  return text.substr(body, end == std::string::npos ? std::string::npos : end - body)
             .find('=') != std::string::npos;
}

}  // namespace

bool UninstallLogIntact(const std::string& fullLog) {
  return OpensWithSignature(fullLog) && LinesEndInCrLf(fullLog) && HeaderComplete(fullLog) &&
         HasUninstallTexts(fullLog);
}
