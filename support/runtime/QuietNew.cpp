// The programs' operator new: memory from the heap, or the end of the program
// (abort(), as an uncaught std::bad_alloc ended it) when the heap has none.
// The library's version throws std::bad_alloc, which brings the exception
// allocator, its locks (the posix-thread runtime) and the unwinder into every
// program although nothing catches it (see QuietFaults.cpp). The programs set
// no new-handler, so there is nothing to call before giving up. The library's
// operator delete frees with free(), which matches.
#include <cstdlib>
#include <new>

namespace {

void* HeapOrEnd(std::size_t size) {
  void* p = std::malloc(size ? size : 1);  // each new of 0 bytes is a distinct object
  if (!p) std::abort();
  return p;
}

}  // namespace

void* operator new(std::size_t size) { return HeapOrEnd(size); }
void* operator new[](std::size_t size) { return HeapOrEnd(size); }
