// The driver of the end-to-end wizard tests: builds a setup program with the
// package builder, starts it, finds its windows by class and caption, presses
// buttons (BM_CLICK), types into boxes (WM_SETTEXT), ticks list items
// (LB_SETSEL with the list's change notice), and waits for conditions with a
// generous bound.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "TextCodec.h"

namespace wiz {

const DWORD kWaitMs = 60000;

// A path of the build (a host path) as the Windows side sees it.
inline std::string HostPath(const char* unixPath) {
  std::string p = std::string("Z:") + unixPath;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

// Polls the condition until it holds or the bound passes.
inline bool WaitFor(const std::function<bool()>& condition, DWORD bound = kWaitMs) {
  DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > bound) return false;
    Sleep(10);
  }
  return true;
}

inline std::string ClassOf(HWND h) {
  char buf[128] = "";
  GetClassNameA(h, buf, sizeof buf);
  return buf;
}

// The window text (cross-process WM_GETTEXT).
inline std::string TextOf(HWND h) {
  char buf[1024] = "";
  SendMessageTimeoutA(h, WM_GETTEXT, sizeof buf, (LPARAM)buf, SMTO_NORMAL, 5000, nullptr);
  return buf;
}

// The window's Unicode text in UTF-8.
inline std::string Utf8TextOf(HWND h) {
  wchar_t buf[1024] = L"";
  SendMessageTimeoutW(h, WM_GETTEXT, 1024, (LPARAM)buf, SMTO_NORMAL, 5000, nullptr);
  char out[4096] = "";
  WideCharToMultiByte(CP_UTF8, 0, buf, -1, out, sizeof out, nullptr, nullptr);
  return out;
}

// Whether the window shows the text (UTF-8, or the script's Windows-1252):
// byte for byte in its ANSI text (the system's code page, or the bytes
// given to the ANSI calls), or as its Unicode text.
inline bool Shows(HWND h, const std::string& text) { return TextOf(h) == text || Utf8TextOf(h) == text; }

// Runs a program to its end; answers its exit code (or -1).
inline int RunToEnd(const std::string& commandLine) {
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::wstring cmd = TxtWide(commandLine);
  if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return -1;
  WaitForSingleObject(pi.hProcess, 5 * kWaitMs);
  DWORD code = (DWORD)-1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return (int)code;
}

struct TTopQuery {
  DWORD pid;
  const std::string* cls;
  const std::string* caption;
  HWND found;
};
inline BOOL CALLBACK MatchTop(HWND h, LPARAM lp) {
  TTopQuery& q = *(TTopQuery*)lp;
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (pid != q.pid || !IsWindowVisible(h) || lstrcmpiA(ClassOf(h).c_str(), q.cls->c_str()))
    return TRUE;
  if (!q.caption->empty() && !Shows(h, *q.caption)) return TRUE;
  q.found = h;
  return FALSE;
}

struct TChildQuery {
  const std::string* cls;
  const std::string* text;
  int n;
  HWND found;
};
inline BOOL CALLBACK MatchChild(HWND h, LPARAM lp) {
  TChildQuery& q = *(TChildQuery*)lp;
  if (!IsWindowVisible(h) || lstrcmpiA(ClassOf(h).c_str(), q.cls->c_str())) return TRUE;
  if (!q.text->empty() && !Shows(h, *q.text)) return TRUE;
  if (q.n-- > 0) return TRUE;
  q.found = h;
  return FALSE;
}

inline BOOL CALLBACK CollectText(HWND h, LPARAM lp) {
  *(std::string*)lp += TextOf(h) + "|";
  return TRUE;
}
// The texts of all descendants, each followed by "|".
inline std::string ChildTexts(HWND top) {
  std::string all;
  EnumChildWindows(top, CollectText, (LPARAM)&all);
  return all;
}

