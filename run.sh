#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it with the given arguments.
# `./run.sh --demo [arguments]` builds the demo preset instead and runs the program against the
# local demonstration service, which it starts first and stops when the program ends.
set -euo pipefail
demo=false
if [ "${1:-}" = --demo ]; then
    demo=true
    shift
    export VELTRAM_PRESET=demo
fi
source "$(dirname "$0")/scripts/setup.sh"

install_missing_packages
build veltram_app
if ! $demo; then
    exec "$build_dir/bin/veltram_app" "$@"
fi

build veltram_demo_service
log=$(mktemp)
# Its accounts and sessions stay beside the demonstration's data, so a restart keeps the sign-in.
"$build_dir/bin/veltram_demo_service" --state "$build_dir/home/service" >"$log" 2>&1 &
service=$!
trap 'kill "$service" 2>/dev/null || true; wait "$service" 2>/dev/null || true; rm -f "$log"' EXIT
# It says so once it listens; from then on connections are answered.
until grep -q "answers at" "$log"; do
    if ! kill -0 "$service" 2>/dev/null; then
        cat "$log" >&2
        exit 1
    fi
    sleep 0.1
done
cat "$log"
# Sample accounts and journals stay apart from the real ones, also those not named by the origin.
echo "The demonstration keeps its data under $build_dir/home"
# The browser behind the video player ends the whole program at its first page when it runs as
# root with its sandbox on; the demonstration machines run as root.
if [ "$(id -u)" = 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
XDG_DATA_HOME="$build_dir/home/data" XDG_CACHE_HOME="$build_dir/home/cache" \
    "$build_dir/bin/veltram_app" "$@"
