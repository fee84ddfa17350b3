// A stand-in for the setup dialogs' windows: records every message dialog and
// answers it from a table (by title), keeps the progress window's state, and
// can press the progress window's Cancel button during a run.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Dialogs.h"

struct TSeenDialog {
  std::string title;
  std::string text;
  std::vector<TDlgButton> buttons;
  int32_t answer;
};

class TScriptedWindows : public TSetupWindows {
 public:
  // ---- what was shown ----
  std::vector<TSeenDialog> seen;
  bool progressVisible = false;
  bool cancelEnabled = false;
  int32_t range = 0;
  int32_t position = 0;
  int32_t peakPosition = 0;         // the furthest the bar got
  std::string label;
  std::vector<std::string> labels;  // every non-empty label shown, in order
  int32_t pumps = 0;                // calls of HandleWaitingMessages
  bool progressTakesInput = true;

  // ---- how to behave ----
  int32_t labelChars = 0;  // 0: no shortening
  // The dialogs whose Cancel button is pressed (CancelClicked) at the
  // cancelAtPump-th message round while Cancel is enabled; 0: never.
  TSetupDialogs* dialogs = nullptr;
  int32_t cancelAtPump = 0;
  // Called at every message round with its number (fault injection).
  std::function<void(int32_t)> onPump;
  // Called while each message dialog is up (a click elsewhere meanwhile).
  std::function<void(const std::string& title)> whileShown;

  // Answers for a title, used in turn; the last one stays for later dialogs.
  void Answer(const std::string& title, std::vector<int32_t> codes) {
    answers_[title] = std::deque<int32_t>(codes.begin(), codes.end());
  }
  // Titles of the dialogs shown, in order.
  std::vector<std::string> Titles() const {
    std::vector<std::string> t;
    for (const TSeenDialog& d : seen) t.push_back(d.title);
    return t;
  }

  int32_t ShowMessage(const std::string& title, const std::string& text, uintptr_t,
                      const std::vector<TDlgButton>& buttons) override {
    int32_t answer = buttons.empty() ? 0 : buttons.front().result;
    auto it = answers_.find(title);
    if (it != answers_.end() && !it->second.empty()) {
      answer = it->second.front();
      if (it->second.size() > 1) it->second.pop_front();
    }
    seen.push_back(TSeenDialog{title, text, buttons, answer});
    if (whileShown) whileShown(title);
    return answer;
  }
  void ProgressShow(bool visible) override { progressVisible = visible; }
  void ProgressEnableCancel(bool enabled) override { cancelEnabled = enabled; }
  void ProgressTakeInput(bool on) override { progressTakesInput = on; }
  void ProgressSetRange(int32_t max) override { range = max; }
  void ProgressSetPos(int32_t pos) override {
    position = pos;
    if (pos > peakPosition) peakPosition = pos;
  }
  void ProgressSetLabel(const std::string& text) override {
    label = text;
    if (!text.empty()) labels.push_back(text);
  }
  int32_t ProgressLabelChars() override { return labelChars; }
  void HandleWaitingMessages() override {
    ++pumps;
    if (onPump) onPump(pumps);
    if (cancelEnabled) ++enabledPumps_;
    if (dialogs && cancelAtPump > 0 && cancelEnabled && enabledPumps_ == cancelAtPump)
      dialogs->CancelClicked();
  }

 private:
  std::map<std::string, std::deque<int32_t>> answers_;
  int32_t enabledPumps_ = 0;
};
