// lumis generate: a test fax transmitter. Writes the recording of a whole
// transmission of a picture, for checking a sound-card chain or making
// signals for the receiver's tests.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "imagefiles/FileResult.h"
#include "imagefiles/PgmReader.h"
#include "imagefiles/PictureFormat.h"
#include "imagefiles/RowIo.h"
#include "main/GenerateCommand.h"
#include "main/PictureInput.h"
#include "main/SubCommands.h"
#include "main/GenerateIq.h"
#include "main/WrappedText.h"
#include "platform/edges/RecordingWriter.h"
#include "platform/host/AtomicFile.h"
#include "platform/host/DosFile.h"
#include "transmitter/ChannelSimulator.h"
#include "transmitter/FaxGenerator.h"
#include "transmitter/TestChart.h"

namespace lumis::cli {

namespace {

// Built at run time because the list of picture formats comes from CommandLineFormatNames; just
// the paragraph with that list needs wrapping, the rest is laid out by hand.
std::string Usage() {
  return "Usage: lumis generate [OPTIONS] PICTURE OUT.wav\n"
         "       lumis generate [OPTIONS] --test-chart OUT.wav\n"
         "       lumis generate [OPTIONS] PICTURE... OUT.sigmf-data|OUT.cu8|OUT.cs16|OUT.cf32\n" +
         Wrapped("Writes a fax transmission of PICTURE (" + CommandLineFormatNames(", ", ", ") +
                     " or a PGM grey map), or of the test transmitter's own chart, as a WAV recording: start "
                     "tone, phasing lines, the picture, stop tone and a black tail. An IQ output (a SigMF "
                     "recording, its metadata beside it, or raw samples of the format its extension names) "
                     "holds the transmission as the upper sideband above each --iq-carrier, one station each: "
                     "the pictures in turn, or the one picture on every carrier.",
                 0, 0, 76) +
    "\n"
    "  --test-chart         the transmitter's own chart instead of a picture:\n"
    "                       640 x 240, a grey wedge on the 16 levels, groups of\n"
    "                       thin vertical lines, fine text, a grid with curves\n"
    "  --ioc 576|288        start tone 300 Hz (576, default) or 675 Hz (288)\n"
    "  --apt keyed|plain    start and stop keyed between black and white at the\n"
    "                       tone's rate (keyed, default), or plain audio tones\n"
    "  --start SECONDS      length of the start tone (5)\n"
    "  --phasing LINES      phasing lines (20)\n"
    "  --pulse black|white  phasing pulse on white or on black lines (white)\n"
    "  --pulse-width PART   the pulse's part of a line, centred on the line\n"
    "                       start (0.05)\n"
    "  --lpm N              lines per minute: 60, 90, 100, 120 (default), 180\n"
    "                       or 240\n"
    "  --right-left         send each row from its right end\n"
    "  --bottom-up          send the rows from the bottom\n"
    "  --stop-tone HZ       stop tone (450)\n"
    "  --stop SECONDS       length of the stop tone (5)\n"
    "  --tail SECONDS       black after the stop tone (10)\n"
    "  --black HZ           frequency of black (1500)\n"
    "  --white HZ           frequency of white (2300)\n"
    "  --rate HZ            sample rate of the recording (11025)\n"
    "  --snr DB             add white noise at this signal-to-noise ratio\n"
    "  --ppm PPM            the recording's clock error: everything (lines,\n"
    "                       tones, carrier) that many millionths fast, which\n"
    "                       slants the received picture\n"
    "  --seed N             seed of the noise and the fading (1)\n"
    "  --cut SECONDS        the recording begins this far into the\n"
    "                       transmission, as one switched on mid-picture\n"
    "\n"
    "The channel between transmitter and receiver (applied before the noise):\n"
    "  --fading KIND        two paths of equal power, each fading: good (0.5 ms\n"
    "                       apart, 0.1 Hz Doppler spread), moderate (1 ms,\n"
    "                       0.5 Hz), poor (2 ms, 1 Hz) or MS,HZ\n"
    "  --flat-fading HZ     the whole signal fading slowly, as one Rayleigh path\n"
    "                       of this Doppler spread\n"
    "  --offset HZ          a receiver tuned off: every tone moved by HZ\n"
    "  --carrier HZ[,DB[,DRIFT]]\n"
    "                       a steady carrier, DB against the signal (-10),\n"
    "                       moving DRIFT Hz a minute (0)\n"
    "  --impulses N         N clicks a second on average, 20 dB over the signal\n"
    "\n"
    "IQ output (--snr is then each station's against the noise in 3 kHz; each\n"
    "station goes through a channel of its own, fading independently):\n"
    "  --iq-rate N          IQ samples a second (250000)\n"
    "  --iq-carrier HZ      a station's carrier, from the centre; again for\n"
    "                       another station (one station at 0)\n"
    "  --iq-centre HZ       the frequency the radio is tuned to, written into\n"
    "                       the SigMF metadata\n"
    "  --iq-format cu8|cs16|cf32\n"
    "                       the SigMF recording's samples (cf32)\n"
    "\n"
    "Exit status: 0 written; 1 nothing written; 3 PICTURE was damaged or\n"
    "incomplete (a message says what was missing) and what could be read was\n"
    "sent.\n";
}

// Reads a number that fills the whole text and lies in low to high, both included; on failure
// value keeps what it had. The isfinite test is needed because strtod also reads "nan", which
// would slip through both comparisons, as comparing with it is false either way.
bool Number(const char* text, double low, double high, double& value) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(v) || v < low || v > high) return false;
  value = v;
  return true;
}

