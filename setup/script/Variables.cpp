// script: the variables (a map filled from the script's [VARIABLES] section)
// and the expansion of «NAME» references.
#include <vector>

#include "Script.h"
#include "TextCodec.h"

namespace {

const std::string kOpen(kTxtRefOpen);
const std::string kClose(kTxtRefClose);

// A piece of text not yet scanned, from at on.
struct TPending {
  std::string bytes;
  size_t at;
};

// One text being expanded: the top-level text or a variable's value. The
// frames of the values under expansion form the active-name list.
//
// The text is held in two parts: text, the part scanned so far, which ends
// with the close marker of the reference found last, and the pieces not yet
// scanned, the next one last. A reference found is replaced by cutting it off
// the end of text and putting its value in front of the pieces, where the
// scan goes on; so the bytes behind a reference are never moved for it
// (moving them for every reference would cost time in the square of the
// text's length).
struct TExpandFrame {
  std::string text;
  std::vector<TPending> pending;
  std::string name;  // the variable (empty for the top-level text)
  int32_t refStart;  // where its reference stands in the text one level up
  int32_t refLen;
  // Every close marker before lowOpen has no open marker in front of it and
  // can never pair.
  int32_t lowOpen;
};

TExpandFrame NewFrame(std::string text, std::string name, int32_t refStart, int32_t refLen) {
  TExpandFrame f{std::string(), {}, std::move(name), refStart, refLen, 0};
  f.pending.push_back(TPending{std::move(text), 0});
  return f;
}

// Scans on up to the next close marker, which then ends text; -1 when there
// is none, with the whole text in text.
int32_t NextClose(TExpandFrame& f) {
  while (!f.pending.empty()) {
    TPending& p = f.pending.back();
    size_t at = p.bytes.find(kClose, p.at);
    size_t end = at == std::string::npos ? p.bytes.size() : at + kClose.size();
    f.text.append(p.bytes, p.at, end - p.at);
    p.at = end;
    if (end == p.bytes.size()) f.pending.pop_back();
    if (at != std::string::npos) return (int32_t)(f.text.size() - kClose.size());
  }
  return -1;
}

// The innermost reference: the first close marker and the nearest open marker
// in front of it. The same answer as a search from the start of the text, but
// the part that cannot hold it is not scanned again.
bool NextReference(TExpandFrame& f, TTxtEnclosed& ref) {
  for (;;) {
    int32_t c = NextClose(f);
    if (c < 0) return false;
    const int32_t open = (int32_t)kOpen.size(), close = (int32_t)kClose.size();
    int32_t o = c - open >= f.lowOpen ? TxtFind(f.text, c - open, c - open - f.lowOpen + 1, fndBackward, kOpen) : -1;
    if (o >= 0) {
      ref = TTxtEnclosed{o, c + close - o, o + open, c - o - open};
      return true;
    }
    f.lowOpen = c + close;
  }
}

// Puts value in place of the reference, which ends the scanned text: the scan
// goes on with the value, whose close markers may pair with open markers in
// front of it.
void ReplaceReference(TExpandFrame& f, const TTxtEnclosed& ref, std::string value) {
  f.text.resize((size_t)ref.outerStart);
  if (!value.empty()) f.pending.push_back(TPending{std::move(value), 0});
}

// Whether name is being expanded at some level (ASCII case ignored, as the
// script's key names are).
bool IsActive(const std::vector<TExpandFrame>& frames, const std::string& name) {
  for (size_t i = 1; i < frames.size(); ++i)
    if (TxtSame(frames[i].name, name, 0)) return true;
  return false;
}

std::string ErrorText(const std::string& name) { return "#Error(" + name + ")"; }

}  // namespace

size_t TNameHash::operator()(const std::string& name) const {
  size_t h = 14695981039346656037ull & SIZE_MAX;
  for (char c : name) h = (h ^ TxtUpCase((uint8_t)c)) * (size_t)1099511628211ull;
  return h;
}

bool TNameEqual::operator()(const std::string& a, const std::string& b) const {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (TxtUpCase((uint8_t)a[i]) != TxtUpCase((uint8_t)b[i])) return false;
  return true;
}

