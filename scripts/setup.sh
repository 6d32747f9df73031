# Sourced by run.sh and test.sh: installs what is missing and configures the build.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${VELTRAM_PRESET:-release}
build_dir=$root/build/$preset

install_missing_packages() {
    if ! command -v dpkg-query >/dev/null; then
        echo "Not a Debian system: install the equivalents of scripts/packages.txt yourself." >&2
        return
    fi
    local wanted missing as_root=()
    wanted=$(grep -v -E '^(#|$)' "$root/scripts/packages.txt" | sort)
    missing=$(comm -23 <(echo "$wanted") <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' |
        sed -n 's/^installed //p' | sort))
    [ -n "$missing" ] || return 0

    echo "Installing:" $missing
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install --yes --no-install-recommends $missing
}

# build [target]: once configured, Ninja itself notices when CMake has to run again.
build() {
    [ -f "$build_dir/build.ninja" ] || cmake -S "$root" --preset "$preset"
    cmake --build "$build_dir" --target "${1:-all}"
}
