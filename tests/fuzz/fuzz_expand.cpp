// Fuzzes variables and their expansion on arbitrary scripts and texts: the
// variables taken from a script answer as the script's text does; every
// expansion must end, its result must hold no complete «...» reference, and
// on inputs small enough for it, it must agree with a plain recursive
// expansion that searches each text from its start.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Script.h"
#include "Strut.h"

namespace {

const std::string kOpen(kTxtRefOpen), kClose(kTxtRefClose), kActiveDelim("\xFF");

// The recursive form with the active names in a token list; false when it
// ran past the work allowed, so that only inputs within the expansion's
// limits are compared.
bool Reference(const TSetupContext& ctx, std::string& text, std::string& active, int& work) {
  TTxtEnclosed ref;
  while (TxtFindEnclosed(text, 0, -1, kOpen, kClose, ref)) {
    if (++work > 2000 || text.size() > 65536) return false;
    std::string name = TxtCopy(text, ref.innerStart, ref.innerLen);
    std::string value = GetVariable(ctx, name);
    if (!value.empty()) {
      if (TxtFindTkn(active, name, kActiveDelim, 0) >= 0) {
        value = "#Error(" + name + ")";
      } else {
        TxtAddTkn(active, name, kActiveDelim, tknAppend);
        if (!Reference(ctx, value, active, work)) return false;
        TxtAddTkn(active, name, kActiveDelim, tknRemove);
      }
    }
    TxtReplace(text, value, ref.outerStart, ref.outerLen);
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  // The input is script, a zero byte, then the text to expand; a second zero
  // byte splits off a name and a value to set first.
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t cut = input.find('\0');
  TSetupContext ctx;
  ctx.suffix = "^IT";
  SetupUseScript(ctx, input.substr(0, cut));
  std::string text = cut == std::string::npos ? ctx.script : input.substr(cut + 1);
  size_t cut2 = text.find('\0');
  if (cut2 != std::string::npos) {
    std::string set = text.substr(cut2 + 1);
    text.resize(cut2);
    size_t eq = set.find('=');
    SetVariable(ctx, set.substr(0, eq), eq == std::string::npos ? "" : set.substr(eq + 1));
  }
  // Until a variable is set, the variables answer as the script's text does:
  // every name a line of it opens with, and the text itself as a name.
  if (cut2 == std::string::npos) {
    for (size_t pos = 0; pos <= ctx.script.size();) {
      size_t end = ctx.script.find("\r\n", pos);
      if (end == std::string::npos) end = ctx.script.size();
      size_t first = pos;
      while (first < end && (uint8_t)ctx.script[first] <= 0x20) ++first;
      size_t eq = ctx.script.find('=', first);
      if (eq != std::string::npos && eq > first && eq < end) {
        std::string name = ctx.script.substr(first, eq - first);
        if (GetVariable(ctx, name) != ScriptText(ctx, "VARIABLES", name)) std::abort();
      }
      pos = end + 2;
    }
    if (!text.empty() && GetVariable(ctx, text) != ScriptText(ctx, "VARIABLES", text)) std::abort();
  }
  std::string out = ExpandText(ctx, text);
  TTxtEnclosed ref;
  if (TxtFindEnclosed(out, 0, -1, kOpen, kClose, ref)) std::abort();

  // Names holding the list delimiter cannot be told apart in the token list.
  if (input.find('\xFF') != std::string::npos) return 0;
  std::string expected = text, active;
  int work = 0;
  if (Reference(ctx, expected, active, work) && expected != out) std::abort();
  return 0;
}
