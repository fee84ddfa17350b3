// LogFingerprint: the fingerprint of an install log and where it is kept.
//
// The uninstaller runs with the rights of whoever installed, but the install
// log lies in the install folder, which others may be able to change. So the
// setup program stores the SHA-256 of the log it wrote (64 lowercase hex
// digits) as the value "InstallLogSHA256" of the product's uninstall
// registration (the key <key> below the HKEY_AUTO root's
// Software\Microsoft\Windows\CurrentVersion\Uninstall), which only the
// installing account's privilege level can write; every rewrite of the log
// rewrites it. The uninstaller checks the log
// against it before it removes anything.
//
// The fingerprint is that of the file's bytes (InstallLog.h: the UTF-8 text
// behind its mark, or an older log's Windows-1252). The functions take the
// log as the programs hold it, the text read (LogFileText); a text that
// opens with the mark is taken as the file's bytes already. A check holds
// when the digest is that of a form the text can have been read from: the
// UTF-8 file, the Windows-1252 file of an older log, or the bytes as given.
#pragma once
#include <string>

// The name of the registry value.
extern const char* const kLogFingerprintValue;  // "InstallLogSHA256"

// How a log compares with its stored fingerprint.
enum TLogTrust {
  logTrusted,        // the fingerprint is there and matches
  logChanged,        // the fingerprint is there and does not match
  logNoFingerprint,  // no fingerprint (no key, an older log, or no uninstall key name)
};

#ifdef _WIN32
#include <windows.h>

#include "SysResult.h"

// The SHA-256 of the bytes as 64 lowercase hex digits.
std::string LogFingerprintOf(const std::string& bytes);
// The registration key below the HKEY_AUTO root (RegUt); empty for an empty key name.
std::string LogFingerprintKey(const std::string& uninstallKey);
// Each of the following works on the registration below root (the machine's
// or the user's); without root, below the HKEY_AUTO root of the process's
// install mode.
// Writes the fingerprint of the log's bytes into the registration (made when
// missing); the registry's error when the value cannot be written,
// ERROR_INVALID_NAME for an empty key name.
TSysResult LogFingerprintStore(HKEY root, const std::string& uninstallKey, const std::string& logBytes);
TSysResult LogFingerprintStore(const std::string& uninstallKey, const std::string& logBytes);
// Removes the value, and the key when nothing else is left in it.
void LogFingerprintRemove(HKEY root, const std::string& uninstallKey);
void LogFingerprintRemove(const std::string& uninstallKey);
// The log's bytes against the stored fingerprint.
TLogTrust LogFingerprintCheck(HKEY root, const std::string& uninstallKey, const std::string& logBytes);
TLogTrust LogFingerprintCheck(const std::string& uninstallKey, const std::string& logBytes);
#endif
