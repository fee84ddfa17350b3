// Fuzzes the reading of a run journal, text found on the disk at start-up:
// any bytes are read without fault, and every step read writes back to a
// line that reads as the same step.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "RunJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::string text(kJournalHeader);
  text.append((const char*)data, size);
  TJournal journal = JournalRead(text);
  if (!journal.valid) std::abort();
  std::string again(kJournalHeader);
  for (const TJournalStep& step : journal.steps) again += JournalLine(step);
  TJournal reread = JournalRead(again);
  if (reread.torn || reread.steps.size() != journal.steps.size()) std::abort();
  for (size_t i = 0; i < journal.steps.size(); ++i)
    if (!(reread.steps[i] == journal.steps[i])) std::abort();
  return 0;
}
