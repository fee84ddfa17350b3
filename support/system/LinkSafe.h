// LinkSafe: deleting and making files and folders so that no junction or
// symbolic link can lead the operation somewhere else.
//
// Checking a path for links and then working on it by name leaves a gap in
// which another process can put a junction in a folder's place. So these
// operations work on handles: the object is opened as itself (a reparse
// point is opened, never followed), the handle's final path must be the path
// asked for (a link anywhere on the way makes it another one), and the
// deletion is done through that same handle. Folders are made one level at
// a time, each level held open without delete sharing, so that none can be
// renamed or replaced while the next one is made; a level must reach its own
// path (a junction or link to elsewhere is refused, a volume mounted there
// is not).
#pragma once
#include <cstdint>
#include <string>

#include "SysResult.h"

#ifdef _WIN32
#include <windows.h>

// The Windows error of a path that leads through a junction or link, or is one.
const uint32_t kFsErrorLinked = 4395;  // ERROR_REPARSE_POINT_ENCOUNTERED

// The path an open handle finally reaches (no "\\?\" prefix, UTF-8); empty
// when the system cannot tell.
std::string FsFinalPath(HANDLE handle);
// Whether the handle reaches path itself: the same canonical full path (each
// short name taken in its long form, letter case ignored) and no reparse
// point. Success, or the cause (kFsErrorLinked, or the Windows error of a
// query).
TSysResult FsHandleIsAt(HANDLE handle, const std::string& path);

// Deletes the plain file at path (read-only or not) through a handle opened
// on the name itself, once that handle is checked to be at path. Success, or the
// cause: kFsErrorLinked for a link or a path through one, ERROR_ACCESS_DENIED
// for a folder, the Windows error of the open or the deletion otherwise. A
// file that cannot go keeps its attributes.
TSysResult FsDeleteFileAt(const std::string& path);
// The same for a file already open as handle (opened on its name, with
// delete access), once the handle is checked to be at path.
TSysResult FsDeleteHeldFile(HANDLE handle, const std::string& path);
// Removes the empty folder at path on the same terms (ERROR_DIR_NOT_EMPTY for
// one that still holds something, ERROR_DIRECTORY for a file).
TSysResult FsRemoveFolderAt(const std::string& path);

// Makes every missing folder of the chain (drive or share part, valid names
// only), one level at a time; no level may be a junction, a symbolic link or
// a file. Success when the whole chain exists as plain folders, else the
// cause.
TSysResult FsForceDirsAt(const std::string& folder);
#endif
