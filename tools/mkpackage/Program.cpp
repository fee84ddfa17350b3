// mkpackage: the package builder's program entry.
#include "Builder.h"

#ifdef _WIN32
#include <windows.h>

#include <string>
#include <vector>

#include "TextCodec.h"

// The words of the command line as UTF-8, as the builder takes every text.
int main() {
  int argc = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> words;
  for (int i = 0; wide && i < argc; ++i) words.push_back(TxtUtf8(wide[i]));
  if (wide) LocalFree(wide);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  return PkgMain((int)words.size(), argv.data());
}
#else
int main(int argc, char** argv) { return PkgMain(argc, argv); }
#endif
