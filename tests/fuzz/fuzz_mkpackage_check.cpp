// Fuzzes the package builder's reading of the script as the publisher wrote
// it: its decoding to UTF-8, the line model, the checks and the expansion
// (comments, @file: texts, folder and wildcard sources) on arbitrary texts,
// against a small root folder of real files. Every finding names the script
// and a line of it; every line of the expanded script comes from a written
// line, in order; a script with nothing to expand comes out as it went in.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BuilderFuzz.h"
#include "Builder.h"
#include "TextCodec.h"
#include "Check.h"

namespace {

std::string gRoot;


// The line number that a finding's place names, 0 for none.
int LineOf(const std::string& where, const std::string& script) {
  if (where.compare(0, script.size(), script) != 0) return -1;
  std::string rest = where.substr(script.size());
  if (rest.empty()) return 0;
  if (rest.compare(0, 7, ": line ") != 0) return -1;
  return std::atoi(rest.c_str() + 7);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/fuzz_mkpackage_check_XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  gRoot = folder;
  FuzzWriteFile(gRoot + "/a.dll", "a");
  FuzzWriteFile(gRoot + "/B.DLL", "");
  if (mkdir((gRoot + "/sub").c_str(), 0700) != 0) std::abort();
  FuzzWriteFile(gRoot + "/sub/c", "ccc");
  FuzzWriteFile(gRoot + "/notes.txt", "one|two\r\n\tthree");
  gPkgOut = FuzzQuiet;
  gPkgErr = FuzzQuiet;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  const std::string written(reinterpret_cast<const char*>(data), size);
  const std::string path = gRoot + "/product.ini";
  std::string text = written;
  TPkgFindings f;
  TTxtForm form = PkgDecodeText(text, path, f);
  // UTF-8 comes through as written (without the mark); anything else is
  // Windows-1252 and comes out as its UTF-8 text.
  if (form == formUtf8) CHECK(text == written && f.list.empty());
  if (form == formCp1252) CHECK(text == TxtCp1252ToUtf8(written));
  if (form == formUtf8Bom && TxtIsUtf8(text)) CHECK(text == written.substr(3));
  if (PkgFindingsStop(f)) return 0;
  CHECK(TxtIsUtf8(text));
  PkgNormalizeLineEnds(text);
  std::vector<TPkgLine> lines = PkgSplitLines(text);
  TPkgScriptInput in{path, gRoot, {"[UNINSTALLER]"}};
  PkgCheckScript(PkgReadModel(lines), in, f);
  TPkgPrepared out = PkgExpandScript(lines, in, f);

  for (const TPkgFinding& x : f.list) {
    if (x.where.compare(0, gRoot.size(), gRoot) == 0 && x.where.find("/notes.txt") != std::string::npos) continue;
    int line = LineOf(x.where, path);
    CHECK(line >= 0 && line <= (int)lines.size());
  }
  std::vector<TPkgLine> packed = PkgSplitLines(out.script);
  // A script of comments only packs to nothing: no line has an origin then.
  if (out.script.empty()) return 0;
  CHECK(out.origin.size() == packed.size() + 1);
  for (size_t i = 1; i < out.origin.size(); ++i) {
    CHECK(out.origin[i] >= 1 && out.origin[i] <= (int)lines.size());
    CHECK(i == 1 || out.origin[i] >= out.origin[i - 1]);
  }
  bool plain = text.find(';') == std::string::npos && text.find("@file:") == std::string::npos &&
               text.find_first_of("*?") == std::string::npos && text.find("sub") == std::string::npos &&
               text.find("Source=.") == std::string::npos && text.find("Source=/") == std::string::npos &&
               text.find("Source=\\") == std::string::npos;
  if (plain) CHECK(out.script == text);
  return 0;
}
