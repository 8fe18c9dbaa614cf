// libsndfile, opened at run time where a recording is read or written, so
// that the commands that never touch one do not load it and the codec
// libraries behind it. Its own header gives the types and signatures.
#pragma once

#include <sndfile.h>

#include <memory>
#include <string>

namespace lumis::dynamic {

#define LUMIS_SNDFILE_FUNCTIONS(X) \
  X(open) X(close) X(command) X(error) X(error_number) X(strerror) X(readf_float) X(write_float) X(seek)

struct SndfileLibrary {
#define LUMIS_SNDFILE_POINTER(name) decltype(&::sf_##name) name = nullptr;
  LUMIS_SNDFILE_FUNCTIONS(LUMIS_SNDFILE_POINTER)
#undef LUMIS_SNDFILE_POINTER
};

// Loads libsndfile and looks up its functions; nothing, with `error` set,
// when it is missing.
std::unique_ptr<const SndfileLibrary> LoadSndfile(std::string& error);

}  // namespace lumis::dynamic
