// ProtectedFolder: folders only the system and the administrators can
// change, their check, and files held against change.
#include "ProtectedFolder.h"

const char kProtectedFolderSddl[] = "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

#ifdef _WIN32

#include <aclapi.h>
#include <sddl.h>

#include "DiagLog.h"
#include "PathRules.h"
#include "TextCodec.h"

namespace {

std::string NoTrailingSlash(std::string folder) {
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  return folder;
}

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) {
  BYTE buffer[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof buffer;
  return sid && CreateWellKnownSid(type, nullptr, buffer, &size) && EqualSid(sid, (PSID)buffer);
}

// The list's entries: exactly SYSTEM and the Administrators, each allowed
// full control and passed on to folders and files.
bool EntriesMatch(PACL dacl, std::string& why) {
  ACL_SIZE_INFORMATION info = {};
  if (!GetAclInformation(dacl, &info, sizeof info, AclSizeInformation) || info.AceCount != 2) {
    why = "the list does not hold exactly two entries";
    return false;
  }
  const WELL_KNOWN_SID_TYPE expected[] = {WinLocalSystemSid, WinBuiltinAdministratorsSid};
  for (DWORD i = 0; i < 2; ++i) {
    ACCESS_ALLOWED_ACE* ace = nullptr;
    if (!GetAce(dacl, i, (void**)&ace) || ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE ||
        ace->Header.AceFlags != (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE) ||
        ace->Mask != FILE_ALL_ACCESS || !IsWellKnown((PSID)&ace->SidStart, expected[i])) {
      why = "entry " + std::to_string(i + 1) + " of the list is not as set";
      return false;
    }
  }
  return true;
}

// Eight hexadecimal digits (capitals) of a number.
std::string HexDigits(DWORD value) {
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i, value >>= 4) out[(size_t)i] = "0123456789ABCDEF"[value & 15];
  return out;
}

TFolderCheck Failed(DWORD error, const std::string& why) {
  TFolderCheck check;
  check.error = error ? error : ERROR_ACCESS_DENIED;
  check.why = why;
  return check;
}

// The owner and list a handle reads back.
TFolderCheck CheckList(HANDLE folder) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  DWORD r = GetSecurityInfo(folder, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                            nullptr, nullptr, nullptr, nullptr, &sd);
  if (r != ERROR_SUCCESS) return Failed(r, "its access list cannot be read");
  std::string why;
  bool match = ProtectedListMatches(sd, why);
  LocalFree(sd);
  if (match) return TFolderCheck();
  if (!SystemKeepsAccessLists()) {
    static bool told = false;
    if (!told) DiagLogLine("protected folders: this system keeps no access lists (Wine): the list is not read back");
    told = true;
    return TFolderCheck();
  }
  return Failed(ERROR_INVALID_SECURITY_DESCR, why);
}

// Creates the folder with the protected list; the system's error or 0.
DWORD CreateProtected(const std::string& folder) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(TxtWide(kProtectedFolderSddl).c_str(), SDDL_REVISION_1,
                                                            &sd, nullptr))
    return GetLastError();
  SECURITY_ATTRIBUTES attributes = {sizeof attributes, sd, FALSE};
  DWORD error = CreateDirectoryW(FsWidePath(folder).c_str(), &attributes) ? 0 : GetLastError();
  LocalFree(sd);
  return error;
}

// A new name for a folder below parent: prefix, eight hexadecimal digits,
// ".tmp"; make answers 0 when it made the folder, ERROR_ALREADY_EXISTS to try
// the next name.
template <class Make>
std::string MakeNewNamed(const std::string& parent, const char* prefix, Make make, DWORD& error) {
  DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
  error = ERROR_ALREADY_EXISTS;
  const std::string start = std::string(prefix).substr(0, 8);
  for (int attempt = 0; attempt < 1000 && error == ERROR_ALREADY_EXISTS; ++attempt) {
    std::string dir = parent + start + HexDigits(seed + (DWORD)attempt * 7919u) + ".tmp";
    error = make(dir);
    if (error == 0) return dir + "\\";
  }
  return std::string();
}

}  // namespace

