// FileHolders: the texts and log lines about files in use, and the system's
// Restart Manager behind the port.
#include "FileHolders.h"

namespace {

struct TDefaultText {
  const char* key;
  const char* text;
};

// The one home of these texts' English defaults.
const TDefaultText kDefaults[] = {
    {"Title", "Files in use"},
    {"Text", "The following applications use files that this setup must update or remove:"},
    {"Close", "Close the applications automatically (and restart them after)"},
    {"DontClose", "Do not close the applications"},
    {"Restart", "Restart the computer now to finish the setup"},
    {"CloseOnly", "Close the applications automatically"},
    {"RemovedAtRestart", "Some files were in use: they are deleted when the computer restarts."},
};

}  // namespace

std::string FilesInUseDefault(const std::string& key) {
  for (const TDefaultText& d : kDefaults)
    if (key == d.key) return d.text;
  return std::string();
}

std::string HolderListText(const std::string& text, const std::vector<TFileHolder>& holders) {
  std::string out = text + "\r\n";
  for (const TFileHolder& h : holders) out += "\r\n" + h.name;
  return out;
}

std::string HolderLogLine(const TFileHolder& holder) {
  return "file in use by " + holder.name + (holder.service ? " (service, process " : " (process ") +
         std::to_string(holder.pid) + ")";
}

const char* CloseChoiceName(TCloseChoice choice) {
  switch (choice) {
    case closeOnly:
      return "closed";
    case closeAndRestart:
      return "closed and restarted after";
    default:
      return "not closed";
  }
}

#ifdef _WIN32

#include <windows.h>

#include <restartmanager.h>

#include "SysLibs.h"
#include "TextCodec.h"

namespace {

const char kRmLibrary[] = "rstrtmgr.dll";

template <typename T>
T RmProc(const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(SysLibProc(kRmLibrary, name)));
}

class TSystemHolders : public TFileHolderPort {
 public:
  uint32_t Find(const std::vector<std::string>& files, std::vector<TFileHolder>& holders) override;
  uint32_t Close() override;
  uint32_t Restart() override;
  void End() override;

 private:
  uint32_t List(std::vector<TFileHolder>& holders);
  DWORD session_ = 0;
  bool open_ = false;
};

uint32_t TSystemHolders::Find(const std::vector<std::string>& files, std::vector<TFileHolder>& holders) {
  holders.clear();
  End();
  auto start = RmProc<DWORD(WINAPI*)(DWORD*, DWORD, WCHAR*)>("RmStartSession");
  auto reg = RmProc<DWORD(WINAPI*)(DWORD, UINT, LPCWSTR*, UINT, RM_UNIQUE_PROCESS*, UINT, LPCWSTR*)>(
      "RmRegisterResources");
  if (!start || !reg) return ERROR_PROC_NOT_FOUND;
  WCHAR key[CCH_RM_SESSION_KEY + 1] = {0};
  if (DWORD e = start(&session_, 0, key)) return e;
  open_ = true;
  std::vector<std::wstring> wide;
  for (const std::string& f : files) wide.push_back(TxtWide(f));
  std::vector<LPCWSTR> names;
  for (const std::wstring& w : wide) names.push_back(w.c_str());
  if (names.empty()) return 0;
  if (DWORD e = reg(session_, (UINT)names.size(), names.data(), 0, nullptr, 0, nullptr)) return e;
  return List(holders);
}

uint32_t TSystemHolders::List(std::vector<TFileHolder>& holders) {
  auto list = RmProc<DWORD(WINAPI*)(DWORD, UINT*, UINT*, RM_PROCESS_INFO*, LPDWORD)>("RmGetList");
  if (!list) return ERROR_PROC_NOT_FOUND;
  std::vector<RM_PROCESS_INFO> info;
  for (int attempt = 0; attempt < 4; ++attempt) {
    UINT needed = 0, count = (UINT)info.size();
    DWORD reasons = 0;
    DWORD e = list(session_, &needed, &count, info.empty() ? nullptr : info.data(), &reasons);
    if (e == ERROR_MORE_DATA) {
      info.resize(needed + 4);  // a few more, should the list grow meanwhile
      continue;
    }
    if (e) return e;
    for (UINT i = 0; i < count; ++i) {
      TFileHolder h;
      h.name = TxtUtf8(info[i].strAppName);
      h.pid = info[i].Process.dwProcessId;
      h.service = info[i].ApplicationType == RmService;
      holders.push_back(h);
    }
    return 0;
  }
  return ERROR_MORE_DATA;
}

uint32_t TSystemHolders::Close() {
  auto shut = RmProc<DWORD(WINAPI*)(DWORD, ULONG, RM_WRITE_STATUS_CALLBACK)>("RmShutdown");
  if (!open_) return ERROR_INVALID_HANDLE;
  if (!shut) return ERROR_PROC_NOT_FOUND;
  return shut(session_, 0, nullptr);
}

uint32_t TSystemHolders::Restart() {
  auto restart = RmProc<DWORD(WINAPI*)(DWORD, DWORD, RM_WRITE_STATUS_CALLBACK)>("RmRestart");
  if (!open_) return ERROR_INVALID_HANDLE;
  if (!restart) return ERROR_PROC_NOT_FOUND;
  return restart(session_, 0, nullptr);
}

void TSystemHolders::End() {
  auto end = RmProc<DWORD(WINAPI*)(DWORD)>("RmEndSession");
  if (open_ && end) end(session_);
  open_ = false;
}

}  // namespace

TFileHolderPort& SystemFileHolders() {
  static TSystemHolders holders;
  return holders;
}

#endif