// Only s is lowered, so tail must be given in lower case. For "MAP.PGM" and ".pgm" the comparison
// runs over the characters 3 to 6 of s.
bool EndsWithNoCase(const std::string& s, const char* tail) {
  const std::size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    // The cast matters for bytes above 127: tolower is undefined for a negative char other than
    // EOF.
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
  }
  return true;
}

bool LoadGreyMap(const std::string& name, GreyPicture& picture, std::string& error) {
  // Only a file: a directory or a device (an endless one, too) is refused.
  std::error_code notFound;
  std::ifstream in;
  if (std::filesystem::is_regular_file(name, notFound)) in.open(name, std::ios::binary);
  if (!in) {
    error = "cannot open '" + name + "'";
    return false;
  }
  std::ostringstream text;  // a read error ends the text instead of throwing
  text << in.rdbuf();
  const std::string read = text.str();
  const std::vector<std::uint8_t> bytes(read.begin(), read.end());
  PgmImage image;
  // ReadPgm puts its reason into error, and the next line wraps the file's name around it.
  if (!ReadPgm(bytes, image, error)) {
    error = "cannot read '" + name + "': " + error;
    return false;
  }
  picture.Width = image.Width;
  picture.Height = image.Height;
  picture.Grey.resize(image.Values.size());
  // Scales to 0 for black up to 1 for white, whatever depth the file has: 51 of a MaxValue of 255
  // becomes 0.2.
  for (std::size_t i = 0; i < image.Values.size(); ++i)
    picture.Grey[i] = static_cast<float>(image.Values[i]) / static_cast<float>(image.MaxValue);
  return true;
}

// A picture in one of the program's formats: 16 levels, 0 black, at most
// the 640 columns of the picture store.
InputOutcome LoadLevels(const std::string& name, PictureFormat format, GreyPicture& picture, std::string& message) {
  // Holds the rows one after another at the full RowPixels each, whatever the picture's own width.
  std::vector<std::uint8_t> levels;
  const InputPicture read = ReadInputPicture(name, format, UINT32_MAX, [&levels](const RowBuffer& row) {
    for (std::size_t x = 0; x < RowPixels; ++x) levels.push_back(row[x] & 15);
  });
  // Copied before the outcome is looked at, since an incomplete picture has a message for the user
  // too, though its rows are used.
  message = read.Message;
  if (read.Outcome == InputOutcome::Unreadable) return read.Outcome;
  // Columns past the picture's own width are left out here; the stored rows keep them, which is
  // why the index below steps by RowPixels and not by picture.Width.
  picture.Width = std::min<std::size_t>(read.Width, RowPixels);
  picture.Height = read.Rows;
  // Level 15 becomes 1.0 and level 3 becomes 0.2, the same scale as LoadGreyMap gives.
  for (std::size_t y = 0; y < read.Rows; ++y) {
    for (std::size_t x = 0; x < picture.Width; ++x)
      picture.Grey.push_back(static_cast<float>(levels[y * RowPixels + x]) / 15.0f);
  }
  return read.Outcome;
}

// Chooses the reader by the file name's extension and not by the content. A PGM map comes out
// either Whole or Unreadable; Incomplete can come just from LoadLevels.
InputOutcome LoadPicture(const std::string& name, GreyPicture& picture, std::string& message) {
  if (EndsWithNoCase(name, ".pgm")) return LoadGreyMap(name, picture, message) ? InputOutcome::Whole : InputOutcome::Unreadable;
  if (PictureFormat format = FormatFig; CommandLineFormatOfName(name, format)) return LoadLevels(name, format, picture, message);
  message = "cannot read '" + name + "': the picture must be a " + CommandLineFormatNames(", ", ", ") + " or PGM file";
  return InputOutcome::Unreadable;
}

