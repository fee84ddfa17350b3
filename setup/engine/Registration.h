// engine: the product's registration for removal, written by the engine
// itself when the script asks for it ([GLOBAL] Register=True): complete and
// with quoted paths, so that the system's program list and unattended
// removal find everything they need.
#pragma once
#include "Engine.h"

// Whether the script asks the engine to register the product.
bool RegistrationWanted(const TSetupContext& ctx);
// After the REGISTER list: the values under the uninstall key «@UNINSTKEY»
// (DisplayName, DisplayVersion, Publisher, DisplayIcon, InstallLocation,
// EstimatedSize, UninstallString, QuietUninstallString, InstallDate (kept
// from an earlier registration), URLInfoAbout, HelpLink, Comments (the
// [GLOBAL] keys of those names), NoModify, NoRepair),
// each written and logged as a REGISTER record would be, so that a
// cancelled run takes them back and the uninstaller removes them with the
// product. Nothing without Register=True, a key name or a selected FILES
// record that installs the uninstaller.
void InstallRegistration(TInstallRun& run);
