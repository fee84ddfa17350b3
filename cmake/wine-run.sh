#!/bin/sh
# Runs one Windows program under Wine on the project's prefix (the CTest emulator).
. "$(dirname "$0")/wine-env.sh"
exec wine "$@"
