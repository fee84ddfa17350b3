// ShellUt: shortcut files, shell execution and the folder dialog.
#include "ShellUt.h"

#ifdef _WIN32

#include <exdisp.h>
#include <objbase.h>
#include <shlobj.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlguid.h>

#include "PathRules.h"
#include "TextCodec.h"

namespace {

HRESULT SaveLink(IShellLinkW* link, const std::string& linkPath) {
  IPersistFile* file = nullptr;
  HRESULT hr = link->QueryInterface(IID_IPersistFile, (void**)&file);
  if (FAILED(hr) || !file) return FAILED(hr) ? hr : E_NOINTERFACE;
  // The link file is a file like any other: a long path in its long form.
  hr = file->Save(FsWidePath(linkPath).c_str(), TRUE);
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
  IShellLinkW* link = nullptr;
  hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, (void**)&link);
  if (SUCCEEDED(hr) && link) {
    hr = link->SetPath(TxtWide(target).c_str());
    if (SUCCEEDED(hr)) hr = link->SetWorkingDirectory(TxtWide(workDir).c_str());
    if (SUCCEEDED(hr)) hr = link->SetArguments(TxtWide(arguments).c_str());
    if (SUCCEEDED(hr)) hr = link->SetDescription(TxtWide(description).c_str());
    if (SUCCEEDED(hr)) hr = link->SetIconLocation(TxtWide(iconFile).c_str(), iconIndex);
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
  const std::wstring wideVerb = TxtWide(verb), wideFile = TxtWide(file), wideParameters = TxtWide(parameters),
                     wideFolder = TxtWide(folder);
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  // A program that cannot be started is not reported: without FLAG_NO_UI the
  // shell would show its own error box and wait for the user.
  info.fMask = SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI;
  info.hwnd = nullptr;
  info.lpVerb = wideVerb.c_str();
  info.lpFile = wideFile.c_str();
  info.lpParameters = wideParameters.c_str();
  info.lpDirectory = wideFolder.empty() ? nullptr : wideFolder.c_str();
  info.nShow = SW_SHOWNORMAL;
  return SysCheck(ShellExecuteExW(&info));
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
  const std::wstring wide = TxtWide(text);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocStringLen(wide.data(), (UINT)wide.size());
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

namespace {

// The file-system path of a shell item (empty when it has none), in a buffer
// that holds the longest path; a system without the sized call gives it
// within MAX_PATH.
std::string PathOfItem(LPCITEMIDLIST item) {
  std::wstring buffer(32768, L'\0');
  if (SHGetPathFromIDListEx(item, &buffer[0], (DWORD)buffer.size(), GPFIDL_DEFAULT) ||
      SHGetPathFromIDListW(item, &buffer[0]))
    return TxtUtf8(buffer.c_str());
  return std::string();
}

}  // namespace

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
  // The display name the dialog fills is a name, not a path: MAX_PATH holds it.
  WCHAR* name = (WCHAR*)alloc->Alloc(MAX_PATH * sizeof(WCHAR));
  if (name) {
    name[0] = 0;
    const std::wstring wideTitle = TxtWide(title);
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.pidlRoot = root;
    info.pszDisplayName = name;
    info.lpszTitle = title.empty() ? nullptr : wideTitle.c_str();
    info.ulFlags = flags;
    LPITEMIDLIST picked = SHBrowseForFolderW(&info);
    if (picked) {
      path = PathOfItem(picked);
      chosen = !path.empty();
      alloc->Free(picked);
    }
    alloc->Free(name);
  }
  alloc->Free(root);
  alloc->Release();
  return chosen;
}

#endif
