// engine: the values one file item hands from its preparation to its copy
// attempts through the version-information services.
#pragma once
#include <cstdint>
#include <string>

#include "Engine.h"

#ifdef _WIN32
#include <windows.h>
#endif

struct TFileCopy {
  std::string existing;       // short path of the file at the target name, or empty
  std::string namePart;       // name part of "Name": the installed file's name
  std::string lookupName;     // name and folder handed to the file locator
  std::string lookupDir;
  std::string windowsDir;     // short form of @W, without trailing backslash
  std::string tempFile;       // the entry's data written out, in the run's own folder
  std::string tempShortName;  // its short form, split
  std::string tempShortDir;   // with a trailing backslash
  std::string curDir;         // where the locator found a copy
  std::string destDir;        // where the file goes
  std::string target;         // destDir \ namePart
  bool targetExisted = false; // a file was at the target before the first attempt
  bool created = false;       // the run put the file at the target where none was
  bool straight = false;      // written straight to its name, without the version services
  bool installed = false;     // the last attempt put the package's file at the target
  bool olderByDate = false;   // the last attempt refused it by the dates of unversioned files
  bool dateRuleOff = false;   // the dates play no part (an unchanged file of the earlier version)
  std::string backup;         // where the file at the target was kept aside, or empty
  int32_t attributes = 0;     // "Attributes"
  bool hasTime = false;       // "Time" given: the local file time to give the file
#ifdef _WIN32
  FILETIME time = {0, 0};
#endif
  bool ownWay = false;        // the version services cannot take its paths: the engine copies it
  char servicesTemp[260] = {0};  // the version services' temporary file (in destDir), ANSI
};

// Whether the version services can take a path: their buffers hold fewer
// than MAX_PATH characters, and the services of some systems pass the texts
// through the ANSI code page, so only a path that code page carries whole.
bool ServicesTakePath(const std::string& path);
// Asks the file locator for the current and destination folders; answers its
// result bits. Where the locator cannot take the paths, the file's own folder
// is its destination (as for a file that is not shared) and copy.ownWay is set.
uint32_t LocateFile(TFileCopy& copy, bool shared);
// The locator's answer for a file that is not shared, is not at its target
// and whose name neither the Windows nor the system folder holds (known
// without asking it, see LocatorFolders.h): no current copy, the file's own
// folder as its destination.
uint32_t LocatedInOwnFolder(TFileCopy& copy);
// One copy attempt; answers the services' result bits (0 = installed). A
// file whose paths the services cannot take (see ServicesTakePath) is
// compared and copied by the engine, which answers the same bits.
uint32_t TryInstallFile(TFileCopy& copy, uint32_t flags);
// The services' temporary file named in the buffer (in the destination
// folder); empty when the buffer names none.
std::string ServicesTempPath(const TFileCopy& copy);
// Deletes the services' temporary file when the last result reports one.
void DeleteServicesTemp(TFileCopy& copy, uint32_t result);
