#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it with the given arguments.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

install_missing_packages
build veltram_app
exec "$build_dir/bin/veltram_app" "$@"
