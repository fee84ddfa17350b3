// UnattendedAnswers: see UnattendedAnswers.h.
#include "UnattendedAnswers.h"

namespace {

// Picks the reply to a dialog by using its number as an index into a constant table, with one
// exception that depends on the item's record. The rows must stand in the order of the TSetupDlg
// values: the names beside them are only comments, so a row out of place would silently give
// dialogs each other's answers. A row missing at the end would be filled with zeros and leave why
// null.
const TUnattendedAnswer kAnswers[dlgTableSize] = {
    /* DLG_EXIT */ {dlgYes, exitSuccess, "the run closes"},
    /* DLG_CONFIRMSETUPCANCEL */ {dlgYes, exitRefused, "a cancel was asked for: the run stops and rolls back"},
    /* DLG_FILENAMEERROR */ {dlgOk, exitFailed, "the folder is no valid path: the run ends"},
    /* DLG_OWNEDFOLDER */ {dlgOk, exitFailed, "the folder holds another product: the run ends"},
    /* DLG_PRGRMCONFLICT_ABORT */ {dlgOk, exitFailed, "a conflicting product is installed: the run ends"},
    /* DLG_PRGRMNOTEXIST_ABORT */ {dlgOk, exitFailed, "the product this package updates is not installed: the run ends"},
    /* DLG_PRGRMEXIST_UPDATE */ {dlgYes, exitSuccess, "the earlier installation is updated in place"},
    /* DLG_PRGRMEXIST_NOUPDATE */ {dlgYes, exitSuccess, "the earlier installation stays; this one goes beside it"},
    /* DLG_NOTENOUGHSPACE */ {dlgNo, exitFailed, "not enough free space: the run ends"},
    /* DLG_DISKFULL */ {dlgOk, exitFailed, "the disk is full: the run ends and rolls back"},
    /* DLG_OUTOFMEMORY */ {dlgOk, exitFailed, "out of memory: the run ends and rolls back"},
    /* DLG_FILEUSEDBYWINDOWS */ {dlgCancel, exitFailed, "a file is in use: the run ends and rolls back"},
    /* DLG_FILECORRUPTED */ {dlgCancel, exitFailed, "a package entry is damaged: the run ends and rolls back"},
    /* DLG_FILEWRITEERROR */ {dlgCancel, exitFailed, "a file cannot be written: the run ends and rolls back"},
    /* DLG_FILEOLDER */ {dlgNo, exitSuccess, "the installed file is newer: it is kept"},
    /* DLG_FILELANGUAGEDIFFERS */ {dlgNo, exitSuccess, "the installed file has another language: it is kept"},
    /* DLG_FILEWRITEPROTECTED */ {dlgNo, exitSuccess, "the installed file is read-only: it is kept"},
};

// Kept apart because the table holds one row per dialog, and this dialog has a second answer.
const TUnattendedAnswer kReplaceOwnReadOnly = {
    dlgYes, exitSuccess, "the installed file is read-only and the record installs it read-only: it is replaced"};

const int32_t kReadOnlyAttribute = 1;

}  // namespace

TUnattendedAnswer UnattendedAnswer(TSetupDlg dlg, const std::string& record) {
  // Only the lowest bit counts: 33 & 1 is 1 and replaces the file, 32 & 1 is 0 and falls through
  // to the table's dlgNo.
  if (dlg == dlgFileWriteProtected && (RecordInt(record, "Attributes", 0) & kReadOnlyAttribute))
    return kReplaceOwnReadOnly;
  // A number outside the table, such as dlgTableSize itself, takes the dlgExit row, so the index
  // stays within the array.
  return kAnswers[(dlg >= 0 && dlg < dlgTableSize) ? dlg : dlgExit];
}
