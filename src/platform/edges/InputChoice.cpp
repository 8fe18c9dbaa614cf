#include "platform/edges/InputChoice.h"

#include "platform/edges/AudioSource.h"
#include "platform/edges/SerialSource.h"

namespace lumis::edges {

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool ParseInputChoice(const std::string& text, InputChoice& choice, std::string& error) {
  if (text == "serial") {
    choice.Kind = InputKind::Serial;
    return true;
  }
  if (text == "audio" || text.starts_with("audio:")) {
    choice.Kind = InputKind::Audio;
    choice.Name = text.size() > 6 ? text.substr(6) : std::string();
    return true;
  }
  if (text.starts_with("wav:")) {
    std::string name = text.substr(4);
    choice.Pace = Pacing::RealTime;
    // Only these two endings are options: any other comma is part of the name.
    if (EndsWith(name, ",realtime")) {
      name.resize(name.size() - 9);
    } else if (EndsWith(name, ",fast")) {
      name.resize(name.size() - 5);
      choice.Pace = Pacing::Fast;
    }
    if (name.empty()) {
      error = "--input wav: needs a file name";
      return false;
    }
    choice.Kind = InputKind::Recording;
    choice.Name = name;
    return true;
  }
  error = "unknown input '" + text + "' (serial, audio[:DEVICE] or wav:FILE[,realtime|,fast])";
  return false;
}

std::unique_ptr<EdgeSource> OpenEdgeSource(const InputChoice& choice, std::string& error) {
  switch (choice.Kind) {
    case InputKind::Serial:
      return std::make_unique<SerialSource>(MakeLinuxSerialLines(), choice.Com1, choice.Com2);
    case InputKind::Audio:
      return std::make_unique<AudioSource>(choice.Name);
    case InputKind::Recording: {
      auto source = std::make_unique<RecordingSource>(choice.Name, choice.Pace);
      if (!source->Open()) {
        error = source->Error();
        return nullptr;
      }
      return source;
    }
  }
  error = "unknown input";
  return nullptr;
}

}  // namespace lumis::edges
