// wizard: the unattended run: after start-up (which has left the first
// page and made the library's first call), Next on every page as a person
// would press it, until the install run has completed or a step refused;
// then the closing as the end page does it. Every question on the way was
// answered by the unattended windows (TUnattendedWindows). The run makes no
// window of the wizard: the session holds what the pages would.
#include "WizardSession.h"
#ifdef _WIN32
#include "DiagLog.h"
#include "Wndut_Classes.h"

namespace {

// The session of an unattended run. A setup library is handed a window as
// in front of a person (hidden, with the wizard's caption), made only when
// the package has a library.
class TUnattendedSession : public TWizardSession {
 public:
  using TWizardSession::TWizardSession;
  ~TUnattendedSession() override {
    if (window_) DestroyWindow(window_->Handle());
  }

 protected:
  uintptr_t LibraryWindow() override {
    if (!library.entry) return 0;
    if (!window_) {
      window_ = new TWnd_Main();
      window_->Create(ScriptText(TSetupCore::ctx, "GLOBAL", "FormTitle"), nullptr);
    }
    return (uintptr_t)window_->Handle();
  }

 private:
  TWnd_Main* window_ = nullptr;
};

}  // namespace

TExitCode TWizardSession::RunUnattended() {
  // Each Next moves one page on (or starts the run), so the pages bound the walk.
  for (int32_t steps = 0; !Finished() && !RunCompleted() && steps <= pgCount; ++steps)
    if (!NextClicked()) break;
  TExitCode code = Outcome();
  // The end page's optional programs wait for a person's tick: none runs.
  for (const std::string& caption : programs.rows)
    DiagLogLine("optional program not run (unattended): " + caption);
  // A start-up that stopped has made the closing call already.
  if (!Finished() && !CloseQuery())
    DiagLogLine("the setup library refused the closing: closed all the same (unattended)");
  return code;
}

TExitCode RunUnattendedSetup(const TSetupSwitches& switches) {
  TUnattendedSession session(switches);
  session.Start();
  TExitCode code = session.RunUnattended();
  session.Release();
  return code;
}
#endif
