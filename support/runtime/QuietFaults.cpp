// The programs' answers to the C++ library's programming faults and to out
// of memory: a string or container asked for more than it can hold, for a
// position past its end, an empty std::function called, or memory the heap
// cannot give. The library's own versions throw (std::length_error,
// std::out_of_range, std::bad_function_call, std::bad_alloc), whose
// constructors bring a second (reference-counted) string type, the exception
// allocator with its locks (the posix-thread runtime) and the unwinder into
// every program. Nothing in the programs catches these (a read that cannot
// get the memory for a file asks the heap first, see FilesUt), so they would
// end the program through std::terminate, which ends it with abort(); these
// definitions end it at once, the same way. The linker takes them in place of
// the library's.
#include <cstdlib>

namespace std {

void __throw_bad_alloc() { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
void __throw_bad_function_call() { std::abort(); }
void __throw_length_error(const char*) { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }

}  // namespace std
