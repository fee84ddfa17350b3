// LinkSafe: handle-based deletion and level-by-level folder creation.
#include "LinkSafe.h"

#ifdef _WIN32
#include <vector>

#include "FilesUt.h"
#include "Owned.h"
#include "PathRules.h"
#include "Strut.h"
#include "SysText.h"

namespace {

std::wstring Wide(const std::string& text) { return TxtWide(text); }

std::string Narrow(const std::wstring& text) { return TxtUtf8(text); }

TSysResult LastError() { return SysLastError(); }

// The two canonical paths name the same object: equal but for letter case
// (the file system's own rule, for every letter).
bool SamePath(const std::string& a, const std::string& b) {
  std::wstring x = Wide(a), y = Wide(b);
  return !x.empty() && CompareStringOrdinal(x.data(), (int)x.size(), y.data(), (int)y.size(), TRUE) == CSTR_EQUAL;
}

// Where the system itself sends a path of a 32-bit program on 64-bit
// Windows: the system folder to the 32-bit one (SysWOW64), "Sysnative" to
// the system folder; the empty text for any other path. No user can put a
// link there: only the system's redirection makes these differ.
std::string RedirectedForm(const std::string& path) {
  const std::string system = SysFilledText([](wchar_t* b, DWORD n) { return GetSystemDirectoryW(b, n); });
  const std::string wow = SysFilledText([](wchar_t* b, DWORD n) { return GetSystemWow64DirectoryW(b, n); });
  const std::string windows = SysFilledText([](wchar_t* b, DWORD n) { return GetSystemWindowsDirectoryW(b, n); });
  if (system.empty() || wow.empty() || windows.empty()) return std::string();
  const std::string from[] = {system, std::string(windows) + "\\Sysnative"};
  const std::string to[] = {wow, system};
  std::string canonical = FsCanonicalPath(path);
  for (int i = 0; i < 2; ++i) {
    std::string folder = FsCanonicalPath(from[i]);
    if (FsPathInside(canonical, folder))
      return FsCanonicalPath(to[i] + canonical.substr(folder.size()));
  }
  return std::string();
}

// Whether the handle's name on its volume is path's below its drive, on the
// volume of that drive. Some systems (Wine) give no final path longer than
// MAX_PATH (ERROR_MORE_DATA whatever the buffer), yet this name in full.
bool SameNameOnVolume(HANDLE handle, const std::string& path) {
  const std::string canonical = FsCanonicalPath(path), root = FsRootPart(canonical);
  if (root.size() != 2) return false;
  std::vector<char> info(sizeof(FILE_NAME_INFO) + 32768 * sizeof(wchar_t));
  FILE_NAME_INFO* name = (FILE_NAME_INFO*)info.data();
  BY_HANDLE_FILE_INFORMATION file;
  DWORD serial = 0;
  if (!GetFileInformationByHandleEx(handle, FileNameInfo, name, (DWORD)info.size()) ||
      !GetFileInformationByHandle(handle, &file) ||
      !GetVolumeInformationW(Wide(root + "\\").c_str(), nullptr, 0, &serial, nullptr, nullptr, nullptr, 0) ||
      serial != file.dwVolumeSerialNumber)
    return false;
  const std::string onVolume = root + Narrow(std::wstring(name->FileName, name->FileNameLength / sizeof(wchar_t)));
  return SamePath(FsCanonicalPath(onVolume), canonical);
}

// Whether the handle's final path is path: the same canonical full path,
// each short name taken in its long form, or the system's own redirection
// of it.
TSysResult FinalPathIs(HANDLE handle, const std::string& path) {
  std::string final = FsFinalPath(handle);
  if (final.empty()) {
    TSysResult error = LastError();
    if (error.code != ERROR_MORE_DATA) return error;
    std::string longForm = FsLongPath(path);
    return SameNameOnVolume(handle, longForm.empty() ? path : longForm) ? SysOk() : error;
  }
  if (SamePath(final, FsCanonicalPath(path))) return SysOk();
  // A short name on the way is the same object under its long name.
  std::string longForm = FsLongPath(path);
  if (!longForm.empty() && SamePath(final, FsCanonicalPath(longForm))) return SysOk();
  std::string redirected = RedirectedForm(longForm.empty() ? path : longForm);
  return !redirected.empty() && SamePath(final, redirected) ? SysOk() : SysFailure(kFsErrorLinked);
}

// The object itself, never a link's target: the handle names what the path names.
TOwnedHandle OpenAt(const std::string& path, DWORD access, DWORD share) {
  return TOwnedHandle(CreateFileW(FsWidePath(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// The attributes of the object open as h (FILE_ATTRIBUTE_REPARSE_POINT for a
// link opened as itself). Asked for the attributes alone:
// GetFileInformationByHandle also asks the volume for its serial number,
// which under Wine is a round trip to the mount manager that cost ten times
// the rest of a deletion. It serves where the short query is not offered.
TSysResult HandleAttributes(HANDLE h, DWORD& attributes) {
  FILE_ATTRIBUTE_TAG_INFO tag = {};
  if (GetFileInformationByHandleEx(h, FileAttributeTagInfo, &tag, sizeof tag)) {
    attributes = tag.FileAttributes;
    return SysOk();
  }
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!GetFileInformationByHandle(h, &info)) return LastError();
  attributes = info.dwFileAttributes;
  return SysOk();
}

// Whether the handle, whose attributes are known, reaches path itself (see
// FsHandleIsAt).
TSysResult HandleIsAt(HANDLE handle, DWORD attributes, const std::string& path) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return SysFailure(kFsErrorLinked);
  // Some systems show a link only in the name's attributes.
  DWORD named = GetFileAttributesW(FsWidePath(path).c_str());
  if (named != INVALID_FILE_ATTRIBUTES && (named & FILE_ATTRIBUTE_REPARSE_POINT)) return SysFailure(kFsErrorLinked);
  return FinalPathIs(handle, path);
}

// Deletes the object open as h at path: a plain file (folder false) or an
// empty folder.
TSysResult DeleteHeld(HANDLE h, const std::string& path, bool folder) {
  DWORD attributes = 0;
  if (TSysResult e = HandleAttributes(h, attributes); !e) return e;
  bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (isFolder != folder) return SysFailure(folder ? ERROR_DIRECTORY : ERROR_ACCESS_DENIED);
  if (TSysResult e = HandleIsAt(h, attributes, path); !e) return e;
  FILE_BASIC_INFO basic = {};
  const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  if (readOnly) {
    basic.FileAttributes = attributes & ~FILE_ATTRIBUTE_READONLY;
    if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    if (!SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic)) return LastError();
  }
  FILE_DISPOSITION_INFO gone = {TRUE};
  if (SetFileInformationByHandle(h, FileDispositionInfo, &gone, sizeof gone)) return SysOk();
  TSysResult error = LastError();
  if (readOnly) {
    basic.FileAttributes = attributes;
    SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic);
  }
  return error;
}

TSysResult DeleteAt(const std::string& path, bool folder) {
  if (!FsPathFits(path) || FsCanonicalPath(path).empty()) return SysFailure(ERROR_INVALID_NAME);
  TOwnedHandle h = OpenAt(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE,
                   FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (!h.Valid()) return LastError();
  return DeleteHeld(h.Get(), path, folder);
}

// The folder a path reaches, as a name would be made in it (links followed).
TOwnedHandle OpenReached(const std::string& path, DWORD share) {
  return TOwnedHandle(CreateFileW(FsWidePath(path).c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE, share,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// One level of a folder chain, held open without delete sharing while the
// levels below it are made (so that it cannot be renamed or replaced). What
// the level reaches must be the level itself: a junction or link leads to
// another path and is refused before anything is made in it, while a
// volume mounted at the level is reached at its own path. A level that
// another process holds with delete access is checked but not held.
TSysResult HoldLevel(const std::string& path, std::vector<TOwnedHandle>& held) {
  TOwnedHandle h = OpenReached(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (!h.Valid() && GetLastError() == ERROR_SHARING_VIOLATION)
    h = OpenReached(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  if (!h.Valid()) return LastError();
  DWORD attributes = 0;
  if (TSysResult e = HandleAttributes(h.Get(), attributes); !e) return e;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return SysFailure(ERROR_DIRECTORY);
  if (TSysResult e = FinalPathIs(h.Get(), path); !e) return e;
  held.push_back(std::move(h));
  return SysOk();
}

}  // namespace

std::string FsFinalPath(HANDLE handle) {
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    DWORD n = GetFinalPathNameByHandleW(handle, buf.data(), (DWORD)buf.size(), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return std::string();
    if (n < buf.size()) return FsCanonicalPath(Narrow(std::wstring(buf.data(), n)));
    buf.resize(n + 1);
  }
}

TSysResult FsHandleIsAt(HANDLE handle, const std::string& path) {
  DWORD attributes = 0;
  if (TSysResult e = HandleAttributes(handle, attributes); !e) return e;
  return HandleIsAt(handle, attributes, path);
}

TSysResult FsDeleteFileAt(const std::string& path) { return DeleteAt(path, false); }

TSysResult FsDeleteHeldFile(HANDLE handle, const std::string& path) {
  return DeleteHeld(handle, path, false);
}

TSysResult FsRemoveFolderAt(const std::string& path) { return DeleteAt(path, true); }

TSysResult FsForceDirsAt(const std::string& folder) {
  std::string root = FsRootPart(folder);
  if (root.empty()) return SysFailure(ERROR_INVALID_NAME);
  // The folder paths of the chain, checked whole before anything is made: a
  // name the file system cannot hold is refused the same on every system.
  std::vector<std::string> chain;
  std::string built = root;
  for (size_t start = root.size(); start < folder.size();) {
    size_t end = folder.find('\\', start);
    if (end == std::string::npos) end = folder.size();
    if (end > start) {
      std::string name = folder.substr(start, end - start);
      built += "\\" + name;
      if (!FsIsValidName(name) || !FsPathFits(built)) return SysFailure(ERROR_INVALID_NAME);
      chain.push_back(built);
    }
    start = end + 1;
  }
  std::vector<TOwnedHandle> held;
  for (const std::string& path : chain) {
    DWORD attr = GetFileAttributesW(FsWidePath(path).c_str());
    if (attr == INVALID_FILE_ATTRIBUTES && !CreateDirectoryW(FsWidePath(path).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
      return LastError();
    if (TSysResult e = HoldLevel(path, held); !e) return e;
  }
  return SysOk();
}
#endif
