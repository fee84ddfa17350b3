// The programs' own copy of std::string's out-of-line functions. The library
// declares them extern and ships them compiled for speed and with unwind
// tables (about 32 KB of every program, the largest single piece of the C++
// runtime in it). Instantiated here, they are built as the programs' own code
// is (QV_PRODUCT_OPTIMIZE: for size, without exceptions or unwind tables),
// and the linker, finding them in the program, never takes the library's.
#include <string>

template class std::basic_string<char>;
