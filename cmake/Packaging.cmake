# The Debian package: `cpack -G DEB` in a build folder packs what the install rules
# (cmake/InstallRules.cmake) put beneath /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestravo)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Vellumark Works")
set(CPACK_PACKAGE_CONTACT "Vellumark Works")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Three-tom drum synthesizer (VST3, LV2 and Standalone)")
set(CPACK_PACKAGE_DESCRIPTION
    "KESTRAVO synthesises three toms from a pitched body, skin noise, a stick click and an optional user sample, varies every hit, and generates tom fills in time with the host. The package holds the VST3 and LV2 plug-ins, the Standalone program and the command-line tool.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The binaries are built with symbols; a package does not need them.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME kestravo)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vellumark Works")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vellumark.works")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

find_program(KESTRAVO_DPKG dpkg)
if(KESTRAVO_DPKG)
    execute_process(COMMAND "${KESTRAVO_DPKG}" --print-architecture OUTPUT_VARIABLE kestravo_deb_arch
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "${kestravo_deb_arch}")
endif()

# dpkg-shlibdeps finds the libraries the binaries link; the framework opens the X11 libraries only
# when a window is first made (dlopen), so the editor's needs are named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libx11-6, libxext6, libxcursor1, libxinerama1, libxrender1, libxrandr2")

include(CPack)
