// ShellUt: shortcut files, shell execution and the folder dialog.
#include "ShellUt.h"

#ifdef _WIN32

#include <objbase.h>
#include <shlobj.h>
#include <shellapi.h>
#include <shlguid.h>

namespace {

// The link path as the UTF-16 text IPersistFile wants: at most MAX_PATH
// characters, longer paths cut off.
void LinkPathWide(const std::string& path, WCHAR (&wide)[MAX_PATH + 1]) {
  int bytes = (int)(path.size() < MAX_PATH ? path.size() : MAX_PATH);
  int n = bytes ? MultiByteToWideChar(CP_ACP, 0, path.data(), bytes, wide, MAX_PATH) : 0;
  wide[n > 0 ? n : 0] = 0;
}

void SaveLink(IShellLinkA* link, const std::string& linkPath) {
  IPersistFile* file = nullptr;
  if (FAILED(link->QueryInterface(IID_IPersistFile, (void**)&file)) || !file) return;
  WCHAR wide[MAX_PATH + 1];
  LinkPathWide(linkPath, wide);
  file->Save(wide, TRUE);
  file->Release();
}

}  // namespace

void CreateShellLink(const std::string& linkPath, const std::string& target,
                     const std::string& workDir, const std::string& iconFile, int32_t iconIndex,
                     const std::string& description, const std::string& arguments) {
  // S_FALSE (already initialised on this thread) counts as success; each
  // successful call is balanced by CoUninitialize.
  if (FAILED(CoInitialize(nullptr))) return;
  IShellLinkA* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 (void**)&link)) &&
      link) {
    link->SetPath(target.c_str());
    link->SetWorkingDirectory(workDir.c_str());
    link->SetArguments(arguments.c_str());
    link->SetDescription(description.c_str());
    link->SetIconLocation(iconFile.c_str(), iconIndex);
    SaveLink(link, linkPath);
    link->Release();
  }
  CoUninitialize();
}

HINSTANCE ShellRun(const std::string& file, const std::string& parameters,
                   const std::string& folder, const std::string& verb) {
  SHELLEXECUTEINFOA info = {};
  info.cbSize = sizeof info;
  // A program that cannot be started is not reported: without FLAG_NO_UI the
  // shell would show its own error box and wait for the user.
  info.fMask = SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI;
  info.hwnd = nullptr;
  info.lpVerb = verb.c_str();
  info.lpFile = file.c_str();
  info.lpParameters = parameters.c_str();
  info.lpDirectory = folder.c_str();
  info.nShow = SW_SHOWNORMAL;
  ShellExecuteExA(&info);
  return info.hInstApp;
}

bool BrowseFolder(HWND owner, std::string& path, const std::string& title, uint32_t flags,
                  int32_t rootId) {
  path.clear();
  IMalloc* alloc = nullptr;
  if (FAILED(SHGetMalloc(&alloc)) || !alloc) return false;
  LPITEMIDLIST root = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(owner, rootId, &root))) {
    alloc->Release();
    return false;
  }
  bool chosen = false;
  char* name = (char*)alloc->Alloc(MAX_PATH);
  if (name) {
    name[0] = 0;
    BROWSEINFOA info = {};
    info.hwndOwner = owner;
    info.pidlRoot = root;
    info.pszDisplayName = name;
    info.lpszTitle = title.empty() ? nullptr : title.c_str();
    info.ulFlags = flags;
    LPITEMIDLIST picked = SHBrowseForFolderA(&info);
    if (picked) {
      if (SHGetPathFromIDListA(picked, name)) {
        path = name;
        chosen = true;
      }
      alloc->Free(picked);
    }
    alloc->Free(name);
  }
  alloc->Free(root);
  alloc->Release();
  return chosen;
}

#endif
