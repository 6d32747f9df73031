#!/usr/bin/env bash
# Fails on unformatted sources, on awaits that g++ 12 miscompiles or that read a reference
# parameter after they suspend, on handlers that take a cancellation for a failure, on patterns
# that let a final line break through, on number conversions that follow the locale, on an include
# that goes up the layers, on a feature's header in sync and on a document that names a file or
# folder the repository does not hold or links to a document or heading that is not there. With
# --fix, formats first.
set -euo pipefail
cd "$(dirname "$0")/.."

sources() {
    find . \( -path ./build -o -name '.?*' \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0
}

if [ "${1:-}" = --fix ]; then
    sources | xargs -0 -n 16 -P "$(nproc)" clang-format -i
elif ! sources | xargs -0 -n 16 -P "$(nproc)" clang-format --dry-run --Werror; then
    echo "Run scripts/lint.sh --fix to format the sources." >&2
    exit 1
fi
sources | xargs -0 perl scripts/check_awaits.pl
sources | xargs -0 perl scripts/check_patterns.pl
# The benchmarks' tables are for people, beside Google Benchmark's own, which follows the locale.
sources | grep -zv '^\./bench/' | xargs -0 perl scripts/check_locale.pl
# A handler of std::exception also takes a cancellation for a failure: code catches Error, and the
# JSON library's exception where it decodes.
if grep -rnP 'catch\s*\(\s*(const\s+)?std::exception\s*&' src; then
    echo "Catch engine::Error (and nlohmann::json::exception where text is decoded)." >&2
    exit 1
fi
# A header compiles without a link: no layer includes one of a layer above it.
cmake -P cmake/check_includes.cmake
# The sync interface, which the models of every feature whose records travel link, includes no
# feature: a journal joins sync, sync never reaches into a journal.
if grep -nP '^#include "(?!(sync|engine|data|platform)/)' src/sync/sync_journal.* \
    src/sync/sync_records.* src/sync/sync_format.*; then
    echo "The sync interface includes only sync, engine, data and platform headers." >&2
    exit 1
fi
# Nor does the rest of sync: the features join it.
if grep -nP '^#include "(?!(sync|engine|data|platform|backend|routes|scopes|widgets|workspace)/)' \
    src/sync/*.cpp src/sync/*.h; then
    echo "Sync includes no feature's header: the feature adds its journal, setting or state." >&2
    exit 1
fi
# The documents name files and folders of the code; a rename leaves none of them pointing nowhere.
find . \( -path ./build -o -name '.?*' \) -prune -o \( -path './docs/*.md' -o -name README.md \) \
    -print0 | xargs -0 perl scripts/check_doc_paths.pl .
