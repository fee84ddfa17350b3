// mkpackage manifest SETUP.exe [--id Publisher.Product] [--url URL] [--out DIR]:
// the package managers' descriptions of a finished setup, written from the
// file itself: winget's multi-file manifest (version, default locale,
// installer; manifest version 1.6.0) and an Intune Win32 app description
// (JSON). Both name the SHA-256 of exactly the file read, so the file must
// not change afterwards: sign first, then write the manifests.
#include <cstdio>

#include "Strut.h"
#include "Builder.h"
#include "Deploy.h"

namespace {

// Turns the product data read from one setup into four texts, three YAML manifests and one JSON
// description, and writes them under names that begin with the package identifier.
// PkgManifestCommand leads the way: arguments, PkgReadProduct, PkgManifestReady, the checks of
// identifier and URL, then the text builders, and WriteFile last. The builders only read the same
// TPkgProduct and return strings, so version, names and hash agree across the files. Texts placed
// in YAML or JSON values must pass through Yaml or Json first, unless they are fixed words or the
// hash.
const char kManifestVersion[] = "1.6.0";
const char kLocale[] = "en-US";
// The domain ending .invalid is reserved and never resolves, so a manifest published with this
// address fails to download instead of fetching a foreign file.
const char kUrlPlaceholder[] = "https://example.invalid/replace-with-the-download-url.exe";

struct TManifestArgs {
  std::string setup, id, url, out = ".";
};

std::string ParseArgs(int argc, char** argv, TManifestArgs& a) {
  TPkgWords w;
  // Reading starts at argv[2], behind the program and the command. The fields are copied even
  // after an error, so the returned text must be checked before they are used.
  std::string error = PkgReadWords(argc, argv, 2, {}, {"--id", "--url", "--out"},
                                   "mkpackage manifest SETUP.exe [--id Publisher.Product] [--url URL] [--out DIR]", w);
  a.setup = w.file;
  a.id = w.Value("--id");
  a.url = w.Value("--url");
  a.out = w.Value("--out", ".");
  return error;
}

// A part of an identifier: letters and digits of the text (winget refuses
// blanks, dots and the characters of paths), at most 32.
std::string IdPart(const std::string& text) {
  // "My Tool 2.0" becomes "MyTool20". Nothing may be left at all, which DefaultId has to expect.
  std::string part;
  for (char c : text)
    if (((uint8_t)c >= 0x80 || isalnum((unsigned char)c) || c == '-' || c == '_') && part.size() < 32)
      part += c;
  return part;
}

// winget's rule for PackageIdentifier: 2 to 8 parts joined by dots, each 1 to
// 32 characters without blanks, control characters or \ / : * ? " < > |.
bool ValidId(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  int parts = 1;
  size_t length = 0;
  for (char c : id) {
    if (c == '.') {
      // Refuses a leading dot and two dots in a row; the test of length after the loop refuses a
      // dot at the end. Lengths are counted in bytes.
      if (length == 0) return false;
      ++parts;
      length = 0;
    } else if ((uint8_t)c <= 0x20 || std::string("\\/:*?\"<>|").find(c) != std::string::npos) {
      return false;
    } else if (++length > 32) {
      return false;
    }
  }
  return length > 0 && parts >= 2 && parts <= 8;
}

bool ValidUrl(const std::string& url) {
  // Without "://" the whole text becomes the scheme. A bare "http" then fails the size test below,
  // which asks for at least one character behind the "://".
  std::string scheme = url.substr(0, url.find("://"));
  for (char& c : scheme) c = (char)tolower((unsigned char)c);
  return (scheme == "http" || scheme == "https") && url.size() > scheme.size() + 3 && url.size() <= 2048 &&
         url.find_first_of(" \t\r\n") == std::string::npos;
}

// A YAML scalar in single quotes (a quote doubled): every text reads back as
// written, whatever characters it holds.
std::string Yaml(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// A JSON string.
std::string Json(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += std::string("\\") + c;
    else if ((uint8_t)c < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", (unsigned)(uint8_t)c);
      out += esc;
    } else out += c;
  }
  return out + "\"";
}

std::string FileName(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Header(const TPkgProduct& p, const char* type) {
  return "# Written by mkpackage from " + FileName(p.path) + " (SHA-256 " + p.sha256 + ").\n"
         "# yaml-language-server: $schema=https://aka.ms/winget-manifest." + type + "." + kManifestVersion +
         ".schema.json\n";
}

std::string Footer(const char* type) {
  return std::string("ManifestType: ") + type + "\nManifestVersion: " + kManifestVersion + "\n";
}

// The three winget files must name the same identifier and version to count as one package. The
// quotes keep a version such as 1.10 a text; YAML would read it as the number 1.1.
std::string Identity(const TPkgProduct& p, const std::string& id) {
  return "PackageIdentifier: " + Yaml(id) + "\nPackageVersion: " + Yaml(p.version) + "\n";
}

std::string VersionManifest(const TPkgProduct& p, const std::string& id) {
  return Header(p, "version") + Identity(p, id) + "DefaultLocale: " + kLocale + "\n" + Footer("version");
}

std::string LocaleManifest(const TPkgProduct& p, const std::string& id) {
  std::string text = Header(p, "defaultLocale") + Identity(p, id) + "PackageLocale: " + kLocale + "\n";
  text += "Publisher: " + Yaml(p.publisher) + "\nPackageName: " + Yaml(p.product) + "\n";
  text += "License: 'Proprietary'\n";
  // winget wants a short description of at least 3 characters; " setup" alone is already longer
  // than that.
  std::string description = p.displayName.size() >= 3 ? p.displayName : p.product + " setup";
  text += "ShortDescription: " + Yaml(description) + "\n";
  return text + Footer("defaultLocale");
}

std::string InstallerManifest(const TPkgProduct& p, const std::string& id, const std::string& url) {
  std::string text = Header(p, "installer") + Identity(p, id) + "InstallerType: exe\n";
  text += "InstallModes:\n- interactive\n- silent\n- silentWithProgress\n";
  text += "InstallerSwitches:\n";
  text += "  Silent: " + Yaml(kPkgSilentSwitches) + "\n";
  text += "  SilentWithProgress: " + Yaml(kPkgSilentWithProgressSwitches) + "\n";
  text += "  InstallLocation: " + Yaml(kPkgInstallLocationSwitch) + "\n";
  text += "  Log: " + Yaml(kPkgLogSwitch) + "\n";
  text += "ExpectedReturnCodes:\n";
  // IntuneFile goes through the same table, so a code added to kPkgReturnCodes needs both its
  // winget and its intune word.
  for (const TPkgReturnCode& c : kPkgReturnCodes)
    text += "- InstallerReturnCode: " + std::to_string(c.code) + "\n  ReturnResponse: " + c.winget + "\n";
  text += "UpgradeBehavior: install\n";
  text += "AppsAndFeaturesEntries:\n";
  text += "- DisplayName: " + Yaml(p.displayName) + "\n  DisplayVersion: " + Yaml(p.version) + "\n";
  // winget compares the ProductCode with the uninstall key's name to recognise an installed copy.
  text += "  Publisher: " + Yaml(p.publisher) + "\n  ProductCode: " + Yaml(p.uninstallKey) + "\n";
  text += "Installers:\n";
  // One setup file serves all its scopes: the entries repeat URL and hash and differ in the scope,
  // its switch and the elevation.
  for (TInstallScope scope : p.scopes) {
    text += std::string("- Architecture: ") + (p.x64 ? "x64" : "x86") + "\n";
    text += std::string("  Scope: ") + PkgScopeWord(scope) + "\n";
    text += "  InstallerUrl: " + Yaml(url) + "\n";
    text += "  InstallerSha256: " + p.sha256 + "\n";
    std::string custom = PkgScopeSwitch(p, scope);
    if (!custom.empty()) text += "  InstallerSwitches:\n    Custom: " + Yaml(custom) + "\n";
    // The setup asks for elevation itself, so winget need not be started elevated; an installation
    // for the current user needs none.
    if (scope != scopeCurrentUser) text += "  ElevationRequirement: elevatesSelf\n";
  }
  return text + Footer("installer");
}

// PowerShell that runs the registered QuietUninstallString and ends with its
// exit code: the installed uninstaller's path is only known on the machine.
std::string UninstallCommand(const TPkgProduct& p, TInstallScope scope) {
  std::string key;
  // The key stands between single quotes in PowerShell, where a quote is written twice.
  for (char c : PkgUninstallKey(p, scope)) key += c == '\'' ? std::string("''") : std::string(1, c);
  std::string keys = "'Registry::" + key + "'";
  // A 32-bit setup's machine-wide key lies under WOW6432Node on 64-bit Windows. That path comes
  // first and the plain one second, for systems or PowerShell processes where the plain path is
  // the right one.
  if (!p.x64 && scope != scopeCurrentUser) {
    std::string wow = key;
    // Turns ...\Software\Microsoft\... into ...\Software\WOW6432Node\Microsoft\... and relies on
    // "\Microsoft\" being in the key: with no match, insert would throw.
    wow.insert(wow.find("\\Microsoft\\"), "\\WOW6432Node");
    keys = "'Registry::" + wow + "', " + keys;
  }
  std::string quotedKeys;
  // The whole script is one argument in double quotes, so a double quote inside it needs a
  // backslash.
  for (char c : keys) quotedKeys += c == '"' ? std::string("\\\"") : std::string(1, c);
  // The stored string must start with a quoted path. For "C:\a.exe" /S the closing quote is at $e
  // = 9, Substring(1, 8) is the path and the trimmed rest the arguments. [char]34 is a double
  // quote written without one, which would end the -Command argument. Missing keys are passed over
  // silently, and the first one found counts.
  return "powershell.exe -NoProfile -ExecutionPolicy Bypass -Command \"$u = (Get-ItemProperty -LiteralPath " +
         quotedKeys +
         " -ErrorAction SilentlyContinue | Select-Object -First 1).QuietUninstallString; "
         "$e = $u.IndexOf([char]34, 1); "
         "$p = Start-Process -FilePath $u.Substring(1, $e - 1) -ArgumentList $u.Substring($e + 1).Trim() -Wait -PassThru; "
         "exit $p.ExitCode\"";
}

std::string IntuneFile(const TPkgProduct& p) {
  // The description holds one install command, so only the first scope is used; scopes must not be
  // empty here.
  TInstallScope scope = p.scopes.front();
  std::string file = FileName(p.path);
  std::string install = "\"" + file + "\" " + kPkgSilentSwitches;
  std::string custom = PkgScopeSwitch(p, scope);
  if (!custom.empty()) install += " " + custom;
  std::string text = "{\n  \"@odata.type\": \"#microsoft.graph.win32LobApp\",\n";
  text += "  \"displayName\": " + Json(p.displayName) + ",\n";
  text += "  \"description\": " + Json(p.displayName) + ",\n";
  text += "  \"publisher\": " + Json(p.publisher) + ",\n";
  text += "  \"displayVersion\": " + Json(p.version) + ",\n";
  text += "  \"notes\": " + Json("Written by mkpackage from " + file + ", SHA-256 " + p.sha256) + ",\n";
  text += "  \"fileName\": " + Json(file) + ",\n  \"setupFilePath\": " + Json(file) + ",\n";
  text += std::string("  \"applicableArchitectures\": ") + (p.x64 ? "\"x64\"" : "\"x86,x64\"") + ",\n";
  text += "  \"installCommandLine\": " + Json(install) + ",\n";
  text += "  \"uninstallCommandLine\": " + Json(UninstallCommand(p, scope)) + ",\n";
  text += std::string("  \"installExperience\": {\"runAsAccount\": ") +
          (scope == scopeCurrentUser ? "\"user\"" : "\"system\"") +
          ", \"deviceRestartBehavior\": \"basedOnReturnCode\"},\n";
  text += "  \"detectionRules\": [{\n";
  text += "    \"@odata.type\": \"#microsoft.graph.win32LobAppRegistryDetection\",\n";
  // For a 32-bit setup the detection looks into the 32-bit registry view, so keyPath below is the
  // plain key without WOW6432Node.
  text += std::string("    \"check32BitOn64System\": ") + (p.x64 ? "false" : "true") + ",\n";
  text += "    \"keyPath\": " + Json(PkgUninstallKey(p, scope)) + ",\n";
  text += "    \"valueName\": \"DisplayVersion\",\n    \"detectionType\": \"version\",\n";
  // A newer installed version also counts as detected, so it is not replaced by this one.
  text += "    \"operator\": \"greaterThanOrEqual\",\n    \"detectionValue\": " + Json(p.version) + "\n  }],\n";
  // Success is written ahead of the table, which lets each following entry begin with its comma.
  text += "  \"returnCodes\": [\n    {\"returnCode\": 0, \"type\": \"success\"}";
  for (const TPkgReturnCode& c : kPkgReturnCodes)
    text += ",\n    {\"returnCode\": " + std::to_string(c.code) + ", \"type\": \"" + c.intune + "\"}";
  return text + "\n  ]\n}\n";
}

bool WriteFile(const std::string& path, const std::string& text) {
  // The text goes to a temporary file beside the target and is renamed when complete, so a failed
  // write leaves no half-written manifest under the final name.
  std::string temp = PkgTempBeside(path);
  TPkgFile f;
  if (!PkgCreate(temp, f, false)) return false;
  bool ok = PkgWrite(f, text.data(), (int64_t)text.size());
  PkgClose(f);
  if (ok && PkgRename(temp, path)) return true;
  PkgRemove(temp);
  return false;
}

// Publisher.Product from the script's names.
std::string DefaultId(const TPkgProduct& p) {
  std::string publisher = IdPart(p.publisher), product = IdPart(p.product);
  if (publisher.empty()) publisher = "Publisher";
  // If the uninstall key leaves nothing either, the identifier ends in a dot; ValidId refuses that
  // and the message asks for --id.
  if (product.empty()) product = IdPart(p.uninstallKey);
  return publisher + "." + product;
}

}  // namespace

int PkgManifestCommand(int argc, char** argv) {
  TManifestArgs a;
  std::string error = ParseArgs(argc, argv, a);
  if (!error.empty()) return PkgFail(error);
  TPkgProduct p;
  error = PkgReadProduct(a.setup, p);
  if (error.empty()) error = PkgManifestReady(p);
  if (!error.empty()) return PkgFail(error);
  std::string id = a.id.empty() ? DefaultId(p) : a.id;
  // Checks a derived identifier as well as a given one. As it also excludes slashes and empty
  // parts, the file names built from it stay inside the --out folder.
  if (!ValidId(id))
    return PkgFail("package identifier " + id + ": 2 to 8 parts joined by dots (Publisher.Product), "
                   "each 1 to 32 characters without blanks or \\ / : * ? \" < > |; give --id");
  std::string url = a.url;
  if (url.empty()) {
    url = kUrlPlaceholder;
    PkgWarn("no --url: InstallerUrl is the placeholder " + url + "; give the address the file is downloaded from");
  } else if (!ValidUrl(url)) {
    return PkgFail("--url " + url + ": expected an http:// or https:// address");
  }
  // Only a warning, since the manifests are right for the file as it is now; signing it later
  // makes their hash wrong.
  if (!p.signedFile)
    PkgWarn(a.setup + " is not signed: sign it first, then write the manifests (a signature changes the file and its SHA-256)");
  const std::string base = a.out + "/" + id;
  // All four texts are built before the first is written.
  const std::pair<std::string, std::string> files[] = {
      {base + ".yaml", VersionManifest(p, id)},
      {base + ".locale." + kLocale + ".yaml", LocaleManifest(p, id)},
      {base + ".installer.yaml", InstallerManifest(p, id, url)},
      {base + ".intune.json", IntuneFile(p)},
  };
  // Stops at the first failure; files written before it stay in place, and none is announced as
  // written.
  for (const auto& f : files)
    if (!WriteFile(f.first, f.second)) return PkgFail("cannot write " + f.first);
  gPkgOut("hashed " + a.setup + " (" + PkgNum(p.size) + " bytes" + (p.signedFile ? ", signed" : ", not signed") +
          "): SHA-256 " + p.sha256 + "\n");
  for (const auto& f : files) gPkgOut("wrote " + f.first + "\n");
  return 0;
}
