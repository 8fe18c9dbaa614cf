/*
 * Turns command-line arguments into a ReceiverChoice, that choice into a SettingsRecord, and a
 * finished BatchResult into short phrases for the report. Parsing and applying are separate:
 * TakeReceiverOption only notes what was asked, one argument at a time, and ReceiverSettings,
 * called once all arguments are taken, lays the noted values over the base in a fixed order, so
 * --preset before or after --settings gives the same result. One table of choice options drives
 * both the parsing and the help text. Errors go to stderr under the calling command's name, and
 * the functions report failure by their return value.
 */
#include "main/ReceiverOptions.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "imagefiles/FileResult.h"
#include "main/OptionValue.h"
#include "main/WrappedText.h"
#include "platform/host/DosFile.h"
#include "shell/SettingsFile.h"
#include "signal/ReceiverParams.h"

namespace lumis::cli {

namespace {

// One option per choice of the receiver dialog; the values in the order of
// the dialog's buttons, and what --help says of it (the base's value is
// added in brackets).
struct ChoiceOption {
  const char* Name;
  // Offset of the settings word this option sets. It also serves as the option's identity where
  // --lpm needs separate treatment.
  std::size_t At;
  // The position of a value is the number stored in the settings word: for --stop, 450 stores 1
  // and 200 stores 2. Reordering the values would change what they mean.
  std::array<const char*, 3> Values;  // null past the last
  std::array<const char*, 2> Help;    // null past the last line
};

// A new row is enough for both parsing and help, as both walk this table.
constexpr ChoiceOption ChoiceOptions[] = {
    {"--lpm",
     SettingsRecord::LpmChoiceAt,
     {"60", "120", "240"},
     {"lines per minute; also 90, 100 or 180; auto: measured", "on the phasing lines (unless --settings or --preset)"}},
    {"--start", SettingsRecord::StartToneChoiceAt, {"off", "on", nullptr}, {"wait for the start tone (300 Hz)", nullptr}},
    {"--stop",
     SettingsRecord::StopToneChoiceAt,
     {"off", "450", "200"},
     {"end the picture at the stop tone of 450 or 200 Hz", nullptr}},
    {"--phasing",
     SettingsRecord::PhasingChoiceAt,
     {"none", "black", "white"},
     {"align the lines on the phasing pulse: a black pulse", "on white lines or a white one on black"}},
    {"--x", SettingsRecord::XAxisChoiceAt, {"lr", "rl", nullptr}, {"each line from the left or from the right", nullptr}},
    {"--y", SettingsRecord::YAxisChoiceAt, {"down", "up", nullptr}, {"rows from the top down or from the bottom up", nullptr}},
    {"--compression",
     SettingsRecord::CompressionChoiceAt,
     {"1:1", "3:4", "5:12"},
     {"the picture's height: 5:12 keeps a chart's", "proportions at 640 columns"}},
};

// Line rates of HF schedules beyond the settings' three.
constexpr const char* FurtherLineRates[] = {"90", "100", "180"};

// The position found here is used as an index into ReceiverPresets, so the order must match as
// well; the assertion below compares only the counts.
constexpr const char* PresetNames[] = {"fax120", "fax240", "chart", "meteosat", "polar"};
static_assert(std::size(PresetNames) == ReceiverPresets.size());

// "fax120, fax240, ..., `last` polar".
std::string PresetList(const char* last) {
  // `last` replaces the comma before the final name: with " or " the list ends "meteosat or
  // polar", with ", " it is a plain comma list.
  std::string list;
  for (std::size_t p = 0; p < std::size(PresetNames); ++p)
    list += (p == 0 ? "" : p + 1 == std::size(PresetNames) ? last : ", ") + std::string(PresetNames[p]);
  return list;
}

// Where the options' help begins, and the usage's width.
constexpr std::size_t HelpColumn = 24, HelpWidth = 76;

// A clock error beyond this is no slant but a wrong line rate.
constexpr double MostGivenPpm = 100000.0;

// Returns false so that a bool function can report and give up in one statement.
bool Fail(const char* command, const std::string& message) {
  std::fprintf(stderr, "lumis %s: %s\n", command, message.c_str());
  return false;
}

// Takes two decimal numbers joined by a colon, with nothing after the second. The outputs are
// written only on success. Which of the two is larger is not looked at here; ReceiverSettings
// compares them after conversion.
bool ParseLevels(const std::string& text, std::uint16_t& black, std::uint16_t& white) {
  char* end = nullptr;
  const unsigned long b = std::strtoul(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != ':') return false;
  const char* second = end + 1;
  const unsigned long w = std::strtoul(second, &end, 10);
  // An empty second number, trailing characters or a value beyond 16 bits is refused before the
  // casts could cut it short; strtoul gives its largest value on overflow, which fails here too.
  if (end == second || *end != '\0' || b > 65535 || w > 65535) return false;
  black = static_cast<std::uint16_t>(b);
  white = static_cast<std::uint16_t>(w);
  return true;
}

// A settings file the user named must be there and whole.
bool ReadSettingsFile(const std::string& name, SettingsRecord& settings, std::string& error) {
  const std::uint16_t r = LoadSettings(settings, name, host::OpenMode::ReadOnly);
  if (r != host::DosOk) error = "cannot read the settings file '" + name + "': " + FileResultText(r);
  return r == host::DosOk;
}

// Writes nine consecutive 16-bit words starting at the line rate's, so the order of a preset's
// choices must be that of the words in the record: entry 0 goes to LpmChoiceAt, entry 8 to 16
// bytes further.
void SetReceiverChoices(SettingsRecord& settings, const std::array<std::uint16_t, 9>& choices) {
  for (std::size_t k = 0; k < choices.size(); ++k) settings.SetWord(SettingsRecord::LpmChoiceAt + 2 * k, choices[k]);
}

// The choice options' lines of --help, from their table: the option and
// its values, then what it does and the base's value.
std::string ChoiceOptionsHelp() {
  std::string text;
  const SettingsRecord hf = HfFaxSettings();
  for (const ChoiceOption& option : ChoiceOptions) {
    std::string line = std::string("  ") + option.Name + " ";
    for (std::size_t k = 0; k < option.Values.size() && option.Values[k] != nullptr; ++k)
      line += (k == 0 ? "" : "|") + std::string(option.Values[k]);
    // The comparison is strict so that at least one space parts the values from the help. "  --lpm
    // 60|120|240" has 18 characters and gets 6 spaces; "  --compression 1:1|3:4|5:12" has 28, so
    // its help starts on the next line.
    line = line.size() < HelpColumn ? line + std::string(HelpColumn - line.size(), ' ')
                                    : line + "\n" + std::string(HelpColumn, ' ');
    // The base's word is an index into the option's values, which is how the default shown in
    // brackets follows HfFaxSettings without being written out here.
    const std::uint16_t base = hf.Word(option.At);
    for (std::size_t k = 0; k < option.Help.size() && option.Help[k] != nullptr; ++k) {
      if (k > 0) line += "\n" + std::string(HelpColumn, ' ');
      line += option.Help[k];
    }
    // The line rate is measured unless told.
    text += line + " [" + (option.At == SettingsRecord::LpmChoiceAt ? "auto" : option.Values[base]) + "]\n";
  }
  return text;
}

}  // namespace

std::string ReceiverOptionsHelp() {
  return "\n"
         "Receiver options, applied in this order: the HF radiofax base (the\n"
         "defaults in brackets, what `lumis generate` sends), then --settings and\n"
         "--preset, then the single options.\n"
         "  --settings FILE       all settings from FILE (a LUMIS.CNF)\n"
         "  --preset NAME         " +
         Wrapped("the receiver choices of " + PresetList(" or "), HelpColumn, HelpColumn, HelpWidth) +
         ChoiceOptionsHelp() +
         "  --levels BLACK:WHITE  the frequencies (Hz) received as black and white\n"
         "                        [1500:2300]\n"
         "  --ppm N               the sender's clock runs N millionths fast (its lines\n"
         "                        that much short): straighten the picture by that\n"
         "                        instead of measuring it on the phasing lines\n"
         "  --no-deslant          neither measure nor straighten the slant\n";
}

// Returns NotMine with the choice untouched when argv[i] is none of these options, which leaves
// the caller free to try its own. Taken means the option is recorded, Failed that a message has
// been printed.
OptionResult TakeReceiverOption(int argc, char** argv, int& i, ReceiverChoice& choice, const char* command) {
  // Folds the two outcomes of OptionValue into one result: a missing value is reported and becomes
  // Failed, a null text without that means another option. After Taken, text is not null.
  const auto value = [&](const char* name, const char*& text) {
    bool missing = false;
    text = OptionValue(name, argc, argv, i, missing);
    if (missing) Fail(command, std::string(name) + " needs a value (lumis " + command + " --help)");
    return missing ? OptionResult::Failed : text != nullptr ? OptionResult::Taken : OptionResult::NotMine;
  };
  const char* text = nullptr;
  if (std::strcmp(argv[i], "--no-deslant") == 0) {
    // --ppm 0 leaves the same Slant as this, so the separate flags are what lets ReceiverSettings
    // tell the two options apart and refuse the pair in either order.
    choice.Slant = {false, 0.0};
    choice.NoDeslant = true;
    return OptionResult::Taken;
  }
  if (const OptionResult r = value("--ppm", text); r != OptionResult::NotMine) {
    if (r == OptionResult::Failed) return r;
    char* end = nullptr;
    const double ppm = std::strtod(text, &end);
    // The negated comparison also refuses NaN, for which every comparison is false. 100000 is
    // accepted, 100001 and "12x" are not.
    if (end == text || *end != '\0' || !(std::fabs(ppm) <= MostGivenPpm)) {
      Fail(command, "bad value '" + std::string(text) + "' for --ppm");
      return OptionResult::Failed;
    }
    choice.Slant = {false, ppm};
    choice.SlantGiven = true;
    return r;
  }
  if (const OptionResult r = value("--settings", text); r != OptionResult::NotMine) {
    if (text != nullptr) choice.SettingsFile = text;
    return r;
  }
  if (const OptionResult r = value("--preset", text); r != OptionResult::NotMine) {
    if (r == OptionResult::Failed) return r;
    for (std::size_t p = 0; p < std::size(PresetNames); ++p) {
      if (std::strcmp(text, PresetNames[p]) == 0) choice.Preset = static_cast<int>(p);
    }
    if (choice.Preset >= 0) return r;
    Fail(command, "unknown preset '" + std::string(text) + "' (" + PresetList(", ") + ")");
    return OptionResult::Failed;
  }
  if (const OptionResult r = value("--levels", text); r != OptionResult::NotMine) {
    if (r == OptionResult::Failed) return r;
    std::uint16_t black = 0, white = 0;
    if (!ParseLevels(text, black, white)) {
      Fail(command, "bad levels '" + std::string(text) + "': BLACK:WHITE in Hz, black below white");
      return OptionResult::Failed;
    }
    choice.Levels = std::pair(black, white);
    return r;
  }
  for (const ChoiceOption& option : ChoiceOptions) {
    const OptionResult r = value(option.Name, text);
    if (r == OptionResult::NotMine) continue;
    if (r == OptionResult::Failed) return r;
    std::string known;
    for (std::size_t k = 0; k < option.Values.size() && option.Values[k] != nullptr; ++k) {
      if (std::strcmp(text, option.Values[k]) == 0) {
        // Choices are appended, not replaced; they are applied in order, so the last of a repeated
        // option wins. --lpm 240 appends index 2.
        choice.Choices.emplace_back(option.At, static_cast<std::uint16_t>(k));
        if (option.At == SettingsRecord::LpmChoiceAt) {
          // Undoes an earlier --lpm 90, --lpm 100, --lpm 180 or --lpm auto, so that the later
          // option counts.
          choice.Lpm = 0;
          choice.LpmAuto = false;
        }
        return r;
      }
      known += (k == 0 ? "" : "|") + std::string(option.Values[k]);
    }
    // Rates the settings record has no choice for.
    if (option.At == SettingsRecord::LpmChoiceAt) {
      for (const char* rate : FurtherLineRates) {
        if (std::strcmp(text, rate) == 0) {
          // Such a rate travels in Lpm beside the settings, since no index could stand for it in
          // the record.
          choice.Lpm = static_cast<std::uint16_t>(std::atoi(rate));
          choice.LpmAuto = false;
          return r;
        }
        known += "|" + std::string(rate);
      }
      if (std::strcmp(text, "auto") == 0) {
        // An explicit true makes AutoLineRate hold even with a settings file or a preset.
        choice.LpmAuto = true;
        return r;
      }
      known += "|auto";
    }
    Fail(command, "bad value '" + std::string(text) + "' for " + option.Name + " (" + known + ")");
    return OptionResult::Failed;
  }
  return OptionResult::NotMine;
}

// Each layer overwrites the words it sets and leaves the rest as the layer before had them. Lpm
// and Slant are not put into the record; they stay in the choice.
bool ReceiverSettings(const ReceiverChoice& choice, SettingsRecord& settings, const char* command, bool& usage) {
  // Set before anything can fail, so an unreadable settings file returns false with usage still
  // false.
  usage = choice.SlantGiven && choice.NoDeslant;
  if (usage) return Fail(command, "--ppm and --no-deslant exclude each other");
  settings = HfFaxSettings();
  if (std::string error; !choice.SettingsFile.empty() && !ReadSettingsFile(choice.SettingsFile, settings, error)) {
    return Fail(command, error);
  }
  if (choice.Preset >= 0) SetReceiverChoices(settings, ReceiverPresets[static_cast<std::size_t>(choice.Preset)].Choices);
  for (const auto& [at, index] : choice.Choices) settings.SetWord(at, index);
  if (choice.Levels) {
    // True frequencies on the command line; the program's own measure in
    // the settings.
    const std::uint16_t black = LevelOfTrueHz(choice.Levels->first), white = LevelOfTrueHz(choice.Levels->second);
    settings.SetStoredBlackLevel(black);
    settings.SetStoredWhiteLevel(white);
    // The range is stored beside the two levels it derives from, so it has to be renewed with
    // them.
    settings.SetStoredLevelRange(LevelRangeOf(black, white));
  }
  // A range of zero or less would give a picture of one colour: refused
  // wherever the levels came from.
  const std::uint16_t black = settings.StoredBlackLevel(), white = settings.StoredWhiteLevel();
  // Compares the stored values, after conversion, so equal levels are refused as well.
  if (black >= white) {
    usage = true;
    // With --levels the message quotes the hertz the user typed, not the converted levels.
    const auto given = choice.Levels.value_or(std::pair(black, white));
    return Fail(command, "bad levels " + std::to_string(given.first) + ":" + std::to_string(given.second) +
                             (choice.Levels ? std::string() : " from the settings file '" + choice.SettingsFile + "'") +
                             ": black must lie below white");
  }
  return true;
}

namespace {

std::string SlantText(const BatchResult& result) {
  // A measured slant of zero is still reported, as +0.0; a zero that was not measured, as with
  // --no-deslant or --ppm 0, says nothing.
  if (result.CorrectedPpm == 0.0 && !result.SlantMeasured) return "";
  char text[80];
  std::snprintf(text, sizeof text, result.SlantMeasured ? ", slant %+.1f ppm straightened" : ", slant %+g ppm as given",
                result.CorrectedPpm);
  return text;
}

std::string LineRateText(const BatchResult& result) {
  // The HF radiofax base's own rate goes without saying.
  if (!result.LpmMeasured || result.Lpm == 120) return "";
  char text[24];
  std::snprintf(text, sizeof text, ", at %.0f lpm", result.Lpm);
  return text;
}

std::string TuningText(const BatchResult& result) {
  // A few hertz are the measurement's own spread.
  if (!result.Retuned || std::fabs(result.TuningHz) < 5.0) return "";
  char text[40];
  std::snprintf(text, sizeof text, ", tuned %+.0f Hz", result.TuningHz);
  return text;
}

std::string CarrierText(const BatchResult& result) {
  const std::vector<double>& hz = result.CarriersHz;
  if (hz.empty()) return "";
  std::string text = hz.size() == 1 ? ", carrier " : ", carriers ";
  // Commas between the carriers and "and" before the last, each rounded to whole hertz: 700, 1900
  // and 2500 give ", carriers 700, 1900 and 2500 Hz removed".
  for (std::size_t i = 0; i < hz.size(); ++i)
    text += (i == 0 ? "" : i + 1 == hz.size() ? " and " : ", ") + std::to_string(std::lround(hz[i]));
  return text + " Hz removed";
}

}  // namespace

std::string ReceptionText(const BatchResult& result) {
  // Each part brings its own leading comma or is empty, so the parts join without stray
  // separators.
  return LineRateText(result) + SlantText(result) + TuningText(result) + CarrierText(result);
}

std::string QualityText(const BatchResult& result) {
  char text[80];
  std::snprintf(text, sizeof text, ", SNR %.0f dB, quality %d", result.SnrDb, result.Quality);
  // The start tone told the index of cooperation.
  const std::string start = result.StartToneHeard ? ", IOC " + std::to_string(result.Ioc) : NoStartToneText(result);
  return start + text;
}

std::string NoStartToneText(const BatchResult& result) {
  if (!result.NoStartTone) return "";
  return result.LineStartFound ? ", no start tone, line start from the picture" : ", no start tone, line start not found";
}

}  // namespace lumis::cli
