# The program's Windows code on its own, cross-compiled: Debian has no Qt for Windows. host/win32
# adds its half to stand-ins of the two targets that the Qt half would make, and the stand-in of
# the program runs checks of that half in place of the application.

set(VELTRAM_ICON_WRITER "" CACHE FILEPATH "veltram_write_icon of a build for this machine")
if(NOT EXISTS "${VELTRAM_ICON_WRITER}")
    message(FATAL_ERROR "VELTRAM_ICON_WRITER must name the icon writer of a native build")
endif()
add_executable(veltram_write_icon IMPORTED)
set_target_properties(veltram_write_icon PROPERTIES IMPORTED_LOCATION "${VELTRAM_ICON_WRITER}")

veltram_library(veltram_host SOURCES host/utf8.cpp)
set_target_properties(veltram_host PROPERTIES AUTOMOC OFF)

# Not a GUI program, so that Wine shows what it prints. Every object of host/win32 goes in, used
# or not, so that the link finds whatever is missing.
add_executable(veltram_app tests/host/win32/win32_tests.cpp)
target_link_libraries(veltram_app PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,veltram_host>" version)
target_compile_definitions(veltram_app PRIVATE VELTRAM_VERSION="${VELTRAM_VERSION}")

add_subdirectory(host/win32)

enable_testing()
add_test(NAME win32_checks COMMAND veltram_app)
