// Where the receiver's edges come from: a source delivers the accepted edges
// of the squared receiver audio as readings of a 16-bit down-counter running
// at TimerHz, the way the interval timer was latched at each DSR interrupt.
#pragma once

#include <cstdint>
#include <string>

namespace lumis::edges {

class AudioInput;

// The count rate of the timer the readings come from: the PC interval
// timer's nominal input clock. It is fixed, like the hardware was; the
// program's clock setting tells the program what this rate is, so changing
// that setting stretches or shrinks the sample period against it (which is
// how slant is corrected).
inline constexpr double TimerHz = 1193180.0;

enum class EdgeMode : std::uint8_t {
  WholePeriods,  // only DSR becoming active: an interval is a whole period
  HalfPeriods,   // every DSR change: an interval is a half period
};

// Takes the accepted edges. A live source calls it from its own thread (one
// producer); a pulled source from the thread that pulls.
class EdgeSink {
 public:
  virtual void OnEdge(std::uint16_t timerReading) = 0;
  // An input that measures the tone's frequency itself (the discriminator)
  // delivers, instead of edges, how far the tone's phase turned (in whole
  // turns) from the previous reading to this one, and whether the tone had
  // faded into the noise meanwhile.
  virtual void OnAdvance(std::uint16_t timerReading, float turns, bool faded) = 0;

 protected:
  ~EdgeSink() = default;
};

class EdgeSource {
 public:
  virtual ~EdgeSource() = default;

  // DSR changes seen within a short probe window on the given port (1 or 2),
  // without starting to sample. A recording is looked at from where it
  // stands and left there. Error() says why when the input could not even
  // be opened.
  virtual std::uint32_t ProbeChanges(std::uint8_t port) = 0;

  // Starts delivering edges to sink. The reading 0xFFFF stands for the moment
  // of the start (the counter was just loaded with 65535). False when the
  // source cannot start; Error() says why.
  virtual bool Start(std::uint8_t port, EdgeMode mode, EdgeSink& sink) = 0;

  // Called while the consumer waits for samples. A pulled source delivers
  // its next stretch of edges on the caller's thread (paced to real time
  // when asked); a live source just waits a moment. False once the input
  // has ended and no more edges will come.
  virtual bool Pull() = 0;

  // Stops delivering; afterwards the sink is no longer called.
  virtual void Stop() = 0;

  // A recording that has come to its end brings nothing more until it is
  // started again from its beginning, where it can go back (a file, not a
  // pipe; a live input never ends so).
  virtual bool AtEnd() const { return false; }
  virtual bool CanRewind() const { return false; }
  virtual bool Rewind() { return false; }

  // A live device that may come back after it failed (the sound card, its
  // sound server restarted or its USB card plugged in again): a failure
  // ends the picture as a lost signal, and the input can be opened again.
  virtual bool Reopens() const { return false; }

  // The audio side of an input that hears the receiver's audio; none for
  // the serial interface, which only sees DSR.
  virtual AudioInput* Audio() { return nullptr; }

  // Seconds of input the source has taken in since it was made, whether it
  // held edges or silence: a recording's position, a live input's running
  // time. A lost signal shows as this going on while no edges come.
  virtual double InputSeconds() const = 0;

  const std::string& Error() const { return error_; }

 protected:
  std::string error_;
};

}  // namespace lumis::edges
