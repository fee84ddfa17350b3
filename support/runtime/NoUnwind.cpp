// The catching half of the C++ runtime, for programs in which nothing throws:
// every throwing helper of the library ends the program instead
// (QuietFaults.cpp, QuietNew.cpp) and the programs' own code is built without
// exceptions. The library's prebuilt std::string functions still carry
// handlers and cleanups that pass an exception on; they can never be entered, but their
// references would bring the exception runtime, the unwinder, emulated thread
// storage and the posix-thread runtime (about 60 KB) into every program. These
// definitions take the place of the library's and end the program if ever
// reached. A throw added anywhere would pull the library's __cxa_throw, whose
// object also defines __cxa_rethrow: the link then fails on the second
// definition instead of shipping a throw that cannot be caught.
#include <cstdlib>

extern "C" {

void* __cxa_begin_catch(void*) { std::abort(); }
void __cxa_end_catch() { std::abort(); }
void __cxa_rethrow() { std::abort(); }
void _Unwind_Resume(void*) { std::abort(); }
int __gxx_personality_v0(int, int, unsigned long long, void*, void*) { std::abort(); }

}  // extern "C"