namespace {

// The keys of a section as the key store reads them with fmtText: every name
// that a line of the section (its header line included) opens with, up to one
// of the line's "=" bytes, with the value the store reads for it. The values
// are read from the section's own block, so that loading costs the section's
// size, not the script's, per key; the block holds the same header first, so
// every read answers as one from the whole script does.
void ReadSectionKeys(const std::string& script, const char* section, TNameMap& keys) {
  keys.clear();
  const TTxtKeyPos at = TxtLocateKey(script, section, "", fmtText);
  if (at.blockStart < 0) return;
  const std::string block = script.substr((size_t)at.blockStart, (size_t)at.blockLen);
  for (size_t pos = 0; pos < block.size();) {
    size_t end = block.find("\r\n", pos);
    if (end == std::string::npos) end = block.size();
    size_t first = pos;
    while (first < end && (uint8_t)block[first] <= 0x20) ++first;
    for (size_t eq = block.find('=', first); eq < end; eq = block.find('=', eq + 1)) {
      if (eq == first) continue;
      std::string name = block.substr(first, eq - first);
      if (keys.count(name)) continue;
      std::string value = TxtReadKey(block, section, name, fmtText);
      if (!value.empty()) keys.emplace(std::move(name), std::move(value));
    }
    pos = end + 2;
  }
}

const std::string* Find(const TNameMap& map, const std::string& name) {
  auto it = map.find(name);
  return it == map.end() || it->second.empty() ? nullptr : &it->second;
}

}  // namespace

void SetupUseScript(TSetupContext& ctx, const std::string& text) {
  // A text that is not well-formed UTF-8 can only be a script kept from
  // before the programs spoke UTF-8.
  ctx.script = TxtIsUtf8(text) ? text : TxtCp1252ToUtf8(text);
  ReadSectionKeys(ctx.script, "VARIABLES", ctx.variables);
  ReadSectionKeys(ctx.script, "DEFAULT", ctx.defaults);
}

std::string GetVariable(const TSetupContext& ctx, const std::string& name) {
  if (name.empty()) return std::string();
  // The language variant wins over the plain name, even from [DEFAULT].
  const std::string variant = name + ctx.suffix;
  const std::string* v = Find(ctx.variables, variant);
  if (!v) v = Find(ctx.defaults, variant);
  if (!v) v = Find(ctx.variables, name);
  if (!v) v = Find(ctx.defaults, name);
  if (!v) return std::string();
  std::string text = *v;
  TxtTrimSpaces(text);
  TxtUnescape(text, 0, -1, escCrLf, '|');
  return text;
}

void SetVariable(TSetupContext& ctx, const std::string& name, const std::string& value) {
  if (name.empty()) return;
  // A value is one line, as a key of the script holds it.
  size_t end = value.find("\r\n");
  if (end == 0 || value.empty()) {
    ctx.variables.erase(name);
    return;
  }
  ctx.variables[name] = end == std::string::npos ? value : value.substr(0, end);
}

void SetVariableInt(TSetupContext& ctx, const std::string& name, int32_t n) {
  SetVariable(ctx, name, TxtFromInt(n));
}

// Innermost reference first; a variable's value is expanded before it takes
// the reference's place. The values under expansion are kept on an explicit
// stack, so deep nesting and long chains of variables cost heap, not machine
// stack.
std::string ExpandText(const TSetupContext& ctx, const std::string& text) {
  std::vector<TExpandFrame> frames;
  frames.push_back(NewFrame(text, std::string(), 0, 0));
  int32_t lookups = 0;
  int64_t inserted = 0;
  for (;;) {
    TExpandFrame& top = frames.back();
    TTxtEnclosed ref;
    if (!NextReference(top, ref)) {
      if (frames.size() == 1) return std::move(top.text);
      TExpandFrame done = std::move(top);
      frames.pop_back();
      ReplaceReference(frames.back(), TTxtEnclosed{done.refStart, done.refLen, 0, 0},
                       std::move(done.text));
      continue;
    }
    std::string name = TxtCopy(top.text, ref.innerStart, ref.innerLen);
    std::string value;
    bool descend = false;  // value is a variable's text that needs expanding itself
    if (name.empty()) {
      // The empty name is no variable: «» vanishes.
    } else if (lookups >= kExpandMaxLookups || inserted >= kExpandMaxBytes) {
      value = ErrorText(name);
    } else {
      ++lookups;
      value = GetVariable(ctx, name);
      if (!value.empty() && IsActive(frames, name))
        value = ErrorText(name);
      else
        descend = !value.empty();
    }
    if (!descend) {
      ReplaceReference(top, ref, std::move(value));
      continue;
    }
    inserted += (int64_t)value.size();
    frames.push_back(NewFrame(std::move(value), std::move(name), ref.outerStart, ref.outerLen));
  }
}

void ExpandInPlace(const TSetupContext& ctx, std::string& text) { text = ExpandText(ctx, text); }
