// The holders' dialog as a person sees it: the install run with the wizard's
// own dialog windows (TWizardWindows) and a scripted Restart Manager (the
// system's finds nothing under Wine). A second thread finds the dialog,
// checks its texts and that every button lies whole inside it, saves a
// screenshot and presses a button, which decides what is closed.
#include <gtest/gtest.h>

#include <thread>

#include "EngineKit.h"
#include "FilesInUse.h"
#include "ScriptedHolders.h"
#include "WizardDriver.h"
#include "WizardSession.h"
#include "Wndut_Classes.h"

using namespace engine;

namespace {

const char kClose[] = "Close the applications automatically (and restart them after)";
const char kDontClose[] = "Do not close the applications";

struct TSeenBox {
  std::string texts;   // the dialog's children's texts, each followed by "|"
  std::string fault;   // what lies wrong, empty when nothing
  bool found = false;
};

// The rectangle of a child in its top window's client coordinates.
RECT ClientRect(HWND top, HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, top, (POINT*)&r, 2);
  return r;
}

// Every visible button whole inside the client area, none over another, each
// wide enough for its caption in the dialog's font.
std::string ButtonFault(HWND box) {
  RECT client;
  GetClientRect(box, &client);
  std::vector<RECT> seen;
  for (const char* caption : {kClose, kDontClose}) {
    HWND b = wiz::FindChild(box, "Button", caption);
    if (!b) return std::string("no button ") + caption;
    RECT r = ClientRect(box, b);
    if (r.left < client.left || r.top < client.top || r.right > client.right || r.bottom > client.bottom)
      return std::string("cut: ") + caption;
    for (const RECT& o : seen)
      if (r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom)
        return std::string("overlaps: ") + caption;
    seen.push_back(r);
    HDC dc = GetDC(b);
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(b, WM_GETFONT, 0, 0));
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, caption, lstrlenA(caption), &size);
    SelectObject(dc, old);
    ReleaseDC(b, dc);
    if (size.cx > r.right - r.left) return std::string("too narrow: ") + caption;
  }
  return std::string();
}

// The driver: waits for the dialog, looks at it, saves the screen, presses.
void Drive(TSeenBox& seen, const std::string& shot, const char* press) {
  HWND box = nullptr;
  DWORD pid = GetCurrentProcessId();
  std::string cls = "WNDMAIN", caption = "Files in use";
  wiz::WaitFor([&] {
    wiz::TTopQuery q = {pid, &cls, &caption, nullptr};
    EnumWindows(wiz::MatchTop, (LPARAM)&q);
    return (box = q.found) != nullptr;
  });
  if (!box) return;
  seen.found = true;
  // The box is shown while it is filled: the look waits for both buttons and
  // the text.
  wiz::WaitFor([&] {
    return wiz::FindChild(box, "Button", kClose) && wiz::FindChild(box, "Button", kDontClose) &&
           wiz::ChildTexts(box).find("applications use files") != std::string::npos;
  });
  SendMessageTimeoutA(box, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
  RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  SendMessageTimeoutA(box, WM_NULL, 0, 0, SMTO_NORMAL, 5000, nullptr);
  seen.texts = wiz::ChildTexts(box);
  seen.fault = ButtonFault(box);
  std::string dir = wiz::HostPath(QV_SCREENS_DIR);
  CreateDirectoryA(dir.c_str(), nullptr);
  wiz::SaveScreen(dir + "\\" + shot + ".bmp");
  wiz::Click(wiz::FindChild(box, "Button", press));
}

// The dialogs are owned by a window, as in the setup program (a window
// without an owner ends the thread's message loop when it goes).
struct WizardInUse : ::testing::Test {
  TEngine e{"wizinuse"};
  TScriptedHolders port;
  TWnd_Main* owner = nullptr;

  void SetUp() override {
    owner = new TWnd_Main();
    owner->Create("", nullptr);
    owner->SetBoundsXYWH(-1, -1, 1, 1);
    owner->Show(true);
  }
  void TearDown() override {
    DestroyWindow(owner->Handle());
    MSG m;
    while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
};

TEST_F(WizardInUse, TheDialogListsTheHoldersAndItsButtonsDecide) {
  struct TCase {
    const char* shot;
    std::vector<TFileHolder> holders;
    const char* press;
    std::vector<std::string> calls;
  };
  const TCase cases[] = {
      {"inuse-holders", {{"Viewer", 1234, false}, {"Indexing Service of the Sample Product", 99, true}}, kClose,
       {"find", "close", "restart", "end"}},
      {"inuse-holders-many",
       {{"Viewer", 1, false}, {"Editor", 2, false}, {"Sample Product Tray Helper", 3, false},
        {"Background Transfer", 4, true}, {"Indexer", 5, true}, {"Notes", 6, false}},
       kDontClose, {"find", "end"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.shot);
    e.Clean();
    CreateDirectoryA(e.root.c_str(), nullptr);
    MakeFile(e.target + "\\a.dat", "old");
    e.Start(ListSection("FILES", {FileRec("«@T»\\a.dat", "[0000]")}));
    e.Add("[0000]", "new");
    port = TScriptedHolders();
    port.holders = c.holders;

    TWizardSession session{TSetupSwitches()};
    session.windows.SetOwner(owner);
    TSetupDialogs dialogs(e.s->ctx, session.windows);
    TInstallRun run(dialogs);
    run.holders = &port;
    TSeenBox seen;
    std::thread driver(Drive, std::ref(seen), c.shot, c.press);
    FindFileHolders(run);
    EndFileHolders(run);
    driver.join();

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.fault, "");
    std::string names;
    for (const TFileHolder& h : c.holders) names += "\r\n" + h.name;
    EXPECT_NE(seen.texts.find(
                  "The following applications use files that this setup must update or remove:\r\n" + names),
              std::string::npos)
        << seen.texts;
    EXPECT_EQ(port.calls, c.calls);
  }
}

}  // namespace
