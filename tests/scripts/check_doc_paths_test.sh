#!/usr/bin/env bash
# The check must name the lines of doc_paths.txt that are marked "refused", and no others.
set -u
cd "$(dirname "$0")"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/docs "$tree"/src/widgets "$tree"/src/news "$tree"/src/workouts "$tree"/engine/ui \
    "$tree"/tests/support "$tree"/build
touch "$tree"/src/widgets/tool_opening.h "$tree"/src/news/news_speech.cpp \
    "$tree"/src/workouts/workout_format.h "$tree"/engine/ui/lazy_list.h \
    "$tree"/tests/support/themed.h "$tree"/build/only_built.h
printf '# Other\n\n## A heading of it\n\n## Где живут данные\n' >"$tree"/docs/other.md
cp doc_paths.txt "$tree"/docs/
diff <(grep -n '<!-- refused -->' doc_paths.txt | cut -d: -f1) \
    <(perl ../../scripts/check_doc_paths.pl "$tree" "$tree"/docs/doc_paths.txt 2>/dev/null |
        cut -d: -f2 | uniq)
