// Fuzzes the package builder's reading of a setup script: the line-end
// normalisation and the rewrite of the [FILES] list on arbitrary scripts,
// against a small root folder of real files. The rewrite changes nothing
// outside the list's value, gives every job its own entry name and a file
// below the root, and leaves a list in which the setup program finds each
// job's record and no "Source" field.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Strut.h"
#include "BuilderFuzz.h"
#include "Builder.h"

namespace {

std::string gRoot;


// The records of the list as the setup program reads them.
std::vector<std::string> ListRecords(const std::string& script) {
  std::vector<std::string> records;
  std::string list = TxtReadKey(script, "FILES", "List", fmtList);
  int32_t n = TxtCountTkns(list, kTxtItemEnd);
  for (int32_t i = 0; i < n; ++i) {
    std::string item;
    TxtGetTkn(list, item, kTxtItemEnd, i, 0);
    records.push_back(item);
  }
  return records;
}

// Whether a record of the list ends in the field end's character (in either
// of its stored forms), so that a field added behind it runs into the field
// end, or already holds such a run.
bool RunsIntoFieldEnd(const std::string& script) {
  std::string raw = TxtReadKey(script, "FILES", "List", fmtRaw);
  for (const std::string mark : {std::string("\xF7"), std::string("\xC3\xB7")})
    for (size_t at = raw.find(mark); at != std::string::npos; at = raw.find(mark, at + 1)) {
      size_t next = at + mark.size();
      if (next == raw.size() || raw[next] == '\r' || raw[next] == '\xA7' || raw.compare(next, 2, kTxtItemEnd) == 0)
        return true;
    }
  return raw.find("\xF7\xF7\xF7") != std::string::npos || raw.find("\xC3\xB7\xC3\xB7\xC3\xB7") != std::string::npos;
}

// How many bytes the setup program strips from the start of the list's value.
size_t StrippedLead(const std::string& script) {
  std::string raw = TxtReadKey(script, "FILES", "List", fmtRaw);
  size_t n = 0;
  while (n < raw.size() && ((uint8_t)raw[n] <= 0x20 || raw[n] == '"')) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/fuzz_mkpackage_XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  gRoot = folder;
  FuzzWriteFile(gRoot + "/a", "a");
  FuzzWriteFile(gRoot + "/b.txt", "");
  if (mkdir((gRoot + "/sub").c_str(), 0700) != 0) std::abort();
  FuzzWriteFile(gRoot + "/sub/c", "ccc");
  gPkgOut = FuzzQuiet;
  gPkgErr = FuzzQuiet;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 16384) return 0;
  // The first byte picks the names taken before the list (the builder's
  // --entry names); the rest is the script.
  std::vector<std::string> taken;
  if (data[0] & 1) taken.push_back("[UNINSTALLER]");
  if (data[0] & 2) taken.push_back("[0000]");
  if (data[0] & 4) taken.push_back("[0002]");
  const std::vector<std::string> before = taken;
  std::string script(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::string raw = script;
  PkgNormalizeLineEnds(script);
  size_t bare = 0;
  for (size_t i = 0; i < raw.size(); ++i) bare += raw[i] == '\n' && (i == 0 || raw[i - 1] != '\r');
  CHECK(script.size() == raw.size() + bare);
  for (size_t i = 0; i < script.size(); ++i) CHECK(script[i] != '\n' || (i > 0 && script[i - 1] == '\r'));

  const std::string normal = script;
  const TTxtKeyPos pos = TxtLocateKey(normal, "FILES", "List", fmtRaw);
  std::vector<TPkgJob> jobs;
  std::string error = PkgRewriteScript(script, gRoot, taken, jobs);
  if (!error.empty()) {
    CHECK(error.compare(0, 5, "line ") == 0);
    return 0;
  }
  if (jobs.empty()) {
    CHECK(script == normal && taken == before);
    return 0;
  }
  // Only the list's value changed.
  CHECK(pos.valueStart >= 0);
  const size_t head = (size_t)pos.valueStart, tail = normal.size() - head - pos.valueLen;
  CHECK(script.compare(0, head, normal, 0, head) == 0);
  CHECK(script.size() >= head + tail &&
        script.compare(script.size() - tail, tail, normal, normal.size() - tail, tail) == 0);

  std::vector<std::string> names;
  for (const TPkgJob& job : jobs) {
    CHECK(!job.name.empty() && job.path.compare(0, gRoot.size() + 1, gRoot + "/") == 0);
    CHECK(std::find(before.begin(), before.end(), job.name) == before.end());
    CHECK(std::find(names.begin(), names.end(), job.name) == names.end());
    names.push_back(job.name);
  }
  // A field whose value ends in 0xF7 runs into the field end of a field
  // added behind it: the record format cannot hold it, so such lists are not
  // compared.
  if (RunsIntoFieldEnd(normal) || RunsIntoFieldEnd(script)) return 0;
  // Removing the first field of the key's line can bring blanks or quotes
  // that open the next field to the value's start, where the setup program
  // strips them: such lists are not compared either.
  if (StrippedLead(normal) != StrippedLead(script)) return 0;
  std::vector<std::string> records = ListRecords(script);
  for (const std::string& record : records)
    CHECK(TxtLocateKey(record, "", "Source", fmtRecord).valueStart < 0);
  for (const std::string& name : names) {
    bool found = false;
    for (const std::string& record : records) found |= TxtReadKey(record, "", "Pack id", fmtRecord) == name;
    CHECK(found);
  }
  return 0;
}
