# Included by cpack (through the generated PackageDepends.cmake) with
# lumis_binaries set: the Depends field from dpkg-shlibdeps on them.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(LUMIS_SHLIBDEPS dpkg-shlibdeps)
  if(NOT LUMIS_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps is missing (package dpkg-dev; scripts/install-deps installs it)")
  endif()
  # dpkg-shlibdeps wants a source package around it; an empty control file
  # is enough.
  set(work ${CPACK_PACKAGE_DIRECTORY}/shlibdeps)
  file(MAKE_DIRECTORY ${work}/debian)
  file(WRITE ${work}/debian/control "")
  execute_process(COMMAND ${LUMIS_SHLIBDEPS} -O ${lumis_binaries}
                  WORKING_DIRECTORY ${work}
                  RESULT_VARIABLE status OUTPUT_VARIABLE found ERROR_VARIABLE complaints)
  file(REMOVE_RECURSE ${work})
  if(NOT status EQUAL 0 OR NOT found MATCHES "shlibs:Depends=([^\n]+)")
    message(FATAL_ERROR "dpkg-shlibdeps could not find the libraries of ${lumis_binaries}:\n${complaints}")
  endif()
  # The libraries the program opens at run time, with the window and the
  # sound card, are not among those dpkg-shlibdeps sees: SDL2 (from 2.0.12
  # on it has every function the program looks up), Xlib, whose error
  # handler the window sets, the sound server's client library, and
  # libsndfile for recordings.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, libsdl2-2.0-0 (>= 2.0.12), libx11-6, libpulse0, libsndfile1")
endif()
