// The operations that wait for the restart as the system keeps them: strings
// in pairs in the system's path form, read into operations and taken back
// by their source.
#include "RestartOps.h"

#include <gtest/gtest.h>

namespace {

// Renders the operations as one string in list order, so a single comparison checks count, order,
// paths and flags. An empty target prints as deleted whatever op.replace holds.
std::string Describe(const std::vector<TRestartOp>& ops) {
  std::string d;
  for (const TRestartOp& op : ops)
    d += "[" + op.source + (op.target.empty() ? " deleted" : (op.replace ? " replaces " : " -> ") + op.target) + "]";
  return d;
}

TEST(RestartOps, StringsReadInPairs) {
  struct Row {
    const char* what;
    // Source first, then target: a leading "!" on the target reads as a replacement, and an empty
    // target as a deletion.
    std::vector<std::wstring> strings;
    const char* expect;
  } rows[] = {
      {"none", {}, ""},
      {"a replacement", {L"\\??\\C:\\P\\qvn1.tmp", L"!\\??\\C:\\P\\a.dll"}, "[C:\\P\\qvn1.tmp replaces C:\\P\\a.dll]"},
      {"a move without the marker", {L"\\??\\C:\\a", L"\\??\\C:\\b"}, "[C:\\a -> C:\\b]"},
      {"a deletion", {L"\\??\\C:\\P\\old.dll", L""}, "[C:\\P\\old.dll deleted]"},
      {"paths without the system's prefix", {L"C:\\a", L"!C:\\b"}, "[C:\\a replaces C:\\b]"},
      {"a pair cut short is left out",
       {L"\\??\\C:\\a", L"", L"\\??\\C:\\dangling"},
       "[C:\\a deleted]"},
      {"several in order",
       {L"\\??\\C:\\x", L"", L"\\??\\C:\\n", L"!\\??\\C:\\t", L"\\??\\C:\\P", L""},
       "[C:\\x deleted][C:\\n replaces C:\\t][C:\\P deleted]"},
  };
  for (const Row& r : rows) EXPECT_EQ(Describe(RestartOpsFromStrings(r.strings)), r.expect) << r.what;
}

TEST(RestartOps, DropTakesEveryPairOfTheSourceOnly) {
  struct Row {
    const char* what;
    std::wstring path;
    int32_t dropped;
    std::vector<std::wstring> kept;
  } rows[] = {
      {"the source, ASCII case ignored", L"c:\\p\\QVN1.TMP", 1, {L"\\??\\C:\\other", L""}},
      {"a target is no match", L"C:\\P\\a.dll", 0,
       {L"\\??\\C:\\P\\qvn1.tmp", L"!\\??\\C:\\P\\a.dll", L"\\??\\C:\\other", L""}},
      {"a part of a path is no match", L"C:\\P", 0,
       {L"\\??\\C:\\P\\qvn1.tmp", L"!\\??\\C:\\P\\a.dll", L"\\??\\C:\\other", L""}},
  };
  for (const Row& r : rows) {
    // Built anew for each row because DropRestartOps edits the vector in place; a row that drops 0
    // must find all four strings unchanged.
    std::vector<std::wstring> strings = {L"\\??\\C:\\P\\qvn1.tmp", L"!\\??\\C:\\P\\a.dll", L"\\??\\C:\\other", L""};
    EXPECT_EQ(DropRestartOps(strings, r.path), r.dropped) << r.what;
    EXPECT_EQ(strings, r.kept) << r.what;
  }
  // The same source twice goes twice; a pair cut short goes with the drop.
  std::vector<std::wstring> twice = {L"\\??\\C:\\a", L"", L"\\??\\C:\\b", L"", L"\\??\\C:\\A", L"!\\??\\C:\\c",
                                     L"\\??\\C:\\dangling"};
  // Seven strings go in: two pairs match, C:\a and C:\A, and the lone last string is removed
  // without being counted, so the result is 2 and not 3.
  EXPECT_EQ(DropRestartOps(twice, L"C:\\a"), 2);
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(twice, (std::vector<std::wstring>{L"\\??\\C:\\b", L""}));
}

}  // namespace
