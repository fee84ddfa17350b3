// engine: the MENU list: one shortcut file per record.
#include "Engine.h"

#ifdef _WIN32

#include "DiagLog.h"
#include "FilesUt.h"
#include "PathRules.h"
#include "ShellUt.h"

// Makes the shortcuts of the MENU list: InstallLinkItem hands the current record to MakeLinkItem,
// then logs the outcome. MakeLinkItem decides by InstMode, tells the journal before the shortcut
// is written, and fills the status and removal records afterwards.
void InstallLinks(TInstallRun& run) {
  run.dialogs.SetProgressTextKey("TextLink");
  WalkInstallList(run, "MENU", InstallLinkItem);
}

bool ShortcutsWanted(const TInstallRun& run) {
  return !(run.shortcutsOff && !PageText(run.ctx, "SHRT", "TextLink").empty());
}

bool RunMakesMenuFolderLinks(TInstallRun& run) {
  if (!ShortcutsWanted(run)) return false;
  bool any = false;
  const std::string menu = GetVariable(run.ctx, "@SMFOLDER");
  EachSelectedItem(run, "MENU", [&](TInstallRun& r) {
    if (FsPathInside(RecordText(r.item.record, "Name"), menu)) any = true;
  });
  return any;
}

namespace {

void MakeLinkItem(TInstallRun& run) {
  ResetItem(run);
  const std::string& rec = run.item.record;
  const std::string target = RecordText(rec, "Link");
  const std::string linkPath = RecordText(rec, "Name") + ".lnk";
  int32_t instMode = RecordInt(rec, "InstMode", 3);
  bool exists = FsAttrMatch(linkPath, fsMaskPlainFile);
  if (exists) run.item.status = logUpdated;
  if (!(instMode & (exists ? 1 : 2))) {
    run.item.why = "not made: InstMode leaves it";
    return;
  }
  run.journal.MakeFolders(FsDirPart(linkPath));

  SetVariable(run.ctx, "@INSTITEM", target);
  run.dialogs.ShowProgressItem();
  // A shortcut it overwrites is kept aside for a roll-back.
  if (exists)
    run.journal.BackUp(linkPath);
  else
    run.journal.Created(linkPath);
  TSysResult made = CreateShellLink(linkPath, target, RecordText(rec, "WorkDir"), std::string(), 0,
                                    std::string(), RecordText(rec, "Args"));
  if (!made) DiagLogFailure("shortcut not made: " + linkPath, made);

  PutRecordField(run.item.statusRec, "Name", linkPath);
  PutRecordField(run.item.statusRec, "Link", target);
  PutRecordField(run.item.removalRec, "Name", linkPath);
  run.item.removal = logUninstall;
  if (RecordBool(rec, "LogWritten", true)) {
    AppendStatusRecord(run, "Links");
    AppendRemovalRecord(run, "Links");
  }
}

}  // namespace

// The decision is logged even when MakeLinkItem returned early.
void InstallLinkItem(TInstallRun& run) {
  MakeLinkItem(run);
  const std::string& rec = run.item.record;
  LogItemDecision(run, "shortcut", RecordText(rec, "Name") + ".lnk");
}

#endif
