// mkpackage: the script as the publisher writes it, checked and turned into
// the script that goes into the package. Everything here runs before the
// builder writes a byte, so that a mistake ends the build with a message
// naming the file and line instead of a setup that fails on the end user's
// machine.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "TextCodec.h"

// ---- findings -------------------------------------------------------------------

enum TPkgLevel { levelNote, levelWarning, levelError };

struct TPkgFinding {
  TPkgLevel level;
  std::string where;  // "product.ini:12", "product.ini" or "stub installer.exe"
  std::string text;
};

// Everything the checks found, in the order found.
struct TPkgFindings {
  std::vector<TPkgFinding> list;
  bool strict = false;  // warnings end the build as errors do
};

void PkgAdd(TPkgFindings& f, TPkgLevel level, const std::string& where, const std::string& text);
// "FILE:LINE" (or FILE alone for line 0).
std::string PkgAt(const std::string& file, int line);
// True when the build must stop: an error, or a warning under --strict.
bool PkgFindingsStop(const TPkgFindings& f);
// Shows every finding on the message sink, each as "mkpackage: WHERE: [warning: |note: ]TEXT".
void PkgShowFindings(const TPkgFindings& f);

// ---- the written script, line by line (Lines.cpp) -------------------------

// One line of the script as written, with its 1-based number in the file.
struct TPkgLine {
  std::string text;
  int number;
};

// A key and the continuation lines of its value.
struct TPkgKey {
  std::string name;                 // as written (before "=")
  std::string value;                // the key line's value
  std::vector<TPkgLine> continued;  // the lines that continue it, as written
  int line;
};

struct TPkgSection {
  std::string name;  // between the brackets
  int line;
  std::vector<TPkgKey> keys;
};

// One record of a list (FILES, REGISTER, MENU, EXECUTE, Obsoletes).
struct TPkgRecord {
  std::string text;  // fields joined by kTxtFieldEnd
  int line;
};

struct TPkgScriptModel {
  std::vector<TPkgSection> sections;
  std::vector<TPkgLine> strays;  // lines that are neither section, key, comment nor continuation
};

// Splits a script (CR LF lines) into lines; a line whose first non-blank
// byte is ";" is a comment.
std::vector<TPkgLine> PkgSplitLines(const std::string& script);
bool PkgIsComment(const std::string& line);
TPkgScriptModel PkgReadModel(const std::vector<TPkgLine>& lines);
// The section of that name (ASCII case ignored), or nullptr.
const TPkgSection* PkgFindSection(const TPkgScriptModel& m, const std::string& name);
const TPkgKey* PkgFindKey(const TPkgSection* s, const std::string& name);
// The records of a list key, the way the setup program reads the list: the
// key line's value and each continuation line, split at kTxtItemEnd.
std::vector<TPkgRecord> PkgListRecords(const TPkgKey& key);
// A record's fields as name and value.
std::vector<std::pair<std::string, std::string>> PkgRecordFields(const std::string& record);

// ---- what the system reads (Known.cpp) ------------------------------------

// Whether the system reads the section; nearest gets the closest known
// section name when it does not (empty when none is near).
bool PkgKnownSection(const std::string& section, std::string& nearest);
// A key's name without its language suffix "^XX".
std::string PkgPlainKey(const std::string& key);
// Whether the system reads that key in that section (language suffix
// "^XX" allowed); nearest gets the closest known key.
bool PkgKnownKey(const std::string& section, const std::string& key, std::string& nearest);
// Fields of the records of a list ("FILES", "REGISTER", "MENU", "EXECUTE", "Obsoletes").
bool PkgKnownField(const std::string& list, const std::string& field, std::string& nearest);
bool PkgKnownPageCode(const std::string& code, std::string& nearest);
bool PkgSystemVariable(const std::string& name);
// The closest name of the table to the given one (ASCII case ignored),
// or the empty text when none is near.
std::string PkgNearest(const std::string& name, const std::vector<std::string>& table);

// ---- text encoding (Encoding.cpp) -----------------------------------------

// Makes a text as its author saved it UTF-8, the form the package holds:
// one that opens with the byte-order mark loses it and must be well-formed
// UTF-8 (an error names the line and byte of the first sequence that is
// not); one without it that is not well-formed UTF-8 is Windows-1252 and is
// converted (a note says so; a warning names the first byte that is not
// UTF-8 when the text holds UTF-8 sequences too). Every character is
// allowed. Answers the form the text was saved in.
TTxtForm PkgDecodeText(std::string& text, const std::string& file, TPkgFindings& f);

// ---- the stub (Stub.cpp) --------------------------------------------------

// The stub must be a 32-bit Windows program of ours (it carries the
// single-instance name "QUAVSETUP") that carries no package yet.
void PkgCheckStub(const std::string& stub, TPkgFindings& f);

// ---- checks and preparation (Check.cpp, Expand.cpp) -------------

struct TPkgScriptInput {
  std::string path;                 // the script file
  std::string root;                 // --root
  std::vector<std::string> entries; // names given with --entry
};

// The script to pack and, per line of it, the line of the written script it
// comes from (1-based; index 0 unused).
struct TPkgPrepared {
  std::string script;
  std::vector<int> origin;
};

// Checks the written script (already in the code page) and records findings.
void PkgCheckScript(const TPkgScriptModel& m, const TPkgScriptInput& in, TPkgFindings& f);
// Part of it (CheckTexts.cpp): a warning for each text a listed
// page needs that the script does not give and that has no built-in text.
void PkgCheckTexts(const TPkgScriptModel& m, const TPkgScriptInput& in, TPkgFindings& f);
// Drops comment lines, reads "@file:" texts and expands folder and wildcard
// sources; findings for what cannot be read or matches nothing.
TPkgPrepared PkgExpandScript(const std::vector<TPkgLine>& lines, const TPkgScriptInput& in,
                             TPkgFindings& f);
// The whole road from the script file to the script to pack: read, convert,
// check, expand. Answers false (with findings) when the build must stop.
bool PkgPrepareScript(const TPkgScriptInput& in, TPkgFindings& f, TPkgPrepared& out);

// ---- folders (Folder.cpp) -------------------------------------------------

// The plain files below a folder, as paths relative to it written with "/",
// sorted bytewise; recursive descends into subfolders. False when the folder
// cannot be read.
bool PkgListFolder(const std::string& folder, bool recursive, std::vector<std::string>& files);
bool PkgIsFolder(const std::string& path);
// A name for a message: its bytes that are not UTF-8 written as \xNN.
std::string PkgShownName(const std::string& name);
// A wildcard pattern of "*" and "?" matches a name (ASCII case ignored, as
// the Windows file system does).
bool PkgWildcardMatch(const std::string& pattern, const std::string& name);
