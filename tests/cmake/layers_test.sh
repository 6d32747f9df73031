#!/usr/bin/env bash
# The layer check must pass links that go down or stay within a layer, and refuse each link that
# goes up, however it is written. Usage: layers_test.sh <repository> <cmake arguments...>
set -eu
root=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source=$work/source

# target <folder> <name> [links...]: the folder's CMakeLists.txt declares a library.
target() {
    mkdir -p "$source/$1"
    {
        echo "add_library($2 STATIC \${empty})"
        [ $# -le 2 ] || echo "target_link_libraries($2 ${*:3})"
    } >>"$source/$1/CMakeLists.txt"
}
target engine engine_part
target platform platform_part PUBLIC engine_part
target src/data data_part PUBLIC platform_part outside
target src/backend backend_part PRIVATE data_part
target src/widgets widgets_part PUBLIC icons_part
target src/widgets/icons icons_part PUBLIC engine_part
target src/training training_a PRIVATE training_b
target src/training training_b PUBLIC backend_part widgets_part
target src/screens screens_part PUBLIC training_a
target src/app app_part PRIVATE screens_part
target host host_part PUBLIC engine_part
cat >"$source/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(Fixture LANGUAGES CXX)
include("$root/cmake/layers.cmake")
set(empty "\${PROJECT_BINARY_DIR}/empty.cpp")
file(WRITE "\${empty}" "")
# Outside the layers, like the tests: it may link anything and be linked by anything.
add_library(outside INTERFACE)
target_link_libraries(outside INTERFACE app_part)
foreach(folder engine platform src/data src/backend src/widgets src/widgets/icons src/training
               src/screens src/app host)
    add_subdirectory(\${folder})
endforeach()
add_library(fixture::screens ALIAS screens_part)
if(link)
    string(REPLACE " " ";" link "\${link}")
    target_link_libraries(\${link})
endif()
veltram_check_layers()
CMAKE

configure() {
    cmake -S "$source" -B "$work/build" "$@" >"$work/output" 2>&1
}

if ! configure "$@" -Dlink=; then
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
widgets_part PUBLIC training_b|widgets_part (widgets) links training_b (features)
icons_part PUBLIC training_a|icons_part (widgets) links training_a (features)
data_part PRIVATE backend_part|data_part (data) links backend_part (backend)
engine_part INTERFACE $<$<BOOL:ON>:app_part>|engine_part (engine) links app_part (app)
backend_part PUBLIC fixture::screens|backend_part (backend) links screens_part (screens)
training_a PRIVATE screens_part|training_a (features) links screens_part (screens)
screens_part PUBLIC host_part|screens_part (screens) links host_part (app)
training_b PUBLIC host_part|training_b (features) links host_part (app)
platform_part PRIVATE $<LINK_ONLY:data_part>|platform_part (platform) links data_part (data)
CASES
exit $failed
