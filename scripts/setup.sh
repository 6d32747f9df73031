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

# The locale of the program's users, made from the "locales" package into a folder of the build
# and used through LOCPATH, so that the machine's own configuration stays as it is. Prints the
# folder; fails when the C library cannot load the locale from it, even when made anew (as after
# an upgrade of the C library, whose format it follows).
russian_locale=ru_RU.UTF-8
make_russian_locale() {
    local folder=$root/build/locales attempt
    for attempt in kept new; do
        if [ "$attempt" = new ] || [ ! -f "$folder/$russian_locale/LC_NUMERIC" ]; then
            rm -rf "${folder:?}/$russian_locale"
            mkdir -p "$folder"
            # It warns, and may exit non-zero, on definitions it still compiles.
            localedef --inputfile=ru_RU --charmap=UTF-8 "$folder/$russian_locale" >&2 || true
        fi
        # The locale command falls back to C with a warning when the locale does not load.
        if [ "$(LOCPATH=$folder LC_ALL=$russian_locale locale decimal_point 2>&1)" = "," ]; then
            echo "$folder"
            return
        fi
    done
    echo "The locale $russian_locale could not be made in $folder." >&2
    return 1
}
