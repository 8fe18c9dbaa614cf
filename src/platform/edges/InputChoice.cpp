/*
 * Turns the text of an --input option into an InputChoice, and that choice into a source of edges.
 * ParseInputChoice finds the table row whose word begins the text and hands what follows the colon
 * to that row's parser, which strips options from the end until the name is left. OpenEdgeSource
 * then builds the source; for IQ samples it first settles rate, format and centre with
 * ResolveIqStream, then the carrier with CarrierOffset, and passes the reader through the caller's
 * demodulator. The functions share only the constant table; failures come back as false or null
 * with a message in `error`.
 */
#include "platform/edges/InputChoice.h"

#include <cmath>
#include <cstdlib>

#include "platform/edges/AudioSource.h"
#include "platform/edges/SerialSource.h"
#include "platform/edges/SigMfMeta.h"
#include "platform/edges/SoapyReceiver.h"

namespace lumis::edges {

namespace {

// The length test comes first: sizes are unsigned, so for a shorter `s` the subtraction would wrap
// to a huge position and compare would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Takes a ",realtime" or ",fast" ending off the name.
bool TakePacing(std::string& name, Pacing& pace) {
  // The 9 and the 5 below are the lengths of the endings with their commas, and must change along
  // with them.
  if (EndsWith(name, ",realtime")) {
    name.resize(name.size() - 9);
    pace = Pacing::RealTime;
    return true;
  }
  if (EndsWith(name, ",fast")) {
    name.resize(name.size() - 5);
    pace = Pacing::Fast;
    return true;
  }
  return false;
}

// Takes a ",rate=N" ending off the name; false with `error` set when N is
// no usable rate.
bool TakeRate(std::string& name, int& rate, bool& taken, std::string& error) {
  taken = false;
  const std::size_t comma = name.rfind(",rate=");
  if (comma == std::string::npos) return true;
  const std::string digits = name.substr(comma + 6);
  // Past a comma the pacing may follow, taken on the next round.
  const std::string value = digits.substr(0, digits.find(','));
  // Six digits at most keep std::stoi from overflowing, which would throw.
  const bool number = !value.empty() && value.size() <= 6 && value.find_first_not_of("0123456789") == std::string::npos;
  // With "a.raw,rate=11025,fast" this round takes nothing, TakePacing removes ",fast", and the
  // next round finds the rate at the end. If what follows is no option, the whole text stays in
  // the name.
  if (value.size() != digits.size()) return true;
  if (!number || std::stoi(value) < LowestRecordingRate || std::stoi(value) > 384000) {
    error = "--input raw: bad rate '" + value + "': samples per second, " + std::to_string(LowestRecordingRate) +
            " to 384000";
    return false;
  }
  rate = std::stoi(value);
  name.resize(comma);
  taken = true;
  return true;
}

bool ParseSerial(const std::string&, InputChoice& choice, std::string&) {
  choice.Kind = InputKind::Serial;
  return true;
}

bool ParseAudio(const std::string& device, InputChoice& choice, std::string&) {
  choice.Kind = InputKind::Audio;
  choice.Name = device;
  return true;
}

bool ParseRecording(const std::string& text, InputChoice& choice, std::string& error) {
  std::string name = text;
  // TakePacing runs once here, so of two pacing endings only the last is an option:
  // "a.wav,fast,realtime" is the file "a.wav,fast" in real time.
  choice.Pace = Pacing::RealTime;
  // Only these two endings are options: any other comma is part of the name.
  TakePacing(name, choice.Pace);
  if (name.empty()) {
    error = "--input wav: needs a file name";
    return false;
  }
  choice.Kind = InputKind::Recording;
  choice.Name = name;
  return true;
}

bool ParseRaw(const std::string& text, InputChoice& choice, std::string& error) {
  std::string name = text;
  int rate = DefaultRawRate;
  bool paced = false;
  Pacing pace = Pacing::RealTime;
  // The options end the text, in any order; any other comma is part of
  // the name.
  for (bool more = true; more;) {
    // Each round takes at most one rate and one pacing off the end, and the first round that takes
    // neither is the last. Working backwards, an option given twice ends with its leftmost value:
    // ",fast,realtime" leaves Fast.
    bool rated = false;
    if (!TakeRate(name, rate, rated, error)) return false;
    const bool pacing = TakePacing(name, pace);
    paced = paced || pacing;
    more = rated || pacing;
  }
  if (name.empty()) {
    error = "--input raw: needs a file name, or - for standard input";
    return false;
  }
  choice.Kind = InputKind::Raw;
  choice.Name = name;
  choice.RawRate = rate;
  // A pipe comes at the pace of whatever writes it.
  choice.Pace = paced ? pace : (name == StandardInputName ? Pacing::Fast : Pacing::RealTime);
  return true;
}

// A number of hertz, finite.
bool Hertz(const std::string& text, double& hz) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The end pointer must stand at the end of the text, so "7880k" is refused while "7.88e6"
  // passes. An empty text needs its own test, because there the two pointers agree; isfinite turns
  // away "inf", "nan" and overflow such as "1e999".
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  hz = v;
  return true;
}

// Takes one ",option" off the end of an IQ input's text; false when the
// last comma starts none (it is part of the name), `error` set when it
// starts one with a bad value.
bool TakeIqOption(std::string& name, InputChoice& choice, bool& paced, std::string& error) {
  const std::size_t comma = name.rfind(',');
  if (comma == std::string::npos) return false;
  const std::string option = name.substr(comma + 1);
  const std::size_t equals = option.find('=');
  const std::string key = option.substr(0, equals);
  const std::string value = equals == std::string::npos ? std::string() : option.substr(equals + 1);
  IqChoice& iq = choice.Iq;
  if (option == "realtime" || option == "fast") {
    choice.Pace = option == "fast" ? Pacing::Fast : Pacing::RealTime;
    paced = true;
  } else if (equals == std::string::npos) {
    return false;
  } else if (key == "rate") {
    // Twelve digits fit a long long, so std::stoll cannot overflow. Zero is refused because
    // IqChoice uses a rate of 0 for one that was not given.
    const bool digits = !value.empty() && value.size() <= 12 && value.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoll(value) == 0) {
      error = "--input iq: bad rate '" + value + "': IQ samples per second";
      return false;
    }
    iq.Rate = std::stoll(value);
  } else if (key == "format") {
    iq.Format = IqFormatOfName(value);
    if (!iq.Format) {
      error = "--input iq: bad format '" + value + "' (cu8, cs16 or cf32)";
      return false;
    }
  } else if (key == "centre" || key == "carrier") {
    double hz = 0;
    if (!Hertz(value, hz)) {
      error = "--input iq: bad " + key + " '" + value + "': a frequency in hertz";
      return false;
    }
    if (key == "centre") iq.CentreHz = hz;
    else iq.CarrierHz = hz;
  } else {
    // An unknown key ends the search without an error: in "driver=rtlsdr,serial=7" the last part
    // belongs to the device arguments. An option placed before such a part is not seen either and
    // stays in the name.
    return false;
  }
  name.resize(comma);
  return true;
}

