// Receiving pictures with no one at the screen: the capture of the desktop
// on an unseen surface, as fast as the input comes, picture after picture,
// each saved as a received one.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "display/GraphicsLayer.h"
#include "display/PictureTransfer.h"
#include "imagefiles/PlainPicture.h"
#include "imagefiles/FileResult.h"
#include "imagefiles/PictureFormat.h"
#include "platform/host/Clock.h"
#include "platform/machine/Console.h"
#include "receiver/CaptureSession.h"
#include "receiver/ReceiverState.h"
#include "receiver/ReceptionWatch.h"

namespace lumis {

// A picture ends after this many lines' time of silence: the station has
// gone, or the radio's squelch has closed.
inline constexpr double LostSignalLines = 10;

struct BatchRequest {
  PictureFormat Format = FormatFig;  // SaveFormat's numbers, or the command line's PNG
  // The picture's file, extension included, replaced if it is there;
  // empty: a time-stamp name in Directory that replaces nothing.
  std::string FileName;
  std::string Directory;  // empty: the current one
  // Black and white estimated from the signal first, as the calibration's
  // "A" does, instead of the settings' levels; with AutoTune and phasing
  // awaited, the phasing lines' tuning instead.
  bool AutoLevels = false;
  // Lines per minute instead of the settings' (any rate); 0: theirs.
  std::uint16_t Lpm = 0;
  // The line rate measured on each picture's phasing lines, and the
  // picture received at it (LineRateFinder's rates).
  bool AutoLpm = false;
  // The levels moved by how far the signal's tones lie off them, as the
  // phasing lines tell it (a receiver tuned off moves every tone alike).
  bool AutoTune = false;
  // What the capture does about a sender whose line rate is off.
  SlantCorrection Slant;
  // A full-resolution picture: every line one row of this many samples and
  // 256 grey levels, saved as an 8-bit grey PNG whatever Format says; 0:
  // the picture store's 640 columns.
  std::uint16_t FullWidth = 0;
  // The width was not given: a start tone of IOC 288 narrows the picture to
  // its 904 elements.
  bool FullWidthByIoc = false;
  // Called after every received line with the rows so far and the second
  // of the input it has reached.
  std::function<void(std::uint16_t rows, double seconds)> Progress;
  // With FileName empty, asked once the picture has ended: the name to
  // save it under, without its extension (a lower-case one is added),
  // never replacing a file (_1, _2, ... as a time stamp); nullopt not to
  // keep it (NotKept). Without it, a time-stamp name in Directory.
  std::function<std::optional<std::string>(const struct BatchResult&)> Name;
  // Shown the reception's stage and the picture so far (a live view).
  ReceptionWatch* Watch = nullptr;
};

enum class BatchOutcome : std::uint8_t {
  Saved,
  NoSignal,     // the input shows no signal at all
  NoPicture,    // the input ended (or the machine closed) before a picture began
  TooSmall,     // 10 rows or fewer were received
  Nothing,      // the lines showed nothing of a picture: noise, a steady tone, a black tail
  FileError,    // the save failed; Code says how
  NoGraphics,   // the surface could not be had
  NotKept,      // the request's Name chose not to keep it
};

// What ended a picture.
enum class PictureEnd : std::uint8_t {
  StopTone,
  LostSignal,   // silence for LostSignalLines lines
  InputEnded,   // the recording or the pipe is over
  SurfaceFull,  // the surface (or a full-resolution picture) holds no more rows
  Stopped,      // the machine closed: the program was asked to stop
};
const char* PictureEndText(PictureEnd end);

struct BatchResult {
  BatchOutcome Outcome = BatchOutcome::Saved;
  FileResult Code = ResultOk;
  std::uint16_t Lines = 0;
  std::uint32_t Columns = 640;  // of the picture saved
  std::uint16_t BlackLevel = 0, WhiteLevel = 0;  // the levels received with
  PictureEnd End = PictureEnd::StopTone;
  // Phasing fired before the picture; the sender's clock error the sample
  // period was corrected by, and whether it was measured on the phasing
  // lines (else given, or 0).
  bool Phased = false;
  bool SlantMeasured = false;
  double CorrectedPpm = 0.0;
  // How the picture came: its signal-to-noise ratio in dB and a quality of
  // 0 (nothing of a picture) .. 100, both measured on the picture itself
  // (see PictureQuality); how far the signal's tones lay from the levels
  // received with (hertz, + higher), when the phasing lines told it; whether
  // the start tone was heard; the index of cooperation it told (or the
  // one received with) and the line rate.
  double SnrDb = 0.0;
  int Quality = 0;
  bool TuningMeasured = false;
  double TuningHz = 0.0;
  bool Retuned = false;  // the levels were moved by it (AutoTune)
  bool StartToneHeard = false;
  // Awaited and not heard, the picture began on its own steady lines (a
  // recording or reception begun mid-picture), with no phasing to place
  // its lines.
  bool NoStartTone = false;
  bool LineStartFound = false;  // from the picture's own rows, then
  std::uint16_t Ioc = 576;
  double Lpm = 120;
  bool LpmMeasured = false;  // the phasing lines told Lpm (AutoLpm)
  // The steady carriers taken out of the audio, in hertz.
  std::vector<double> CarriersHz;
  // Where the picture's first line began in the input, and when.
  double StartSeconds = 0;
  host::DateTime StartTime;
  // The file the save wrote (or was writing when it failed); empty when
  // there was no save or it named no file.
  std::string SavedName;
};

// The sampling's source is the input; the working values come from the
// settings (ApplySettings). The surface is the receiver's while it lives.
class BatchReceiver {
 public:
  BatchReceiver(const ReceiverState& state, frontend::Console& console, GraphicsLayer& layer,
                const host::Clock& clock);
  ~BatchReceiver();
  BatchReceiver(const BatchReceiver&) = delete;
  BatchReceiver& operator=(const BatchReceiver&) = delete;

  // The working values, the receiver probe (when asked: a live input may be
  // quiet until its station starts), the surface and the levels estimate
  // of the request. Saved when reception can begin, otherwise NoSignal or
  // NoGraphics.
  BatchOutcome Begin(const BatchRequest& request, bool probe);
  // The input's next picture, saved as the request asks: from the start
  // tone (as the settings ask) to the stop tone, a lost signal, a full
  // surface, the end of the input or the machine's closing. NoPicture when
  // none began.
  BatchResult Next(const BatchRequest& request);

 private:
  void SaveFull(const PlainPicture& picture, const BatchRequest& request, const std::optional<std::string>& named,
                host::AtomicFile& file, BatchResult& result) const;
  static void TakeSaved(const SavedPicture& saved, BatchResult& result);

  ReceiverState state_;  // references to the program's instances
  frontend::Console& console_;
  GraphicsLayer& layer_;
  const host::Clock& clock_;
  bool graphics_ = false;
  // The levels of the first picture's start, before any tuning.
  std::optional<std::pair<std::uint16_t, std::uint16_t>> levels_;
};

// One picture: Begin with the probe, then Next.
BatchResult ReceiveRecording(const ReceiverState& state, frontend::Console& console, GraphicsLayer& layer,
                             const host::Clock& clock, const BatchRequest& request);

}  // namespace lumis
