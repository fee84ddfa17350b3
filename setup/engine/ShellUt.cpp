// ShellUt: shortcut files, shell execution and the folder dialog.
#include "ShellUt.h"

#ifdef _WIN32

#include <exdisp.h>
#include <objbase.h>
#include <shlobj.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlguid.h>

namespace {

// The link path as the UTF-16 text IPersistFile wants: at most MAX_PATH
// characters, longer paths cut off.
void LinkPathWide(const std::string& path, WCHAR (&wide)[MAX_PATH + 1]) {
  int bytes = (int)(path.size() < MAX_PATH ? path.size() : MAX_PATH);
  int n = bytes ? MultiByteToWideChar(CP_ACP, 0, path.data(), bytes, wide, MAX_PATH) : 0;
  wide[n > 0 ? n : 0] = 0;
}

HRESULT SaveLink(IShellLinkA* link, const std::string& linkPath) {
  IPersistFile* file = nullptr;
  HRESULT hr = link->QueryInterface(IID_IPersistFile, (void**)&file);
  if (FAILED(hr) || !file) return FAILED(hr) ? hr : E_NOINTERFACE;
  WCHAR wide[MAX_PATH + 1];
  LinkPathWide(linkPath, wide);
  hr = file->Save(wide, TRUE);
  file->Release();
  return hr;
}

}  // namespace

TSysResult ShellResult(HRESULT result) {
  if (SUCCEEDED(result)) return SysOk();
  if (HRESULT_FACILITY(result) == FACILITY_WIN32) return SysFailure(HRESULT_CODE(result));
  return SysFailure((uint32_t)result);
}

TSysResult CreateShellLink(const std::string& linkPath, const std::string& target,
                     const std::string& workDir, const std::string& iconFile, int32_t iconIndex,
                     const std::string& description, const std::string& arguments) {
  // S_FALSE (already initialised on this thread) counts as success; each
  // successful call is balanced by CoUninitialize.
  HRESULT hr = CoInitialize(nullptr);
  if (FAILED(hr)) return ShellResult(hr);
  IShellLinkA* link = nullptr;
  hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&link);
  if (SUCCEEDED(hr) && link) {
    hr = link->SetPath(target.c_str());
    if (SUCCEEDED(hr)) hr = link->SetWorkingDirectory(workDir.c_str());
    if (SUCCEEDED(hr)) hr = link->SetArguments(arguments.c_str());
    if (SUCCEEDED(hr)) hr = link->SetDescription(description.c_str());
    if (SUCCEEDED(hr)) hr = link->SetIconLocation(iconFile.c_str(), iconIndex);
    if (SUCCEEDED(hr)) hr = SaveLink(link, linkPath);
    link->Release();
  } else if (SUCCEEDED(hr)) {
    hr = E_NOINTERFACE;
  }
  CoUninitialize();
  return ShellResult(hr);
}

TSysResult ShellRun(const std::string& file, const std::string& parameters,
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
  return SysCheck(ShellExecuteExA(&info));
}

namespace {

template <class T>
void Release(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// The desktop shell's automation object (IShellDispatch2): from the shell
// windows' desktop window to its browser, its view's background and the
// view's application.
HRESULT DesktopShellDispatch(IShellDispatch2*& shell) {
  shell = nullptr;
  IShellWindows* windows = nullptr;
  HRESULT hr = CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows, (void**)&windows);
  if (FAILED(hr) || !windows) return FAILED(hr) ? hr : E_NOINTERFACE;
  VARIANT location, root;
  VariantInit(&location);
  VariantInit(&root);
  location.vt = VT_I4;
  location.lVal = CSIDL_DESKTOP;
  long window = 0;
  IDispatch* desktop = nullptr;
  IServiceProvider* provider = nullptr;
  IShellBrowser* browser = nullptr;
  IShellView* view = nullptr;
  IDispatch* background = nullptr;
  IShellFolderViewDual* folderView = nullptr;
  IDispatch* application = nullptr;
  hr = windows->FindWindowSW(&location, &root, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, &desktop);
  if (hr == S_OK && desktop) hr = desktop->QueryInterface(IID_IServiceProvider, (void**)&provider);
  else if (SUCCEEDED(hr)) hr = E_NOINTERFACE;
  if (SUCCEEDED(hr)) hr = provider->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, (void**)&browser);
  if (SUCCEEDED(hr)) hr = browser->QueryActiveShellView(&view);
  if (SUCCEEDED(hr)) hr = view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, (void**)&background);
  if (SUCCEEDED(hr)) hr = background->QueryInterface(IID_IShellFolderViewDual, (void**)&folderView);
  if (SUCCEEDED(hr)) hr = folderView->get_Application(&application);
  if (SUCCEEDED(hr)) hr = application->QueryInterface(IID_IShellDispatch2, (void**)&shell);
  Release(application);
  Release(folderView);
  Release(background);
  Release(view);
  Release(browser);
  Release(provider);
  Release(desktop);
  Release(windows);
  return hr;
}

// A text as the automation's string variant (the caller clears it).
VARIANT TextVariant(const std::string& text) {
  VARIANT v;
  VariantInit(&v);
  int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(n > 0 ? n : 1, L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], n);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(wide.c_str());
  return v;
}

}  // namespace

bool ShellRunAsDesktopUser(const std::string& file, const std::string& parameters, const std::string& folder,
                           const std::string& verb, HRESULT& result) {
  result = CoInitialize(nullptr);
  if (FAILED(result)) return false;
  IShellDispatch2* shell = nullptr;
  result = DesktopShellDispatch(shell);
  if (SUCCEEDED(result)) {
    VARIANT name = TextVariant(file), args = TextVariant(parameters), dir = TextVariant(folder),
            operation = TextVariant(verb), show;
    VariantInit(&show);
    show.vt = VT_I4;
    show.lVal = SW_SHOWNORMAL;
    result = shell->ShellExecute(name.bstrVal, args, dir, operation, show);
    for (VARIANT* v : {&name, &args, &dir, &operation}) VariantClear(v);
    shell->Release();
  }
  CoUninitialize();
  return SUCCEEDED(result);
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
