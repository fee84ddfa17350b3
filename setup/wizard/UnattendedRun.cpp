// wizard: the unattended run: after start-up (which has shown the first
// page and made the library's first call), Next on every page as a person
// would press it, until the install run has completed or a step refused;
// then the closing as the end page does it. Every question on the way was
// answered by the unattended windows (TUnattendedWindows).
#include "MainSetup.h"
#ifdef _WIN32
#include "DiagLog.h"

namespace {

// How the run went, before its closing.
TExitCode Outcome(TMainSetup& w) {
  if (w.exitCode != 0) return (TExitCode)w.exitCode;  // the start mode's (refusal, elevated run)
  if (w.startCode != exitSuccess) return w.startCode;
  if (w.RunCompleted()) return exitSuccess;
  if (w.pageRefused) return exitRefused;
  TExitCode ended = w.unattended.EndCode();
  return ended != exitSuccess ? ended : exitFailed;
}

}  // namespace

TExitCode TMainSetup::RunUnattended() {
  // Each Next moves one page on (or starts the run), so the pages bound the walk.
  for (int32_t steps = 0; !Finished() && !RunCompleted() && steps <= pgCount; ++steps)
    if (!NextClicked()) break;
  TExitCode code = Outcome(*this);
  // The end page's optional programs wait for a person's tick: none runs.
  for (const std::string& caption : programs.rows)
    DiagLogLine("optional program not run (unattended): " + caption);
  // A start-up that stopped has made the closing call already.
  if (!Finished() && !WizardCloseQuery())
    DiagLogLine("the setup library refused the closing: closed all the same (unattended)");
  return code;
}
#endif
