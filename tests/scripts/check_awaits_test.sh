#!/usr/bin/env bash
# The check must name the lines of awaits.txt that are marked "refused", and no others.
set -u
cd "$(dirname "$0")"
diff <(grep -n '// refused' awaits.txt | cut -d: -f1) \
    <(perl ../../scripts/check_awaits.pl awaits.txt 2>&1 | cut -d: -f2)
