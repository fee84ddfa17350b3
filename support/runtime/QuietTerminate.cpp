// The programs' handler for std::terminate. The runtime's default handler
// prints the uncaught exception's demangled type name to stderr, which a GUI
// program does not have, and so brings the whole C++ name demangler and the
// C library's formatted output (about 60 KB) into every program. This
// definition takes the place of the runtime's own, which the linker then
// never pulls from libstdc++: the program ends the same way, with abort().
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
