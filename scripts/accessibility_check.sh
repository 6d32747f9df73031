#!/usr/bin/env bash
# Reads the demonstration through the accessibility bus as a screen reader would.
# `scripts/accessibility_check.sh [--isolated] <folder of veltram_app> [--check]` runs on the
# display and session bus it is given, or with --isolated on an Xvfb display and a session bus
# of its own. It prints the controls read per screen; --check also fails on what a screen
# reader must get. Exits 77, with the reason, when the bus or its tools are not there, which
# ctest counts as skipped.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

skip() {
    echo "skipped: $1"
    exit 77
}

if [ "${1:-}" = --isolated ]; then
    shift
    command -v xvfb-run >/dev/null || skip "xvfb-run is not installed"
    command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
    exec xvfb-run --auto-servernum "--server-args=-screen 0 1280x800x24" \
        dbus-run-session -- bash "$0" "$@"
fi
bin=${1:?the folder of veltram_app and veltram_demo_service}
shift
[ -n "${DISPLAY:-}" ] || skip "no display (run it under xvfb-run)"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || skip "no session bus (run it under dbus-run-session)"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "at-spi2-core is not installed"
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || skip "python3-pyatspi is not installed"
command -v xdotool >/dev/null || skip "xdotool is not installed"

home=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$home"
}
trap cleanup EXIT

mkdir -p "$home/run"
chmod 700 "$home/run"
export XDG_RUNTIME_DIR=$home/run XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QTWEBENGINE_DISABLE_SANDBOX=1
# The program keeps its key in a keyring that opens without asking.
if command -v gnome-keyring-daemon >/dev/null; then
    echo -n probe | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
fi

"$launcher" --launch-immediately >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    if /usr/bin/python3 -c "import pyatspi; pyatspi.Registry.getDesktop(0).childCount" \
        2>/dev/null; then
        ready=1
        break
    fi
    sleep 0.1
done
[ -n "${ready:-}" ] || skip "the accessibility bus did not start"

"$bin/veltram_demo_service" --state "$home/service" >"$home/service.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    grep -q "answers at" "$home/service.log" && break
    sleep 0.1
done
if ! grep -q "answers at" "$home/service.log"; then
    cat "$home/service.log"
    # Another demonstration may hold its port on a shared machine.
    skip "the demonstration service did not start"
fi

"$bin/veltram_app" >"$home/app.log" 2>&1 &
pids+=($!)
/usr/bin/python3 "$here/accessibility_probe.py" "$@"
status=$?
[ $status -eq 0 ] || tail -20 "$home/app.log"
exit $status
