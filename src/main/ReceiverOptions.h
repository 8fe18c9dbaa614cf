// The receiver options of the batch receivers (decode, receive): where the
// settings come from and the single choices put on top of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/SettingsRecord.h"
#include "main/InputOptions.h"
#include "receiver/BatchReception.h"
#include "receiver/CaptureSession.h"
#include "receiver/HfFaxSettings.h"

namespace lumis::cli {

// What the command line asks of the receiver, in the order it is applied:
// the built-in HF radiofax base, then a settings file and a preset's
// receiver choices, then the single options.
struct ReceiverChoice {
  std::string SettingsFile;  // empty: none
  int Preset = -1;           // an index of ReceiverPresets, or -1
  // Single choices: the settings record's offset of the word, its index.
  std::vector<std::pair<std::size_t, std::uint16_t>> Choices;
  std::optional<std::pair<std::uint16_t, std::uint16_t>> Levels;  // black, white: true Hz
  // A line rate the settings have no choice for (90, 100, 180); 0: the
  // settings' own.
  std::uint16_t Lpm = 0;
  // --lpm auto (true) or a rate (false); unset: neither was given.
  std::optional<bool> LpmAuto;
  // The slant is measured on the phasing lines and straightened unless
  // --ppm gives the sender's clock error or --no-deslant leaves it alone.
  SlantCorrection Slant{true, 0.0};
  bool SlantGiven = false, NoDeslant = false;
};

// Looks at argv[i] (and takes its value, moving i on); Failed after a
// message naming `command`.
OptionResult TakeReceiverOption(int argc, char** argv, int& i, ReceiverChoice& choice, const char* command);

// The settings the choice gives; false after a message naming `command`,
// with `usage` set when the command line asked for something impossible
// (black not below white, from whichever layer; --ppm with --no-deslant)
// rather than a file failing.
bool ReceiverSettings(const ReceiverChoice& choice, SettingsRecord& settings, const char* command, bool& usage);

// What a reception of nothing held, for its report.
inline constexpr const char* NothingText = "nothing of a picture (noise, a steady tone or a black tail)";

// The levels follow the signal's tuning unless --levels, a settings file
// or a preset gives them.
inline bool AutoTuning(const ReceiverChoice& choice) {
  return !choice.Levels && choice.SettingsFile.empty() && choice.Preset < 0;
}

// The line rate is measured on the phasing lines with --lpm auto, and
// unless --lpm, a settings file or a preset gives it.
inline bool AutoLineRate(const ReceiverChoice& choice) {
  return choice.LpmAuto.value_or(choice.SettingsFile.empty() && choice.Preset < 0);
}

// The options' lines for --help.
std::string ReceiverOptionsHelp();

// What reception did to a picture, for its report, in this order: the line
// rate the phasing lines told unless it is the HF radiofax base's 120
// (", at 90 lpm"), the slant (", slant +98.7 ppm straightened" or ",
// slant +100 ppm as given"), the levels' move by the signal's tuning (",
// tuned -100 Hz") and the steady carriers taken out (", carrier 1900 Hz
// removed"); each only when it happened.
std::string ReceptionText(const BatchResult& result);

// The picture's quality, for its report, after the index of cooperation
// the start tone told: ", IOC 576, SNR 23 dB, quality 87".
std::string QualityText(const BatchResult& result);

// A picture begun without its start tone, for its report: ", no start
// tone, line start from the picture" (or "not found"); nothing otherwise.
std::string NoStartToneText(const BatchResult& result);

}  // namespace lumis::cli