// One running setup program.
class TSetupProcess {
 public:
  ~TSetupProcess() { Kill(); }
  bool Start(const std::string& exe, const std::string& args) {
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    std::wstring cmd = TxtWide("\"" + exe + "\"" + (args.empty() ? "" : " " + args));
    return CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi_) != 0;
  }
  // The same with the user's ordinary rights: the limited half of this
  // process's split token, as a program runs that a person starts without
  // elevation (Wine gives every process the full half).
  bool StartLimited(const std::string& exe, const std::string& args) {
    HANDLE own = nullptr, primary = nullptr;
    TOKEN_LINKED_TOKEN linked = {};
    DWORD size = 0;
    bool ok = OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &own) &&
              GetTokenInformation(own, TokenLinkedToken, &linked, sizeof linked, &size) &&
              DuplicateTokenEx(linked.LinkedToken, TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation,
                               TokenPrimary, &primary);
    if (own) CloseHandle(own);
    if (linked.LinkedToken) CloseHandle(linked.LinkedToken);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    std::wstring cmd = TxtWide("\"" + exe + "\"" + (args.empty() ? "" : " " + args));
    ok = ok && CreateProcessAsUserW(primary, nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr,
                                    nullptr, &si, &pi_) != 0;
    if (primary) CloseHandle(primary);
    return ok;
  }
  DWORD Pid() const { return pi_.dwProcessId; }
  // Before a screenshot: lets the program finish what it was sent and posted
  // (layout passes are posted), then repaints the window now. Screenshots
  // only; no test result depends on it.
  void Settle(HWND w) const {
    for (int i = 0; w && i < 4; ++i) {
      SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
      if (pi_.hProcess) WaitForInputIdle(pi_.hProcess, 5000);
      Sleep(50);
    }
    if (w) RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (w) SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
  }
  bool Running() const {
    return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
  }
  bool WaitExit(DWORD bound = kWaitMs) {
    if (!pi_.hProcess) return true;
    return WaitForSingleObject(pi_.hProcess, bound) == WAIT_OBJECT_0;
  }
  DWORD ExitCode() const {
    DWORD code = (DWORD)-1;
    if (pi_.hProcess) GetExitCodeProcess(pi_.hProcess, &code);
    return code;
  }
  void Kill() {
    if (Running()) {
      TerminateProcess(pi_.hProcess, 99);
      WaitForSingleObject(pi_.hProcess, kWaitMs);
    }
    if (pi_.hProcess) CloseHandle(pi_.hProcess);
    if (pi_.hThread) CloseHandle(pi_.hThread);
    pi_ = PROCESS_INFORMATION();
  }

  // A visible top-level window of the process with that class and caption
  // (an empty caption matches any).
  HWND Find(const std::string& cls, const std::string& caption) const {
    TTopQuery q = {Pid(), &cls, &caption, nullptr};
    EnumWindows(MatchTop, (LPARAM)&q);
    return q.found;
  }
  HWND Wait(const std::string& cls, const std::string& caption, DWORD bound = kWaitMs) const {
    HWND h = nullptr;
    WaitFor([&] { return (h = Find(cls, caption)) != nullptr; }, bound);
    return h;
  }

 private:
  PROCESS_INFORMATION pi_ = {};
};

// A visible descendant with that class and text (empty text: any), or null;
// with index n the n-th such window in the order of the tree.
inline HWND FindChild(HWND top, const std::string& cls, const std::string& text, int n = 0) {
  TChildQuery q = {&cls, &text, n, nullptr};
  EnumChildWindows(top, MatchChild, (LPARAM)&q);
  return q.found;
}

// Presses a button without waiting for what the press opens.
inline void Click(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

// Presses the window's button of that caption once it shows: a window may
// be visible before its buttons are made or captioned. Answers whether it
// showed within the bound.
inline bool ClickWhenShown(HWND top, const std::string& caption) {
  HWND button = nullptr;
  if (!WaitFor([&] { return (button = FindChild(top, "Button", caption)) != nullptr; })) return false;
  Click(button);
  return true;
}

inline void SetText(HWND box, const std::string& text) {
  SendMessageA(box, WM_SETTEXT, 0, (LPARAM)text.c_str());
}

// Changes an item's selection and tells the list's parent, as a click would.
inline void SelectItem(HWND list, int index, bool on, bool multiple) {
  if (multiple)
    SendMessageA(list, LB_SETSEL, on ? TRUE : FALSE, index);
  else
    SendMessageA(list, LB_SETCURSEL, index, 0);
  SendMessageA(GetParent(list), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE), (LPARAM)list);
}

inline bool IsEnabled(HWND h) { return h && IsWindowEnabled(h); }

// The screen as a 24-bit BMP file (the build converts the files to PNG).
inline bool SaveScreen(const std::string& path) {
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  GdiFlush();
  DWORD row = ((DWORD)w * 3 + 3) & ~3u, size = row * (DWORD)h;
  BITMAPFILEHEADER fh = {};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
  fh.bfSize = fh.bfOffBits + size;
  bool ok = false;
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f != INVALID_HANDLE_VALUE) {
    DWORD n;
    ok = WriteFile(f, &fh, sizeof fh, &n, nullptr) &&
         WriteFile(f, &bi.bmiHeader, sizeof bi.bmiHeader, &n, nullptr) &&
         WriteFile(f, bits, size, &n, nullptr);
    CloseHandle(f);
  }
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace wiz