std::string ProtectedFolderBase() {
  wchar_t windows[MAX_PATH + 1];
  UINT n = GetSystemWindowsDirectoryW(windows, MAX_PATH + 1);
  if (n > 0 && n < MAX_PATH + 1) {
    // The folder's name as the Windows folder holds it: under Wine a name
    // written in another letter case is found only by reading the whole
    // folder, at every later look-up of the run root and the files below it.
    const std::string folder = NoTrailingSlash(TxtUtf8(windows, n));
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(FsWidePath(folder + "\\Temp").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      FindClose(search);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return folder + "\\" + TxtUtf8(found.cFileName) + "\\";
    }
  }
  std::wstring data(MAX_PATH + 1, L'\0');
  DWORD m = GetEnvironmentVariableW(L"ProgramData", &data[0], (DWORD)data.size());
  if (m >= data.size()) {
    data.resize(m);
    m = GetEnvironmentVariableW(L"ProgramData", &data[0], (DWORD)data.size());
  }
  if (m == 0 || m >= data.size()) return std::string();
  return NoTrailingSlash(TxtUtf8(data.data(), m)) + "\\";
}

bool ProtectedListMatches(PSECURITY_DESCRIPTOR sd, std::string& why) {
  PSID owner = nullptr;
  BOOL defaulted = FALSE, present = FALSE;
  PACL dacl = nullptr;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (!GetSecurityDescriptorOwner(sd, &owner, &defaulted) || !IsWellKnown(owner, WinBuiltinAdministratorsSid)) {
    why = "its owner is not the Administrators group";
    return false;
  }
  if (!GetSecurityDescriptorControl(sd, &control, &revision) || !(control & SE_DACL_PROTECTED)) {
    why = "its list takes entries from the folder above";
    return false;
  }
  if (!GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted) || !present || !dacl) {
    why = "it has no access list";
    return false;
  }
  return EntriesMatch(dacl, why);
}

TFolderCheck ProtectedFolderCheck(const std::string& folder) {
  const std::wstring path = FsWidePath(NoTrailingSlash(folder));
  HANDLE h = CreateFileW(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Failed(GetLastError(), "it cannot be opened");
  // The attributes alone (see LinkSafe: the full query also asks the volume).
  FILE_ATTRIBUTE_TAG_INFO info = {};
  TFolderCheck check;
  // The name's attributes too: Wine shows a link there, not on the handle.
  DWORD named = GetFileAttributesW(path.c_str());
  if (named == INVALID_FILE_ATTRIBUTES) named = 0;
  if (!GetFileInformationByHandleEx(h, FileAttributeTagInfo, &info, sizeof info))
    check = Failed(GetLastError(), "its attributes cannot be read");
  else if ((info.FileAttributes | named) & FILE_ATTRIBUTE_REPARSE_POINT)
    check = Failed(ERROR_REPARSE_TAG_MISMATCH, "it is a reparse point");
  else if (!(info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    check = Failed(ERROR_DIRECTORY, "it is not a folder");
  else
    check = CheckList(h);
  CloseHandle(h);
  return check;
}

TFolderCheck ProtectedFolderEnsure(const std::string& folder) {
  std::string path = NoTrailingSlash(folder);
  DWORD error = CreateProtected(path);
  if (error != 0 && error != ERROR_ALREADY_EXISTS) return Failed(error, "it cannot be made");
  TFolderCheck check = ProtectedFolderCheck(path);
  if (check.Ok() || error == 0) return check;
  // Someone else made it first: it is moved out of the way, never used.
  DiagLogLine("protected folder " + path + " refused (" + check.why + "): moved aside");
  DWORD moveError = 0;
  std::string aside = MakeNewNamed(
      path + ".", "", [&](const std::string& to) {
        return MoveFileExW(FsWidePath(path).c_str(), FsWidePath(to).c_str(), 0) ? 0 : GetLastError();
      },
      moveError);
  if (aside.empty()) return Failed(moveError, "a folder of its name that is not protected cannot be moved aside");
  error = CreateProtected(path);
  if (error != 0) return Failed(error, "it cannot be made");
  return ProtectedFolderCheck(path);
}

std::string ProtectedFolderMakeNew(const std::string& parent, const char* prefix, TFolderCheck& check) {
  DWORD error = 0;
  std::string dir = MakeNewNamed(parent, prefix, CreateProtected, error);
  if (dir.empty()) {
    check = Failed(error, "no new folder could be made in " + parent);
    return dir;
  }
  check = ProtectedFolderCheck(dir);
  if (check.Ok()) return dir;
  RemoveDirectoryW(FsWidePath(NoTrailingSlash(dir)).c_str());
  return std::string();
}

std::string PlainFolderMakeNew(const std::string& parent, const char* prefix, DWORD& error) {
  return MakeNewNamed(
      parent, prefix,
      [](const std::string& dir) { return CreateDirectoryW(FsWidePath(dir).c_str(), nullptr) ? 0 : GetLastError(); },
      error);
}

bool SystemKeepsAccessLists() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return !(ntdll && GetProcAddress(ntdll, "wine_get_version"));
}

HANDLE FsHoldFile(const std::string& path) {
  return CreateFileW(FsWidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

#endif
