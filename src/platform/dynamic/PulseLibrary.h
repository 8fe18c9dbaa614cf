// PulseAudio's client library (and PipeWire's server behind the same
// interface), opened at run time by the sound card: the capture sources the
// server offers, and a capture stream from one of them. Its own headers
// give the types and each function's signature.
#pragma once

#include <pulse/pulseaudio.h>
#include <pulse/simple.h>

#include <memory>
#include <string>

namespace lumis::dynamic {

#define LUMIS_PULSE_FUNCTIONS(X)                                                                                 \
  X(mainloop_new) X(mainloop_get_api) X(mainloop_iterate) X(mainloop_free) X(context_new) X(context_connect)     \
  X(context_get_state) X(context_disconnect) X(context_unref) X(context_get_server_info)                        \
  X(context_get_source_info_list) X(operation_get_state) X(operation_unref) X(strerror)
#define LUMIS_PULSE_SIMPLE_FUNCTIONS(X) X(simple_new) X(simple_read) X(simple_free)

struct PulseLibrary {
#define LUMIS_PULSE_POINTER(name) decltype(&::pa_##name) name = nullptr;
  LUMIS_PULSE_FUNCTIONS(LUMIS_PULSE_POINTER)
  LUMIS_PULSE_SIMPLE_FUNCTIONS(LUMIS_PULSE_POINTER)
#undef LUMIS_PULSE_POINTER
};

// Loads libpulse and libpulse-simple and looks up their functions;
// nothing, with `error` set, when either is missing.
std::unique_ptr<const PulseLibrary> LoadPulse(std::string& error);

}  // namespace lumis::dynamic
