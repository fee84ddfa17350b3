// wizard: the command line's choices put into the wizard: /SET values
// before the first page, and the setup type, optional groups, folders and
// the shortcut box as a person would set them on their pages.
#include "MainSetup.h"
#ifdef _WIN32
#include "DiagLog.h"
#include "Strut.h"

namespace {

// The first field of a list line ("name;caption").
std::string LineName(const std::string& line) {
  std::string name;
  TxtGetTkn(line, name, ";", 0, 0);
  return name;
}

}  // namespace

void TMainSetup::ApplySetSwitches() {
  for (const auto& set : switches.sets) {
    SetVariable(TSetupCore::ctx, set.first, set.second);
    // The value may be a serial number or a password: only its name is logged.
    DiagLogLine("/SET: " + set.first + " set");
  }
}

std::string TMainSetup::ApplyPageSwitches() {
  const TSetupSwitches& s = switches;
  if (s.hasType) {
    int32_t found = -1;
    std::string line;
    for (int32_t i = 0, n = typeList->Count(); i < n && found < 0; ++i) {
      typeList->ItemText(i, line);
      if (TxtSame(LineName(line), s.type, 0)) found = i;
    }
    if (found < 0) return "/TYPE=" + s.type + ": the script has no such setup type";
    typeList->SelectIndex(found);
    typeList->RaiseClick();
    DiagLogLine("/TYPE: setup type " + s.type);
  }
  if (s.hasComponents) {
    std::vector<bool> ticked(groupLines.size(), false);
    for (const std::string& name : s.components) {
      bool known = TxtFindTkn(groups.current, name, ";", TknCmp(0)) >= 0;
      for (size_t i = 0; i < groupLines.size(); ++i)
        if (TxtSame(LineName(groupLines[i]), name, 0)) known = ticked[i] = true;
      if (!known) return "/COMPONENTS: " + name + " is no group of the setup type";
    }
    for (size_t i = 0; i < groupLines.size(); ++i) groupList->Select((int32_t)i, ticked[i]);
    groupList->RaiseClick();
    DiagLogLine("/COMPONENTS: groups " + GetVariable(TSetupCore::ctx, "@GROUPS"));
  }
  if (previous.keepFolders && (s.hasDir || s.hasGroup)) {
    DiagLogLine("earlier installation updated in place in " + previous.folder +
                ": /DIR and /GROUP not used");
  } else {
    if (s.hasDir) {
      targetBox->SetText(s.dir);
      SetTargetFolder();
    }
    if (s.hasGroup) {
      shortcutBox->SetText(s.group);
      SetShortcutFolder();
    }
  }
  if (s.noShortcuts) {
    if (linkBox) {
      linkBox->SetChecked(true);
      LinkBoxClicked();
    } else {
      DiagLogLine("/NOSHORTCUTS: the shortcut page offers no such box; shortcuts are made");
    }
  }
  return std::string();
}
#endif