// What follows "iq:" or, for a radio, "soapy:".
bool ParseIqChoice(const std::string& text, bool radio, InputChoice& choice, std::string& error) {
  std::string name = text;
  // The options are gathered in a copy with a fresh IqChoice, so none from an earlier choice
  // lingers and a refused text leaves `choice` untouched.
  InputChoice parsed = choice;
  parsed.Iq = IqChoice{};
  parsed.Iq.Radio = radio;
  bool paced = false;
  // The options end the text, in any order; any other comma is part of
  // the name.
  std::string bad;
  while (TakeIqOption(name, parsed, paced, bad)) {
  }
  if (!bad.empty()) {
    error = bad;
    return false;
  }
  if (name.empty()) {
    error = radio ? "--input soapy: needs the radio's device arguments (driver=...)"
                  : "--input iq: needs a file name, or - for standard input";
    return false;
  }
  if (radio && (paced || parsed.Iq.Format)) {
    error = "--input soapy: a radio's samples come at its own pace and in its own format";
    return false;
  }
  parsed.Kind = InputKind::Iq;
  parsed.Name = name;
  // A pipe or a radio comes at the pace of whatever sends it.
  if (!paced) parsed.Pace = radio || name == StandardInputName ? Pacing::Fast : Pacing::RealTime;
  choice = parsed;
  return true;
}

