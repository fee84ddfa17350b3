// script: reading the setup script with language variants and [DEFAULT]
// fall-backs.
#include "Script.h"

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

std::string ScriptText(const TSetupContext& ctx, const std::string& section,
                       const std::string& key) {
  std::string v = ScriptLookup(ctx, section, key, fmtText);
  // Trimming comes before unescaping, so whatever an escape puts at either end of the text is
  // kept.
  TxtTrimSpaces(v);
  TxtUnescape(v, 0, -1, escCrLf, '|');
  return v;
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
  return ExpandText(ctx, ScriptText(ctx, section, key));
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
  return ExpandText(ctx, PageText(ctx, code, key));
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
