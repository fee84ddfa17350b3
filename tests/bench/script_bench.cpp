// Script access speed: ScriptText with a language suffix on a 50 KB script and
// the expansion of a text with 100 references, each against plain TxtReadKey
// reads of the same keys measured in the same run.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "BestMs.h"
#include "Script.h"

namespace {

struct TKey {
  std::string section, key;
};

// Ten page sections of plain keys, a [DEFAULT] section with a few language
// variants, and 100 variables at the end, about 50 KB in all.
std::string BuildScript(std::vector<TKey>& keys) {
  std::string s = "[GLOBAL]\r\nInfoVersion=QV10C\r\n[DEFAULT]\r\n";
  for (int i = 0; i < 20; ++i)
    s += "Key" + std::to_string(i) + "^IT=variante " + std::to_string(i) + "\r\n";
  for (int page = 0; page < 10; ++page) {
    std::string section = "PAGE_P" + std::to_string(page);
    s += "[" + section + "]\r\n";
    for (int i = 0; i < 100; ++i) {
      std::string key = "Key" + std::to_string(i);
      s += key + "=a page text of some length for the key " + std::to_string(i) + "\r\n";
      keys.push_back({section, key});
    }
  }
  s += "[VARIABLES]\r\n";
  for (int i = 0; i < 100; ++i)
    s += "V" + std::to_string(i) + "=value " + std::to_string(i) + "\r\n";
  return s;
}

using bench::BestMs;

size_t sink = 0;

}  // namespace

int main() {
  TSetupContext ctx;
  std::vector<TKey> keys;
  SetupUseScript(ctx, BuildScript(keys));
  ctx.suffix = "^IT";

  double lookup = BestMs([&] {
    for (int i = 0; i < 1000; ++i) sink += ScriptText(ctx, keys[i].section, keys[i].key).size();
  });
  double plainLookup = BestMs([&] {
    for (int i = 0; i < 1000; ++i)
      sink += TxtReadKey(ctx.script, keys[i].section, keys[i].key, fmtText).size();
  });

  std::string text;
  for (int i = 0; i < 100; ++i)
    text +=
        "word \xC2\xAB"
        "V" +
        std::to_string(i) + "\xC2\xBB ";
  double expand = BestMs([&] { sink += ExpandText(ctx, text).size(); });
  double plainExpand = BestMs([&] {
    for (int i = 0; i < 100; ++i)
      sink += TxtReadKey(ctx.script, "VARIABLES", "V" + std::to_string(i), fmtText).size();
  });

  std::printf("script: %zu-byte script, suffix ^IT\n", ctx.script.size());
  std::printf("script: 1000 ScriptText lookups %.3f ms; 1000 TxtReadKey %.3f ms; ratio %.2f\n",
              lookup, plainLookup, lookup / plainLookup);
  std::printf("script: ExpandText of 100 references %.3f ms; 100 TxtReadKey %.3f ms; ratio %.2f\n",
              expand, plainExpand, expand / plainExpand);
  return sink == 0;
}
