# `make deb`: a Debian package of the install (cmake/Install.cmake), built
# by CPack as lumis_VERSION_ARCH.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumis)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The LUMIS project")
set(CPACK_PACKAGE_CONTACT "The LUMIS project")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The LUMIS project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "weather-fax receiver for HF radiofax and satellite pictures")
set(CPACK_PACKAGE_DESCRIPTION [=[
LUMIS times the edges of a radio receiver's audio tone (from the sound
card, a serial-port interface or a recording), turns the frequency into
16 grey levels and builds HF radiofax charts and WEFAX satellite pictures
line by line while they arrive. Pictures are saved as FIG, GIF or TIF.
The program runs its text desktop in a window; its commands decode
recordings, convert pictures and write test transmissions.]=])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The station tunes a radio through Hamlib, opened only when asked for.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libhamlib4")
# Stripping would cut the packed program off the self-extracting lumis.
set(CPACK_STRIP_FILES OFF)

# The dependencies: CPack's own dpkg-shlibdeps run would see only the
# loader at the front of lumis, which needs the C library alone; the
# libraries of the program packed behind it come from that program as it
# was before packing, and those of the web view's HTTP module (the HTTP
# library) from the module the program carries. The script runs when cpack
# builds the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/PackageDepends.cmake CONTENT
"# Generated from cmake/Package.cmake: sets the package's dependencies from
# the program inside the self-extracting lumis, its loader and its HTTP module.
set(lumis_binaries ${CMAKE_BINARY_DIR}/src/main/lumis-stripped $<TARGET_FILE:lumis_loader_stub>
                   $<TARGET_FILE:lumis_http_module>)
include(${CMAKE_SOURCE_DIR}/cmake/PackageShlibdeps.cmake)
")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/PackageDepends.cmake)
include(CPack)
