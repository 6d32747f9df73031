#!/usr/bin/env bash
# Installs what is missing, checks and builds everything and runs every test.
# Arguments go to CTest, as in: ./test.sh -R Navigator
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

install_missing_packages
"$root/scripts/lint.sh"
build
cd "$root"
ctest --preset "$preset" --parallel "$(nproc)" "$@"
