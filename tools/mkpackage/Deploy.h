// mkpackage: what deployment tools need to know of a finished setup program,
// read from the file itself (its bytes, its signature and the script inside
// its package). The manifests (mkpackage manifest) state these facts and the
// trial run (mkpackage test) checks them, so both read them here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "InstallMode.h"

// An exit code of the setup program and how each deployment tool is told to
// read it.
struct TPkgReturnCode {
  int32_t code;
  const char* winget;   // winget's ReturnResponse
  const char* intune;   // Intune's return-code type
  const char* meaning;
};
// Every code other than 0 that the setup program exits with.
extern const std::vector<TPkgReturnCode> kPkgReturnCodes;

// The command lines deployment tools give the setup program.
extern const char kPkgSilentSwitches[];              // no window, no box, no restart
extern const char kPkgSilentWithProgressSwitches[];  // the progress window only
extern const char kPkgInstallLocationSwitch[];       // with winget's <INSTALLPATH>
extern const char kPkgLogSwitch[];                   // with winget's <LOGPATH>

struct TPkgProduct {
  std::string path;         // the setup file as given
  std::string sha256;       // of the whole file, 64 upper-case hex digits
  uint64_t size = 0;
  bool signedFile = false;  // carries an Authenticode signature
  std::string script;       // [SETUPINFO] as stored (Windows-1252)
  // [GLOBAL] keys, in UTF-8.
  std::string product, version, publisher, displayName, uninstallKey;
  // "Uninstall text" names «variables» (expanded at run time): displayName is
  // then the product's name.
  bool displayNameExpanded = false;
  bool x64 = false;
  TPrivileges privileges = privAbsent;
  // The scopes the script lets a run install for, the default first.
  std::vector<TInstallScope> scopes;
};

// Reads the setup at path: opens and checks its package, hashes the file and
// reads the script. Answers the empty text or why it cannot.
std::string PkgReadProduct(const std::string& path, TPkgProduct& p);
// What the manifests need beyond that (a literal version, a publisher, an
// uninstall key): the empty text or the first that is missing.
std::string PkgManifestReady(const TPkgProduct& p);

// The scope's switch (/ALLUSERS, /CURRENTUSER; none for a script without
// "Privileges") and winget's word for it ("machine", "user").
std::string PkgScopeSwitch(const TPkgProduct& p, TInstallScope scope);
const char* PkgScopeWord(TInstallScope scope);
// The uninstall registration's key with its root, as the setup writes it for
// that scope: HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\KEY.
std::string PkgUninstallKey(const TPkgProduct& p, TInstallScope scope);
