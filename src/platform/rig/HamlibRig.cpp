// The rig through Hamlib, loaded when a rig is asked for: the program maps
// the library only in a reception that tunes a radio. Its header gives the
// types and the functions' forms; the functions come from the loaded
// library.
#include <hamlib/rig.h>

#include "platform/dynamic/SharedLibrary.h"
#include "platform/rig/Rig.h"

namespace lumis::rig {

namespace {

constexpr const char* LibraryName = "libhamlib.so.4";

// A rig that does not answer holds the reception up no longer than this.
constexpr const char* TimeoutMs = "2000";

struct Hamlib {
  dynamic::SharedLibrary Library;
  decltype(&::rig_init) Init = nullptr;
  decltype(&::rig_open) Open = nullptr;
  decltype(&::rig_close) Close = nullptr;
  decltype(&::rig_cleanup) Cleanup = nullptr;
  decltype(&::rig_set_freq) SetFreq = nullptr;
  decltype(&::rig_get_freq) GetFreq = nullptr;
  decltype(&::rig_set_mode) SetMode = nullptr;
  decltype(&::rig_token_lookup) TokenLookup = nullptr;
  decltype(&::rig_set_conf) SetConf = nullptr;
  decltype(&::rig_set_debug) SetDebug = nullptr;

  bool Load(std::string& error) {
    if (!Library.Open(LibraryName, error)) {
      error = "the rig-control library cannot be loaded (" + error + "): install libhamlib4";
      return false;
    }
    std::string missing;
    Library.Bind(Init, "rig_init", missing);
    Library.Bind(Open, "rig_open", missing);
    Library.Bind(Close, "rig_close", missing);
    Library.Bind(Cleanup, "rig_cleanup", missing);
    Library.Bind(SetFreq, "rig_set_freq", missing);
    Library.Bind(GetFreq, "rig_get_freq", missing);
    Library.Bind(SetMode, "rig_set_mode", missing);
    Library.Bind(TokenLookup, "rig_token_lookup", missing);
    Library.Bind(SetConf, "rig_set_conf", missing);
    Library.Bind(SetDebug, "rig_set_debug", missing);
    if (!missing.empty()) error = std::string(LibraryName) + " lacks " + missing;
    return missing.empty();
  }
};

// The library's own error text carries its debugging trace along; these
// are what its codes mean.
std::string ErrorText(int code) {
  switch (-code) {
    case RIG_EINVAL: return "invalid parameter";
    case RIG_ECONF: return "invalid configuration";
    case RIG_ENOMEM: return "out of memory";
    case RIG_ENIMPL: return "not implemented by the rig";
    case RIG_ETIMEOUT: return "no answer in time";
    case RIG_EIO: return "input/output error (not connected?)";
    case RIG_EPROTO: return "protocol error";
    case RIG_ERJCTED: return "command rejected by the rig";
    case RIG_ENAVAIL: return "not available on the rig";
    default: return "error " + std::to_string(code);
  }
}

class HamlibRig final : public Rig {
 public:
  HamlibRig(std::unique_ptr<Hamlib> library, RIG* rig) : library_(std::move(library)), rig_(rig) {}
  ~HamlibRig() override {
    if (open_) library_->Close(rig_);
    library_->Cleanup(rig_);
  }

  bool Tune(double dialHz, std::string& error) override {
    if (!Ready(error)) return false;
    if (!Check(library_->SetMode(rig_, RIG_VFO_CURR, RIG_MODE_USB, RIG_PASSBAND_NOCHANGE), "set USB", error))
      return false;
    return Check(library_->SetFreq(rig_, RIG_VFO_CURR, dialHz), "set the frequency", error);
  }

  bool ReadFrequency(double& hz, std::string& error) override {
    if (!Ready(error)) return false;
    freq_t freq = 0;
    if (!Check(library_->GetFreq(rig_, RIG_VFO_CURR, &freq), "read the frequency", error)) return false;
    hz = freq;
    return true;
  }

 private:
  bool Ready(std::string& error) {
    if (open_) return true;
    const int code = library_->Open(rig_);
    if (code != RIG_OK) {
      error = std::string("the rig does not answer: ") + ErrorText(code);
      return false;
    }
    open_ = true;
    return true;
  }

  // A failed command closes the rig, so that the next one opens it again
  // (a rig server that went away and came back, a cable plugged in again).
  bool Check(int code, const char* what, std::string& error) {
    if (code == RIG_OK) return true;
    error = std::string("the rig did not ") + what + ": " + ErrorText(code);
    library_->Close(rig_);
    open_ = false;
    return false;
  }

  std::unique_ptr<Hamlib> library_;
  RIG* rig_;
  bool open_ = false;
};

}  // namespace

std::unique_ptr<Rig> OpenRig(const RigChoice& choice, std::string& error) {
  auto library = std::make_unique<Hamlib>();
  if (!library->Load(error)) return nullptr;
  // The library's own chatter would fill the journal; errors come back as
  // codes.
  library->SetDebug(RIG_DEBUG_NONE);
  RIG* rig = library->Init(static_cast<rig_model_t>(choice.Model));
  if (rig == nullptr) {
    error = "unknown rig model " + std::to_string(choice.Model) + " (rigctl -l lists the models)";
    return nullptr;
  }
  const auto set = [&](const char* name, const char* value) {
    return library->SetConf(rig, library->TokenLookup(rig, name), value) == RIG_OK;
  };
  if ((!choice.Port.empty() && !set("rig_pathname", choice.Port.c_str())) || !set("timeout", TimeoutMs) ||
      !set("retry", "1")) {
    error = "the rig model " + std::to_string(choice.Model) + " does not take the port '" + choice.Port + "'";
    library->Cleanup(rig);
    return nullptr;
  }
  return std::make_unique<HamlibRig>(std::move(library), rig);
}

}  // namespace lumis::rig
