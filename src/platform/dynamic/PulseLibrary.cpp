/*
 * Fills one table of PulseAudio functions from two libraries and hands it out only when every
 * lookup has succeeded.
 */
#include "platform/dynamic/PulseLibrary.h"

#include "platform/dynamic/SharedLibrary.h"

namespace lumis::dynamic {

std::unique_ptr<const PulseLibrary> LoadPulse(std::string& error) {
  SharedLibrary pulse, simple;
  if (!pulse.Open("libpulse.so.0", error) || !simple.Open("libpulse-simple.so.0", error)) return nullptr;
  auto library = std::make_unique<PulseLibrary>();
  // Each Bind adds the name it cannot find, so one error lists them all, as in "pa_simple_new,
  // pa_simple_read".
  std::string missing;
#define LUMIS_PULSE_BIND(name) pulse.Bind(library->name, "pa_" #name, missing);
  LUMIS_PULSE_FUNCTIONS(LUMIS_PULSE_BIND)
#undef LUMIS_PULSE_BIND
#define LUMIS_PULSE_BIND(name) simple.Bind(library->name, "pa_" #name, missing);
  LUMIS_PULSE_SIMPLE_FUNCTIONS(LUMIS_PULSE_BIND)
#undef LUMIS_PULSE_BIND
  if (!missing.empty()) {
    error = "the PulseAudio library lacks " + missing;
    return nullptr;
  }
  return library;
}

}  // namespace lumis::dynamic
