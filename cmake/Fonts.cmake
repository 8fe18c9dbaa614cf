# The fonts, converted at build time from the console-data package: the
# 8 x 8 font of the graphics library and the 8 x 16 one of the text mode
# (the window's). The 8 x 16 font is in code page 437 order already. Code page 865 matches 437 except at 9Bh, 9Dh and
# AFh; those three glyphs come from the Latin-1 font by their Unicode value.
set(LUMIS_CONSOLEFONTS /usr/share/consolefonts CACHE PATH "Where console-data keeps its fonts")
find_package(ZLIB REQUIRED)

add_executable(psf2cpp ${CMAKE_SOURCE_DIR}/cmake/psf2cpp.cpp)
target_link_libraries(psf2cpp PRIVATE ZLIB::ZLIB)
# The tool runs during the build only; sanitizer options stay off it.
set_target_properties(psf2cpp PROPERTIES COMPILE_OPTIONS "" LINK_OPTIONS "")

set(LUMIS_FONT_SOURCES ${CMAKE_BINARY_DIR}/generated/Font8x8.cpp)
add_custom_command(
  OUTPUT ${LUMIS_FONT_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND psf2cpp ${LUMIS_FONT_SOURCES} Font8x8
          ${LUMIS_CONSOLEFONTS}/cp865-8x8.psf.gz ${LUMIS_CONSOLEFONTS}/lat1-08.psf.gz
          9B=U+00A2 9D=U+00A5 AF=U+00BB
  DEPENDS psf2cpp ${LUMIS_CONSOLEFONTS}/cp865-8x8.psf.gz ${LUMIS_CONSOLEFONTS}/lat1-08.psf.gz
  VERBATIM)

set(LUMIS_FONT16_SOURCES ${CMAKE_BINARY_DIR}/generated/Font8x16.cpp)
add_custom_command(
  OUTPUT ${LUMIS_FONT16_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND psf2cpp ${LUMIS_FONT16_SOURCES} Font8x16 ${LUMIS_CONSOLEFONTS}/default8x16.psf.gz
  DEPENDS psf2cpp ${LUMIS_CONSOLEFONTS}/default8x16.psf.gz
  VERBATIM)
