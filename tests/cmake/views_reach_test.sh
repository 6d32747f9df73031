#!/usr/bin/env bash
# The check of the views interfaces must pass features that reach each other's screens one way,
# and refuse every cycle of such reaches, however long, and a reach named as going back that no
# source makes. Usage: views_reach_test.sh <repository>
set -eu
root=$1
source "$(dirname "$0")/source_tree.sh"

# check <reaches named back>: the include checks on the fixture.
check() {
    cmake -DVELTRAM_ROOT="$source" "-DVELTRAM_VIEWS_REACHES_BACK=$1" \
        -P "$root/cmake/check_includes.cmake" >"$work/output" 2>&1
}
fixture() {
    rm -rf "$source"
    file engine/runtime/task.h
    file platform/service.h engine/runtime/task.h
    file src/widgets/card.h
    file src/alpha/alpha_views.h engine/runtime/task.h
    file src/alpha/alpha_parts.h widgets/card.h
    file src/alpha/alpha_screen.cpp alpha/alpha_views.h beta/beta_views.h
    file src/beta/beta_views.h engine/runtime/task.h
    file src/beta/beta_screen.cpp beta/beta_views.h gamma/gamma_views.h alpha/alpha_parts.h
    file src/gamma/gamma_views.h
    file src/gamma/gamma_screen.cpp alpha/alpha_parts.h
    file src/gamma/gamma_list.cpp alpha/alpha_views.h
    file src/app/shell.cpp alpha/alpha_views.h beta/beta_views.h gamma/gamma_views.h
}

fixture
if ! check "gamma>alpha"; then
    echo "Reaches without a cycle were refused:" >&2
    cat "$work/output" >&2
    exit 1
fi

failed=0
# The reaches named back, the source, the header it includes (none: as it is), and the line that
# must say why.
while IFS='|' read -r back path header expected; do
    fixture
    [ -z "$header" ] || echo "#include \"$header\"" >>"$source/$path"
    if check "$back" || ! grep -qF -- "$expected" "$work/output"; then
        echo "Not refused as \"$expected\": $path including ${header:-what it includes}" >&2
        cat "$work/output" >&2
        failed=1
    fi
done <<'CASES'
gamma>alpha|src/beta/beta_rules.h|alpha/alpha_views.h|src/alpha/alpha_screen.cpp includes beta/beta_views.h, and beta reaches back: src/beta/beta_rules.h includes alpha/alpha_views.h
gamma>alpha|src/gamma/gamma_screen.cpp|beta/beta_views.h|src/beta/beta_screen.cpp includes gamma/gamma_views.h, and gamma reaches back: src/gamma/gamma_screen.cpp includes beta/beta_views.h
|src/gamma/gamma_list.cpp||src/alpha/alpha_screen.cpp includes beta/beta_views.h, and beta reaches back: src/beta/beta_screen.cpp includes gamma/gamma_views.h; src/gamma/gamma_list.cpp includes alpha/alpha_views.h
gamma>alpha;beta>alpha|src/gamma/gamma_list.cpp||beta>alpha is named as reaching back, and no source does
CASES
exit $failed
