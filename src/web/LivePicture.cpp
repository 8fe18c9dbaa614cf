/*
 * Carries a picture from the receiving thread to the server's threads. The receiving thread
 * gathers rows, stage, palette and tuning in its own members, then publishes them to shared_ under
 * the mutex with a new version number. Each published row carries the version that last changed
 * it, which is how Read picks the rows a cursor lacks. WaitNewer sleeps until the version passes
 * the one the reader knows.
 */
#include "web/LivePicture.h"

#include <algorithm>

namespace lumis::web {

const char* StageName(ReceptionStage stage) {
  switch (stage) {
    case ReceptionStage::Waiting: return "waiting";
    case ReceptionStage::Phasing: return "phasing";
    case ReceptionStage::Receiving: return "receiving";
    case ReceptionStage::Stopped: return "stopped";
  }
  return "";
}

LivePicture::LivePicture() {
  shared_.Colours = colours_ = GreyRampPalette();
}

void LivePicture::Stage(ReceptionStage stage) {
  if (stage == ReceptionStage::Waiting && stage_ != ReceptionStage::Waiting) {
    // A new picture: the rows of the last one go.
    rows_.clear();
    dirtyFrom_ = 0;
    restarted_ = true;
    tuning_.reset();
  }
  stage_ = stage;
  Publish(true);
}

void LivePicture::Rows(const ReceivedRows& rows) {
  const std::uint32_t count = rows.Count();
  // The last row seen may have changed, and any row from a shorter count on.
  const auto seen = static_cast<std::uint32_t>(rows_.size());
  // With 10 rows seen and 12 now, copying starts at row 9: the old last row again, then the two
  // new ones.
  const std::uint32_t from = std::min(seen, count) > 0 ? std::min(seen, count) - 1 : 0;
  rows_.resize(count);
  for (std::uint32_t r = from; r < count; ++r) rows.Read(r, rows_[r]);
  // The minimum keeps rows from earlier calls marked when their publishing was skipped.
  dirtyFrom_ = std::min(dirtyFrom_, from);
  stage_ = ReceptionStage::Receiving;
  colours_ = rows.Colours();
  Publish(false);
}

void LivePicture::Tuning(double hz) {
  tuning_ = hz;
  Publish(true);
}

void LivePicture::Publish(bool wait) {
  std::unique_lock lock(mutex_, std::defer_lock);
  if (wait) {
    lock.lock();
  } else if (!lock.try_lock()) {
    // Nothing is lost here: dirtyFrom_ and restarted_ stay set, so the next publish carries these
    // changes too.
    return;
  }
  PublishLocked();
  lock.unlock();
  changed_.notify_all();
}

void LivePicture::PublishLocked() {
  Shared& s = shared_;
  // The version rises on every publish, even without new rows, so a change of stage or tuning also
  // ends a wait.
  const std::uint64_t version = ++s.Version;
  if (restarted_) {
    s.StartedAt = version;
    restarted_ = false;
  }
  const auto count = static_cast<std::uint32_t>(rows_.size());
  s.Rows.resize(count);
  s.RowVersion.resize(count);
  for (std::uint32_t r = dirtyFrom_; r < count; ++r) {
    s.Rows[r] = rows_[r];
    s.RowVersion[r] = version;
  }
  dirtyFrom_ = count;
  s.Stage = stage_;
  s.Colours = colours_;
  s.TuningHz = tuning_;
}

LiveView LivePicture::Read(LiveCursor& cursor, std::size_t maxRows) const {
  const std::lock_guard lock(mutex_);
  const Shared& s = shared_;
  LiveView view;
  view.Stage = s.Stage;
  view.Rows = static_cast<std::uint32_t>(s.Rows.size());
  view.Version = s.Version;
  view.Colours = s.Colours;
  view.TuningHz = s.TuningHz;
  if (cursor.Since < s.StartedAt) {
    view.Restarted = true;
    cursor = {};
  }
  // A row is new to the reader when it changed after the cursor's version.
  const auto count = static_cast<std::uint32_t>(s.Rows.size());
  if (cursor.Pending == 0) cursor.Pending = s.Version;
  std::uint32_t r = cursor.ResumeAt;
  for (; r < count && view.Changed.size() < maxRows; ++r) {
    // Rows skipped here don't count towards maxRows, which limits the rows copied, not those
    // looked at.
    if (s.RowVersion[r] <= cursor.Since) continue;
    view.ChangedIndex.push_back(r);
    view.Changed.push_back(s.Rows[r]);
  }
  if (r < count) {
    cursor.ResumeAt = r;  // the rest on the next read
  } else {
    // Rows before ResumeAt that changed meanwhile are newer than Pending,
    // so the next read finds them.
    cursor.Since = cursor.Pending;
    cursor.ResumeAt = 0;
    cursor.Pending = 0;
  }
  return view;
}

std::uint64_t LivePicture::WaitNewer(std::uint64_t since, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // woken_ is never cleared, so after Wake each later wait returns at once. The version returned
  // may therefore equal `since`, as it may after a timeout.
  changed_.wait_for(lock, timeout, [&] { return shared_.Version > since || woken_; });
  return shared_.Version;
}

void LivePicture::Wake() {
  {
    // Set under the mutex, so that a waiter between testing its condition and falling asleep can't
    // miss the notice.
    const std::lock_guard lock(mutex_);
    woken_ = true;
  }
  changed_.notify_all();
}

}  // namespace lumis::web