constexpr const char* Command = "generate";

int Fail(const std::string& message) { return Failure(Command, message); }

// "MS,HZ" or one of the named channels.
bool Fading(const char* text, ChannelSettings& channel) {
  // Reads two paths' delay and Doppler spread; "1,0.5" gives 1 ms and 0.5 Hz, the values of
  // "moderate".
  const std::string t = text;
  if (t == "good" || t == "moderate" || t == "poor") {
    // Just the two fading fields are copied out of the named channel, so that a --snr, --seed or
    // --offset given earlier on the command line survives.
    const ChannelSettings named =
        t == "good" ? ChannelSettings::Good() : t == "moderate" ? ChannelSettings::Moderate() : ChannelSettings::Poor();
    channel.PathDelayMs = named.PathDelayMs;
    channel.DopplerHz = named.DopplerHz;
    return true;
  }
  const std::size_t comma = t.find(',');
  if (comma == std::string::npos) return false;
  // A third part, as in "1,0.5,3", fails in the second Number, because the text after the first
  // comma must be a number to its end.
  return Number(t.substr(0, comma).c_str(), 0, 50, channel.PathDelayMs) &&
         Number(t.substr(comma + 1).c_str(), 0.01, 50, channel.DopplerHz);
}

// "HZ", "HZ,DB" or "HZ,DB,DRIFT".
bool Carrier(const char* text, ChannelSettings& channel) {
  // Parts left out keep the values the channel already has. In "1900,-6,30" the commas are at 4
  // and 7, so the middle part is 7 - 4 - 1 = 2 characters long, "-6".
  const std::string t = text;
  const std::size_t comma = t.find(',');
  if (!Number(t.substr(0, comma).c_str(), 1, 96000, channel.CarrierHz)) return false;
  if (comma == std::string::npos) return true;
  const std::size_t second = t.find(',', comma + 1);
  // Without a second comma the length comes from npos and is huge; substr then stops at the end of
  // the text, which is what is wanted.
  if (!Number(t.substr(comma + 1, second - comma - 1).c_str(), -100, 100, channel.CarrierDb)) return false;
  return second == std::string::npos || Number(t.substr(second + 1).c_str(), -600, 600, channel.CarrierDriftHz);
}

// Accepts just the listed rates and leaves lpm alone for others. The closing comparison tells
// whether the loop found one: for 75, lpm still holds its earlier 120 and the result is false.
// This relies on lpm holding a listed rate on entry.
bool LineRate(const char* text, double& lpm) {
  double v = 0;
  if (!Number(text, 60, 240, v)) return false;
  for (const double rate : {60.0, 90.0, 100.0, 120.0, 180.0, 240.0})
    if (v == rate) lpm = v;
  return lpm == v;
}

}  // namespace

