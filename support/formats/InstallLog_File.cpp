// InstallLog: the log file's form (UTF-8 behind the byte-order mark, or an
// older log's Windows-1252).
#include "InstallLog.h"
#include "TextCodec.h"

std::string LogFileBytes(const std::string& text) { return kUtf8Bom + text; }

std::string LogFileText(const std::string& bytes) { return TxtStoredToUtf8(bytes, TxtHasUtf8Bom(bytes)); }
