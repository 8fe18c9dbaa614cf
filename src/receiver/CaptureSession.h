// Receiving one picture into the surface: sampling started, the start tone
// and the phasing signal waited for as the settings ask, then received
// lines drawn until the stop tone, a key or a full surface ends the
// picture. Meanwhile the view follows the newest row and the user can pan,
// bring back the key bar, start the picture again, end it or abort it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "display/GraphicsLayer.h"
#include "display/LineRecord.h"
#include "imagefiles/PlainPicture.h"
#include "platform/edges/Squarer.h"
#include "platform/machine/Console.h"
#include "receiver/CaptureState.h"
#include "receiver/ReceivedLine.h"
#include "receiver/ReceptionWatch.h"
#include "receiver/SampleWaitWatch.h"
#include "signal/FullResolution.h"
#include "signal/PhasingFit.h"
#include "signal/PictureQuality.h"
#include "signal/PlainTones.h"
#include "signal/ReceiverParams.h"
#include "signal/ReceiverSampling.h"
#include "signal/ToneWait.h"

namespace lumis {

inline constexpr const char* StartWaitText = "Waiting for the start signal : ~Esc~ to Abort, ~CR~ to Skip.";
inline constexpr const char* PhasingWaitText = "Waiting for the phasing signal : ~Esc~ to Abort, ~CR~ to Skip.";
inline constexpr const char* PhasingSkipText = "Skipping phasing lines.";
// 1Dh is the left-right arrow of code page 437.
inline constexpr const char* CaptureMenuText = "Capture Menu : ~F10~ Menu Bar, ~Esc~ Abort, ~CR~ End, ~\x1D~ Pan, ~R~edo.";

// The capture pans only while fewer samples than this wait in the ring.
inline constexpr std::uint16_t PanRingLimit = SampleRing::Words / 2;

// The menu bar appears once the picture has this many rows.
inline constexpr std::uint16_t CaptureMenuRows = 17;
// The phasing wait lasts at most sixty lines; after phasing fired, twenty
// lines and one sample are dropped (and measured, see PhasingFit) and the
// picture starts at a line start.
inline constexpr std::uint32_t PhasingWaitSamples = 60u * SamplesPerLine;

// A stop tone ends the picture once this many line ends in a row have heard
// it: picture content (fine lines, text) can fool the test of one line,
// while the stop signal lasts about five seconds (five lines at 60 lines a
// minute, ten at 120). The lines heard are taken back, so the picture ends
// where the tone began.
inline constexpr int StopToneLines = 3;

// How a capture meets a sender whose line rate is off. The desktop relies
// on the clock setting alone; a capture can also measure the sender's clock
// error over the phasing lines and correct the sample period by it, or be
// given the error.
struct SlantCorrection {
  bool Measure = false;
  double GivenPpm = 0.0;  // when not measuring: the sender's clock error in millionths
};

// Starts sampling with the working values, as a capture does; an audio
// input's squarer takes `tuning` (the whole fax band unless told). Lines
// are as wide as the surface, or `samplesPerLine` wide when that is given.
void StartCaptureSampling(ReceiverSampling& sampling, const ReceiverParams& params, GraphicsLayer& layer,
                          const edges::SquarerTuning& tuning = {}, std::uint16_t samplesPerLine = 0);

// One capture, step by step (CaptureImage runs it whole). Requires graphics
// mode and a receiver that answered the probe. A caller can look at its
// state between lines.
class CaptureSession {
 public:
  CaptureSession(const ReceiverParams& params, ReceiverSampling& sampling, GraphicsLayer& layer,
                 frontend::Console& console, double screenAspect);
  // Puts back whatever the session still has installed or running.
  ~CaptureSession();
  CaptureSession(const CaptureSession&) = delete;
  CaptureSession& operator=(const CaptureSession&) = delete;

  // The set-up and the waits; false when the capture ends before its first
  // line (Esc in a wait, or the input ended).
  bool Begin();
  // One pass of the line loop; false when the picture has ended.
  bool NextLine();
  // Restores the keyboard and the display registers, stops sampling, shows
  // the bar; returns the result.
  CaptureResult End();
  CaptureResult Run();

  // The start tone and phasing waits: Esc (27) when the user aborted,
  // anything else means go on.
  std::uint8_t WaitForStartAndPhasing();
  // After a plain start tone: whole lines while it lasts; 13 or 27 when
  // that key ended the wait, else 0.
  std::uint8_t WaitWhilePlainTone(const WaitingKeyReader& readKey);
  // After phasing fired: the skip's lines measured, the first line placed
  // on them, and the further phasing lines measured as they come.
  void MeasurePhasing();