bool ParseIq(const std::string& text, InputChoice& choice, std::string& error) {
  return ParseIqChoice(text, false, choice, error);
}

bool ParseSoapy(const std::string& text, InputChoice& choice, std::string& error) {
  return ParseIqChoice(text, true, choice, error);
}

// The forms --input takes, one row each: the word it begins with, whether
// the word may stand alone and whether ":" and more may follow it, how
// the usage writes it, what the help says of it, and the parser of what
// follows the ":".
struct InputFormRow {
  InputKind Kind;
  std::string_view Word;
  bool Alone;
  bool Valued;
  std::string_view Syntax;
  std::string_view Help;
  bool (*Parse)(const std::string& value, InputChoice& choice, std::string& error);
};

// InputForms and InputFormList show the rows in this order. A new InputKind needs a row here and a
// case in OpenEdgeSource.
constexpr InputFormRow InputFormRows[] = {
    {InputKind::Serial, "serial", true, false, "serial", "the interface on COM1/COM2, the default", ParseSerial},
    {InputKind::Audio, "audio", true, true, "audio[:DEVICE]", "the sound card", ParseAudio},
    {InputKind::Recording, "wav", false, true, "wav:FILE[,realtime|,fast]", "a recording", ParseRecording},
    {InputKind::Raw, "raw", false, true, "raw:FILE|-[,rate=N][,realtime|,fast]",
     "signed 16-bit little-endian mono samples, N a second (11025), from a file or from standard input; a file is "
     "paced like a recording",
     ParseRaw},
    {InputKind::Iq, "iq", false, true, "iq:FILE|-[,rate=N][,format=cu8|cs16|cf32][,centre=HZ][,carrier=HZ]",
     "a software-defined radio's IQ samples, cu8 unless said, from a file or from standard input: the upper sideband "
     "above the carrier (an offset from the centre, or a frequency); a SigMF recording FILE.sigmf-data brings its "
     "rate, format and centre",
     ParseIq},
    {InputKind::Iq, "soapy", false, true, "soapy:ARGS,centre=HZ[,rate=N][,carrier=HZ]",
     "a live radio through SoapySDR, ARGS its device arguments such as driver=rtlsdr, tuned to the centre, 250000 "
     "samples a second unless said",
     ParseSoapy},
};

}  // namespace

// Fills a local stream and hands it out only on success. For a file the values come in layers: the
// IqStream defaults, then the SigMF metadata, then the options. A SigMF recording at 2000000
// opened with ",rate=250000" is read at 250000, with the recorded format and centre.
bool ResolveIqStream(const InputChoice& choice, IqStream& stream, std::string& error) {
  const IqChoice& iq = choice.Iq;
  IqStream resolved;
  resolved.DataName = choice.Name;
  if (iq.Radio) {
    resolved.Radio = true;
    resolved.Rate = iq.Rate > 0 ? iq.Rate : DefaultRadioRate;
    resolved.CentreHz = iq.CentreHz;
    if (!resolved.CentreHz) {
      error = "--input soapy: say the frequency to tune the radio to with ,centre=HZ";
      return false;
    }
    stream = resolved;
    return true;
  }
  if (choice.Name != StandardInputName && IsSigMfName(choice.Name)) {
    SigMfMeta meta;
    if (!LoadSigMfMeta(SigMfMetaName(choice.Name), meta, error)) return false;
    resolved.DataName = SigMfDataName(choice.Name);
    resolved.Format = meta.Format;
    resolved.Rate = meta.Rate;
    resolved.CentreHz = meta.CentreHz;
  }
  // What the options say goes before the metadata.
  if (iq.Format) resolved.Format = *iq.Format;
  if (iq.Rate > 0) resolved.Rate = iq.Rate;
  if (iq.CentreHz) resolved.CentreHz = iq.CentreHz;
  // Without metadata or an option the rate is still 0 here. The format has a default and the
  // centre may stay unknown, but CarrierOffset needs the rate for the width of the band.
  if (resolved.Rate <= 0) {
    error = "--input iq: the rate of '" + choice.Name + "' is not known: give it with ,rate=N";
    return false;
  }
  stream = resolved;
  return true;
}

