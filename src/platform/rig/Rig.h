// The radio the program tunes: a model of the rig-control library and the
// port it answers on, opened when first needed and again after it stopped
// answering.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace lumis::rig {

// "MODEL[:PORT]": the library's model number (2 for a rigctld server on the
// network, 1 for its dummy) and its port (a serial device, or HOST:PORT for
// rigctld), e.g. "2:127.0.0.1:4532".
struct RigChoice {
  int Model = 0;
  std::string Port;  // empty: the model's default
};

// False with a message for text of another form.
bool ParseRigChoice(std::string_view text, RigChoice& choice, std::string& error);

class Rig {
 public:
  virtual ~Rig() = default;
  // Upper sideband on the dial frequency; false with why when the rig did
  // not take it (it is opened again on the next call).
  virtual bool Tune(double dialHz, std::string& error) = 0;
  // What the rig's dial shows.
  virtual bool ReadFrequency(double& hz, std::string& error) = 0;
};

// The rig-control library loaded and the model made ready (nothing is sent
// yet); nullptr with why when the library is missing or does not know the
// model.
std::unique_ptr<Rig> OpenRig(const RigChoice& choice, std::string& error);

}  // namespace lumis::rig
