# Desktop integration (entries, icons, metainfo, man page) and the Debian
# package. A program's files are installed only when that program is built
# here, so neither the menu nor the package promises a program it lacks.

set(TARVO_PACKAGE_MAINTAINER "Tarvo-Team <tarvo@tarvo.example>" CACHE STRING "Maintainer field of the Debian package")

set(_pkg_src ${CMAKE_SOURCE_DIR}/packaging)
set(_pkg_bin ${CMAKE_BINARY_DIR}/packaging)

# Read by tests/packaging and by CI to know which programs the package must hold.
set(TARVO_PACKAGED_PROGRAMS "")
foreach(_prog tarvo zifrel zifrel-eval tarvo-check)
  if(TARGET ${_prog})
    list(APPEND TARVO_PACKAGED_PROGRAMS ${_prog})
  endif()
endforeach()
string(REPLACE ";" " " _programs_text "${TARVO_PACKAGED_PROGRAMS}")
file(WRITE ${_pkg_bin}/programs.txt "${_programs_text}\n")
# The modules the programs load at run time, and their folder relative to
# the programs' folder.
get_property(_modules GLOBAL PROPERTY TARVO_MODULES)
string(REPLACE ";" " " _modules_text "${_modules}")
file(WRITE ${_pkg_bin}/modules.txt "${TARVO_MODULE_DIR_FROM_BIN} ${_modules_text}\n")

# Files the programs load at run time that no linker record names: the
# package that holds each must be in Depends.
file(WRITE ${_pkg_bin}/runtime-files.txt
  "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_de.qm\n")

# The desktop id doubles as icon name and AppStream id; keep them equal.
foreach(_app tarvo zifrel)
  if(TARGET ${_app})
    set(_id example.tarvo.${_app})
    configure_file(${_pkg_src}/${_id}.metainfo.xml.in ${_pkg_bin}/${_id}.metainfo.xml @ONLY)
    install(FILES ${_pkg_src}/${_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${_pkg_src}/icons/${_id}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${_pkg_bin}/${_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  endif()
endforeach()

# Man pages of the command-line programs.
foreach(_page zifrel-eval tarvo-check)
  if(NOT TARGET ${_page})
    continue()
  endif()
  # Debian ships man pages compressed; -n keeps the archive reproducible.
  find_program(GZIP_PROGRAM gzip)
  if(GZIP_PROGRAM)
    add_custom_command(OUTPUT ${_pkg_bin}/${_page}.1.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${_pkg_src}/${_page}.1 ${_pkg_bin}/${_page}.1
      COMMAND ${GZIP_PROGRAM} -9nf ${_pkg_bin}/${_page}.1
      DEPENDS ${_pkg_src}/${_page}.1
      VERBATIM)
    add_custom_target(${_page}-manpage ALL DEPENDS ${_pkg_bin}/${_page}.1.gz)
    install(FILES ${_pkg_bin}/${_page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${_pkg_src}/${_page}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()

# Runtime dependencies by Debian package name. The programs and their modules
# link Core, Gui, Widgets, Network, Charts, Svg and Print Support; the platform plugins, the SVG icon
# engine and Qt's German texts are loaded at run time, so no linker record would name them.
# tests/packaging checks that every library the programs link comes from one
# of these packages.
function(_tarvo_installed_upstream_version package out)
  set(${out} "" PARENT_SCOPE)
  find_program(DPKG_QUERY_PROGRAM dpkg-query)
  if(DPKG_QUERY_PROGRAM)
    execute_process(COMMAND ${DPKG_QUERY_PROGRAM} -W -f=\${Version} ${package}
      OUTPUT_VARIABLE _v RESULT_VARIABLE _rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(_rc EQUAL 0 AND _v)
      # 2.36-9+deb12u14 -> 2.36; 1:2.0-3 -> 2.0
      string(REGEX REPLACE "^[0-9]+:" "" _v "${_v}")
      string(REGEX REPLACE "-[^-]*$" "" _v "${_v}")
      set(${out} " (>= ${_v})" PARENT_SCOPE)
    endif()
  endif()
endfunction()
_tarvo_installed_upstream_version(libc6 _libc_min)
_tarvo_installed_upstream_version(libstdc++6 _libstdcxx_min)

set(_qt_min " (>= ${Qt6Core_VERSION})")
set(TARVO_DEB_DEPENDS
  "libc6${_libc_min}"
  "libstdc++6${_libstdcxx_min}"
  "libgcc-s1"
  "libqt6core6${_qt_min}"
  "libqt6gui6${_qt_min}"
  "libqt6widgets6${_qt_min}"
  "libqt6network6${_qt_min}"
  "libqt6charts6 (>= ${Qt6Charts_VERSION})"
  "libqt6svg6 (>= ${Qt6Svg_VERSION})"
  "libqt6printsupport6${_qt_min}"
  "qt6-qpa-plugins${_qt_min}"
  "qt6-translations-l10n")
# Num Lock is switched through Xlib where the build found it.
if(TARGET common)
  get_target_property(_common_libs common LINK_LIBRARIES)
  if("X11::X11" IN_LIST _common_libs)
    list(APPEND TARVO_DEB_DEPENDS "libx11-6")
  endif()
endif()
list(JOIN TARVO_DEB_DEPENDS ", " TARVO_DEB_DEPENDS_TEXT)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TARVO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Energiekostenrechner für Gas und Strom, mit Taschenrechner")
# CPack puts the summary in front as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tarvo berechnet aus Zählerständen und Tarifdaten den Verbrauch, die Kosten
und das Guthaben oder die Nachzahlung. Zifrel ist ein Taschenrechner mit
Formeleingabe, Mehrwertsteuer und Speicher; zifrel-eval rechnet dieselben
Formeln auf der Kommandozeile; tarvo-check prüft eine Energierechnung aus
einer .tvp-Datei.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TARVO_HOME_URL}")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${TARVO_DEB_DEPENDS_TEXT}")
# Without it a Wayland session falls back to XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
