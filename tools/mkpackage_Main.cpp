// mkpackage: command dispatch and the message sinks.
#include <cstdio>

#include "mkpackage.h"

namespace {

void ToStdout(const std::string& text) {
  // Written by length, so zero bytes inside the text do not cut it short; the flush keeps the
  // order against stderr when both go to one place.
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
    "  mkpackage --help | --version\n"
    "\n"
    "build and check stop with exit status 1, writing nothing, at any mistake of the\n"
    "script (each named with its line); --strict makes warnings stop them too.\n";

// Version of the builder: the script version it writes, and its own revision.
const char kVersion[] = "mkpackage 1.1 (setup scripts QV10C)\n";

}  // namespace

// Output passes through these two variables, so assigning another sink redirects the usage,
// version and failure texts without touching the commands.
TPkgSink gPkgOut = ToStdout;
TPkgSink gPkgErr = ToStderr;

// The answer is always 1, so a command can report and leave in one statement: return PkgFail(...).
int PkgFail(const std::string& text) {
  gPkgErr("mkpackage: " + text + "\n");
  return 1;
}

void PkgWarn(const std::string& text) { gPkgErr("mkpackage: warning: " + text + "\n"); }

std::string PkgNum(uint64_t value) { return std::to_string(value); }

int PkgMain(int argc, char** argv) {
  // Without arguments the command is empty, matches nothing below and ends at the usage on the
  // error sink with status 2; usage asked for by name goes to the output sink with 0.
  std::string command = argc >= 2 ? argv[1] : "";
  if (command == "build") return PkgBuildCommand(argc, argv);
  if (command == "list") return PkgListCommand(argc, argv);
  if (command == "extract") return PkgExtractCommand(argc, argv);
  if (command == "check") return PkgCheckCommand(argc, argv);
  if (command == "--help" || command == "-h" || command == "help") {
    gPkgOut(kUsage);
    return 0;
  }
  if (command == "--version") {
    gPkgOut(kVersion);
    return 0;
  }
  gPkgErr(kUsage);
  return 2;
}
