# The HTTP server's module (src/platform/http/module/): a shared object of
# its own over the HTTP library, built into the program as bytes
# (platform/http/HttpModuleBytes.h) and opened from memory by the commands
# that serve. Only the module links the HTTP library, so no other command
# loads it or the TLS and compression libraries behind it.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
file(GLOB http_module_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/http/module/*.cpp)
add_library(lumis_http_module MODULE ${http_module_sources})
target_include_directories(lumis_http_module PRIVATE $<TARGET_PROPERTY:lumis_http,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(lumis_http_module PRIVATE PkgConfig::HTTPLIB Threads::Threads)
set_target_properties(lumis_http_module PROPERTIES OUTPUT_NAME lumis-http PREFIX lib
                      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_compile_options(lumis_http_module PRIVATE -Os)
# Its soname is how a second server of the same run finds it loaded.
target_link_options(lumis_http_module PRIVATE -Wl,-soname,liblumis-http.so -Wl,--as-needed)
if(NOT LUMIS_FUZZ)
  # Everything it uses comes from the libraries it names, none from the
  # program that opens it.
  target_link_options(lumis_http_module PRIVATE -Wl,--no-undefined)
endif()
if(NOT LUMIS_SANITIZE AND NOT LUMIS_FUZZ)
  # Every copy of the program carries it, and the packed one decodes it at
  # each start.
  target_link_options(lumis_http_module PRIVATE -s)
endif()

set(http_module_source ${CMAKE_BINARY_DIR}/generated/HttpModuleBytes.cpp)
add_custom_command(OUTPUT ${http_module_source}
  COMMAND ${CMAKE_COMMAND} -DIN=$<TARGET_FILE:lumis_http_module> -DOUT=${http_module_source}
          -DHEADER=platform/http/HttpModuleBytes.h -DNAMESPACE=lumis::http -DFUNCTION=HttpModuleBytes
          -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
  DEPENDS lumis_http_module ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
  COMMENT "Building the HTTP server's module into the program"
  VERBATIM)
target_sources(lumis_http PRIVATE ${http_module_source})
