#!/usr/bin/env bash
# The include check of the layers must pass includes that go down or stay within a layer, and
# refuse each one that goes up. Usage: includes_test.sh <repository>
set -eu
root=$1
source "$(dirname "$0")/source_tree.sh"
check() {
    cmake -DVELTRAM_ROOT="$source" -DVELTRAM_VIEWS_REACHES_BACK= \
        -P "$root/cmake/check_includes.cmake" >"$work/output" 2>&1
}
fixture() {
    rm -rf "$source"
    file engine/runtime/task.h
    file engine/ui/page.cpp engine/runtime/task.h
    file platform/service.h engine/runtime/task.h
    file src/data/text.h platform/service.h "missing/generated.h"
    file src/widgets/icons/icon.h widgets/card.h data/text.h
    file src/widgets/card.h widgets/icons/icon.h
    file src/scopes/actions.cpp scopes/actions.h widgets/card.h
    file src/scopes/actions.h
    file src/alpha/alpha_card.h beta/beta_rules.h widgets/card.h
    file src/beta/beta_rules.h alpha/alpha_card.h engine/runtime/task.h
    file src/app/shell.cpp alpha/alpha_card.h host/window.h
    file host/window.h app/shell.h
    file src/app/shell.h
}

fixture
if ! check; then
    echo "Includes that only go down were refused:" >&2
    cat "$work/output" >&2
    exit 1
fi

failed=0
# The source, the header it includes, and the line that must name them.
while IFS='|' read -r path header expected; do
    fixture
    echo "#include \"$header\"" >>"$source/$path"
    if check || ! grep -qF -- "$expected" "$work/output"; then
        echo "Not refused as \"$expected\": $path including $header" >&2
        cat "$work/output" >&2
        failed=1
    fi
done <<'CASES'
src/scopes/actions.cpp|alpha/alpha_card.h|src/scopes/actions.cpp includes src/alpha/alpha_card.h
src/widgets/icons/icon.h|beta/beta_rules.h|src/widgets/icons/icon.h includes src/beta/beta_rules.h
src/data/text.h|app/shell.h|src/data/text.h includes src/app/shell.h
engine/ui/page.cpp|platform/service.h|engine/ui/page.cpp includes platform/service.h
platform/service.h|data/text.h|platform/service.h includes src/data/text.h
src/alpha/alpha_card.h|app/shell.h|src/alpha/alpha_card.h includes src/app/shell.h
src/beta/beta_rules.h|host/window.h|src/beta/beta_rules.h includes host/window.h
CASES
exit $failed
