// PackSignature: where the package behind a program image ends. A publisher
// may sign the finished setup (Authenticode): the signature is a certificate
// table appended to the file and named by the PE header's security
// directory. Only such a table may follow the package.
#pragma once
#include <cstddef>
#include <cstdint>

// The bytes of the file in front of the head's end that the PE headers need:
// the first kPackPeHeadBytes (or the whole file when it is shorter).
const size_t kPackPeHeadBytes = 4096;

// From the file's first bytes (head, n of them) and its size: the offset
// where the package ends, which is the certificate table's offset when the
// headers name one, else the file's size. False when the headers name a
// table that does not run exactly to the file's end.
bool PackSignedEnd(const uint8_t* head, size_t n, uint64_t fileSize, uint64_t& end);
