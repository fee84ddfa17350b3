// engine: the progress operations of the install run: bar, item label and
// the cancel request.
#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#endif

#include "Dialogs.h"

namespace {

const uint64_t kControlMax = 0x7FFFFFFF;

}  // namespace

// Milliseconds of a clock that only goes forward. On Windows the performance
// counter itself (what std::chrono::steady_clock reads there, through the
// posix-thread runtime's clock_gettime).
uint64_t SteadyClockMs() {
#ifdef _WIN32
  LARGE_INTEGER now, perSecond;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&perSecond);
  uint64_t ticks = (uint64_t)now.QuadPart, rate = (uint64_t)perSecond.QuadPart;
  return ticks / rate * 1000 + ticks % rate * 1000 / rate;
#else
  return (uint64_t)std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
#endif
}

void TSetupDialogs::SetProgressRange(uint64_t max) {
  range_ = max;
  scale_ = 0;
  while ((range_ >> scale_) > kControlMax) ++scale_;
  windows_.ProgressSetRange((int32_t)(range_ >> scale_));
  ShowPosition();
}

void TSetupDialogs::ShowPosition() {
  uint64_t shown = position_ < range_ ? position_ : range_;
  windows_.ProgressSetPos((int32_t)(shown >> scale_));
  positionPending_ = false;
}

void TSetupDialogs::ShowLabel() {
  // Looked up each time: a built-in text is expanded where it is read, and
  // the label names the current item.
  windows_.ProgressSetLabel(itemKey_.empty() ? std::string() : ScriptTextExpanded(ctx_, "DLG_INSTALL", itemKey_));
  labelPending_ = false;
}

void TSetupDialogs::ShowWhenDue() {
  uint64_t now = clock_();
  if (shownOnce_ && now - shownAt_ < kProgressShowMs) return;
  shownOnce_ = true;
  shownAt_ = now;
  FlushProgress();
}

void TSetupDialogs::FlushProgress() {
  if (positionPending_) ShowPosition();
  if (labelPending_) ShowLabel();
}

void TSetupDialogs::ResetProgress() {
  cancel_ = false;
  position_ = 0;
  ShowPosition();
  labelPending_ = false;
  labelChars_ = -1;
  windows_.ProgressSetLabel(std::string());
}

void TSetupDialogs::SetProgress(uint64_t position) {
  position_ = position;
  positionPending_ = true;
  ShowWhenDue();
}

void TSetupDialogs::StepProgress(uint64_t amount) {
  uint64_t next = position_ + amount;
  SetProgress(next < position_ ? UINT64_MAX : next);
}

void TSetupDialogs::SetProgressTextKey(const std::string& key) {
  itemKey_ = key;
  // A new list: its first item shows at once, in a label measured again.
  shownOnce_ = false;
  labelChars_ = -1;
}

bool TSetupDialogs::ShowProgressItem() {
  if (cancel_) return true;
  std::string item = GetVariable(ctx_, "@INSTITEM");
  if (labelChars_ < 0) labelChars_ = windows_.ProgressLabelChars();
  if (labelChars_ > 0) TxtShortenPath(item, labelChars_, 0);
  SetVariable(ctx_, "@INSTITEM", item);
  labelPending_ = true;
  ShowWhenDue();
  return false;
}

void TSetupDialogs::CancelClicked() {
  if (!asking_) cancel_ = AskConfirmSetupCancel() == dlgYes;
}
