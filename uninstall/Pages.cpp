// Uuninst: the wizard's rules that need no window: the page moves, when Back
// is shown, and the resource texts shown to the user.
#include "Strut.h"
#include "RemovalWizard.h"

std::string UninstallResourceText(const std::string& text, const std::string& value) {
  std::string decoded = text;
  TxtUnescape(decoded, 0, -1, escCrLf, '|');
  // The log path is outside input: it is put in as text, never read as a format.
  return UninstallReplace(decoded, "%s", value);
}

TUninstallPage UninstallNextPage(TUninstallPage page, bool custom) {
  if (page == pgUnChoice && custom) return pgUnSelect;
  return pgUnReady;
}

TUninstallPage UninstallBackPage(TUninstallPage page, bool automatic) {
  if (page == pgUnReady) return automatic ? pgUnChoice : pgUnSelect;
  return pgUnChoice;
}

bool UninstallBackShown(TUninstallPage page, bool offer) { return page > pgUnChoice && offer; }
