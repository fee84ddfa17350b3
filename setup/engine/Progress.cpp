// engine: the progress operations of the install run: bar, item label and
// the cancel request.
#include "Dialogs.h"

namespace {

const uint64_t kControlMax = 0x7FFFFFFF;

}  // namespace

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
}

void TSetupDialogs::ResetProgress() {
  cancel_ = false;
  SetProgress(0);
  windows_.ProgressSetLabel(std::string());
}

void TSetupDialogs::SetProgress(uint64_t position) {
  position_ = position;
  ShowPosition();
}

void TSetupDialogs::StepProgress(uint64_t amount) {
  uint64_t next = position_ + amount;
  SetProgress(next < position_ ? UINT64_MAX : next);
}

void TSetupDialogs::SetProgressTextKey(const std::string& key) {
  itemText_ = ScriptText(ctx_, "DLG_INSTALL", key);
}

bool TSetupDialogs::ShowProgressItem() {
  if (cancel_) return true;
  std::string item = GetVariable(ctx_, "@INSTITEM");
  int32_t chars = windows_.ProgressLabelChars();
  if (chars > 0) TxtShortenPath(item, chars, 0);
  SetVariable(ctx_, "@INSTITEM", item);
  windows_.ProgressSetLabel(ExpandText(ctx_, itemText_));
  return false;
}

void TSetupDialogs::CancelClicked() {
  if (!asking_) cancel_ = AskConfirmSetupCancel() == dlgYes;
}
