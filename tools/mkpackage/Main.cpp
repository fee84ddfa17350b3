// mkpackage: command dispatch and the message sinks.
#include <algorithm>
#include <cstdio>

#include "Builder.h"

namespace {

// Chooses a subcommand by argv[1], hands it the whole argument list and returns its result, and
// supplies the argument reading and message output that commands share. Messages go through
// gPkgOut and gPkgErr, which start as the stdout and stderr writers and can be assigned other
// sinks. PkgReadWords sorts the words into a TPkgWords, with PkgOptionValue splitting options from
// their values; Flag and Value then look them up. The reading functions return an error text, and
// an empty one means success.
void ToStdout(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

void ToStderr(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

const char kUsage[] =
    "usage:\n"
    "  mkpackage build --stub STUB.exe --script SCRIPT.ini --root DIR --out SETUP.exe\n"
    "                  [--entry NAME=FILE ...] [--strict]\n"
    "  mkpackage check SCRIPT.ini --root DIR [--stub STUB.exe] [--entry NAME=FILE ...] [--strict]\n"
    "  mkpackage list SETUP.exe\n"
    "  mkpackage extract SETUP.exe NAME [--out FILE]\n"
    "  mkpackage manifest SETUP.exe [--id Publisher.Product] [--url URL] [--out DIR]\n"
    "  mkpackage test SETUP.exe [--upgrade-from OLD.exe] [--junit FILE] [--keep]\n"
    "                 [--probe PROBE.exe] [--base-prefix DIR]\n"
    "  mkpackage --help | --version\n"
    "\n"
    "build and check stop with exit status 1, writing nothing, at any mistake of the\n"
    "script (each named with its line); --strict makes warnings stop them too.\n";

// Version of the builder: the script version it writes, and its own revision.
const char kVersion[] = "mkpackage 1.1 (setup scripts QV10C)\n";

}  // namespace

TPkgSink gPkgOut = ToStdout;
TPkgSink gPkgErr = ToStderr;

// Returns 1, the exit status of a failed command, so that a caller can report and leave with
// "return PkgFail(...)".
int PkgFail(const std::string& text) {
  gPkgErr("mkpackage: " + text + "\n");
  return 1;
}

void PkgWarn(const std::string& text) { gPkgErr("mkpackage: warning: " + text + "\n"); }

std::string PkgNum(uint64_t value) { return std::to_string(value); }

std::string PkgOptionValue(int argc, char** argv, int& i, std::string& name, std::string& value) {
  name = argv[i];
  size_t eq = name.find('=');
  // "--out=a=b" splits at the first "=" into "--out" and "a=b", and i stays where it is.
  if (name.compare(0, 2, "--") == 0 && eq != std::string::npos) {
    value = name.substr(eq + 1);
    name.resize(eq);
    return "";
  }
  if (i + 1 >= argc) return "missing value after " + name;
  // Moves i onto the value, so the caller's loop continues behind it. The next word is taken as it
  // stands, even when it starts with "--".
  value = argv[++i];
  return "";
}

bool TPkgWords::Flag(const std::string& name) const {
  return std::find(flags.begin(), flags.end(), name) != flags.end();
}

std::string TPkgWords::Value(const std::string& name, const std::string& otherwise) const {
  // The first of several equal options counts.
  for (const auto& v : values)
    if (v.first == name) return v.second;
  return otherwise;
}

std::string PkgReadWords(int argc, char** argv, int first, const std::vector<std::string>& flags,
                         const std::vector<std::string>& options, const std::string& usage, TPkgWords& out) {
  for (int i = first; i < argc; ++i) {
    std::string word = argv[i], value;
    // Flags are tried first because they take no value; PkgOptionValue would swallow the word
    // after them.
    if (std::find(flags.begin(), flags.end(), word) != flags.end()) {
      out.flags.push_back(word);
    } else if (word.compare(0, 2, "--") != 0) {
      if (!out.file.empty()) return "more than one setup file: " + out.file + ", " + word;
      out.file = word;
    } else {
      // Cuts word down to the bare option name, which the search in options needs. On an error,
      // out keeps what was read so far.
      std::string error = PkgOptionValue(argc, argv, i, word, value);
      if (!error.empty()) return error;
      if (std::find(options.begin(), options.end(), word) == options.end()) return "unknown option " + word;
      out.values.emplace_back(word, value);
    }
  }
  return out.file.empty() ? "usage: " + usage : "";
}

std::vector<std::string> PkgSplit(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  for (size_t at = 0;;) {
    size_t end = text.find(separator, at);
    std::string piece = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Only line splitting drops the "\r" and an empty last piece: "a\r\n" gives one piece, "a".
    // With ',' as the separator, "a,," gives three, two of them empty.
    if (separator == '\n' && !piece.empty() && piece.back() == '\r') piece.pop_back();
    if (end == std::string::npos) {
      if (separator != '\n' || !piece.empty()) pieces.push_back(piece);
      return pieces;
    }
    pieces.push_back(piece);
    at = end + 1;
  }
}

int PkgMain(int argc, char** argv) {
  std::string command = argc >= 2 ? argv[1] : "";
  if (command == "build") return PkgBuildCommand(argc, argv);
  if (command == "list") return PkgListCommand(argc, argv);
  if (command == "extract") return PkgExtractCommand(argc, argv);
  if (command == "check") return PkgCheckCommand(argc, argv);
  if (command == "manifest") return PkgManifestCommand(argc, argv);
  if (command == "test") return PkgTestCommand(argc, argv);
  if (command == "--help" || command == "-h" || command == "help") {
    gPkgOut(kUsage);
    return 0;
  }
  if (command == "--version") {
    gPkgOut(kVersion);
    return 0;
  }
  gPkgErr(kUsage);
  // Status 2 marks a missing or unknown command, apart from the 1 of PkgFail.
  return 2;
}
