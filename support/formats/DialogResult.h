// DialogResult: the answers of the message dialogs, that is the result codes
// of their buttons. One set for the window toolkit's message boxes and the
// setup program's dialogs (and for @SETUPRESULT decisions made on them).
#pragma once
#include <cstdint>

enum : int32_t {
  dlgNone = 0,  // no button: the dialog was closed otherwise
  dlgNo = 1,
  dlgYes = 2,
  dlgOk = 2,
  dlgAll = 3,
  dlgCancel = 4,
  dlgSkip = 5,
};
