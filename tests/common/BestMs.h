// The clock of the portable benchmarks: the best of five timed runs of a
// call, in milliseconds (steady clock).
#pragma once
#include <chrono>

namespace bench {

template <typename F>
double BestMs(F f) {
  double best = 1e300;
  for (int rep = 0; rep < 5; ++rep) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (ms < best) best = ms;
  }
  return best;
}

}  // namespace bench