  // Set before Begin.
  SlantCorrection Slant;
  // The phasing lines after a short skip are read to their end without
  // being drawn, so that the picture begins with its own first line,
  // whatever the number of phasing lines (a batch reception); the desktop
  // skips twenty and draws any further ones as they come.
  bool TrimPhasing = false;
  static constexpr int TrimSkipLines = 6;
  // So many lines in a row without a pulse end the phasing lines: a fade
  // can take the pulses of a few.
  static constexpr int EndingLines = 5;
  // A stop tone's lines lost in a fade (up to StopFadeLines in a row) do
  // not break its run of heard lines, which then ends the picture where the
  // tone began (a batch reception; the desktop wants them in a row).
  bool StopThroughFades = false;
  static constexpr int StopFadeLines = 2;
  // A full-resolution capture: every line one row of this picture, as many
  // samples as it is wide, measured by the discriminator of an audio input;
  // the surface is left alone. The waits and the stop tone are as ever.
  PlainPicture* Full = nullptr;
  // When set before Begin (the working values the session receives with),
  // the levels are moved by the tuning the phasing lines measure.
  ReceiverParams* Tuned = nullptr;
  // When set before Begin (the same working values), the line rate is
  // measured on the phasing lines (one of LineRateFinder::Rates) and the
  // reception moved to it.
  ReceiverParams* Rated = nullptr;
  // Beyond this the phasing would not have been found: no tuning.
  static constexpr double MostTuningHz = 400.0;
  // When set before Begin, measures the picture's lines as they come (the
  // lines taken back with a stop tone forgotten again).
  PictureQuality* Quality = nullptr;
  // Told when the wait for phasing begins.
  ReceptionWatch* Watch = nullptr;
  // Where the capture stands and what its waits found.
  const CaptureState& State() const { return state_; }

 private:
  // What taking back the lines from one on restores: the state before it,
  // and the row it was merged into, as it was.
  struct LineMark {
    std::uint16_t ImageLines = 0;
    std::uint32_t QualityLines = 0;
    LineDrawState Line;
    std::uint16_t ViewRow = 0;
    bool RowSaved = false;
    LineRecord Row;
  };
  // Hands the samples taken to whoever measures them now (the phasing
  // fit, the tuning, the picture's quality), or to no one.
  void Listen();
  void Heard(std::uint16_t hz);
  // The tuning from the skip's phasing lines: their background (nearly all
  // of every line) is black, or white under black pulses.
  void MeasureTuning();
  // Sampling started (again) with the working values as they are now.
  void StartSampling();
  // The phasing lines' rate, measured on them before the phasing wait:
  // the sampling restarted at it when it is another.
  void MeasureLineRate();
  // The lines that showed a picture under way given again as its first,
  // from the line start they tell.
  void ReplaySteadyLines(const std::vector<std::uint16_t>& waited);
  // Where lines of a stop tone among them end (0: none).
  std::size_t AfterStopTone(const std::vector<std::uint16_t>& lines);
  // The next line starts at sample position `at` (as the sampling counts
  // them): the slots are moved onto it and the samples before it dropped.
  void PlaceLine(double at);
  // After a line: the phasing lines that have come since measured; the
  // first that is no phasing line ends the measuring.
  void TrackPhasing();
  // The phasing lines read up to the picture (TrimPhasing), the next of
  // them starting at `lineStart` as the sampling counts.
  void ReadPhasingLines(double lineStart);
  // The slant and line start from all the phasing lines measured, and the
  // measuring ended; the next line placed on them unless the caller places
  // it.
  void EndPhasing(bool place = true);
  void MarkLine(LineMark& mark);
  void TakeBack(const LineMark& mark);
  // The line just drawn heard the stop tone (keyed, or plain from audio).
  bool StopToneHeard();

  // The window's title for the picture so far.
  void ShowProgress(bool ended);

  void ActOnKey(std::uint8_t scan);
  void Pan(int step);
  bool EscapeWhileStalled();
  void InstallKeyHook();
  void RemoveKeyHook();

  friend struct CaptureProbe;  // the tests' way to a given pan offset

  const ReceiverParams& params_;
  ReceiverSampling& sampling_;
  GraphicsLayer& layer_;
  DisplayState& display_;
  frontend::Console& console_;
  double screenAspect_;
  std::uint16_t maxX_ = 639;
  std::uint16_t maxY_ = 799;
  SampleWaitWatch watch_;
  PlainToneLines plainStop_{nullptr};
  FineLineState fineLine_;
  // The phasing lines measured while they come (while the fit is set), the
  // line start and slant they gave so far, the position of the fit's
  // sample 0 and the last line found to be phasing.
  std::optional<PhasingFit> phasing_;
  PhasingFit::Result phasingFit_;
  double phasingOrigin_ = 0.0;
  int trackedLines_ = 0;
  // The picture's lines have begun; the phasing lines' samples kept for
  // the tuning while the skip's are taken.
  bool picture_ = false;
  std::array<std::uint16_t, 3> smooth_{};
  std::uint32_t smoothAt_ = 0;
  bool collectTuning_ = false;
  std::vector<std::uint16_t> tuningHz_;
  LineMark before_, stopStart_;
  int stopRun_ = 0;
  // Lines since the run's first (heard or not), and those missed since its
  // last heard one.
  int stopSpan_ = 0, stopMissed_ = 0;
  bool samplingOn_ = false;
  bool hooked_ = false;
  input::RawKeyHook previousHook_;
  CaptureState state_;
};

// Receives one picture; panOffset is the view offset at the end.
CaptureResult CaptureImage(const ReceiverParams& params, ReceiverSampling& sampling, GraphicsLayer& layer,
                          frontend::Console& console, double screenAspect, std::int16_t& panOffset);

}  // namespace lumis
