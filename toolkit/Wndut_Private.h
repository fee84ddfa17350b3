// Wndut: helpers shared by the unit's own files only.
#pragma once
#ifdef _WIN32
#include <windows.h>

#include <vector>

class TWnd;
// Binds an object to its window: the handle into the object, the object into
// the window property "QUAVPROP_OBJ".
void WndBindObject(HWND h, TWnd* w);
// Sets the window property "QUAVPROP_FNT" to the window's font handle.
void WndSetFontProp(HWND h, HFONT f);
// Removes the properties "QUAVPROP_OBJ" and "QUAVPROP_FNT".
void WndRemoveProps(HWND h);
// The direct children of a window, first child first (Z order).
void WndListChildren(HWND parent, std::vector<HWND>& out);
// Sends a message to each listed window that is still a child of parent.
void WndSendToEach(HWND parent, const std::vector<HWND>& children, UINT msg, WPARAM wParam,
                   LPARAM lParam);
// Flags of SetWindowPos for every move the toolkit makes itself.
const UINT kMoveFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER;
#endif
