// The programs' own copy of std::string's and std::wstring's out-of-line
// functions. The library declares them extern and ships them compiled for
// speed and with unwind tables (about 32 KB of every program for each of the
// two, the largest single pieces of the C++ runtime in it). Instantiated here, they are built as the programs' own code
// is (QV_PRODUCT_OPTIMIZE: for size, without exceptions or unwind tables),
// and the linker, finding them in the program, never takes the library's.
#include <string>

template class std::basic_string<char>;
// The wide strings of the W calls: from the library, its one object file of
// them came whole (35 KB).
template class std::basic_string<wchar_t>;
