// CmdSwitches: reading the switches of a program's command line against the
// program's table of switches.
//
// A command line is words separated by blanks; a double quote anywhere in a
// word starts or ends a quoted part in which blanks belong to the word (the
// quotes themselves are dropped). A word that opens with "/" is a switch:
//
//   /NAME           a flag
//   /NAME=value     a switch with a value (for some, also /NAME alone)
//   /NAME:KEY=value a switch with a key and a value (e.g. /SET:SERIAL=x)
//   /D=rest         a switch that takes the rest of the command line, blanks
//                   included (one pair of enclosing quotes dropped); it must
//                   come last, like NSIS's /D=
//
// Names match the table ignoring ASCII case, in any order. Any switch that is
// not in the table, or whose form does not fit its row (a value where none
// goes, none where one is needed, a malformed key), refuses the whole command
// line: the caller stops before doing anything, with the error text saying
// which word and why. Words that do not open with "/" are the program's own
// (e.g. "TEST=1", "LNG=DE"): they are handed back as they stand, quotes
// dropped; or, for a program that takes a path behind its switches, the first
// of them starts that path, which takes the rest of the line up to the
// switches of the table that may close it ("C:\P F\log.lsl /S").
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum TSwitchForm : int32_t {
  swFlag,        // /NAME, no value
  swValue,       // /NAME=value, value not empty
  swList,        // /NAME=value, value may be empty (e.g. an empty list)
  swOptValue,    // /NAME alone, or /NAME=value with a value
  swRest,        // /NAME=rest of the line
  swKeyValue,    // /NAME:KEY=value, KEY letters, digits, "_", "@", "." or "-"
};

struct TSwitchDef {
  const char* name;  // without the "/"
  TSwitchForm form;
  int32_t id;        // what the caller knows the switch by
};

struct TSwitch {
  int32_t id;
  std::string key;    // swKeyValue: KEY
  std::string value;  // quotes dropped
};

struct TSwitchTable {
  const TSwitchDef* defs;
  size_t count;
  // The first word without "/" takes the rest of the line as `rest`
  // (for a path given unquoted with blanks); else such words go to `words`.
  bool restAfterSwitches;
};

struct TCmdLine {
  std::vector<TSwitch> switches;  // in command-line order
  std::vector<std::string> words; // the words without "/"
  std::string rest;               // restAfterSwitches: the text behind the switches
  std::string error;              // empty: accepted; else what was refused and why
  bool Accepted() const { return error.empty(); }
  // The last switch of that id, or null.
  const TSwitch* Find(int32_t id) const;
};

TCmdLine ParseCmdSwitches(const std::string& text, const TSwitchTable& table);

// Whether one of the words of text (quotes dropped), ASCII case ignored, is
// "/" + one of names: for a refused line, whether it asked for no windows
// (the refusal is then not shown in a message box).
bool CmdLineHasFlag(const std::string& text, const std::vector<std::string>& names);
// The value of the first word "/" + name + "=value" (quotes dropped, ASCII case
// of the name ignored), empty when none: for a refused line, where its /LOG=
// asked the refusal to be written.
std::string CmdLineLooseValue(const std::string& text, const std::string& name);
// text with the value of every word "/" + name + ":KEY=value" (ASCII case of
// the name ignored) replaced by "***": the command line as a log may show it
// when those values are secrets (a serial number given with /SET).
std::string CmdLineMasked(const std::string& text, const std::string& name);
