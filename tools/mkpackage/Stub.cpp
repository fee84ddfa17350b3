// mkpackage: the stub must be our setup program: a 32-bit Windows program
// image that carries the setup program's single-instance name and no package
// yet. A text file, a 64-bit program or the uninstaller given as --stub would
// otherwise give a setup .exe that cannot start or cannot find its package.
#include <vector>

#include "Builder.h"
#include "Check.h"

namespace {

// Where the setup program's own texts are looked for: its mark lies in the
// data of a program of a few hundred KB; larger stubs are read in pieces.
const int64_t kPiece = 1 << 20;
const std::string kMark = "QUAVSETUP";

uint32_t Word32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}

// The reason the first bytes are no 32-bit Windows program image, or empty.
std::string ImageFault(const std::vector<uint8_t>& head) {
  if (head.size() < 0x40 || head[0] != 'M' || head[1] != 'Z') return "is not a Windows program (no MZ header)";
  uint32_t pe = Word32(head, 0x3C);
  if (pe > head.size() - 6 || Word32(head, pe) != 0x00004550) return "is not a Windows program (no PE header)";
  if ((head[pe + 4] | (head[pe + 5] << 8)) != 0x014C) return "is not a 32-bit (i386) Windows program";
  return "";
}

// Whether the file holds the mark; pieces overlap by the mark's length.
bool HoldsMark(const TPkgFile& in, int64_t size) {
  std::string piece;
  for (int64_t at = 0; at < size; at += kPiece - (int64_t)kMark.size()) {
    int64_t n = size - at < kPiece ? size - at : kPiece;
    piece.resize((size_t)n);
    if (!PkgSeek(in, (uint64_t)at) || !PkgReadAll(in, &piece[0], n)) return false;
    if (piece.find(kMark) != std::string::npos) return true;
    if (at + n >= size) break;
  }
  return false;
}

}  // namespace

void PkgCheckStub(const std::string& stub, TPkgFindings& f) {
  const std::string where = "stub " + stub;
  TPkgFile in;
  if (!PkgOpenRead(stub, in)) return PkgAdd(f, levelError, where, "not found");
  int64_t size = PkgSize(in);
  std::vector<uint8_t> head((size_t)(size > 4096 ? 4096 : size < 0 ? 0 : size));
  std::string fault;
  if (size < 0 || !PkgReadAll(in, head.data(), (int64_t)head.size())) fault = "cannot be read";
  if (fault.empty()) fault = ImageFault(head);
  if (fault.empty() && !HoldsMark(in, size))
    fault = "is not the setup program (installer.exe): it lacks the setup program's \"QUAVSETUP\"";
  if (fault.empty() && PkgCarriesPackage(stub))
    fault = "already carries a package (give the setup program itself, not a built setup)";
  PkgClose(in);
  if (!fault.empty()) PkgAdd(f, levelError, where, fault);
}
