# The web view's style sheet, script and icon (the program's own), built
# into the program as text
# (src/web/WebAssets.h). Included from the top CMakeLists.txt it adds the
# rule; run with -P it writes the source:
#   cmake -DOUT=file.cpp -DCSS=lumis.css -DJS=lumis.js -DICON=lumis.svg -P WebAssets.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  set(text "// Made at build time from src/web/assets/; edit those.\n#include \"web/WebAssets.h\"\n\n"
           "namespace lumis::web {\n\n")
  foreach(pair "PageStyle;${CSS}" "PageScript;${JS}" "PageIcon;${ICON}")
    list(GET pair 0 name)
    list(GET pair 1 file)
    file(READ ${file} content)
    if(content MATCHES "\\)lumis\"")
      message(FATAL_ERROR "${file} holds the raw string's closing )lumis\"")
    endif()
    string(APPEND text "const std::string_view ${name} = R\"lumis(${content})lumis\";\n\n")
  endforeach()
  string(APPEND text "}  // namespace lumis::web\n")
  file(WRITE ${OUT}.new "${text}")
  file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
  return()
endif()

set(web_assets_source ${CMAKE_BINARY_DIR}/generated/WebAssets.cpp)
set(web_assets ${CMAKE_SOURCE_DIR}/src/web/assets/lumis.css ${CMAKE_SOURCE_DIR}/src/web/assets/lumis.js
               ${CMAKE_SOURCE_DIR}/dist/lumis.svg)
add_custom_command(OUTPUT ${web_assets_source}
  COMMAND ${CMAKE_COMMAND} -DOUT=${web_assets_source} -DCSS=${CMAKE_SOURCE_DIR}/src/web/assets/lumis.css
          -DJS=${CMAKE_SOURCE_DIR}/src/web/assets/lumis.js -DICON=${CMAKE_SOURCE_DIR}/dist/lumis.svg
          -P ${CMAKE_SOURCE_DIR}/cmake/WebAssets.cmake
  DEPENDS ${web_assets} ${CMAKE_SOURCE_DIR}/cmake/WebAssets.cmake
  COMMENT "Building the web page's style sheet and script into the program"
  VERBATIM)
target_sources(lumis_web PRIVATE ${web_assets_source})
