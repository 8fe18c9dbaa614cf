# A file's bytes as a C++ source: a function in NAMESPACE named FUNCTION
# that returns them as a span (the header declaring it is HEADER).
#   cmake -DIN=file -DOUT=file.cpp -DHEADER=folder/X.h -DNAMESPACE=ns -DFUNCTION=Name -P EmbedFile.cmake
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "${IN} is empty")
endif()
# Sixteen bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT}.new
  "// Made at build time from ${IN}.\n#include \"${HEADER}\"\n\nnamespace ${NAMESPACE} {\n\n"
  "namespace {\n\nconst unsigned char Bytes[] = {\n${bytes}\n};\n\n}  // namespace\n\n"
  "std::span<const unsigned char> ${FUNCTION}() { return Bytes; }\n\n}  // namespace ${NAMESPACE}\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
