// The cost of the toolkit's message route: messages sent to a toolkit window
// (found through its property, pre-processed, handled, passed to the default
// procedure) against the same messages sent to a plain window whose
// procedure calls DefWindowProcA; then one layout of a parent with 20
// children. Prints the times and their ratio.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "BenchClock.h"
#include "WndTest.h"
#include "Wndut.h"

namespace {

// Best of five runs, in microseconds per call.
template <class F>
double Time(F f, int n) {
  return bench::BestPerCall(f, n) * 1e6;
}

}  // namespace

int main() {
  HWND plain = wndtest::PlainWindow();
  TWnd* top = WndNew<TWnd>("", (HWND) nullptr);
  top->SetBoundsXYWH(0, 0, 400, 300);
  const int n = 20000;
  const UINT msg = WM_APP + 1;
  double rawUs = Time([&] { SendMessageA(plain, msg, 0, 0); }, n);
  double toolkitUs = Time([&] { SendMessageA(top->Handle(), msg, 0, 0); }, n);
  printf("message to a plain window   %8.3f us\n", rawUs);
  printf("message to a toolkit window %8.3f us  (%.2f x the plain window)\n", toolkitUs,
         toolkitUs / rawUs);

  // One layout of 20 children (the parent's padding changes, so every child
  // moves), against moving 20 plain windows as far with SetWindowPos.
  std::vector<TWnd_Child*> kids;
  std::vector<HWND> plainKids;
  const uint32_t aligns[] = {alTop, alLeft, 0x202, alBottom, alRight};
  for (int i = 0; i < 20; ++i) {
    TWnd_Child* c = WndNew<TWnd_Child>("", top->Handle());
    c->SetAlign(aligns[i % 5]);
    c->SetSize(8, 8);
    kids.push_back(c);
    plainKids.push_back(wndtest::PlainWindow(plain, WS_CHILD | WS_VISIBLE, 8, 8));
  }
  int flip = 0;
  double layoutUs = Time([&] { top->SetPaddingAll(++flip & 1); }, 100);
  double movesUs = Time(
      [&] {
        int d = ++flip & 1;
        for (HWND c : plainKids)
          SetWindowPos(c, nullptr, d, d, 8 + d, 8, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
      },
      100);
  printf("layout of 20 children       %8.1f us  (%.2f x moving 20 plain windows)\n", layoutUs,
         layoutUs / movesUs);
  for (TWnd_Child* c : kids) delete c;
  delete top;
  DestroyWindow(plain);
  return 0;
}
