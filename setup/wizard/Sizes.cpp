// wizard: size texts and the folder-name test of the wizard.
#include "FilesUt.h"
#include "Strut.h"
#include "Wizard.h"

std::string FormatSize(uint64_t n) {
  static const char* const kUnits[] = {"", "Kb", "Mb", "Gb"};
  double v = (double)n;
  int k = 0;
  while (v >= 1024.0 && k < 3) {
    v /= 1024.0;
    ++k;
  }
  uint64_t whole = (uint64_t)v;
  int hundredths = (int)((v - (double)whole) * 100.0);
  // "whole,hh unit", the hundredths left out when they are zero.
  std::string text;
  TxtAppendDecimal(text, whole);
  if (hundredths != 0) {
    text += ',';
    TxtAppendDecimal(text, (uint64_t)hundredths, 2);
  }
  text += ' ';
  text += kUnits[k];
  return text;
}

bool FolderNameValid(const std::string& folder) {
  if (folder.empty()) return false;
  bool letter = (folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z');
  if (folder.size() == 2 && letter && folder[1] == ':') return true;
  return FsIsValidPath(folder);
}
