/*
 * Fills a table of SDL2 functions by name, giving it out only when complete.
 */
#include "platform/dynamic/SdlLibrary.h"

#include "platform/dynamic/SharedLibrary.h"

namespace lumis::dynamic {

std::unique_ptr<const SdlLibrary> LoadSdl(std::string& error) {
  // The table outlives this handle: SharedLibrary closes nothing when destroyed, so the pointers
  // stay valid.
  SharedLibrary library;
  if (!library.Open("libSDL2-2.0.so.0", error)) return nullptr;
  auto sdl = std::make_unique<SdlLibrary>();
  std::string missing;
#define LUMIS_SDL_BIND(name) library.Bind(sdl->name, "SDL_" #name, missing);
  LUMIS_SDL_FUNCTIONS(LUMIS_SDL_BIND)
#undef LUMIS_SDL_BIND
  if (!missing.empty()) {
    error = "the SDL2 library lacks " + missing;
    return nullptr;
  }
  return sdl;
}

}  // namespace lumis::dynamic
