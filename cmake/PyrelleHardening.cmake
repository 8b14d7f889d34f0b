# Debian's hardening for every optimised build that can ship: the flags of dpkg-buildflags with
# all hardening features on (fortify, stack protector, format checks, relro and bindnow), as a
# Debian package build gets them. The build type keeps deciding optimisation and debug
# information. Sanitizer and Debug builds go without: fortify needs an optimised build.
#
# dpkg-buildflags also maps the source folder to "." in the debug information, so two builds of
# one commit in different folders produce the same program.

option(PYRELLE_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
set(PYRELLE_HARDENED OFF)

if(PYRELLE_HARDENING AND NOT PYRELLE_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    find_program(PYRELLE_DPKG_BUILDFLAGS dpkg-buildflags)
    if(NOT PYRELLE_DPKG_BUILDFLAGS)
        message(WARNING "dpkg-buildflags not found: building without Debian's hardening flags")
    else()
        foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
            # Run from the source folder: the file-prefix map it adds names the current folder.
            execute_process(
                COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    "DEB_CXXFLAGS_MAINT_STRIP=-g -O2" ${PYRELLE_DPKG_BUILDFLAGS} --get ${kind}
                WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
            separate_arguments(flags UNIX_COMMAND "${flags}")
            if(kind STREQUAL "LDFLAGS")
                add_link_options(${flags})
            else()
                add_compile_options(${flags})
            endif()
        endforeach()
        set(PYRELLE_HARDENED ON)
    endif()
endif()
