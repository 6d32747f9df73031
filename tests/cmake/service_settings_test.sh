#!/usr/bin/env bash
# The configuration must take a certificate trusted besides the system's only together with the
# loopback origin, and refuse every other pairing with its reason.
# Usage: service_settings_test.sh <repository> <cmake arguments...>
set -eu
root=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/source"
cat >"$work/source/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(Fixture NONE)
include("$root/cmake/service_settings.cmake")
veltram_check_service_settings()
CMAKE
certificate=$work/certificate.pem
touch "$certificate"

failed=0
# The origin, the certificate, and the line the refusal must hold (empty: accepted).
while IFS='|' read -r origin extra expected; do
    extra=${extra/CERTIFICATE/$certificate}
    rm -rf "$work/build"
    if cmake -S "$work/source" -B "$work/build" "$@" "-DVELTRAM_SERVICE_ORIGIN=$origin" \
        "-DVELTRAM_EXTRA_CA_CERTIFICATE=$extra" >"$work/output" 2>&1; then
        accepted=1
    else
        accepted=0
    fi
    if [ -z "$expected" ] && [ $accepted -eq 0 ]; then
        echo "Refused: $origin with \"$extra\"" >&2
        cat "$work/output" >&2
        failed=1
    elif [ -n "$expected" ] && { [ $accepted -eq 1 ] || ! grep -qF -- "$expected" "$work/output"; }; then
        echo "Not refused as \"$expected\": $origin with \"$extra\"" >&2
        cat "$work/output" >&2
        failed=1
    fi
done <<'CASES'
https://api.veltram.app||
https://127.0.0.1:8443|CERTIFICATE|
https://127.0.0.1|CERTIFICATE|
https://api.veltram.app|CERTIFICATE|is only for the loopback origin
https://127.0.0.1.example.com|CERTIFICATE|is only for the loopback origin
https://127.0.0.10:8443|CERTIFICATE|is only for the loopback origin
https://localhost:8443|CERTIFICATE|is only for the loopback origin
https://api.veltram.app:443|CERTIFICATE|is only for the loopback origin
https://127.0.0.1:8443|/nonexistent/certificate.pem|names no file
http://127.0.0.1:8443||must be https://host or https://host:port
https://api.veltram.app/v1||must be https://host or https://host:port
CASES
exit $failed
