#!/usr/bin/env bash
# The check must name the lines of locale_conversions.txt that are marked "refused", and no others
# (a line may be refused for two reasons).
set -u
cd "$(dirname "$0")"
diff <(grep -n '// refused' locale_conversions.txt | cut -d: -f1) \
    <(perl ../../scripts/check_locale.pl locale_conversions.txt 2>&1 | cut -d: -f2 | uniq)
