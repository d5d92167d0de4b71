# The standalone app as a Linux desktop installs it: the binary as the command `orlune`, a
# freedesktop menu entry, the logo's hexagon mark as hicolor icons and the factory preset
# library, under CMAKE_INSTALL_PREFIX
# (`make install`, `make uninstall`), and a Debian package of the same files (`make package`).
# Nothing here touches the user's settings or data folders.

include(GNUInstallDirs)

# The installed command, the menu entry's file name and the icon's name.
set(ORLUNE_APP_ID orlune)
set(ORLUNE_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# The icons, rendered from the logo's drawing by a small tool at build time.
add_executable(orlune_write_app_icons "${PROJECT_SOURCE_DIR}/tools/app-icons/WriteAppIcons.cpp")
target_link_libraries(orlune_write_app_icons PRIVATE OrluneUi)
set(ORLUNE_ICON_DIR "${CMAKE_BINARY_DIR}/icons/hicolor")
set(ORLUNE_ICON_FILES "")
foreach(size IN LISTS ORLUNE_ICON_SIZES)
    list(APPEND ORLUNE_ICON_FILES "${ORLUNE_ICON_DIR}/${size}x${size}/apps/${ORLUNE_APP_ID}.png")
endforeach()
add_custom_command(OUTPUT ${ORLUNE_ICON_FILES}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 TSAN_OPTIONS=report_bugs=0
        $<TARGET_FILE:orlune_write_app_icons> "${ORLUNE_ICON_DIR}" ${ORLUNE_APP_ID} ${ORLUNE_ICON_SIZES}
    DEPENDS orlune_write_app_icons
    COMMENT "Rendering the app's icons"
    VERBATIM)
add_custom_target(OrluneAppIcons ALL DEPENDS ${ORLUNE_ICON_FILES})

# What gets installed, relative to the prefix; `make uninstall` removes exactly these.
set(ORLUNE_INSTALLED_BINARY "${CMAKE_INSTALL_BINDIR}/${ORLUNE_APP_ID}")
set(ORLUNE_INSTALLED_DESKTOP_FILE "${CMAKE_INSTALL_DATADIR}/applications/${ORLUNE_APP_ID}.desktop")
set(ORLUNE_INSTALLED_FILES "${ORLUNE_INSTALLED_BINARY}" "${ORLUNE_INSTALLED_DESKTOP_FILE}")

install(PROGRAMS $<TARGET_FILE:Orlune_Standalone> DESTINATION "${CMAKE_INSTALL_BINDIR}" RENAME ${ORLUNE_APP_ID})
# `cmake --install --strip` and the package strip the binary: install(PROGRAMS) leaves that to us.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ORLUNE_INSTALLED_BINARY}\"
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR \"strip failed on ${ORLUNE_INSTALLED_BINARY}\")
        endif()
    endif()")

foreach(size IN LISTS ORLUNE_ICON_SIZES)
    set(destination "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
    install(FILES "${ORLUNE_ICON_DIR}/${size}x${size}/apps/${ORLUNE_APP_ID}.png" DESTINATION "${destination}")
    list(APPEND ORLUNE_INSTALLED_FILES "${destination}/${ORLUNE_APP_ID}.png")
endforeach()

# The factory preset library (cmake/FactoryPresets.cmake), where the app looks for it beside its
# binary: <prefix>/share/orlune/FactoryPresets. Listed as one folder (its file names are the
# recipe book's), which `make uninstall` removes whole.
set(ORLUNE_INSTALLED_FACTORY_PRESETS "${CMAKE_INSTALL_DATADIR}/orlune/FactoryPresets")
install(DIRECTORY "${ORLUNE_FACTORY_PRESETS_DIR}/" DESTINATION "${ORLUNE_INSTALLED_FACTORY_PRESETS}")
list(APPEND ORLUNE_INSTALLED_FILES "${ORLUNE_INSTALLED_FACTORY_PRESETS}/")

# The documents of the app in share/doc/orlune, as Debian's policy asks of a package: the
# copyright file in Debian's machine-readable form (resources/linux/copyright.in: ORLUNE's own
# files, and the JUCE modules, fonts and Highway headers compiled into the program, each with its
# terms; the fonts' licences are read from resources/fonts) and the changelog
# (resources/linux/changelog), compressed with gzip -9n.
set(ORLUNE_DOC_BUILD_DIR "${CMAKE_BINARY_DIR}/doc")
set(ORLUNE_INSTALLED_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/${ORLUNE_APP_ID}")

# orlune_licence_paragraph(<copyright var> <text var> <licence file>): the file's first line
# (its copyright notice) and the rest as the text lines of a copyright-file field (each line
# indented by a space, an empty one written " .").
function(orlune_licence_paragraph copyright_var text_var file)
    # (CMake's REGEX REPLACE would apply a pattern anchored with ^ again after each match.)
    file(READ "${file}" content)
    string(FIND "${content}" "\n" end)
    string(SUBSTRING "${content}" 0 ${end} copyright)
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${content}" ${end} -1 text)
    string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
    string(STRIP "${text}" text)
    string(REPLACE "\n" "\n " text " ${text}")
    string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
    string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
    set(${copyright_var} "${copyright}" PARENT_SCOPE)
    set(${text_var} "${text}" PARENT_SCOPE)
endfunction()
orlune_licence_paragraph(ORLUNE_RAJDHANI_COPYRIGHT ORLUNE_RAJDHANI_LICENCE "${PROJECT_SOURCE_DIR}/resources/fonts/LICENSE_FONT")
orlune_licence_paragraph(ORLUNE_ORBITRON_COPYRIGHT ORLUNE_ORBITRON_LICENCE
    "${PROJECT_SOURCE_DIR}/resources/fonts/LICENSE_FONT_ORBITRON")
set(ORLUNE_JUCE_VERSION "${JUCE_VERSION}")
configure_file("${PROJECT_SOURCE_DIR}/resources/linux/copyright.in" "${ORLUNE_DOC_BUILD_DIR}/copyright" @ONLY)

# The changelog's newest entry names the version the package is built as.
file(STRINGS "${PROJECT_SOURCE_DIR}/resources/linux/changelog" ORLUNE_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT ORLUNE_CHANGELOG_TOP MATCHES "^${ORLUNE_APP_ID} \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "resources/linux/changelog starts with [${ORLUNE_CHANGELOG_TOP}]: add an entry for ${PROJECT_VERSION}")
endif()
add_custom_command(OUTPUT "${ORLUNE_DOC_BUILD_DIR}/changelog.gz"
    COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_SOURCE_DIR}/resources/linux/changelog" "${ORLUNE_DOC_BUILD_DIR}/changelog"
    COMMAND gzip -9nf "${ORLUNE_DOC_BUILD_DIR}/changelog"
    DEPENDS "${PROJECT_SOURCE_DIR}/resources/linux/changelog"
    COMMENT "Compressing the package's changelog"
    VERBATIM)
add_custom_target(OrluneDocuments ALL DEPENDS "${ORLUNE_DOC_BUILD_DIR}/changelog.gz")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/resources/linux/changelog")

install(FILES "${ORLUNE_DOC_BUILD_DIR}/copyright" "${ORLUNE_DOC_BUILD_DIR}/changelog.gz"
    DESTINATION "${ORLUNE_INSTALLED_DOC_DIR}")
list(APPEND ORLUNE_INSTALLED_FILES "${ORLUNE_INSTALLED_DOC_DIR}/copyright" "${ORLUNE_INSTALLED_DOC_DIR}/changelog.gz")

# What `make install` and `make package` build first: the app, its icons, its documents and the
# factory library, and nothing else (no test). CPack's own build step would otherwise build every target.
add_custom_target(OrluneInstall)
add_dependencies(OrluneInstall Orlune_Standalone OrluneAppIcons OrluneDocuments OrluneFactoryPresets)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The menu entry names the installed binary by its full path, which is known only when the
# install runs (`cmake --install --prefix` may change it): the entry is written then.
install(CODE "
    set(ORLUNE_APP_ID ${ORLUNE_APP_ID})
    set(ORLUNE_EXEC_PATH \"\${CMAKE_INSTALL_PREFIX}/${ORLUNE_INSTALLED_BINARY}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/DesktopEntryExec.cmake\")
    orlune_desktop_exec(ORLUNE_DESKTOP_EXEC error \"\${ORLUNE_EXEC_PATH}\")
    if(error)
        message(FATAL_ERROR \"The menu entry cannot start \${ORLUNE_EXEC_PATH}: the path \${error}\")
    endif()
    set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ORLUNE_INSTALLED_DESKTOP_FILE}\")
    message(STATUS \"Installing: \${entry}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/resources/linux/orlune.desktop.in\" \"\${entry}\" @ONLY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${entry}\")")

# `make uninstall PREFIX=... [DESTDIR=...]` runs this script.
string(REPLACE ";" "\n    " ORLUNE_UNINSTALL_LIST "${ORLUNE_INSTALLED_FILES}")
configure_file("${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake.in" "${CMAKE_BINARY_DIR}/orlune_uninstall.cmake" @ONLY)

# The Debian package: the same files under /usr. Its dependencies are the shared libraries the
# binary links (dpkg-shlibdeps, which adds libx11-6) and the other X11 libraries JUCE opens when
# the app starts; the JACK client library is opened only when JACK is chosen, so it is
# recommended, not required. xdg-utils (for the links the app opens in a browser) is only
# suggested: on a minimal system it would bring a terminal and Perl modules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ORLUNE_APP_ID})
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Orlune")
# No address is published for ORLUNE yet: the default names one under the reserved top-level
# domain .invalid, which Debian's tools take as a well-formed address. Whoever builds a package
# to hand on sets their own name and address here.
set(ORLUNE_DEFAULT_PACKAGE_MAINTAINER "ORLUNE developers <maintainers@orlune.invalid>")
set(ORLUNE_PACKAGE_MAINTAINER "${ORLUNE_DEFAULT_PACKAGE_MAINTAINER}" CACHE STRING
    "Maintainer field of the Debian package: a name and an address in angle brackets")
# Build folders configured before the default had an address keep the old one in their cache.
if(ORLUNE_PACKAGE_MAINTAINER STREQUAL "ORLUNE developers")
    set_property(CACHE ORLUNE_PACKAGE_MAINTAINER PROPERTY VALUE "${ORLUNE_DEFAULT_PACKAGE_MAINTAINER}")
endif()
if(NOT ORLUNE_PACKAGE_MAINTAINER MATCHES "^[^<>]*[^<> ] <[^<>@ ]+@[^<>@ ]+>$")
    message(WARNING "ORLUNE_PACKAGE_MAINTAINER is [${ORLUNE_PACKAGE_MAINTAINER}]: the Debian package wants "
                    "a name and an address, as in [${ORLUNE_DEFAULT_PACKAGE_MAINTAINER}]")
endif()
set(CPACK_PACKAGE_CONTACT "${ORLUNE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "16-voice polyphonic software synthesizer")
set(CPACK_PACKAGE_DESCRIPTION "ORLUNE is a polyphonic software synthesizer with unison, wavetable, sample
and granular oscillators, a dual filter, a modulation matrix, an arpeggiator
and an FX rack. It plays through ALSA or JACK and takes MIDI through ALSA.")
# The install runs with the prefix /usr and DESTDIR pointing into the staging folder, so the
# menu entry names /usr/bin/orlune rather than a path in the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libxext6, libxcursor1, libxinerama1, libxrandr2, libxrender1")
# Names a user writes fall back, character by character, to an installed face that has them:
# DejaVu draws arrows and symbols the embedded faces lack, WenQuanYi Micro Hei CJK letters.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libjack-jackd2-0 | libjack-0.125, fonts-dejavu-core, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