// Goes through the arguments first, then checks them against each other, then reads the pictures,
// and touches the output last, so that a usage error or an unreadable picture leaves an earlier
// recording alone. The result is the program's exit code.
int GenerateMain(int argc, char** argv) {
  FaxSignal signal;
  ChannelSettings channel;
  // As HF radiofax stations send it, and as decode and receive expect it
  // by default: a white pulse on black lines.
  signal.PhasingWhite = true;
  // In the order given: the last name is the output, those before it are pictures.
  std::vector<std::string> files;
  bool testChart = false;
  // Remembers that --rate was used, since signal.SampleRate has a default and cannot tell.
  bool rateGiven = false;
  IqRequest iq;
  const int optionsEnd = TakeEndOfOptions(argc, argv);
  // Starts at 0, so argv must already begin with the command's first argument.
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    // From optionsEnd on, arguments are file names even when they start with two dashes.
    if (i >= optionsEnd) {
      files.push_back(arg);
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      std::fputs(Usage().c_str(), stdout);
      return 0;
    }
    if (arg == "--test-chart") {
      testChart = true;
      continue;
    }
    if (arg == "--right-left") {
      signal.RightToLeft = true;
      continue;
    }
    if (arg == "--bottom-up") {
      signal.BottomUp = true;
      continue;
    }
    // A name with a single dash, such as "-x", also lands among the files; "-h" was caught above.
    if (!arg.starts_with("--")) {
      files.push_back(arg);
      continue;
    }
    if (i + 1 >= argc) return UsageError(Command, arg + " needs a value");
    // The next argument is taken as it stands, so a negative value works: "--offset -50".
    const char* value = argv[++i];
    double v = 0;
    // The branches below may store a value before ok is known to be true; the check after the
    // chain ends the run in that case, so a bad value is not used. When Number fails, v is still
    // 0, which keeps the casts defined.
    bool ok = true;
    if (arg == "--ioc") {
      ok = Number(value, 288, 576, v) && (v == 288 || v == 576);
      signal.StartToneHz = StartToneForIoc(static_cast<int>(v));
    } else if (arg == "--apt") {
      // Any text but "plain" selects Keyed on the next line, so ok has to hold back misspelt
      // words.
      ok = std::strcmp(value, "keyed") == 0 || std::strcmp(value, "plain") == 0;
      signal.Apt = std::strcmp(value, "plain") == 0 ? AptTones::Plain : AptTones::Keyed;
    } else if (arg == "--pulse") {
      ok = std::strcmp(value, "black") == 0 || std::strcmp(value, "white") == 0;
      signal.PhasingWhite = std::strcmp(value, "white") == 0;
    } else if (arg == "--lpm") {
      ok = LineRate(value, signal.LinesPerMinute);
    } else if (arg == "--start") {
      ok = Number(value, 0, 3600, signal.StartSeconds);
    } else if (arg == "--phasing") {
      // Fractions are refused instead of being cut off: 20.5 phasing lines is an error, not 20.
      ok = Number(value, 0, 10000, v) && v == std::floor(v);
      signal.PhasingLines = static_cast<int>(v);
    } else if (arg == "--pulse-width") {
      ok = Number(value, 0, 1, signal.PulseWidth);
    } else if (arg == "--stop-tone") {
      ok = Number(value, 1, 10000, signal.StopToneHz);
    } else if (arg == "--stop") {
      ok = Number(value, 0, 3600, signal.StopSeconds);
    } else if (arg == "--tail") {
      ok = Number(value, 0, 3600, signal.TailSeconds);
    } else if (arg == "--black") {
      ok = Number(value, 1, 96000, signal.BlackHz);
    } else if (arg == "--white") {
      ok = Number(value, 1, 96000, signal.WhiteHz);
    } else if (arg == "--rate") {
      ok = Number(value, 8000, 192000, v) && v == std::floor(v);
      signal.SampleRate = static_cast<int>(v);
      rateGiven = true;
    } else if (arg == "--iq-rate") {
      // Its range is the demodulator's, checked with the offsets.
      ok = Number(value, 1, 1e12, v) && v == std::floor(v);
      // The range reaches 1e12, more than a 32-bit integer holds.
      iq.Rate = static_cast<long long>(v);
    } else if (arg == "--iq-carrier") {
      ok = Number(value, -1e12, 1e12, v);
      // Appended and not replaced, since each --iq-carrier adds a station; the k-th one goes with
      // the k-th picture if there are several.
      iq.Offsets.push_back(v);
    } else if (arg == "--iq-centre") {
      ok = Number(value, -1e12, 1e12, v);
      iq.CentreHz = v;
    } else if (arg == "--iq-format") {
      iq.Format = edges::IqFormatOfName(value);
      ok = iq.Format.has_value();
    } else if (arg == "--snr") {
      ok = Number(value, -100, 200, channel.SnrDb);
    } else if (arg == "--ppm") {
      ok = Number(value, -100000, 100000, signal.ClockPpm);
    } else if (arg == "--seed") {
      // The upper bound is the largest 32-bit value, so the cast on the next line cannot overflow.
      ok = Number(value, 0, 4294967295.0, v) && v == std::floor(v);
      channel.Seed = static_cast<std::uint32_t>(v);
    } else if (arg == "--cut") {
      ok = Number(value, 0, 86400, signal.CutSeconds);
    } else if (arg == "--fading") {
      ok = Fading(value, channel);
    } else if (arg == "--flat-fading") {
      ok = Number(value, 0.01, 50, channel.FlatFadingHz);
    } else if (arg == "--offset") {
      ok = Number(value, -1000, 1000, channel.OffsetHz);
    } else if (arg == "--carrier") {
      ok = Carrier(value, channel);
    } else if (arg == "--impulses") {
      ok = Number(value, 0, 1000, channel.ImpulsesPerSecond);
    } else {
      return UsageError(Command, "unknown option '" + arg + "'");
    }
    if (!ok) return UsageError(Command, "bad value '" + std::string(value) + "' for " + arg);
  }
  // The output's name decides between IQ and WAV, and it is known only now that the last file name
  // has been seen. No format means a WAV recording.
  const std::optional<edges::IqFormat> iqFormat = files.empty() ? std::nullopt : IqOutputFormat(files.back(), iq);
  if (iqFormat && rateGiven) return UsageError(Command, "--rate is a WAV recording's; an IQ output has --iq-rate");
  if (!iqFormat && (!iq.Offsets.empty() || iq.CentreHz || iq.Format))
    return UsageError(Command, "--iq-carrier, --iq-centre and --iq-format are for an IQ output");
  // The chart needs the output name alone, a WAV exactly one picture before it, an IQ output one
  // or more. Whether the pictures match the number of carriers is left to GenerateIq.
  const bool pictureCount = testChart ? files.size() == 1 : (iqFormat ? files.size() >= 2 : files.size() == 2);
  if (!pictureCount) {
    return UsageError(Command, testChart ? "needs only the output file with --test-chart"
                                         : "needs a picture and an output file");
  }
  // A tone at or above half the sample rate cannot be represented and would fold down to another
  // frequency. At 11025 samples a second the limit is 5512.5 Hz; at 8000, a white of exactly 4000
  // Hz is refused.
  const double nyquist = signal.SampleRate / 2.0;
  if (signal.BlackHz >= nyquist || signal.WhiteHz >= nyquist)
    return UsageError(Command, "black and white must lie below half the sample rate (" + std::to_string(nyquist) + " Hz)");
  if (channel.CarrierHz >= nyquist)
    return UsageError(Command, "the carrier must lie below half the sample rate (" + std::to_string(nyquist) + " Hz)");

  std::vector<GreyPicture> pictures;
  std::string error;
  InputOutcome read = InputOutcome::Whole;
  if (testChart) pictures.push_back(TestChart());
  // The bound k + 1 leaves out the last name, the output. With the test chart the loop does not
  // run at all.
  for (std::size_t k = 0; !testChart && k + 1 < files.size(); ++k) {
    GreyPicture picture;
    const InputOutcome one = LoadPicture(files[k], picture, error);
    if (one == InputOutcome::Unreadable) return Fail(error);
    // A damaged picture is sent as far as it could be read, and the exit
    // status says so.
    if (one == InputOutcome::Incomplete) {
      // Printed at once, because error is used again for the next picture. Once read is
      // Incomplete, later whole pictures do not set it back.
      std::fprintf(stderr, "lumis generate: %s\n", error.c_str());
      read = one;
    }
    pictures.push_back(std::move(picture));
  }
  if (iqFormat) {
    const int written = GenerateIq(signal, channel, pictures, iq, *iqFormat, files.back());
    // A failed write outranks a damaged picture: the special exit status is given only if the
    // output was written.
    return written == 0 && read == InputOutcome::Incomplete ? ExitDamagedInput : written;
  }
  // The count check above makes sure that there is exactly one picture here, the chart or the one
  // named.
  const GreyPicture& picture = pictures.front();
  const std::string& recording = files.back();
  // The recording takes its name only once it is complete: a failed write
  // leaves no partial file and an earlier one of the name as it was.
  host::AtomicFile out;
  if (const std::uint16_t code = out.Create(recording); code != host::DosOk)
    return Fail("cannot write the recording '" + recording + "': " + FileResultText(code));
  // Declared after out, so that on an early return the writer is destroyed before the file it
  // writes to.
  edges::RecordingWriter writer;
  // Opens the name the file has while being written, not its final one; that one is taken at
  // Commit.
  if (!writer.Open(out.WritingName(), signal.SampleRate, recording)) return Fail(writer.Error());
  const bool written =
      GenerateFaxThrough(signal, channel, picture, [&](const float* s, std::size_t n) { return writer.Write(s, n); });
  // Close stands first in the condition so that it runs even if generating failed, and it must
  // come before Commit, since finishing the recording can itself fail.
  if (!writer.Close() || !written) return Fail(writer.Error() + "; nothing was written");
  // The last step that can fail; until it succeeds the recording does not count as written.
  if (const std::uint16_t code = out.Commit(host::Durability::Renamed); code != host::DosOk)
    return Fail("cannot write the recording '" + recording + "': " + FileResultText(code));
  return read == InputOutcome::Incomplete ? ExitDamagedInput : 0;
}

}  // namespace lumis::cli
