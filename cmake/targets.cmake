# How every target of the project is declared.

add_library(veltram_options INTERFACE)
target_include_directories(veltram_options INTERFACE
    "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/src")
target_compile_definitions(veltram_options INTERFACE QT_NO_FOREACH QT_NO_CAST_TO_ASCII)
if(MSVC)
    target_compile_options(veltram_options INTERFACE /W4 /utf-8)
else()
    # Designated initialisers stand in for named arguments, so leaving members out is normal.
    target_compile_options(veltram_options INTERFACE
        -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
        -Wno-missing-field-initializers
        $<$<BOOL:${VELTRAM_WARNINGS_AS_ERRORS}>:-Werror>)
endif()

# veltram_library(<name> [KIND model|parts|views] SOURCES ... [PUBLIC ...] [PRIVATE ...])
# The static library of one folder. A header with Q_OBJECT is found through its source file.
# In a feature's folder the kind says which layer it belongs to (cmake/layers.cmake).
function(veltram_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "KIND" "SOURCES;PUBLIC;PRIVATE")
    add_library(${name} STATIC ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
    if(arg_KIND)
        if(NOT arg_KIND MATCHES "^(model|parts|views)$")
            message(FATAL_ERROR "${name}: KIND is model, parts or views, not ${arg_KIND}")
        endif()
        set_target_properties(${name} PROPERTIES VELTRAM_KIND ${arg_KIND})
    endif()
    target_link_libraries(${name} PUBLIC veltram_options ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
endfunction()

# veltram_app_library(<name> FOLDER <folder> SOURCES ... LIBRARIES ...)
# A library that the engine can load: <folder>/app.so, on every system under that name.
function(veltram_app_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "SOURCES;LIBRARIES")
    add_library(${name} MODULE ${arg_SOURCES})
    set_target_properties(${name} PROPERTIES
        PREFIX "" OUTPUT_NAME app SUFFIX .so LIBRARY_OUTPUT_DIRECTORY "${arg_FOLDER}")
    target_link_libraries(${name} PRIVATE veltram_view ${arg_LIBRARIES})
    # A missing symbol must fail the build, not the start. Only the entry is exported.
    target_link_options(${name} PRIVATE $<$<PLATFORM_ID:Linux>:LINKER:--no-undefined
        LINKER:--version-script=${PROJECT_SOURCE_DIR}/cmake/app_module.map>)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/app_module.map")
endfunction()

# veltram_data_module(<name> FILE <stem> ENTRY <symbol> SOURCES ... LIBRARIES ...)
# A library that the program loads on request, data/<stem>.so beside it. It exports its entry
# alone, so the loader binds nothing else of it, and a missing symbol fails the build.
function(veltram_data_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILE;ENTRY" "SOURCES;LIBRARIES")
    add_library(${name} MODULE ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE veltram_options ${arg_LIBRARIES})
    set(map "${CMAKE_CURRENT_BINARY_DIR}/${name}.map")
    file(CONFIGURE OUTPUT "${map}"
        CONTENT "{\n    global:\n        ${arg_ENTRY};\n    local:\n        *;\n};\n")
    target_link_options(${name} PRIVATE $<$<PLATFORM_ID:Linux>:LINKER:--no-undefined
        LINKER:--version-script=${map}>)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${map}")
    set_target_properties(${name} PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY "${VELTRAM_PROGRAM_DIR}/data"
        OUTPUT_NAME ${arg_FILE}
        PREFIX ""
        SUFFIX .so)
    install(TARGETS ${name} LIBRARY DESTINATION ${VELTRAM_INSTALL_DIR}/data)
endfunction()

# veltram_test(<name> [GUI | XVFB] SOURCES ... LIBRARIES ...)
# The test program of one folder; CTest runs each of its tests in a process of its own.
# GUI tests get a QApplication on the offscreen platform, the others a QCoreApplication.
# XVFB tests get a QApplication on an X server of their own, and run as one CTest test.
function(veltram_test name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "GUI;XVFB" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${arg_SOURCES})
    if(arg_GUI OR arg_XVFB)
        target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} veltram_test_gui_main)
    else()
        target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} veltram_test_core_main)
    endif()
    # Test code gains nothing from optimisation and compiles several times faster without it.
    target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU,Clang>:-O0>)
    if(arg_XVFB)
        add_test(NAME ${name} COMMAND xvfb-run --auto-servernum
            "--server-args=-screen 0 1600x900x24" $<TARGET_FILE:${name}>)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT VELTRAM_TEST_PLATFORM=xcb)
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    endif()
endfunction()

# veltram_benchmark(<name> SOURCES ... LIBRARIES ...)
# A Google Benchmark program with a main of its own. Built with the tests, run by hand.
function(veltram_benchmark name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE veltram_options benchmark::benchmark ${arg_LIBRARIES})
endfunction()
