#!/bin/sh
# Installs, only where missing, the Debian packages that the builds and tests need,
# and builds the libraries that Debian ships only for the host (the package
# decoder of the Windows setup program) from their Debian source packages.
# Idempotent: a machine that has everything is left alone and nothing is downloaded.
set -e
# fonts-wqy-microhei: a font with Chinese and Japanese characters, which the
# Wine prefix links to its user-interface faces (cmake/harness.sh).
PKGS="g++ cmake make googletest g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686 wine wine64 wine32:i386 xvfb xauth imagemagick clang libclang-rt-14-dev nsis osslsigncode libzstd-dev zstd dpkg-dev fonts-wqy-microhei"
# The build folder that holds the libraries built here (build/deps).
DEPS_DIR=${QV_BUILD:-$(cd "$(dirname "$0")/.." && pwd)/build}/deps
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"

install_packages() {
  missing=""
  for p in $PKGS; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $p"
    fi
  done
  if [ -z "$missing" ]; then
    echo "deps: all packages present"
    return
  fi
  echo "deps: installing$missing"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "deps: adding the i386 architecture"
    $SUDO dpkg --add-architecture i386
  fi
  echo "deps: apt-get update"
  $SUDO apt-get update -qq
  echo "deps: apt-get install$missing"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# A deb-src entry for each deb entry of the machine's own archive (the same
# addresses, suites and components), so that apt-get source fetches from it.
ensure_deb_src() {
  if grep -Eqs '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/*; then
    return
  fi
  echo "deps: adding deb-src entries of the machine's archive"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -n '/^Types:/,/^$/p' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: *deb *$/Types: deb-src/' |
      $SUDO tee /etc/apt/sources.list.d/qv-deb-src.sources >/dev/null
  else
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list |
      $SUDO tee /etc/apt/sources.list.d/qv-deb-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
}

# Fetches a Debian source package into the current folder: the version the
# host's binary package has, or else the newest other version the archive
# serves (a security update's sources are not on every mirror).
fetch_source() {
  name=$1 version=$2
  for v in $version $(apt-cache showsrc "$name" | sed -n "s/^Version: //p" | grep -vxF "$version" | sort -r -V); do
    echo "deps: apt-get source $name=$v"
    if apt-get source -qq "$name=$v" >/dev/null 2>&1; then
      echo "$v" > source-version
      return 0
    fi
  done
  echo "deps: no source of $name could be fetched"
  return 1
}

# zstd for the Windows programs: the library's sources of Debian's zstd
# source package, compiled for i686-w64-mingw32 into $DEPS_DIR/zstd-mingw
# (include/, lib/). Two libraries: libzstd.a, all of it (common,
# decompression, compression) for the Windows build of the package builder;
# and libzstddec.a, the decoder only (common and decompression) built smaller,
# which every Windows program links first, so that the setup program carries
# about half the decoder it had before (see README.md for its speed).
# The smaller build keeps one Huffman decoder (single-symbol) and one sequence
# decoder (the short one), drops unused functions and data at link time and
# carries no unwind tables (plain C that never throws); it stays at -O2,
# because -Os makes the decoder several times slower. Built once and kept in
# the build folder; a folder missing either library, or whose libraries were
# built with other flags, is built again.
ZSTD_FLAGS="-DZSTD_DISABLE_ASM -DZSTD_LEGACY_SUPPORT=0 -DZSTD_STRIP_ERROR_STRINGS"
ZSTD_FULL_FLAGS="-O2"
ZSTD_DEC_FLAGS="-O2 -ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables \
-DHUF_FORCE_DECOMPRESS_X1 -DZSTD_FORCE_DECOMPRESS_SEQUENCES_SHORT"
ZSTD_BUILT="libzstd.a: $ZSTD_FLAGS $ZSTD_FULL_FLAGS; libzstddec.a: $ZSTD_FLAGS $ZSTD_DEC_FLAGS"

# zstd_archive LIB ARCHIVE FLAGS SOURCES...: compiles the sources into $out/ARCHIVE.
zstd_archive() {
  lib=$1 archive=$2 flags=$3
  shift 3
  rm -rf "$out/obj"
  mkdir -p "$out/obj"
  for c in "$@"; do
    # shellcheck disable=SC2086 # the flags are words
    i686-w64-mingw32-gcc-posix $flags $ZSTD_FLAGS -I"$lib" -I"$lib/common" -c "$c" \
      -o "$out/obj/$(basename "$c" .c).o"
  done
  i686-w64-mingw32-ar rcs "$out/lib/$archive" "$out"/obj/*.o
  rm -rf "$out/obj"
}

build_zstd_mingw() {
  out=$DEPS_DIR/zstd-mingw
  if [ -f "$out/lib/libzstd.a" ] && [ -f "$out/lib/libzstddec.a" ] && [ -f "$out/include/zstd.h" ] &&
     [ "$(cat "$out/flags" 2>/dev/null)" = "$ZSTD_BUILT" ]; then
    echo "deps: zstd for MinGW present ($(cat "$out/version"))"
    return
  fi
  ensure_deb_src
  src=$DEPS_DIR/src
  rm -rf "$src" "$out"
  mkdir -p "$src" "$out/include" "$out/lib"
  (cd "$src" && fetch_source libzstd "$(dpkg-query -W -f='${source:Version}' libzstd-dev)")
  lib=$(find "$src" -maxdepth 2 -type d -path '*/zstd-*/lib' -o -maxdepth 2 -type d -path '*/libzstd-*/lib' | head -n 1)
  [ -d "$lib" ] || { echo "deps: zstd source not unpacked"; exit 1; }
  echo "deps: building zstd for MinGW"
  zstd_archive "$lib" libzstd.a "$ZSTD_FULL_FLAGS" "$lib"/common/*.c "$lib"/decompress/*.c "$lib"/compress/*.c
  zstd_archive "$lib" libzstddec.a "$ZSTD_DEC_FLAGS" "$lib"/common/*.c "$lib"/decompress/*.c
  cp "$lib/zstd.h" "$lib/zstd_errors.h" "$out/include/"
  cp "$src/source-version" "$out/version"
  echo "$ZSTD_BUILT" > "$out/flags"
  rm -rf "$src"
}

install_packages
build_zstd_mingw
echo "deps: done"
