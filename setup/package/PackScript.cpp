// PackScript: the script entry, decoded by its package's form.
#include "PackScript.h"

#include "TextCodec.h"

const char* const kPackScriptEntry = "[SETUPINFO]";

TPackRead PackageReadScript(TPackage& pkg, std::string& out) {
  std::string bytes;
  TPackRead read = PackageRead(pkg, kPackScriptEntry, bytes);
  out = read == readOk ? TxtStoredToUtf8(bytes, pkg.scriptUtf8) : std::string();
  return read;
}
