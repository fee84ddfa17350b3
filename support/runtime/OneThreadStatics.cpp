// The guards of function-local statics for the programs, which run on one
// thread (no program of ours starts another; window procedures and the setup
// library's page call run on the program's thread). The
// library's guards wait on each other through the posix-thread runtime's
// once-flags and condition variables (about 30 KB in every program) to make
// the first use of a static safe between threads. These keep the guard's
// first byte as "made" (the compiler's inline test reads it) and the second as
// "being made": a static reached again while its own initialiser runs ends
// the program, as the library's recursive-initialisation error did.
#include <cstdlib>

namespace {

struct TGuard {
  char made;
  char making;
};

}  // namespace

extern "C" {

int __cxa_guard_acquire(TGuard* g) {
  if (g->made) return 0;
  if (g->making) std::abort();
  g->making = 1;
  return 1;
}

void __cxa_guard_release(TGuard* g) {
  g->making = 0;
  g->made = 1;
}

void __cxa_guard_abort(TGuard* g) { g->making = 0; }

}  // extern "C"
