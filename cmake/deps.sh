#!/bin/sh
# Installs, only where missing, the Debian packages that the builds and tests need.
# Idempotent: a machine that has everything is left alone and nothing is downloaded.
set -e
PKGS="g++ cmake make googletest g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686 wine wine64 wine32:i386 xvfb xauth imagemagick clang libclang-rt-14-dev nsis"
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -z "$missing" ]; then
  echo "deps: all packages present"
  exit 0
fi
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"
echo "deps: installing$missing"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "deps: adding the i386 architecture"
  $SUDO dpkg --add-architecture i386
fi
echo "deps: apt-get update"
$SUDO apt-get update -qq
echo "deps: apt-get install$missing"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
echo "deps: done"
