// UninstallSwitches: the uninstaller's command line: the install log's path
// (as the uninstall registration gives it, quoted or not), with the switches
// of an unattended removal in front of it or behind it:
//
//   qvuninst.exe /S C:\Program Files\Product\Instlog.lsl
//   qvuninst.exe /VERYSILENT /LOG=C:\logs\remove.txt "C:\Program Files\Product\Instlog.lsl"
//   qvuninst.exe "C:\Program Files\Product\Instlog.lsl" /S /NORESTART
//
// /S, /SILENT and /VERYSILENT all remove everything without a window or a
// question; /LOG=file writes the diagnostic log (also in interactive runs);
// /NORESTART is accepted (the uninstaller never restarts the machine).
// Without a log path the program's own folder's Instlog.lsl is meant
// (UninstallArguments, Start.h).
#pragma once
#include <string>

struct TUninstallSwitches {
  bool unattended = false;
  std::string installLog;  // the install log's path
  std::string diagLog;     // /LOG=file
  std::string error;       // empty: accepted
};

TUninstallSwitches ReadUninstallSwitches(const std::string& arguments);
// Whether a refused line asked for no windows (the refusal is then only logged).
bool UninstallLineQuiet(const std::string& arguments);
