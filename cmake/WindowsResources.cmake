# Which resource files the Windows executable is built with. Used by the main
# CMakeLists.txt and by the tests, so the tests check the real selection.
#
# The Microsoft linker makes and embeds a manifest of its own as resource 24/1.
# A second manifest compiled from a .rc either collides with it or silently
# replaces it, so with that linker the manifest is handed to CMake as a source
# (CMake merges it into the linker's one) and the .rc carries only the icon and
# the version block. The GNU linker makes no manifest: it gets it through a .rc.

get_filename_component(ORVANE_RESOURCES_DIR "${CMAKE_CURRENT_LIST_DIR}/../resources" ABSOLUTE)

# orvane_windows_toolchain(<var>)
# Sets <var> to MSVC when the linker is Microsoft's or works like it (cl,
# clang-cl, clang for the MSVC ABI), to GNU otherwise (mingw-w64).
function(orvane_windows_toolchain var)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "MSVC" OR CMAKE_CXX_SIMULATE_ID STREQUAL "MSVC")
        set(${var} MSVC PARENT_SCOPE)
    else()
        set(${var} GNU PARENT_SCOPE)
    endif()
endfunction()

# orvane_windows_resources(<var> <MSVC|GNU>)
# Sets <var> to the absolute paths of the executable's resource sources.
function(orvane_windows_resources var toolchain)
    set(sources "${ORVANE_RESOURCES_DIR}/orvane.rc")
    if(toolchain STREQUAL "MSVC")
        list(APPEND sources "${ORVANE_RESOURCES_DIR}/Orvane.manifest")
    elseif(toolchain STREQUAL "GNU")
        list(APPEND sources "${ORVANE_RESOURCES_DIR}/orvane-manifest.rc")
    else()
        message(FATAL_ERROR "orvane_windows_resources: unknown toolchain '${toolchain}'")
    endif()
    set(${var} "${sources}" PARENT_SCOPE)
endfunction()
