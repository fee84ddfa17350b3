// mkpackage: the package builder's program entry.
#include "mkpackage.h"

int main(int argc, char** argv) { return PkgMain(argc, argv); }
