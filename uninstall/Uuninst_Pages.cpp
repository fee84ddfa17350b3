// Uuninst: the wizard's rules that need no window: the page moves, when Back
// is shown, and the resource texts shown to the user.
#include "Strut.h"
#include "Uuninst_Wizard.h"

std::string UninstallResourceText(const std::string& text, const std::string& value) {
  std::string decoded = text;
  TxtUnescape(decoded, 0, -1, escCrLf, '|');
  // The log path is outside input: it is put in as text, never read as a format.
  return UninstallReplace(decoded, "%s", value);
}

int32_t UninstallNextPage(int32_t page, bool custom) {
  if (page == pgUnChoice && custom) return pgUnSelect;
  return pgUnReady;
}

int32_t UninstallBackPage(int32_t page, bool automatic) {
  if (page <= pgUnChoice) return pgUnChoice;
  if (page == pgUnReady && automatic) return pgUnChoice;
  return page - 1;
}

bool UninstallBackShown(int32_t page, bool offer) { return page > pgUnChoice && offer; }
