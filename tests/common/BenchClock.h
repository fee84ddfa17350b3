// The clock of the Windows benchmarks: the performance counter, and the best
// of several timed runs of a loop.
#pragma once
#include <windows.h>

namespace bench {

// Seconds on the performance counter.
inline double Seconds() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return (double)t.QuadPart / (double)f.QuadPart;
}

// The best of five runs of n calls of f, in seconds per call. settle runs
// after each run's calls, inside its time (a GDI flush, so that batched
// drawing counts).
template <class F, class S>
double BestPerCall(F f, int n, S settle) {
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    double t0 = Seconds();
    for (int i = 0; i < n; ++i) f();
    settle();
    double each = (Seconds() - t0) / n;
    if (each < best) best = each;
  }
  return best;
}

template <class F>
double BestPerCall(F f, int n) {
  return BestPerCall(f, n, [] {});
}

}  // namespace bench
