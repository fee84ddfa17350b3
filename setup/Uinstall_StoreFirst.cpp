// Uinstall: the variable store ahead of the script's lists during a run.
//
// A variable is read and written through the key store, which walks the
// script from its first line to the section asked for. The script keeps
// [VARIABLES] wherever the publisher put it, and adds it at the end when it is
// missing; [DEFAULT], asked on many lookups, may be missing altogether. Behind
// lists of thousands of records every variable access of the run would read
// the whole script, and a run would cost time in the square of its number of
// items. Before the run the two sections are therefore put in front of the
// first section (an empty [DEFAULT] when there is none): every lookup finds
// what it found before, and stops after a few lines.
#include "Uinstall_Engine.h"

namespace {

const size_t npos = std::string::npos;

size_t NextLine(const std::string& text, size_t start) {
  size_t end = text.find("\r\n", start);
  return end == npos ? npos : end + 2;
}

// Whether the line at start begins (after blanks) with the header of name,
// or with any header when name is empty.
bool IsHeader(const std::string& text, size_t start, const std::string& name) {
  size_t p = start;
  while (p < text.size() && text[p] != '\r' && (uint8_t)text[p] <= 0x20) ++p;
  if (p >= text.size() || text[p] != '[') return false;
  if (name.empty()) return true;
  if (text.size() - p < name.size() + 2) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (TxtUpCase((uint8_t)text[p + 1 + i]) != TxtUpCase((uint8_t)name[i])) return false;
  return text[p + 1 + name.size()] == ']';
}

// The start of the first line from from on that is a header of name (any
// header for an empty name), or npos.
size_t FindHeader(const std::string& text, const std::string& name, size_t from) {
  for (size_t s = from; s != npos && s < text.size(); s = NextLine(text, s))
    if (IsHeader(text, s, name)) return s;
  return npos;
}

void MoveToFront(std::string& script, const std::string& section) {
  size_t first = FindHeader(script, std::string(), 0);
  size_t at = FindHeader(script, section, 0);
  if (at != npos && at == first) return;
  std::string block = "[" + section + "]\r\n";
  if (at != npos) {
    size_t end = FindHeader(script, std::string(), NextLine(script, at));
    if (end == npos) end = script.size();
    block = script.substr(at, end - at);
    script.erase(at, end - at);
    if (block.size() < 2 || block.compare(block.size() - 2, 2, "\r\n") != 0) block += "\r\n";
    first = FindHeader(script, std::string(), 0);
  }
  if (first == npos) {
    first = script.size();
    if (!script.empty() && (script.size() < 2 || script.compare(script.size() - 2, 2, "\r\n") != 0))
      script += "\r\n", first = script.size();
  }
  script.insert(first, block);
}

}  // namespace

void PutVariableStoreFirst(TSetupContext& ctx) {
  MoveToFront(ctx.script, "DEFAULT");
  MoveToFront(ctx.script, "VARIABLES");
}
