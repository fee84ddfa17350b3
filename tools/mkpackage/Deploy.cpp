// mkpackage: the facts of a finished setup that deployment tools need (see
// Deploy.h).
#include "Deploy.h"

#include "PackSignature.h"
#include "PackScript.h"
#include "Package.h"
#include "Sha256.h"
#include "Strut.h"
#include "Builder.h"

namespace {

// The trailing backslash lets PkgUninstallKey append the product's key directly.
const char kUninstallRoot[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The SHA-256 of the whole file, its size and whether a certificate table
// ends it.
bool HashFile(const std::string& path, TPkgProduct& p) {
  TPkgFile f;
  if (!PkgOpenRead(path, f)) return false;
  int64_t size = PkgSize(f);
  // Collects the start of the file during the hashing pass, so that the signature check below
  // needs no second read.
  std::string head(kPackPeHeadBytes, '\0');
  TSha256 hash;
  std::string buffer(1 << 20, '\0');
  bool ok = size >= 0;
  for (int64_t done = 0; ok && done < size;) {
    int64_t got = PkgRead(f, &buffer[0], (int64_t)buffer.size());
    // A read that ends before the size taken at the start is a failure, so a file cut short
    // meanwhile never yields a digest.
    if (got <= 0) ok = false;
    else {
      if (done < (int64_t)head.size())
        head.replace((size_t)done, (size_t)std::min<int64_t>(got, (int64_t)head.size() - done),
                     buffer, 0, (size_t)got);
      hash.Add(buffer.data(), (size_t)got);
      done += got;
    }
  }
  PkgClose(f);
  if (!ok) return false;
  uint8_t digest[32];
  hash.Finish(digest);
  p.sha256 = TxtHexEncode(digest, 32);
  for (char& c : p.sha256) c = (char)TxtUpCase((uint8_t)c);
  p.size = (uint64_t)size;
  uint64_t end = 0;
  // The read that reaches the end of head is put in whole, so head may have grown and its size is
  // taken anew. For a file shorter than head only the file's own bytes count, not the zero
  // filling.
  size_t headBytes = (size_t)std::min<int64_t>(size, (int64_t)head.size());
  p.signedFile = PackSignedEnd((const uint8_t*)head.data(), headBytes, p.size, end) && end < p.size;
  return true;
}

// Needs p.script to be filled already. Trimming makes a value of nothing but spaces count as
// missing in the empty() tests further down.
std::string Global(const TPkgProduct& p, const char* key) {
  std::string value = TxtReadKey(p.script, "GLOBAL", key, fmtText);
  TxtTrimSpaces(value);
  return value;
}

}  // namespace

// The codes are Windows Installer's own, such as 3010 for ERROR_SUCCESS_REBOOT_REQUIRED. Only 3010
// and 1641 stand for an installed product. The winget words repeat (1620 and 1603 share one), so
// only the code identifies a row.
const std::vector<TPkgReturnCode> kPkgReturnCodes = {
    {3010, "rebootRequiredToFinish", "softReboot", "installed; a restart finishes it"},
    {1641, "rebootInitiated", "hardReboot", "installed; the setup restarts the machine"},
    {1602, "cancelledByUser", "failed", "cancelled or refused; nothing installed"},
    {1618, "installInProgress", "retry", "another setup program is running"},
    {1620, "contactSupport", "failed", "the package is damaged or of another version"},
    {1638, "alreadyInstalled", "failed", "a newer version of the product is installed"},
    {1639, "invalidParameter", "failed", "a switch of the command line is refused"},
    {1603, "contactSupport", "failed", "failed; what the run did was rolled back"},
};

const char kPkgSilentSwitches[] = "/VERYSILENT /SUPPRESSMSGBOXES /NORESTART";
const char kPkgSilentWithProgressSwitches[] = "/SILENT /SUPPRESSMSGBOXES /NORESTART";
// The quotes keep a path with spaces one argument once the placeholder is replaced.
const char kPkgInstallLocationSwitch[] = "/DIR=\"<INSTALLPATH>\"";
const char kPkgLogSwitch[] = "/LOG=\"<LOGPATH>\"";

// Starts from an empty p, so nothing of an earlier product survives. After a failure p holds only
// what was read up to that point, and the caller must go by the answer.
std::string PkgReadProduct(const std::string& path, TPkgProduct& p) {
  p = TPkgProduct();
  p.path = path;
  TPackage pkg;
  switch (PackageOpen(pkg, path)) {
    case openNone:
      // openNone covers a missing file too; the look at the path tells the two apart.
      return PkgStatPath(path).exists ? path + " carries no package" : path + " not found";
    case openDamaged: return path + ": the package is damaged";
    default: break;
  }
  // The script is read only from a package that passed the check. The package is closed on either
  // outcome, before HashFile opens the path for itself.
  bool ok = PackageVerify(pkg, nullptr) && PackageReadScript(pkg, p.script) == readOk;
  PackageClose(pkg);
  if (!ok) return path + ": the package is damaged";
  if (!HashFile(path, p)) return "cannot read " + path;
  p.product = Global(p, "Product");
  p.version = Global(p, "Version");
  p.publisher = Global(p, "Publisher");
  p.uninstallKey = Global(p, "Uninstall");
  p.displayName = Global(p, "Uninstall text");
  // The two bytes are "«" in UTF-8. A text such as "«Name» 2" sets the flag, and displayName
  // becomes the product's name, as the variable has no value before the setup runs.
  p.displayNameExpanded = p.displayName.find("\xC2\xAB") != std::string::npos;
  if (p.displayName.empty() || p.displayNameExpanded) p.displayName = p.product;
  ArchitectureFromText(Global(p, "Architecture"), p.x64);
  p.privileges = PrivilegesFromText(Global(p, "Privileges"));
  // The order matters, as the first scope is the default: privChoose offers all users before the
  // current user.
  switch (p.privileges) {
    case privUser: p.scopes = {scopeCurrentUser}; break;
    case privChoose: p.scopes = {scopeAllUsers, scopeCurrentUser}; break;
    case privAdmin: p.scopes = {scopeAllUsers}; break;
    default: p.scopes = {scopeLegacy}; break;
  }
  return "";
}

// The checks run in a fixed order and the first failure is the answer. A publisher or product of a
// single character is refused like a missing one.
std::string PkgManifestReady(const TPkgProduct& p) {
  if (p.version.empty()) return p.path + ": the script has no [GLOBAL] Version";
  if (p.version.find("\xC2\xAB") != std::string::npos)
    return p.path + ": [GLOBAL] Version " + p.version + " is expanded at run time; the manifests need the version itself";
  // These are the characters Windows refuses in file names.
  if (p.version.find_first_of("\\/:*?\"<>|") != std::string::npos)
    return p.path + ": [GLOBAL] Version " + p.version + " holds a character a package version cannot hold";
  if (p.publisher.size() < 2) return p.path + ": the script has no [GLOBAL] Publisher";
  if (p.publisher.find("\xC2\xAB") != std::string::npos)
    return p.path + ": [GLOBAL] Publisher " + p.publisher + " is expanded at run time; the manifests need the name itself";
  if (p.product.size() < 2) return p.path + ": the script has no [GLOBAL] Product";
  if (p.uninstallKey.empty())
    return p.path + ": the script has no [GLOBAL] Uninstall (the key that finds the installed product)";
  return "";
}

// Without "Privileges" no scope switch is given, whatever the scope. Otherwise each scope but
// scopeCurrentUser gets the all-users switch.
std::string PkgScopeSwitch(const TPkgProduct& p, TInstallScope scope) {
  if (p.privileges == privAbsent) return "";
  return scope == scopeCurrentUser ? kCurrentUserSwitch : kAllUsersSwitch;
}

const char* PkgScopeWord(TInstallScope scope) { return scope == scopeCurrentUser ? "user" : "machine"; }

// The scope decides only the root; scopeLegacy falls under HKEY_LOCAL_MACHINE, matching the
// "machine" of PkgScopeWord.
std::string PkgUninstallKey(const TPkgProduct& p, TInstallScope scope) {
  std::string root = scope == scopeCurrentUser ? "HKEY_CURRENT_USER\\" : "HKEY_LOCAL_MACHINE\\";
  return root + kUninstallRoot + p.uninstallKey;
}
