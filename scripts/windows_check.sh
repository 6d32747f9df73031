#!/usr/bin/env bash
# Cross-compiles the program's Windows code with MinGW-w64 and runs its checks under Wine.
# The icon writer comes from the release build, which it builds when it has to.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

install_missing_packages
preset=release build_dir=$root/build/release build veltram_write_icon

cd "$root"
mingw_dir=$root/build/mingw
[ -f "$mingw_dir/build.ninja" ] || cmake --preset mingw
cmake --build "$mingw_dir"
# Wine keeps its prefix in the build folder; its windows go to a display of their own.
mkdir -p "$mingw_dir/wine"
ctest --preset mingw
