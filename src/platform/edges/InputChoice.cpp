#include "platform/edges/InputChoice.h"

#include "platform/edges/AudioSource.h"
#include "platform/edges/SerialSource.h"

namespace lumis::edges {

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Takes a ",realtime" or ",fast" ending off the name.
bool TakePacing(std::string& name, Pacing& pace) {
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
  const bool number = !value.empty() && value.size() <= 6 && value.find_first_not_of("0123456789") == std::string::npos;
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

constexpr InputFormRow InputFormRows[] = {
    {InputKind::Serial, "serial", true, false, "serial", "the interface on COM1/COM2, the default", ParseSerial},
    {InputKind::Audio, "audio", true, true, "audio[:DEVICE]", "the sound card", ParseAudio},
    {InputKind::Recording, "wav", false, true, "wav:FILE[,realtime|,fast]", "a recording", ParseRecording},
    {InputKind::Raw, "raw", false, true, "raw:FILE|-[,rate=N][,realtime|,fast]",
     "signed 16-bit little-endian mono samples, N a second (11025), from a file or from standard input; a file is "
     "paced like a recording",
     ParseRaw},
};

}  // namespace

std::vector<InputForm> InputForms() {
  std::vector<InputForm> forms;
  for (const InputFormRow& row : InputFormRows) forms.push_back({row.Syntax, row.Help});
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
    if (row.Valued && text.size() > row.Word.size() && text.starts_with(row.Word) && text[row.Word.size()] == ':')
      return row.Parse(text.substr(row.Word.size() + 1), choice, error);
  }
  error = "unknown input '" + text + "' (" + InputFormList() + ")";
  return false;
}

std::unique_ptr<EdgeSource> OpenEdgeSource(const InputChoice& choice, std::string& error) {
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
