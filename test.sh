#!/usr/bin/env bash
# Installs what is missing, checks and builds everything and runs every test, under the C locale
# and again under the users' own, ru_RU.UTF-8. Arguments go to CTest, as in: ./test.sh -R Navigator
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

install_missing_packages
"$root/scripts/lint.sh"
build
locales=$(make_russian_locale)
cd "$root"
# LC_ALL stands above every other locale variable of the caller's. The Russian run names its
# locale to the tests, which check that they really run under it, and runs in the zone of Russia's
# far east, twelve hours from UTC, where the local day is not UTC's for half of every day.
failed=0
echo "Tests under the C locale"
LC_ALL=C.UTF-8 LANG=C.UTF-8 ctest --preset "$preset" --parallel "$(nproc)" "$@" || failed=1
echo "Tests under $russian_locale, in Asia/Kamchatka"
LOCPATH=$locales LC_ALL=$russian_locale LANG=$russian_locale VELTRAM_TEST_LOCALE=$russian_locale \
    TZ=Asia/Kamchatka ctest --preset "$preset" --parallel "$(nproc)" "$@" || failed=1
exit $failed
