#!/usr/bin/env bash
# The layer check must pass links that go down or stay within a layer, and refuse each link that
# goes up, however it is written, or across to another feature's parts or views.
# Usage: layers_test.sh <repository> <cmake arguments...>
set -eu
root=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source=$work/source

# target <folder> <name> [kind] [links...]: the folder's CMakeLists.txt declares a library of that
# kind ("-" for none).
target() {
    mkdir -p "$source/$1"
    {
        echo "add_library($2 STATIC \${empty})"
        [ "$3" = - ] || echo "set_target_properties($2 PROPERTIES VELTRAM_KIND $3)"
        [ $# -le 3 ] || echo "target_link_libraries($2 ${*:4})"
    } >>"$source/$1/CMakeLists.txt"
}
target engine engine_part -
target engine engine_ui - PUBLIC Qt6::Widgets engine_part
target platform platform_part - PUBLIC engine_part
target src/data data_part - PUBLIC platform_part outside
target src/backend backend_part - PRIVATE data_part
target src/widgets widgets_part - PUBLIC icons_part
target src/widgets/icons icons_part - PUBLIC engine_ui
target src/alpha alpha_model model PRIVATE alpha_rules
target src/alpha alpha_rules model PUBLIC backend_part beta_model
target src/alpha alpha_views views PUBLIC alpha_model alpha_cards widgets_part beta_model
target src/alpha alpha_cards views PUBLIC widgets_part alpha_parts
target src/alpha alpha_parts parts PUBLIC alpha_model engine_ui widgets_part
target src/beta beta_model model PUBLIC data_part
target src/beta beta_parts parts PUBLIC beta_model
target src/beta beta_views views PUBLIC beta_model beta_parts alpha_parts
target src/app app_part - PRIVATE alpha_views beta_views
target host host_part - PUBLIC engine_part
# The shared folders that hold no target here.
for folder in src/analytics src/routes src/workspace src/scopes; do mkdir -p "$source/$folder"; done
printf 'if(kindless)\n    add_library(${kindless} STATIC ${empty})\nendif()\n' >>"$source/src/alpha/CMakeLists.txt"
cat >"$source/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(Fixture LANGUAGES CXX)
include("$root/cmake/layers.cmake")
set(empty "\${PROJECT_BINARY_DIR}/empty.cpp")
file(WRITE "\${empty}" "")
add_library(Qt6::Widgets INTERFACE IMPORTED)
# Outside the layers, like the tests: it may link anything and be linked by anything.
add_library(outside INTERFACE)
target_link_libraries(outside INTERFACE app_part)
foreach(folder engine platform src/data src/backend src/widgets src/widgets/icons src/alpha
               src/beta src/app host)
    add_subdirectory(\${folder})
endforeach()
add_library(fixture::alpha ALIAS alpha_views)
if(link)
    string(REPLACE " " ";" link "\${link}")
    target_link_libraries(\${link})
endif()
veltram_check_layers()
CMAKE

configure() {
    cmake -S "$source" -B "$work/build" "$@" >"$work/output" 2>&1
}

if ! configure "$@" -Dlink= -Dkindless=; then
    echo "Links that only go down were refused:" >&2
    cat "$work/output" >&2
    exit 1
fi

failed=0
# The link to add, and the line that must name it.
while IFS='|' read -r link expected; do
    if configure "$@" "-Dlink=$link" || ! grep -qF -- "$expected" "$work/output"; then
        echo "Not refused as \"$expected\": $link" >&2
        cat "$work/output" >&2
        failed=1
    fi
done <<'CASES'
widgets_part PUBLIC beta_model|widgets_part (shared) links beta_model (models of beta)
icons_part PUBLIC alpha_views|icons_part (shared) links alpha_views (views of alpha)
data_part PRIVATE app_part|data_part (shared) links app_part (shell)
engine_part INTERFACE $<$<BOOL:ON>:app_part>|engine_part (engine) links app_part (shell)
backend_part PUBLIC fixture::alpha|backend_part (shared) links alpha_views (views of alpha)
beta_model PRIVATE alpha_views|beta_model (models of beta) links alpha_views (views of alpha)
alpha_cards PUBLIC beta_views|alpha_cards (views of alpha) links beta_views (views of beta)
beta_views PRIVATE $<LINK_ONLY:fixture::alpha>|beta_views (views of beta) links alpha_views (views of alpha)
alpha_rules PRIVATE widgets_part|alpha_rules (models of alpha) links Qt Widgets
beta_model PUBLIC engine_ui|beta_model (models of beta) links Qt Widgets
alpha_views PUBLIC host_part|alpha_views (views of alpha) links host_part (shell)
platform_part PRIVATE $<LINK_ONLY:data_part>|platform_part (platform) links data_part (shared)
alpha_parts PRIVATE alpha_views|alpha_parts (parts of alpha) links alpha_views (views of alpha)
beta_parts PUBLIC alpha_parts|beta_parts (parts of beta) links alpha_parts (parts of alpha)
beta_model PUBLIC alpha_parts|beta_model (models of beta) links alpha_parts (parts of alpha)
alpha_model PRIVATE alpha_parts|alpha_model (models of alpha) links Qt Widgets
CASES
if configure "$@" -Dlink= -Dkindless=alpha_loose \
    || ! grep -qF "alpha_loose (feature alpha) says neither KIND model nor KIND views" "$work/output"; then
    echo "A feature's target without a kind was let through" >&2
    cat "$work/output" >&2
    failed=1
fi
exit $failed
