// The Restart Manager as a script, for the tests of files in use (the
// system's finds nothing under Wine): the holders it reports, the error its
// Close answers, and every call and the files it was asked about.
#pragma once
#include <string>
#include <vector>

#include "FileHolders.h"

class TScriptedHolders : public TFileHolderPort {
 public:
  std::vector<TFileHolder> holders;
  uint32_t closeError = 0;
  std::vector<std::string> calls;  // "find", "close", "restart", "end"
  std::vector<std::string> files;  // what Find was asked about

  uint32_t Find(const std::vector<std::string>& f, std::vector<TFileHolder>& out) override {
    calls.push_back("find");
    files = f;
    out = holders;
    return 0;
  }
  uint32_t Close() override {
    calls.push_back("close");
    return closeError;
  }
  uint32_t Restart() override {
    calls.push_back("restart");
    return 0;
  }
  void End() override { calls.push_back("end"); }
};
