// RegUt: keys named by text, values read and written as text.
#include "RegUt.h"

#ifdef _WIN32

#include <cstring>

#include "Owned.h"
#include "Strut.h"
#include "SysLibs.h"
#include "TextCodec.h"

namespace {

bool g_view64 = false;
HKEY g_autoRoot = HKEY_LOCAL_MACHINE;

// The access mask with the process's view flag.
REGSAM InView(REGSAM access) { return g_view64 ? access | KEY_WOW64_64KEY : access; }

bool IsTextType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// The data of a text value as the programs hold it: UTF-8 with the zeros
// that end (or, for a list, part) its texts. The system stores UTF-16.
std::string TextData(const std::string& wideBytes) {
  std::wstring wide(wideBytes.size() / 2, L'\0');
  if (!wide.empty()) std::memcpy(&wide[0], wideBytes.data(), wide.size() * 2);
  return TxtUtf8(wide);
}

std::string WideData(const std::string& utf8) {
  // The zero that ends the text is its own character in either form.
  std::wstring wide = TxtWide(utf8);
  return std::string((const char*)wide.data(), wide.size() * 2);
}

// Reads a value's type and data bytes, opening the key for reading only.
bool ReadRaw(HKEY root, const std::string& subkey, const std::string& name, DWORD& type,
             std::string& data) {
  TOwnedKey key;
  if (!RegKeyOpen(root, subkey, false, *key.Put(), KEY_READ)) return false;
  const std::wstring wideName = TxtWide(name);
  DWORD size = 0;
  bool ok = RegQueryValueExW(key.Get(), wideName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
  if (ok) {
    data.assign(size, '\0');
    // The size comes back as the bytes actually read; a value that grew in
    // the meantime fails instead of running past the buffer.
    ok = RegQueryValueExW(key.Get(), wideName.c_str(), nullptr, &type,
                          size ? (BYTE*)&data[0] : nullptr, &size) == ERROR_SUCCESS;
    data.resize(ok && size <= data.size() ? size : 0);
  }
  if (ok && IsTextType(type)) data = TextData(data);
  return ok;
}

TSysResult WriteRaw(HKEY root, const std::string& subkey, const std::string& name, bool create,
                    DWORD type, const std::string& data) {
  TOwnedKey key;
  TSysResult opened = RegKeyOpen(root, subkey, create, *key.Put());
  if (!opened) return opened;
  const std::string bytes = IsTextType(type) ? WideData(data) : data;
  return SysStatus(RegSetValueExW(key.Get(), TxtWide(name).c_str(), 0, type, (const BYTE*)bytes.data(),
                                  (DWORD)bytes.size()));
}

}  // namespace

void RegSetView64(bool on) { g_view64 = on; }
bool RegView64() { return g_view64; }
void RegSetAutoRoot(HKEY root) { g_autoRoot = root; }
HKEY RegAutoRoot() { return g_autoRoot; }

HKEY RegRootFromName(const std::string& name) {
  uint32_t value = (uint32_t)TxtKwdFind(name, regRootTable, (int32_t)name.size(), 0);
  if (value == regAutoRootValue) return g_autoRoot;
  return (HKEY)(uintptr_t)value;
}

std::string RegRootName(HKEY root) {
  if ((uint32_t)(uintptr_t)root == regAutoRootValue) root = g_autoRoot;
  if (!root) return std::string();
  return TxtKwdName((int32_t)(intptr_t)root, regRootTable);
}

TSysResult RegKeyOpen(HKEY root, const std::string& subkey, bool create, HKEY& key, REGSAM access) {
  key = nullptr;
  if (!root) return SysFailure(ERROR_INVALID_HANDLE);
  if ((uint32_t)(uintptr_t)root == regAutoRootValue) root = g_autoRoot;
  const std::wstring wide = TxtWide(subkey);
  LONG rc = create ? RegCreateKeyExW(root, wide.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     InView(access), nullptr, &key, nullptr)
                   : RegOpenKeyExW(root, wide.c_str(), 0, InView(access), &key);
  if (rc != ERROR_SUCCESS) key = nullptr;
  return SysStatus(rc);
}

bool RegValueReadText(HKEY root, const std::string& subkey, const std::string& name,
                      std::string& text, std::string& typeName) {
  text.clear();
  typeName.clear();
  DWORD type;
  std::string data;
  if (!ReadRaw(root, subkey, name, type, data)) return false;
  RegTextFromData(data, type, text, typeName);
  return true;
}

TSysResult RegValueWriteText(HKEY root, const std::string& subkey, const std::string& name,
                             bool create, const std::string& text, const std::string& typeName) {
  uint32_t type;
  std::string data = RegDataFromText(text, typeName, type);
  return WriteRaw(root, subkey, name, create, type, data);
}

bool RegValueReadStr(HKEY root, const std::string& subkey, const std::string& name,
                     std::string& text) {
  DWORD type;
  std::string data;
  if (!ReadRaw(root, subkey, name, type, data) || type != REG_SZ) return false;
  std::string typeName;
  RegTextFromData(data, type, text, typeName);
  return true;
}

TSysResult RegValueWriteStr(HKEY root, const std::string& subkey, const std::string& name,
                            bool create, const std::string& text) {
  return RegValueWriteText(root, subkey, name, create, text, "TEXT");
}

bool RegValueReadInt(HKEY root, const std::string& subkey, const std::string& name,
                     int32_t& value) {
  DWORD type;
  std::string data;
  if (!ReadRaw(root, subkey, name, type, data) || type != REG_DWORD || data.size() != 4)
    return false;
  const uint8_t* b = (const uint8_t*)data.data();
  value = (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
  return true;
}

TSysResult RegValueWriteInt(HKEY root, const std::string& subkey, const std::string& name,
                            bool create, int32_t value) {
  return RegValueWriteText(root, subkey, name, create, TxtFromInt(value), "INTEGER");
}

TSysResult RegValueDelete(HKEY root, const std::string& subkey, const std::string& name) {
  TOwnedKey key;
  TSysResult opened = RegKeyOpen(root, subkey, false, *key.Put());
  if (!opened) return opened;
  return SysStatus(RegDeleteValueW(key.Get(), TxtWide(name).c_str()));
}

bool RegKeyIsEmpty(HKEY root, const std::string& subkey) {
  TOwnedKey key;
  if (!RegKeyOpen(root, subkey, false, *key.Put(), KEY_READ)) return false;
  DWORD subkeys = 0, values = 0;
  bool ok = RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values,
                             nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  return ok && subkeys == 0 && values == 0;
}

// RegDeleteKeyExW exists from Windows XP x64 / Vista on: taken at run time, so
// the program still loads where it is missing (32-bit systems need no view).
TSysResult RegKeyDelete(HKEY root, const std::string& subkey) {
  if ((uint32_t)(uintptr_t)root == regAutoRootValue) root = g_autoRoot;
  if (!root) return SysFailure(ERROR_INVALID_HANDLE);
  const std::wstring wide = TxtWide(subkey);
  if (!g_view64) return SysStatus(RegDeleteKeyW(root, wide.c_str()));
  typedef LONG(WINAPI * TDeleteKeyEx)(HKEY, LPCWSTR, REGSAM, DWORD);
  static const TDeleteKeyEx deleteKeyEx =
      (TDeleteKeyEx)(void*)SysLibProc("advapi32.dll", "RegDeleteKeyExW");
  if (!deleteKeyEx) return SysFailure(ERROR_PROC_NOT_FOUND);
  return SysStatus(deleteKeyEx(root, wide.c_str(), KEY_WOW64_64KEY, 0));
}

bool RegSplitKey(const std::string& fullKey, HKEY& root, std::string& subkey) {
  size_t sep = fullKey.find('\\');
  root = RegRootFromName(fullKey.substr(0, sep));
  subkey = sep == std::string::npos ? std::string() : fullKey.substr(sep + 1);
  return root != nullptr;
}

void RegDeleteEmptyKeys(const std::string& fullKey) {
  HKEY root;
  std::string subkey;
  if (!RegSplitKey(fullKey, root, subkey)) return;
  while (!subkey.empty()) {
    if (RegKeyIsEmpty(root, subkey)) RegKeyDelete(root, subkey);
    std::string last;
    TxtGetTkn(subkey, last, "\\", 0, tknFromEnd | tknDelete);
  }
}

#endif
