// Path and value texts of any bytes: the pure path logic, the date-time reader
// and the registry text forms must answer without reading outside their texts,
// and keep their promises (valid paths fit the system's buffers, the folder
// part ends in "\", a split command line is the line with blanks between).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FilesUt.h"
#include "RegUt.h"
#include "TimeUt.h"

namespace {

// Every candidate whose length is a multiple of 3 counts as an existing file.
bool EveryThird(const std::string& path) { return path.size() % 3 == 0; }

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::string text((const char*)data, size);

  if (FsIsValidPath(text)) {
    Check(text.size() <= (size_t)fsMaxPath && text.find('\0') == std::string::npos);
    Check(text.size() == 3 || text.back() != '\\');
  }
  std::string name = FsNamePart(text);
  Check(name.empty() || FsIsValidName(name));
  std::string dir = FsDirPart(text);
  Check(!dir.empty() && dir.back() == '\\' && dir.size() <= text.size() + 1);
  std::string root = FsRootPart(text);
  Check(text.compare(0, root.size(), root) == 0);

  std::string program, arguments;
  if (FsSplitCommandLineBy(text, EveryThird, program, arguments)) {
    Check(!program.empty() && program.size() % 3 == 0 && program.size() <= (size_t)fsMaxPath);
    size_t at = text.find(program);
    Check(at != std::string::npos);
    Check(text.size() >= arguments.size() &&
          text.compare(text.size() - arguments.size(), arguments.size(), arguments) == 0);
  } else {
    Check(program.empty() && arguments.empty());
  }

  TTimeFields t = TimeParse(text);
  (void)t;

  int32_t value = 5;
  if (!RegTextToInt(text, value)) Check(value == 5);
  for (const char* typeName : {"TEXT", "BINARY", "INTEGER", "X"}) {
    uint32_t type;
    std::string bytes = RegDataFromText(text, typeName, type);
    std::string back, backType;
    RegTextFromData(bytes, type, back, backType);
    if (type == regBinary) Check(back.size() == bytes.size() * 2);
    if (type == regText) Check(back == text.substr(0, text.find('\0')));
    // The text itself taken as stored data of each type.
    RegTextFromData(text, type, back, backType);
  }
  return 0;
}
