// script: reading the setup script with language variants and [DEFAULT]
// fall-backs.
#include "Script.h"

#include "BuiltInTexts.h"

// Reads texts, integers and lists from the setup script held in the context. The page, property
// and group readers only build a section or key name; every read ends in ScriptLookup, which
// settles language variants and [DEFAULT]. ScriptText then cleans the text, and the integer and
// expanding readers work on its result. The script and ctx.suffix must be set before any of this
// gives the right language.
TSetupContext::TSetupContext() {}

// SetupLoadScriptFrom may have closed the package already, so PackageClose has to accept a second
// call.
TSetupContext::~TSetupContext() { SetupReleasePackage(*this); }

void SetupReleasePackage(TSetupContext& ctx) { PackageClose(ctx.package); }

std::string ScriptLookup(const TSetupContext& ctx, const std::string& section,
                         const std::string& key, const TTxtKeyFmt& fmt) {
  // The language variant wins over the plain key, even when the variant comes
  // only from [DEFAULT]; an empty value counts as not given.
  const std::string variant = key + ctx.suffix;
  // With key "Title" and suffix "^DE" the order is Title^DE in the section, Title^DE in [DEFAULT],
  // Title in the section, Title in [DEFAULT].
  std::string v = TxtReadKey(ctx.script, section, variant, fmt);
  if (v.empty()) v = TxtReadKey(ctx.script, "DEFAULT", variant, fmt);
  if (v.empty()) v = TxtReadKey(ctx.script, section, key, fmt);
  if (v.empty()) v = TxtReadKey(ctx.script, "DEFAULT", key, fmt);
  return v;
}

namespace {

// A built-in text with each of its references (UTF-8 marks, one name, none
// inside another) replaced by the variable's value, expanded as the
// script's own texts are.
std::string ExpandBuiltIn(const TSetupContext& ctx, const std::string& text) {
  static const std::string kOpen("\xC2\xAB"), kClose("\xC2\xBB");
  std::string out;
  size_t at = 0;
  for (;;) {
    size_t open = text.find(kOpen, at);
    size_t close = open == std::string::npos ? open : text.find(kClose, open + kOpen.size());
    if (close == std::string::npos) return out + text.substr(at);
    out += text.substr(at, open - at);
    const std::string name = text.substr(open + kOpen.size(), close - open - kOpen.size());
    out += ExpandText(ctx, GetVariable(ctx, name));
    at = close + kClose.size();
  }
}

// The script's text, else the built-in one (builtIn set): trimmed and
// unescaped, not yet expanded.
std::string LookupText(const TSetupContext& ctx, const std::string& section,
                       const std::string& key, bool& builtIn) {
  std::string v = ScriptLookup(ctx, section, key, fmtText);
  TxtTrimSpaces(v);
  builtIn = v.empty() && !TxtSame(section, "UNINSTALLCMD", 0);
  if (builtIn) {
    v = BuiltInText(ctx.textsLanguage, section, key);
    if (v.empty()) v = BuiltInText(ctx.textsLanguage, "DEFAULT", key);
    builtIn = !v.empty();
  }
  TxtUnescape(v, 0, -1, escCrLf, '|');
  return v;
}

}  // namespace

std::string ScriptText(const TSetupContext& ctx, const std::string& section,
                       const std::string& key) {
  bool builtIn = false;
  std::string v = LookupText(ctx, section, key, builtIn);
  // A built-in text is always expanded: it names the product.
  return builtIn ? ExpandBuiltIn(ctx, v) : v;
}

int32_t ScriptInt(const TSetupContext& ctx, const std::string& section, const std::string& key,
                  int32_t def) {
  return ScriptTextToInt(ScriptText(ctx, section, key), def);
}

std::string ScriptList(const TSetupContext& ctx, const std::string& section,
                       const std::string& key) {
  // Comes back without the trimming and unescaping of ScriptText; a caller that needs them has to
  // do them itself.
  return ScriptLookup(ctx, section, key, fmtList);
}

std::string ScriptTextExpanded(const TSetupContext& ctx, const std::string& section,
                               const std::string& key) {
  bool builtIn = false;
  std::string v = LookupText(ctx, section, key, builtIn);
  return builtIn ? ExpandBuiltIn(ctx, v) : ExpandText(ctx, v);
}

std::string PageText(const TSetupContext& ctx, const std::string& code, const std::string& key) {
  // An empty code reads the section "PAGE_", which RefreshPageImage uses for its fall-back image
  // name.
  return ScriptText(ctx, "PAGE_" + code, key);
}

int32_t PageInt(const TSetupContext& ctx, const std::string& code, const std::string& key,
                int32_t def) {
  return ScriptInt(ctx, "PAGE_" + code, key, def);
}

std::string PageTextExpanded(const TSetupContext& ctx, const std::string& code,
                             const std::string& key) {
  return ScriptTextExpanded(ctx, "PAGE_" + code, key);
}

std::string PropText(const TSetupContext& ctx, const std::string& section, const std::string& key) {
  return ScriptText(ctx, section, "VPS_" + key);
}

std::string PagePropText(const TSetupContext& ctx, const std::string& code,
                         const std::string& key) {
  return PageText(ctx, code, "VPS_" + key);
}

std::string GroupText(const TSetupContext& ctx, const std::string& key) {
  return ScriptText(ctx, "FILES_GROUPS", key);
}
