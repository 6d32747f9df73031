# cmake -DVELTRAM_ROOT=<repository> -P cmake/check_includes.cmake: the include check of the
# layers (cmake/layers.cmake) on a source tree, and the check that the features reach each other's
# views through their interfaces in no cycle.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/layers.cmake")
if(NOT VELTRAM_ROOT)
    set(VELTRAM_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")
endif()
get_filename_component(root "${VELTRAM_ROOT}" ABSOLUTE)
veltram_check_includes("${root}")
veltram_check_views_reach("${root}")
