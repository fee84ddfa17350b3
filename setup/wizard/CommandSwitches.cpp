// wizard: the command line's choices put into the wizard: /SET values
// before the first page, and the setup type, optional groups, folders and
// the shortcut box as a person would set them on their pages.
#include "WizardSession.h"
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

void TWizardSession::ApplySetSwitches() {
  for (const auto& set : switches.sets) {
    SetVariable(TSetupCore::ctx, set.first, set.second);
    // The value may be a serial number or a password: only its name is logged.
    DiagLogLine("/SET: " + set.first + " set");
  }
}

std::string TWizardSession::ApplyPageSwitches() {
  const TSetupSwitches& s = switches;
  if (s.hasType) {
    int32_t found = -1;
    for (int32_t i = 0, n = (int32_t)typeLines.size(); i < n && found < 0; ++i)
      if (TxtSame(LineName(typeLines[(size_t)i]), s.type, 0)) found = i;
    if (found < 0) return "/TYPE=" + s.type + ": the script has no such setup type";
    SelectType(found);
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
    groupTicks = ticked;
    ShowGroupTicks();
    TickGroups(ticked);
    DiagLogLine("/COMPONENTS: groups " + GetVariable(TSetupCore::ctx, "@GROUPS"));
  }
  if (previous.keepFolders && (s.hasDir || s.hasGroup)) {
    DiagLogLine("earlier installation updated in place in " + previous.folder +
                ": /DIR and /GROUP not used");
  } else {
    if (s.hasDir) PutTarget(s.dir);
    if (s.hasGroup) PutShortcutFolder(s.group);
  }
  if (s.noShortcuts) {
    if (!linkText.empty()) {
      TakeShortcutsOff(true);
      ShowShortcutsOff();
    } else {
      DiagLogLine("/NOSHORTCUTS: the shortcut page offers no such box; shortcuts are made");
    }
  }
  return std::string();
}
#endif
