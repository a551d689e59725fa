# What `cmake --install` puts where (GNU layout) and the .deb that CPack builds from it:
#   bin/                          wallconsole, wallctl, wallsim
#   share/wallconsole/            default skin and sample protocols (a new data folder starts
#                                 from them), translations, the four manuals
#   share/applications/           wallconsole.desktop
#   share/icons/hicolor/*/apps/   wallconsole.png
#   share/man/man1/               wallconsole.1, wallctl.1, wallsim.1 (from their --help)
#   share/metainfo/               AppStream metadata, so software centres list the console
#   share/doc/wallconsole/        copyright (machine-readable), changelog.gz
include(GNUInstallDirs)

# Release builds (the package) carry Debian's usual hardening: checked string and memory
# functions, and a read-only relocation table bound at start. Development builds stay as they
# are so their compiler cache keeps serving them.
foreach(target wallcore wallwidgets wallconsole wallctl wallsim)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-D_FORTIFY_SOURCE=2 -fstack-protector-strong>)
endforeach()
foreach(program wallconsole wallctl wallsim)
  target_link_options(${program} PRIVATE $<$<CONFIG:Release>:LINKER:-z,now LINKER:-z,relro>)
endforeach()

set(WALL_SHARE ${CMAKE_INSTALL_DATADIR}/wallconsole)
# The build tree mirrors the installed share folder beside bin/, so the console finds its
# manuals there as it would when installed.
set(WALL_BUILD_SHARE ${CMAKE_BINARY_DIR}/share/wallconsole)

install(TARGETS wallconsole wallctl wallsim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${WALL_SHARE})

# Compiled translations: built into the programs, and installed for other tools to use.
file(GLOB wall_ts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/*.ts)
foreach(ts IN LISTS wall_ts)
  get_filename_component(base ${ts} NAME_WE)
  install(FILES ${CMAKE_BINARY_DIR}/src/${base}.qm DESTINATION ${WALL_SHARE}/translations OPTIONAL)
endforeach()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/wallconsole.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.wallconsole.wallconsole.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian wants the changelog compressed, without a time stamp in the gzip header.
set(wall_changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${wall_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${wall_changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
install(FILES ${wall_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Icons, man pages and manuals are made by walldoc.
set(doc_outputs)
foreach(size 16 32 48 64 128 256)
  set(icon ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/wallconsole.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps
    COMMAND walldoc icon ${size} ${icon}
    DEPENDS walldoc VERBATIM)
  list(APPEND doc_outputs ${icon})
endforeach()
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(wall_man_wallconsole "video wall control console")
set(wall_man_wallctl "command-line client of the video wall console")
set(wall_man_wallsim "simulator of a video processor, a matrix switcher and LCD screens")
foreach(program wallconsole wallctl wallsim)
  set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
  # Installed compressed, as man-db and Debian expect.
  add_custom_command(OUTPUT ${page} ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:walldoc> man $<TARGET_FILE:${program}> 1 ${page} "${wall_man_${program}}"
    COMMAND gzip -9nkf ${page}
    DEPENDS walldoc ${program} VERBATIM)
  list(APPEND doc_outputs ${page} ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# The manuals: docs/manual/<name>.md becomes share/wallconsole/<name>.pdf, the names the help
# menu opens (MixHelp, MixHelpEng, ProcesserHelp, ProcesserHelpEng).
file(GLOB wall_manuals CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/manual/*.md)
file(GLOB wall_manual_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/screenshots/*.png)
set(wall_manual_pdfs)
foreach(md IN LISTS wall_manuals)
  get_filename_component(base ${md} NAME_WE)
  set(pdf ${WALL_BUILD_SHARE}/${base}.pdf)
  add_custom_command(OUTPUT ${pdf}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WALL_BUILD_SHARE}
    COMMAND walldoc pdf ${md} ${pdf}
    DEPENDS walldoc ${md} ${wall_manual_pictures} VERBATIM)
  list(APPEND doc_outputs ${pdf})
  list(APPEND wall_manual_pdfs ${pdf})
  install(FILES ${pdf} DESTINATION ${WALL_SHARE})
endforeach()

# The manuals alone, for scripts/run.sh: the help menu opens them from the build tree.
add_custom_target(wallmanuals DEPENDS ${wall_manual_pdfs})

add_custom_target(walldocs ALL DEPENDS ${doc_outputs} ${wall_changelog})

# The .deb (scripts/package.sh): dependencies found from the programs' libraries, plus what
# they load at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wallconsole)
set(CPACK_PACKAGE_VENDOR "wallconsole")
# Whoever publishes the package puts their own name and address here (-DWALL_MAINTAINER=...).
set(WALL_MAINTAINER "Video Wall Console developers <wallconsole-devel@lists.wallconsole.org>"
    CACHE STRING "Maintainer field of the .deb")
set(CPACK_PACKAGE_CONTACT "${WALL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${WALL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Video wall control console, command-line client and device simulator")
# The long description as apt shows it; CPack puts the summary above it as the synopsis, starts
# every line with a space, and a line holding "." separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A desktop console for video walls. An operator logs in, connects to a video
processor, or to the LCD screens and a matrix switcher, over a serial port
or TCP, and works on a picture of the wall: opening, moving and closing
windows, switching sources, storing and recalling plans, and switching
screens on and off by hand or on a weekly timer.
.
The package also holds wallctl, a command-line client on the same core for
scripts and installers, and wallsim, a simulator of the devices, so the
console can be tried without hardware. The interface is in English and
Chinese.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY wallconsole)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
