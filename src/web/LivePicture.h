// The picture in progress as the web server's threads see it. The
// receiving thread hands it the reception's stage and rows (a
// ReceptionWatch); it keeps its own copy of the rows and publishes them to
// the shared snapshot only when the lock is free at once, so that the
// sample path never waits for a reader. Readers hold the lock only to copy
// what they need, never while they talk to a client.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "core/Palette.h"
#include "receiver/ReceptionWatch.h"

namespace lumis::web {

const char* StageName(ReceptionStage stage);

// What a reader takes from the snapshot.
struct LiveView {
  ReceptionStage Stage = ReceptionStage::Waiting;
  std::uint32_t Rows = 0;  // the picture's rows so far
  std::uint64_t Version = 0;
  Palette Colours{};
  std::optional<double> LevelDb;   // the input's level (dBFS RMS), when it has one
  std::optional<double> TuningHz;  // the picture's tuning, once measured
  // The rows changed since the reader's cursor, with their indices.
  std::vector<std::uint32_t> ChangedIndex;
  std::vector<ReceivedRows::Row> Changed;
  // A new picture began since the cursor: drop what was shown.
  bool Restarted = false;
};

// Where a reader stands: it has every row as of version Since, and of the
// rows changed since then those before ResumeAt (a read that stopped at
// its limit). Pending: the version to move to once the rest is read.
struct LiveCursor {
  std::uint64_t Since = 0;
  std::uint32_t ResumeAt = 0;
  std::uint64_t Pending = 0;
};

class LivePicture final : public ReceptionWatch {
 public:
  LivePicture();

  // On the receiving thread.
  void Stage(ReceptionStage stage) override;
  void Rows(const ReceivedRows& rows) override;
  void Tuning(double hz) override;

  // On the server's threads. The rows changed after the cursor, at most
  // `maxRows` of them, the earliest first; the cursor moves on past them.
  LiveView Read(LiveCursor& cursor, std::size_t maxRows) const;
  // Waits (at most `timeout`) until there is something newer than `since`
  // or Wake was called; the version now.
  std::uint64_t WaitNewer(std::uint64_t since, std::chrono::milliseconds timeout) const;
  // Ends every wait (the server stops).
  void Wake();

 private:
  struct Shared {
    ReceptionStage Stage = ReceptionStage::Waiting;
    std::uint64_t Version = 0;
    std::uint64_t StartedAt = 0;  // the version at which the picture began
    Palette Colours{};
    std::optional<double> TuningHz;
    std::vector<ReceivedRows::Row> Rows;
    std::vector<std::uint64_t> RowVersion;
  };
  // Copies the receiving thread's changes into the snapshot, waiting for
  // the lock only when asked (a reader holds it for a copy, never longer);
  // otherwise, when a reader held it, the next line tries again.
  void Publish(bool wait);
  void PublishLocked();

  // The receiving thread's own.
  std::vector<ReceivedRows::Row> rows_;
  std::uint32_t dirtyFrom_ = 0;  // the first row not yet published as it is
  ReceptionStage stage_ = ReceptionStage::Waiting;
  bool restarted_ = false;
  Palette colours_{};
  std::optional<double> tuning_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Shared shared_;
  bool woken_ = false;
};

}  // namespace lumis::web
