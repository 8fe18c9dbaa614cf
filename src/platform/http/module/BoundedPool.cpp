/*
 * Runs jobs on a fixed set of threads fed from one mutex-guarded queue; a full queue blocks the
 * enqueuer, and shutdown joins the workers once they have drained it.
 */
#include "platform/http/module/BoundedPool.h"

namespace lumis::http {

BoundedPool::BoundedPool(std::size_t threads, std::size_t queued) : most_(queued) {
  for (std::size_t n = 0; n < threads; ++n) workers_.emplace_back([this] { Work(); });
}

BoundedPool::~BoundedPool() { shutdown(); }

void BoundedPool::enqueue(std::function<void()> job) {
  std::unique_lock lock(mutex_);
  // Closing ends this wait too, or a caller blocked on a full queue would hang.
  room_.wait(lock, [&] { return jobs_.size() < most_ || closing_; });
  jobs_.push_back(std::move(job));
  lock.unlock();
  ready_.notify_one();
}

void BoundedPool::shutdown() {
  {
    const std::lock_guard lock(mutex_);
    closing_ = true;
  }
  ready_.notify_all();
  room_.notify_all();
  for (std::thread& t : workers_) {
    // The destructor calls shutdown again, so threads already joined are skipped.
    if (t.joinable()) t.join();
  }
}

void BoundedPool::Work() {
  for (;;) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return !jobs_.empty() || closing_; });
    if (jobs_.empty()) return;  // closing, and every connection taken was served
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    room_.notify_one();
    job();
  }
}

}  // namespace lumis::http
