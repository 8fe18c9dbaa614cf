// SDL2, opened at run time by the window and the sound card: only the
// commands that open one of them load it, and with it the display's and
// sound server's libraries behind it. SDL's own header gives the types and
// each function's signature; the functions are looked up by name.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <memory>
#include <string>

namespace lumis::dynamic {

// The SDL functions the program calls, each once here.
#define LUMIS_SDL_FUNCTIONS(X)                                                                                   \
  X(GetError) X(SetHint) X(setenv) X(InitSubSystem) X(QuitSubSystem) X(Delay) X(PollEvent) X(WaitEventTimeout)  \
  X(GetDisplayUsableBounds) X(CreateWindow) X(DestroyWindow) X(ShowWindow) X(SetWindowMinimumSize)              \
  X(SetWindowTitle)                                                                                              \
  X(GetWindowFlags) X(GetWindowSize) X(GetWindowWMInfo) X(CreateRenderer) X(DestroyRenderer)                    \
  X(GetRendererInfo) X(GetRendererOutputSize) X(GL_GetProcAddress) X(RenderClear) X(RenderCopy)                 \
  X(RenderPresent) X(RenderTargetSupported) X(SetRenderDrawColor) X(SetRenderTarget) X(CreateTexture)           \
  X(DestroyTexture) X(UpdateTexture) X(SetTextureScaleMode) X(GetNumAudioDevices) X(GetAudioDeviceName)         \
  X(OpenAudioDevice) X(CloseAudioDevice) X(PauseAudioDevice) X(GetAudioDeviceStatus)

struct SdlLibrary {
#define LUMIS_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  LUMIS_SDL_FUNCTIONS(LUMIS_SDL_POINTER)
#undef LUMIS_SDL_POINTER
};

// Loads SDL2 and looks up its functions; nothing, with `error` set, when
// the library is missing or lacks one of them.
std::unique_ptr<const SdlLibrary> LoadSdl(std::string& error);

}  // namespace lumis::dynamic
