// The page stack: pages that fill the stack, of which only the current one
// is visible.
#include "Wndut_Classes.h"

#ifdef _WIN32

TWnd_ChildPages::~TWnd_ChildPages() { ForgetPages(); }

void TWnd_ChildPages::Initialize() {
  TWnd_Child::Initialize();
  pages.clear();
  current = -1;
}

// The pages are the stack's children: their windows go with the stack's and
// their objects with it (TWnd's ownership); the list only forgets them.
void TWnd_ChildPages::Destroyed() {
  ForgetPages();
  TWnd_Child::Destroyed();
}

void TWnd_ChildPages::ForgetPages() {
  pages.clear();
  current = -1;
}

TWnd_Child* TWnd_ChildPages::InsertPage(const std::string& caption, int32_t index) {
  TWnd_Child* page = WndNew<TWnd_Child>(caption, hwnd);
  page->SetAlign(alFill);
  page->Show(false);
  if (index < 0 || index > PageCount()) index = PageCount();
  pages.insert(pages.begin() + index, page);
  ShowCurrent();
  return page;
}

TWnd_Child* TWnd_ChildPages::AddPage(const std::string& caption) {
  return InsertPage(caption, -1);
}

void TWnd_ChildPages::AddPages(int32_t n) {
  for (int32_t i = 0; i < n; ++i) AddPage("");
}

// From the last page down, each goes to the top of the Z order, so page 0
// ends first; only the current page stays visible.
void TWnd_ChildPages::ShowCurrent() {
  for (int32_t i = PageCount() - 1; i >= 0; --i) {
    TWnd_Child* p = Page(i);
    if (!p) continue;
    SetWindowPos(p->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    p->Show(i == current);
  }
}

void TWnd_ChildPages::SetCurrent(int32_t index) {
  if (index == current || index < 0 || index >= PageCount()) return;
  current = index;
  ShowCurrent();
}

TWnd_Child* TWnd_ChildPages::Page(int32_t index) const {
  if (index < 0 || index >= PageCount()) return nullptr;
  return pages[(size_t)index];
}

int32_t TWnd_ChildPages::PageCount() const { return (int32_t)pages.size(); }
#endif
