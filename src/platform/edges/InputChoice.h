// Which input a run receives from: the serial receiver interface, the
// sound card, a recording, raw samples from a file or a pipe, or IQ samples
// of a software-defined radio.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edges/EdgeSource.h"
#include "platform/edges/IqReader.h"
#include "platform/edges/RawAudioReader.h"
#include "platform/edges/RecordingSource.h"

namespace lumis::edges {

enum class InputKind : std::uint8_t { Serial, Audio, Recording, Raw, Iq };

// The rate a radio is asked for when the options name none.
inline constexpr long long DefaultRadioRate = 250000;

// IQ samples as asked for: what the options say, the rest from a SigMF
// recording's metadata.
struct IqChoice {
  // A live radio through SoapySDR, the input's name its device arguments.
  bool Radio = false;
  std::optional<IqFormat> Format;
  long long Rate = 0;  // 0: not given
  std::optional<double> CentreHz;
  // The carrier the upper sideband is taken above: an offset from the
  // centre within the band, or a frequency (then the centre must be known).
  double CarrierHz = 0.0;
};

// The IQ samples as they will be read: the data file, and everything known
// of them once the options and the metadata are put together.
struct IqStream {
  bool Radio = false;
  std::string DataName;  // a radio's device arguments
  IqFormat Format = IqFormat::Cu8;
  long long Rate = 0;
  std::optional<double> CentreHz;
};


struct InputChoice {
  InputKind Kind = InputKind::Serial;
  // The sound card (empty: the default one), the recording, or the raw
  // samples' file ("-": standard input).
  std::string Name;
  Pacing Pace = Pacing::RealTime;
  int RawRate = DefaultRawRate;
  IqChoice Iq;
  std::string Com1 = "/dev/ttyS0";
  std::string Com2 = "/dev/ttyS1";
};

// Reads one of the forms of the input table (InputForms): "serial",
// "audio", "audio:DEVICE", "wav:FILE" with an optional ",realtime" or
// ",fast", or "raw:FILE" / "raw:-" with optional ",rate=N" and ",realtime"
// or ",fast" (standard input is taken as it comes unless paced; a raw file
// is paced like a recording), "iq:FILE" / "iq:-" with optional ",rate=N",
// ",format=cu8|cs16|cf32", ",centre=HZ", ",carrier=HZ" and the pacing, or
// "soapy:ARGS" (a radio's SoapySDR device arguments, "driver=rtlsdr") with
// ",rate=N", ",centre=HZ" and ",carrier=HZ". False with `error` set
// otherwise.
bool ParseInputChoice(const std::string& text, InputChoice& choice, std::string& error);

// The forms --input takes, in the order the help lists them: the word
// that begins it, how it is written, and what it is.
struct InputForm {
  std::string_view Word;    // "audio"
  std::string_view Syntax;  // "audio[:DEVICE]"
  std::string_view Help;    // "the sound card"
};
std::vector<InputForm> InputForms();
// Their syntaxes as a message lists them: "serial, audio[:DEVICE], ... or ...".
std::string InputFormList();
// The text that reads back as an input of `kind` with `name` (the device,
// the file; empty for the default sound card and for the serial interface).
std::string InputText(InputKind kind, const std::string& name);

// The IQ input's samples with the SigMF metadata's values for what the
// options leave open; false with `error` set when they cannot be known (no
// rate, a refused metadata file).
bool ResolveIqStream(const InputChoice& choice, IqStream& stream, std::string& error);
// A carrier as an offset from the stream's centre; false with `error` set
// when a frequency is given and the centre is unknown.
bool CarrierOffset(const IqStream& stream, double carrierHz, double& offsetHz, std::string& error);
// The reader of the stream's samples, not yet opened.
std::unique_ptr<IqInput> MakeIqInput(const IqStream& stream);

// What turns IQ samples into the audio of the station whose carrier is
// `offsetHz` from the centre; the receiver's signal chain gives it. Null
// with `error` set when it cannot be done (an impossible rate).
using IqDemodulation =
    std::function<std::unique_ptr<AudioReader>(std::unique_ptr<IqInput> input, double offsetHz, std::string& error)>;

// The source for the choice; a recording is opened at once, so a missing or
// unreadable one is reported before anything else happens. An IQ input is
// turned into audio through `demodulate`. Null with `error` set when it
// cannot be had.
std::unique_ptr<EdgeSource> OpenEdgeSource(const InputChoice& choice, std::string& error,
                                           const IqDemodulation& demodulate = {});

}  // namespace lumis::edges
