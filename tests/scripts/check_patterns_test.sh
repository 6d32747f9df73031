#!/usr/bin/env bash
# The check must name the lines of patterns.txt that are marked "refused", and no others.
set -u
cd "$(dirname "$0")"
diff <(grep -n '// refused' patterns.txt | cut -d: -f1) \
    <(perl ../../scripts/check_patterns.pl patterns.txt 2>&1 | cut -d: -f2)
