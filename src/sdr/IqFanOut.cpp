#include "sdr/IqFanOut.h"

#include <algorithm>
#include <chrono>
#include <complex>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace lumis::sdr {

namespace {

// Samples a block, and blocks a channel may hold unread: at 250000 samples
// a second about four seconds, so that a channel busy saving a picture
// does not hold the others up.
constexpr std::size_t BlockPairs = 16384;
constexpr std::size_t HeldBlocks = 64;
// How long a channel's read waits for a block before saying nothing came.
constexpr auto ReadWait = std::chrono::milliseconds(100);

using Block = std::shared_ptr<const std::vector<std::complex<float>>>;

}  // namespace

struct IqFanOut::Shared {
  struct Queue {
    std::deque<Block> Blocks;
    std::size_t At = 0;  // pairs of the front block already read
    bool Closed = false;
  };
  std::unique_ptr<edges::IqInput> Input;
  std::mutex Lock;
  std::condition_variable Changed;
  std::vector<std::shared_ptr<Queue>> Queues;
  bool Ended = false;     // the input is over
  bool Stopping = false;  // the fan-out is going
  std::string Error;      // why the input failed
};

namespace {

class FanOutChannel final : public edges::IqInput {
 public:
  FanOutChannel(std::shared_ptr<IqFanOut::Shared> shared, std::shared_ptr<IqFanOut::Shared::Queue> queue, long long rate)
      : shared_(std::move(shared)), queue_(std::move(queue)), rate_(rate) {}
  ~FanOutChannel() override {
    const std::lock_guard lock(shared_->Lock);
    queue_->Closed = true;
    queue_->Blocks.clear();
    shared_->Changed.notify_all();
  }

  bool Open() override { return true; }
  long long Rate() const override { return rate_; }

  std::ptrdiff_t Read(std::complex<float>* iq, std::size_t pairs) override {
    std::unique_lock lock(shared_->Lock);
    const auto ready = [&] { return !queue_->Blocks.empty() || shared_->Ended || shared_->Stopping; };
    if (!shared_->Changed.wait_for(lock, ReadWait, ready)) return NothingYet;
    if (queue_->Blocks.empty()) {
      error_ = shared_->Error;
      return Ended;
    }
    const std::vector<std::complex<float>>& front = *queue_->Blocks.front();
    const std::size_t n = std::min(pairs, front.size() - queue_->At);
    std::copy_n(front.begin() + static_cast<std::ptrdiff_t>(queue_->At), n, iq);
    queue_->At += n;
    if (queue_->At == front.size()) {
      queue_->Blocks.pop_front();
      queue_->At = 0;
      shared_->Changed.notify_all();
    }
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::shared_ptr<IqFanOut::Shared> shared_;
  std::shared_ptr<IqFanOut::Shared::Queue> queue_;
  long long rate_;
};

// The reading thread: block after block to every open channel.
void ReadInput(IqFanOut::Shared& shared) {
  for (;;) {
    auto block = std::make_shared<std::vector<std::complex<float>>>(BlockPairs);
    const std::ptrdiff_t n = shared.Input->Read(block->data(), block->size());
    std::unique_lock lock(shared.Lock);
    if (shared.Stopping) return;
    if (n == edges::IqInput::Ended) {
      shared.Ended = true;
      shared.Error = shared.Input->Error();
      shared.Changed.notify_all();
      return;
    }
    if (n == edges::IqInput::NothingYet) continue;
    block->resize(static_cast<std::size_t>(n));
    const Block shared_block = std::move(block);
    for (const auto& queue : shared.Queues) {
      shared.Changed.wait(lock, [&] { return queue->Closed || shared.Stopping || queue->Blocks.size() < HeldBlocks; });
      if (shared.Stopping) return;
      if (!queue->Closed) queue->Blocks.push_back(shared_block);
    }
    shared.Changed.notify_all();
    // Nobody left to read for.
    if (std::all_of(shared.Queues.begin(), shared.Queues.end(), [](const auto& q) { return q->Closed; })) return;
  }
}

}  // namespace

IqFanOut::IqFanOut(std::unique_ptr<edges::IqInput> input) : shared_(std::make_shared<Shared>()) {
  shared_->Input = std::move(input);
}

IqFanOut::~IqFanOut() {
  {
    const std::lock_guard lock(shared_->Lock);
    shared_->Stopping = true;
    shared_->Changed.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

bool IqFanOut::Open(std::string& error) {
  if (shared_->Input->Open()) return true;
  error = shared_->Input->Error();
  return false;
}

long long IqFanOut::Rate() const { return shared_->Input->Rate(); }

std::unique_ptr<edges::IqInput> IqFanOut::Channel() {
  auto queue = std::make_shared<Shared::Queue>();
  shared_->Queues.push_back(queue);
  return std::make_unique<FanOutChannel>(shared_, queue, Rate());
}

void IqFanOut::Start() {
  thread_ = std::thread([shared = shared_] { ReadInput(*shared); });
}

}  // namespace lumis::sdr