bool CarrierOffset(const IqStream& stream, double carrierHz, double& offsetHz, std::string& error) {
  // Within the band a carrier is an offset from the centre; beyond it, a
  // frequency.
  if (std::fabs(carrierHz) <= static_cast<double>(stream.Rate) / 2.0) {
    offsetHz = carrierHz;
    return true;
  }
  if (!stream.CentreHz) {
    error = "the carrier " + std::to_string(std::llround(carrierHz)) +
            " Hz lies outside the band around 0 Hz: say the frequency the radio is tuned to with ,centre=HZ";
    return false;
  }
  offsetHz = carrierHz - *stream.CentreHz;
  return true;
}

std::unique_ptr<IqInput> MakeIqInput(const IqStream& stream) {
  if (stream.Radio) return std::make_unique<SoapyReceiver>(stream.DataName, stream.Rate, stream.CentreHz.value_or(0.0));
  return std::make_unique<IqFileReader>(stream.DataName, stream.Format, stream.Rate);
}

// The views point into the table's string literals, so the returned forms stay valid as long as
// the program runs.
std::vector<InputForm> InputForms() {
  std::vector<InputForm> forms;
  for (const InputFormRow& row : InputFormRows) forms.push_back({row.Word, row.Syntax, row.Help});
  return forms;
}

std::string InputFormList() {
  std::string list;
  const std::size_t n = std::size(InputFormRows);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) list += i + 1 == n ? " or " : ", ";
    list += InputFormRows[i].Syntax;
  }
  return list;
}

// The colon is left out when the name is empty and the word may stand alone: audio gives "audio"
// without a name and "audio:hw:1" with "hw:1".
std::string InputText(InputKind kind, const std::string& name) {
  for (const InputFormRow& row : InputFormRows) {
    if (row.Kind != kind) continue;
    if (name.empty() && row.Alone) return std::string(row.Word);
    return std::string(row.Word) + ":" + name;
  }
  return std::string();
}

bool ParseInputChoice(const std::string& text, InputChoice& choice, std::string& error) {
  for (const InputFormRow& row : InputFormRows) {
    if (row.Alone && text == row.Word) return row.Parse(std::string(), choice, error);
    // The size test makes sure there is a character behind the word, and the colon keeps "rawfile"
    // from passing as "raw". Only this first colon is cut, so a name may hold more of them.
    if (row.Valued && text.size() > row.Word.size() && text.starts_with(row.Word) && text[row.Word.size()] == ':')
      return row.Parse(text.substr(row.Word.size() + 1), choice, error);
  }
  error = "unknown input '" + text + "' (" + InputFormList() + ")";
  return false;
}

std::unique_ptr<EdgeSource> OpenEdgeSource(const InputChoice& choice, std::string& error,
                                           const IqDemodulation& demodulate) {
  switch (choice.Kind) {
    case InputKind::Serial:
      return std::make_unique<SerialSource>(MakeLinuxSerialLines(), choice.Com1, choice.Com2);
    case InputKind::Audio:
      return std::make_unique<AudioSource>(choice.Name);
    case InputKind::Recording:
    case InputKind::Raw: {
      auto source = choice.Kind == InputKind::Raw
                        ? std::make_unique<RecordingSource>(
                              std::make_unique<RawAudioReader>(choice.Name, choice.RawRate), choice.Pace)
                        : std::make_unique<RecordingSource>(choice.Name, choice.Pace);
      // Serial and sound card sources are returned above without a call to Open, but a recording
      // is opened now. The message is copied out before the failed source is destroyed on return.
      if (!source->Open()) {
        error = source->Error();
        return nullptr;
      }
      return source;
    }
    case InputKind::Iq: {
      IqStream stream;
      double offset = 0;
      if (!ResolveIqStream(choice, stream, error) || !CarrierOffset(stream, choice.Iq.CarrierHz, offset, error))
        return nullptr;
      // An IqDemodulation left at its default is empty, and calling it would throw
      // std::bad_function_call.
      if (!demodulate) {
        error = "IQ samples cannot be received here";
        return nullptr;
      }
      // The reader passes, not yet opened, into the demodulator's ownership, and the audio reader
      // that comes back into the RecordingSource's. On null the demodulator has to have set
      // `error` itself.
      auto audio = demodulate(MakeIqInput(stream), offset, error);
      if (!audio) return nullptr;
      auto source = std::make_unique<RecordingSource>(std::move(audio), choice.Pace);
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
