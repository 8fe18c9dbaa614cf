// One IQ input read once for several receivers on their own threads.
#include <gtest/gtest.h>

#include <complex>
#include <thread>
#include <vector>

#include "sdr/IqFanOut.h"

namespace lumis::sdr {
namespace {

// Counts 0, 1, 2, ... up to `total` samples, in reads of uneven size, with
// a pause ("nothing yet") now and then, as a pipe gives them.
class CountingInput final : public edges::IqInput {
 public:
  explicit CountingInput(std::size_t total) : total_(total) {}
  bool Open() override { return true; }
  long long Rate() const override { return 48000; }
  std::ptrdiff_t Read(std::complex<float>* iq, std::size_t pairs) override {
    if (++reads_ % 7 == 0) return NothingYet;
    if (next_ == total_) return Ended;
    const std::size_t n = std::min({pairs, total_ - next_, std::size_t{1000} + reads_ % 5 * 3001});
    for (std::size_t i = 0; i < n; ++i, ++next_) iq[i] = {static_cast<float>(next_), -static_cast<float>(next_)};
    return static_cast<std::ptrdiff_t>(n);
  }

 private:
  std::size_t total_, next_ = 0, reads_ = 0;
};

// Every sample until the channel ends, in reads of `size`.
std::vector<std::complex<float>> Drain(edges::IqInput& channel, std::size_t size) {
  std::vector<std::complex<float>> all, buffer(size);
  for (;;) {
    const std::ptrdiff_t n = channel.Read(buffer.data(), buffer.size());
    if (n == edges::IqInput::Ended) return all;
    all.insert(all.end(), buffer.begin(), buffer.begin() + n);
  }
}

TEST(IqFanOut, EveryChannelGetsEverySampleInOrder) {
  constexpr std::size_t Total = 3'000'000;  // more than the channels hold unread
  IqFanOut fanOut(std::make_unique<CountingInput>(Total));
  std::string error;
  ASSERT_TRUE(fanOut.Open(error)) << error;
  EXPECT_EQ(fanOut.Rate(), 48000);
  std::vector<std::unique_ptr<edges::IqInput>> channels;
  for (int k = 0; k < 3; ++k) channels.push_back(fanOut.Channel());
  fanOut.Start();
  std::vector<std::vector<std::complex<float>>> got(3);
  std::vector<std::thread> readers;
  for (std::size_t k = 0; k < 3; ++k) readers.emplace_back([&, k] { got[k] = Drain(*channels[k], 777 + 5000 * k); });
  for (std::thread& t : readers) t.join();
  for (std::size_t k = 0; k < 3; ++k) {
    ASSERT_EQ(got[k].size(), Total) << k;
    for (std::size_t i = 0; i < Total; i += 9973) ASSERT_EQ(got[k][i], std::complex<float>(i, -static_cast<float>(i))) << k;
    EXPECT_TRUE(channels[k]->Error().empty());
  }
}

// A receiver that is done (its channel closed) holds nobody up; one that
// has not read yet finds its samples held for it.
TEST(IqFanOut, AClosedChannelHoldsTheOthersUpNoLonger) {
  constexpr std::size_t Total = 2'000'000;
  IqFanOut fanOut(std::make_unique<CountingInput>(Total));
  std::string error;
  ASSERT_TRUE(fanOut.Open(error));
  auto quitter = fanOut.Channel();
  auto reader = fanOut.Channel();
  fanOut.Start();
  std::complex<float> first[10];
  while (quitter->Read(first, 10) == edges::IqInput::NothingYet) {
  }
  EXPECT_EQ(first[0], std::complex<float>(0, 0));
  quitter.reset();
  EXPECT_EQ(Drain(*reader, 4096).size(), Total);
}

// The fan-out going first ends its channels.
TEST(IqFanOut, ChannelsEndWhenTheFanOutGoes) {
  std::unique_ptr<edges::IqInput> channel;
  {
    IqFanOut fanOut(std::make_unique<CountingInput>(100'000'000));
    std::string error;
    ASSERT_TRUE(fanOut.Open(error));
    channel = fanOut.Channel();
    fanOut.Start();
    std::complex<float> some[100];
    while (channel->Read(some, 100) == edges::IqInput::NothingYet) {
    }
  }
  std::vector<std::complex<float>> rest(100000);
  std::ptrdiff_t n = 0;
  while ((n = channel->Read(rest.data(), rest.size())) != edges::IqInput::Ended) ASSERT_GE(n, 0);
}

}  // namespace
}  // namespace lumis::sdr
