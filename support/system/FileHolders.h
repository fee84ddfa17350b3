// FileHolders: the programs that hold files open, and closing and restarting
// them, through the system's Restart Manager (rstrtmgr.dll, wide calls only;
// the texts cross to and from the programs' code page through the boundary
// pair of TextCodec.h).
//
// Both programs ask it before they replace or remove files: the run names
// every file it will replace or remove, is told which applications and
// services hold them, and may have them closed (and restarted once it has
// ended). The port is narrow so that tests can put a scripted stand-in in
// its place (under Wine the system's finds nothing).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TFileHolder {
  std::string name;   // the application's name as the system shows it
  uint32_t pid = 0;   // its process
  bool service = false;
};

// What a run does with the holders it found.
enum TCloseChoice : int32_t {
  closeNot,         // the applications stay; a file that stays in use waits for the restart
  closeOnly,        // closed, not started again
  closeAndRestart,  // closed, and restarted when the run has ended
};

// One session of the Restart Manager at a time. Every operation answers 0
// or the system's error code.
class TFileHolderPort {
 public:
  virtual ~TFileHolderPort() {}
  // Starts a session over the files (full paths) and lists the programs
  // that hold them.
  virtual uint32_t Find(const std::vector<std::string>& files, std::vector<TFileHolder>& holders) = 0;
  // Closes the holders of the session (ERROR_FAIL_SHUTDOWN: some stayed).
  virtual uint32_t Close() = 0;
  // Starts again what Close closed.
  virtual uint32_t Restart() = 0;
  // Ends the session (nothing when none runs).
  virtual void End() = 0;
};

// The English defaults of the texts about files in use (the script, or the
// log for the uninstaller, may set each): "Title", "Text" (the names of the
// holders follow it, one a line), "Close", "DontClose", "Restart" (the end
// page's row when files wait for the restart), and the uninstaller's
// "CloseOnly" (its close button: what it removes is not started again) and
// "RemovedAtRestart" (after the closing message). Empty for any other key.
std::string FilesInUseDefault(const std::string& key);

// The dialog's text: text, a blank line, then each holder's name on a line.
std::string HolderListText(const std::string& text, const std::vector<TFileHolder>& holders);

// The diagnostic log's line of a holder: "file in use by NAME (process PID)".
std::string HolderLogLine(const TFileHolder& holder);

// "closed", "closed and restarted after", "not closed" for the log.
const char* CloseChoiceName(TCloseChoice choice);

#ifdef _WIN32
// The system's Restart Manager, loaded when first used; a system without it
// answers ERROR_PROC_NOT_FOUND and finds nothing.
TFileHolderPort& SystemFileHolders();
#endif
