// The programs' answers to the C++ library's programming faults: a string or
// container asked for more than it can hold, or for a position past its end.
// The library's own versions throw std::length_error or std::out_of_range,
// whose constructors bring a second (reference-counted) string type and its
// functions into every program (about 40 KB). Nothing in the programs catches
// these faults (a read that cannot get the memory for a file checks its size
// itself, see FilesUt), so they would end the program through std::terminate;
// these definitions end it at once, the same way. The linker takes them in
// place of the library's. Out of memory keeps its exception (std::bad_alloc).
#include <cstdlib>
#include <new>

namespace std {

void __throw_bad_alloc() { throw std::bad_alloc(); }
void __throw_bad_array_new_length() { throw std::bad_array_new_length(); }
void __throw_length_error(const char*) { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }

}  // namespace std
