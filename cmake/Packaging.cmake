# The Debian package an operator installs (cpack, or the build's "package" target): the three
# executables in /usr/bin, the desktop entry and its icon, the manual pages, the examples, the
# copyright and changelog where Debian wants them, the configuration folder /etc/rod and the
# maintainer scripts that make the operators' group. scripts/package-deb builds it.
set(ROD_DEB_PACKAGE dodurivova-rod)
set(ROD_DEB_RELEASE 1)
set(ROD_DEB_VERSION ${PROJECT_VERSION}-${ROD_DEB_RELEASE})
set(ROD_DEB_MAINTAINER "Dodurivova ROD team <rod-team@dodurivova.example>")

set(rod_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(rod_staged ${PROJECT_BINARY_DIR}/packaging)

# Manual pages and the changelog carry the version; Debian wants them compressed, without a
# time stamp in the gzip header so that a rebuild gives the same bytes.
set(rod_compressed)
foreach(page rod rod-run rod-sim)
  configure_file(${rod_packaging}/man/${page}.1.in ${rod_staged}/${page}.1 @ONLY)
  list(APPEND rod_compressed ${rod_staged}/${page}.1)
endforeach()
configure_file(${rod_packaging}/changelog.Debian.in ${rod_staged}/changelog.Debian @ONLY)
list(APPEND rod_compressed ${rod_staged}/changelog.Debian)
set(rod_gz)
foreach(file ${rod_compressed})
  add_custom_command(OUTPUT ${file}.gz COMMAND gzip -9nkf ${file} DEPENDS ${file} VERBATIM)
  list(APPEND rod_gz ${file}.gz)
endforeach()
add_custom_target(rod_package_files ALL DEPENDS ${rod_gz})

install(TARGETS rod rod-run rod-sim RUNTIME DESTINATION bin)
# Every symbol bound at start, so the whole relocation table is read-only (full RELRO).
set_property(TARGET rod rod-run rod-sim APPEND PROPERTY LINK_OPTIONS -Wl,-z,now)
install(FILES ${rod_packaging}/lintian-overrides DESTINATION share/lintian/overrides
        RENAME ${ROD_DEB_PACKAGE})
install(FILES ${rod_packaging}/rod.desktop DESTINATION share/applications)
install(FILES ${rod_packaging}/dodurivova-rod.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/examples/liion-cycle.prg
              ${PROJECT_SOURCE_DIR}/examples/liion-test.rod DESTINATION share/rod/examples)
install(FILES ${rod_staged}/rod.1.gz ${rod_staged}/rod-run.1.gz ${rod_staged}/rod-sim.1.gz
        DESTINATION share/man/man1)
install(FILES ${rod_packaging}/copyright ${rod_staged}/changelog.Debian.gz
        DESTINATION share/doc/${ROD_DEB_PACKAGE})
# Empty: "rod-run access-code set" writes the access code here, never the package.
install(DIRECTORY DESTINATION /etc/rod)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${ROD_DEB_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Dodurivova ROD team")
set(CPACK_PACKAGE_CONTACT ${ROD_DEB_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "operator's application for the ZEMBA power source analyzer")
set(CPACK_PACKAGE_DESCRIPTION
    "The desktop application for the ZEMBA one-channel analyzer of chemical
power sources (cells, batteries, supercapacitors). The operator composes a
test program, the instrument runs it by itself over TCP, and the application
takes every measurement record, computes step and cycle results (Q, E, C, ESR,
efficiencies), writes the results files, draws live and per-cycle charts and
guides calibration. The user interface is Russian.
.
The package holds the window (rod), the same core for the command line
(rod-run) and a virtual instrument for rehearsals and training (rod-sim).
Operators in the group rod may open the calibration with the access code an
administrator sets.")
# Absolute destinations (/etc/rod) go into the package's tree, not onto this machine.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ROD_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ROD_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries' packages come from dpkg-shlibdeps; addgroup from adduser.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS adduser)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${rod_packaging}/postinst ${rod_packaging}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
