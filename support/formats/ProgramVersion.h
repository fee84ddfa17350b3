// ProgramVersion: the version both programs name in their diagnostic logs
// (and the setup script format they read).
#pragma once

const char kProgramVersion[] = "1.0";
const char kScriptFormat[] = "QV10C";
