// The sound card's capture devices: every source the sound server offers
// (PulseAudio, or PipeWire through its PulseAudio interface), the monitors
// of its outputs included; where no sound server answers, the devices SDL
// finds (ALSA's).
#pragma once

#include <string>
#include <vector>

namespace lumis::edges {

struct CaptureDevice {
  std::string Name;         // what --input audio:NAME takes
  std::string Description;  // what the server calls it, for people
  int Rate = 0;             // its own sample rate; 0 where not known
  bool Monitor = false;     // the monitor of an output (what it plays)
};

// The devices; empty with `error` set when the audio system cannot start.
std::vector<CaptureDevice> ListCaptureDeviceDetails(std::string& error);

// Their names alone, for --list-audio and the desktop's input choice.
std::vector<std::string> ListCaptureDevices(std::string& error);

}  // namespace lumis::edges
