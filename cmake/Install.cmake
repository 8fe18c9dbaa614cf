# What `make install` and the Debian package put where, in the usual
# layout under the prefix: the self-extracting lumis in bin/ (its install
# rule is in src/main), the manual page, the desktop entry and the icon.
include(GNUInstallDirs)
# `make install` and `make deb` build first; cpack (and the tests that run
# it while others use the build) must not start a build of its own.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# New directories readable by all, whatever the umask of the one installing.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

find_program(GZIP gzip REQUIRED)
set(LUMIS_MANUAL_PAGE ${CMAKE_BINARY_DIR}/dist/lumis.1)
add_custom_command(OUTPUT ${LUMIS_MANUAL_PAGE}.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/dist/lumis.1 ${LUMIS_MANUAL_PAGE}
  # -n: no name or time stamp inside, so the same page packs the same.
  COMMAND ${GZIP} -9 -n -f ${LUMIS_MANUAL_PAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/dist/lumis.1
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(manual_page ALL DEPENDS ${LUMIS_MANUAL_PAGE}.gz)

install(FILES ${LUMIS_MANUAL_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/dist/lumis.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/lumis.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The station's user service names the installed program, wherever the
# install's prefix puts it (known only when installing).
install(CODE "
  file(READ \"${CMAKE_SOURCE_DIR}/dist/lumis-receive.service\" unit)
  string(REPLACE \"@LUMIS_BINDIR@\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\" unit \"\${unit}\")
  file(WRITE \"${CMAKE_BINARY_DIR}/dist/lumis-receive.service\" \"\${unit}\")
  file(INSTALL \"${CMAKE_BINARY_DIR}/dist/lumis-receive.service\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/user\"
       PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
")
