// The module's shared object as built, made into a source file at build
// time (cmake/EmbedFile.cmake).
#pragma once

#include <span>

namespace lumis::http {

std::span<const unsigned char> HttpModuleBytes();

}  // namespace lumis::http
