/*
 * Gives the token, search, key and date functions fixed answers: lookups find nothing, reads give
 * empty texts, and edits leave their text as it is. Output parameters are still set, so callers
 * get defined values on these paths. Many of these functions have the same signatures as those in
 * Strut_Scan.cpp, Strut_Tokens.cpp, Strut_KeyStore.cpp and Strut_System.cpp, so one program can
 * link only one definition of each.
 */
#include "Strut.h"
// The buffer is initialised but receives no start and length pair, so the answer 1 must not be
// used to index it.
int32_t TxtSplitTkns(const std::string&, const std::string&, TMemBuf& s) { MemBufInitElems(s, 100, 4, memDefault, nullptr); return 1; }
int32_t TxtCountTkns(const std::string&, const std::string&) { return 1; }
// The list stays whole even when flags hold tknDelete, so a loop that takes items off until the
// list is empty would not end.
int32_t TxtGetTkn(std::string&, std::string& i, const std::string&, int32_t, uint32_t) { i.clear(); return 1; }
int32_t TxtGetTkn(const std::string&, std::string& i, const std::string&, int32_t, uint32_t) { i.clear(); return 1; }
int32_t TxtFindTkn(const std::string&, const std::string&, const std::string&, uint32_t) { return -1; }
bool TxtAddTkn(std::string&, const std::string&, const std::string&, uint32_t) { return false; }
bool TxtSetTkn(std::string&, const std::string&, const std::string&, bool, uint32_t) { return false; }
void TxtEnumTkns(const std::string&, const std::string&, uint32_t, void*, TTxtEnumTknProc) {}
// The result is an output of its own, so it gets a copy of the list with nothing from the source
// added.
void TxtAddTkns(const std::string& l, const std::string&, const std::string&, std::string& r, uint32_t, const std::string&) { r = l; }
void TxtSortTkns(std::string&, const std::string&, uint32_t) {}
int32_t TxtFind(const std::string&, int32_t, int32_t, uint32_t, const std::string&, TTxtFindFilter, void*) { return -1; }
int32_t TxtFindChar(const std::string&, int32_t, int32_t, uint32_t, const std::string&) { return -1; }
int32_t TxtFindClass(const std::string&, int32_t, int32_t, uint32_t, uint8_t) { return -1; }
int32_t TxtCharAt(const std::string&, int32_t, uint32_t) { return 0; }
void TxtStripRun(std::string&, int32_t, uint8_t, uint32_t) {}
// The region is filled with -1 as in the failing paths of Strut_Scan.cpp, so old positions do not
// survive a failed search.
bool TxtFindEnclosed(const std::string&, int32_t, int32_t, const std::string&, const std::string&, TTxtEnclosed& r) { r = {-1, -1, -1, -1}; return false; }
void TxtUnescape(std::string&, int32_t, int32_t, uint32_t, uint8_t) {}
int32_t TxtShortenPath(std::string&, int32_t, int32_t) { return -1; }
const TTxtKeyFmt fmtDefault = {0x5B, 0x5D, 0x3D, 0x2B, {0, 0}, {0x0D, 0x0A}, 0};
// The flags are plain numbers here, so a change to the values of keyContinue and its companions
// has to be carried over by hand.
const TTxtKeyFmt fmtText = {0x5B, 0x5D, 0x3D, 0x22, {0, 0}, {0x0D, 0x0A}, 0x03};
const TTxtKeyFmt fmtList = {0x5B, 0x5D, 0x3D, 0x22, {0xA7, 0}, {0x0D, 0x0A}, 0x05};
const TTxtKeyFmt fmtRaw = {0x5B, 0x5D, 0x3D, 0x22, {0x22, 0}, {0x0D, 0x0A}, 0x0B};
const TTxtKeyFmt fmtRecord = {0x5B, 0x5D, 0x3D, 0x22, {0, 0}, {0xF7, 0xF7}, 0};
// The descriptor is not consulted: even fmtRecord, whose line end bytes are 0xF7 0xF7, gets CR LF.
std::string TxtFmtLineEnd(const TTxtKeyFmt&) { return "\r\n"; }
std::string TxtFmtJoin(const TTxtKeyFmt&) { return ""; }
TTxtKeyPos TxtLocateKey(const std::string&, const std::string&, const std::string&, const TTxtKeyFmt*) { return TTxtKeyPos{-1,0,-1,0,-1,-1,0,0,0}; }
TTxtKeyPos TxtLocateKey(const std::string& t, const std::string& s, const std::string& k, const TTxtKeyFmt& f) { return TxtLocateKey(t, s, k, &f); }
std::string TxtReadKey(const std::string&, const std::string&, const std::string&, const TTxtKeyFmt*) { return ""; }
std::string TxtReadKey(const std::string& t, const std::string& s, const std::string& k, const TTxtKeyFmt& f) { return TxtReadKey(t, s, k, &f); }
// Nothing is stored, so reading a key after writing it still gives an empty text.
void TxtWriteKey(std::string&, const std::string&, const std::string&, const std::string&, const TTxtKeyFmt*) {}
void TxtWriteKey(std::string& t, const std::string& s, const std::string& k, const std::string& v, const TTxtKeyFmt& f) { TxtWriteKey(t, s, k, v, &f); }
void TxtPutLine(std::string&, const std::string&, int32_t, const std::string&) {}
#ifdef _WIN32
std::string TxtDateText(const _SYSTEMTIME&) { return ""; }
std::string TxtTimeText(const _SYSTEMTIME&) { return ""; }
std::string TxtTempDir() { return ""; }
#endif
