// FilesUt: splitting a command line into the program path and its arguments.
// The program path is the longest leading part that names an existing file, so
// unquoted paths with blanks work.
#include "FilesUt.h"

#include "TextCodec.h"

namespace {

bool IsBlankOrQuote(char c) { return c == ' ' || c == '"'; }

size_t SkipBlanksAndQuotes(const std::string& text, size_t pos) {
  while (pos < text.size() && IsBlankOrQuote(text[pos])) ++pos;
  return pos;
}

}  // namespace

bool FsSplitCommandLineBy(const std::string& commandLine, TFsExists isFile, std::string& program,
                          std::string& arguments) {
  program.clear();
  arguments.clear();
  size_t start = SkipBlanksAndQuotes(commandLine, 0);
  size_t programEnd = 0;
  bool found = false;
  // Each candidate runs from start to a following blank, double quote or the end.
  for (size_t pos = start + 1; pos <= commandLine.size(); ++pos) {
    if (pos < commandLine.size() && !IsBlankOrQuote(commandLine[pos])) continue;
    // No longer candidate can name anything once one exceeds the longest path.
    if (pos - start > (size_t)fsMaxPath) break;
    if (isFile(commandLine.substr(start, pos - start))) {
      found = true;
      programEnd = pos;
    } else if (found) {
      break;
    }
  }
  if (!found) return false;
  program = commandLine.substr(start, programEnd - start);
  arguments = commandLine.substr(SkipBlanksAndQuotes(commandLine, programEnd));
  return true;
}

std::string FsArgumentPath(const std::string& arguments) {
  std::string path = arguments;
  while (!path.empty() && path.back() == ' ') path.pop_back();
  if (!path.empty() && path.back() == '"') path.pop_back();
  return path;
}

#ifdef _WIN32

namespace {

bool IsPlainFile(const std::string& path) { return FsAttrMatch(path, fsMaskPlainFile); }

}  // namespace

bool FsSplitCommandLine(const std::string& commandLine, std::string& program,
                        std::string& arguments) {
  return FsSplitCommandLineBy(commandLine, IsPlainFile, program, arguments);
}

namespace {

// The program's own command line as UTF-8 (a path or /DIR= in any script).
std::string OwnCommandLine() { return TxtUtf8(GetCommandLineW()); }

}  // namespace

bool FsSplitOwnCommandLine(std::string& program, std::string& arguments) {
  return FsSplitCommandLine(OwnCommandLine(), program, arguments);
}

std::string FsOwnArguments() {
  std::string line = OwnCommandLine(), program, arguments;
  if (!FsSplitOwnCommandLine(program, arguments)) return "";
  size_t at = line.find(program);
  if (at == std::string::npos) return "";
  at += program.size();
  if (at < line.size() && line[at] == '"') ++at;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  return line.substr(at);
}

#endif
