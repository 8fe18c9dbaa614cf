/*
 * Fills a table of libsndfile functions by name and returns it only when none is absent.
 */
#include "platform/dynamic/SndfileLibrary.h"

#include "platform/dynamic/SharedLibrary.h"

namespace lumis::dynamic {

std::unique_ptr<const SndfileLibrary> LoadSndfile(std::string& error) {
  SharedLibrary library;
  if (!library.Open("libsndfile.so.1", error)) return nullptr;
  auto sndfile = std::make_unique<SndfileLibrary>();
  std::string missing;
// The entry X(open) looks up "sf_open" into sndfile->open, so the header's list drives both fields
// and lookups.
#define LUMIS_SNDFILE_BIND(name) library.Bind(sndfile->name, "sf_" #name, missing);
  LUMIS_SNDFILE_FUNCTIONS(LUMIS_SNDFILE_BIND)
#undef LUMIS_SNDFILE_BIND
  if (!missing.empty()) {
    error = "the libsndfile library lacks " + missing;
    return nullptr;
  }
  return sndfile;
}

}  // namespace lumis::dynamic
