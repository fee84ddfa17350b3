// InstallMode: the two settings of a run that decide where it installs, and
// the process-wide state that follows them.
//
// The architecture: a script with [GLOBAL] "Architecture=x64" installs a
// 64-bit product. On 64-bit Windows the run then uses the 64-bit Program Files
// and system folders and the 64-bit registry view, although the setup program
// itself is a 32-bit program; on 32-bit Windows such a script is refused.
//
// The scope: [GLOBAL] "Privileges" says whether the run needs administrator
// rights. "admin" installs for all users (the machine's folders,
// HKEY_LOCAL_MACHINE, the common start menu); "user" only for the current
// user (%LOCALAPPDATA%\Programs, HKEY_CURRENT_USER, the user's start menu,
// no elevation); "choose" lets the person (or a switch) decide. A script
// without the key keeps the folders it always had (scopeLegacy: machine
// folders and HKEY_LOCAL_MACHINE, shortcuts in the installing user's menu).
//
// The install log keeps the mode in its header ("Architecture", "Scope"),
// written only when it differs from a 32-bit legacy run, so the uninstaller
// removes from the same views and folders; a log without them is a 32-bit
// legacy log.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum TInstallScope : uint8_t {
  scopeLegacy = 0,       // no "Privileges" key: machine-wide, the installing user's menu
  scopeAllUsers = 1,     // machine-wide, the common start menu
  scopeCurrentUser = 2,  // the current user only, without administrator rights
};

// The values of [GLOBAL] "Privileges" (ASCII case ignored); privInvalid for
// any other text, privAbsent for the empty one.
enum TPrivileges : uint8_t { privAbsent, privAdmin, privUser, privChoose, privInvalid };
TPrivileges PrivilegesFromText(const std::string& text);

// [GLOBAL] "Architecture": empty or "x86" (32-bit), "x64" (64-bit), ASCII case
// ignored. False, x64 unchanged, for any other text.
bool ArchitectureFromText(const std::string& text, bool& x64);

struct TInstallMode {
  bool x64 = false;
  TInstallScope scope = scopeLegacy;
  // The script's key (not logged): with privChoose an earlier installation
  // may be under either root.
  TPrivileges privileges = privAbsent;
};

// The scope a run starts with for its privileges (choose starts as all users,
// the wizard or a switch may change it).
TInstallScope ScopeOfPrivileges(TPrivileges privileges);

// The switches that answer the scope question of Privileges=choose without
// asking (unattended runs; the elevated instance gets /ALLUSERS): the last of
// /ALLUSERS and /CURRENTUSER among the blank-separated words of the argument
// text (ASCII case ignored). False, scope unchanged, when neither is there.
extern const char kAllUsersSwitch[];
extern const char kCurrentUserSwitch[];
bool ScopeFromSwitches(const std::string& arguments, TInstallScope& scope);

// The log header lines of a mode ("Architecture=x64\r\n", "Scope=user\r\n" or
// "Scope=all\r\n"); empty for a 32-bit legacy run.
std::string InstallModeLogLines(const TInstallMode& mode);
// The mode a log's header records (a log without the keys: 32-bit legacy).
TInstallMode InstallModeFromLog(const std::string& log);

// The first of folders that holds path or is path (FsPathInside), or the
// empty text.
std::string FolderHolding(const std::string& path, const std::vector<std::string>& folders);

#ifdef _WIN32
// The machine's folders a per-user install must not write into: the Windows
// folder (with the system folders in it) and the machine's Program Files in
// both views.
std::vector<std::string> MachineFolders();

// Whether the process runs on 64-bit Windows (a 32-bit process under WOW64).
bool SysIs64BitWindows();

// Makes mode the process's install mode: the registry view (64-bit for an
// x64 mode on 64-bit Windows) and the root of HKEY_AUTO (HKEY_CURRENT_USER
// for a per-user scope, else HKEY_LOCAL_MACHINE).
void ApplyInstallMode(const TInstallMode& mode);
const TInstallMode& CurrentInstallMode();
// The process acts for a 64-bit product (x64 mode on 64-bit Windows).
bool InstallModeNative64();
// The process holds administrator rights or installs for all users: what it
// keeps for later (its run folder, journal, single-instance mutex) is the
// machine's, where a user without rights can change nothing.
bool ProcessRunsForMachine();

// While an object lives, the calling thread's file-system redirection is off
// when the process acts for a 64-bit product, so that paths in the system
// folder reach the 64-bit one. Only file operations may run meanwhile: a
// system library loaded in that time would be the 64-bit one.
class TNativeFileSystem {
 public:
  TNativeFileSystem();
  ~TNativeFileSystem();
  TNativeFileSystem(const TNativeFileSystem&) = delete;
  TNativeFileSystem& operator=(const TNativeFileSystem&) = delete;

 private:
  void* old_ = nullptr;
  bool off_ = false;
};
#endif
