// wizard: the wizard's logic: the ten pages and the page list, the moves
// of Next and Back with the folder tests and the start of the install run,
// the close request, the setup types and optional groups with the space they
// need, and the size texts.
//
// TWizardFlow holds the navigation and group state and decides; what a
// decision does to windows, to the setup library and to the install run goes
// through its virtual operations, which the wizard window (TMainSetup)
// gives real meaning and tests replace.
//
//   Pages.cpp   page codes, page list, finding and showing pages, Next, Back
//   Groups.cpp  setup types, optional groups, the amount to install
//   Sizes.cpp   size texts
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "Script.h"

// Page indexes in their fixed order.
enum : int32_t {
  pgIntr, pgRead, pgCpyr, pgUser, pgTyps, pgCust, pgFldr, pgShrt, pgInst, pgSend, pgCount
};

// "INTR" ... "SEND" for 0 .. 9; empty otherwise.
std::string PageCode(int32_t index);
// Adds (at the end) or removes the code in @WIZARDPAGES.
void SetPageShown(TSetupContext& ctx, const std::string& code, bool shown);
// The code of index i is an item of @WIZARDPAGES (ASCII case ignored).
bool PageListed(const TSetupContext& ctx, int32_t index);
// The nearest listed page from current in the direction of step, or -1.
int32_t FindPageFrom(const TSetupContext& ctx, int32_t current, int32_t step);

// A byte count as size text: "512 ", "1,50 Mb", "1024,45 Gb".
std::string FormatSize(uint64_t n);
// Not empty, and a drive alone ("C:") or a valid absolute path with a drive.
bool FolderNameValid(const std::string& folder);

// The group state of the setup-type and optional-group pages.
struct TGroupState {
  std::string all;       // [FILES_GROUPS] Groups
  std::string types;     // [FILES_GROUPS] Types
  std::string current;   // groups to install (@GROUPS)
  std::string captions;  // their captions (@INSTGROUPS)
  std::string previous;  // groups of an earlier installation
  int64_t total = 0;     // bytes to install (beyond 4 GB for large payloads)
};

// One line of the optional-group list: "group;caption".
typedef std::vector<std::string> TGroupLines;

// Reads all groups and types; current groups := all groups.
void ReadGroupState(const TSetupContext& ctx, TGroupState& g);
// The type line s ("type;caption", or empty): current groups and captions,
// and the optional groups of the type as lines; @INSTTYPE := caption.
TGroupLines SelectSetupTypeGroups(TSetupContext& ctx, TGroupState& g, const std::string& s);
// Each line's group (and caption) is present exactly when the line is ticked.
void ApplyGroupTicks(TGroupState& g, const TGroupLines& lines, const std::vector<bool>& ticked);
// Publishes @GROUPS and @INSTGROUPS.
void PublishGroups(TSetupContext& ctx, const TGroupState& g);
// "Size" of the FILES records of the current groups plus their EXSZ_
// kilobytes (after PublishGroups); also sets @INSTAMOUNT.
int64_t ComputeInstallSize(TSetupDialogs& dialogs, TGroupState& g);

class TWizardFlow {
 public:
  TWizardFlow(TSetupContext& ctx, TSetupDialogs& dialogs) : ctx_(ctx), dialogs_(dialogs) {}
  virtual ~TWizardFlow() {}

  TSetupContext& Context() { return ctx_; }
  TSetupDialogs& Dialogs() { return dialogs_; }

  int32_t FindPage(int32_t step) const { return FindPageFrom(ctx_, current_, step); }
  void ShowPage(int32_t index);
  int32_t GoPage(int32_t step);
  // Next: the setup library's page hook, the folder tests, the install run
  // when the last page before the end page is left. Answers whether the move
  // (or run) went through.
  bool NextClicked();
  void BackClicked();
  // Closing needs no DLG_EXIT: the run completed or nothing is left to do.
  bool ClosesWithoutQuestion() const { return finished_ || runCompleted_; }

  bool TargetTest();
  bool ShortcutTest();

  int32_t Current() const { return current_; }
  const std::string& CurrentCode() const { return currentCode_; }
  // Nothing more to do: no page follows, or start-up stopped. Closing then
  // asks nothing and start-up skips the modal run.
  bool Finished() const { return finished_; }
  void SetFinished() { finished_ = true; }
  // The install run completed: closing asks nothing, Next never runs it again.
  bool RunCompleted() const { return runCompleted_; }
  bool NextEnabled() const { return nextEnabled_; }
  bool BackEnabled() const { return backEnabled_; }
  // The licence page's two choices (CPYR): while they are on, Next leaves
  // the page only once "I accept" is chosen. Off for an unattended run and
  // for [PAGE_CPYR] Accept=False.
  void AskLicence(bool on) { licenceAsked_ = on; }
  bool LicenceAsked() const { return licenceAsked_; }
  bool LicenceAccepted() const { return licenceAccepted_; }
  // The choice changed: Next follows it while the page is shown.
  void TakeLicenceAccepted(bool accepted);

 protected:
  // ---- what decisions do outside the flow ----
  virtual void ShowPageWindow(int32_t) {}
  virtual void SetButtonsEnabled(bool, bool) {}
  // After a page became current: summary (INST), image, captions, title.
  virtual void PageShown(int32_t) {}
  virtual bool PageHook(int32_t, int32_t) { return true; }
  // The target folder's own check after its name passed (an install log in
  // the folder); answers whether the folder is accepted.
  virtual bool CheckTargetOwner() { return true; }
  // Whether the run would make shortcuts in the start-menu folder (the
  // folder is checked only then).
  virtual bool MakesMenuShortcuts() { return true; }
  virtual bool RunInstallRun() { return true; }

  TSetupContext& ctx_;
  TSetupDialogs& dialogs_;

 private:
  bool FolderTest(const std::string& folder);
  // Whether Next may be pressed on page index.
  bool NextAllowed(int32_t index) const;

  int32_t current_ = -1;
  std::string currentCode_;
  bool finished_ = false;
  bool runCompleted_ = false;
  bool targetPassed_ = false;
  bool shortcutPassed_ = false;
  bool nextEnabled_ = false;
  bool backEnabled_ = false;
  bool licenceAsked_ = false;
  bool licenceAccepted_ = false;
};
