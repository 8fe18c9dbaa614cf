#include "signal/CarrierCanceller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "signal/Median.h"
namespace lumis {

namespace {

constexpr std::size_t LookSize = 512;
// Not a whole number of lines at any fax line rate, so that the looks
// fall on different parts of lines: a picture whose lines are alike does
// not show the same peak look after look.
constexpr double LookEverySeconds = 2.26;
constexpr double ThinnedRate = 8000.0;
// The band a carrier can disturb a fax receiver in: an SSB receiver's
// audio.
constexpr double LowestHz = 300.0, HighestHz = 3400.0;
// Peaks kept from one look; their power (three bins) against the look's.
constexpr std::size_t PeaksALook = 6;
constexpr double LeastShare = 0.008, MostShare = 0.7;
// Where a fax signal lies (its tones and a little beyond, a receiver tuned
// a little off included), and how much of it there must be beside a
// steady tone, against the tone, for the tone to be a carrier.
constexpr double FaxLowHz = 1300.0, FaxHighHz = 2500.0;
constexpr double LeastBeside = 0.5;
constexpr long ToneBins = 3;
// One peak again: within this many bins and decibels.
constexpr double SameBins = 1.5, SameDb = 3.0;
constexpr int LooksToTrack = 3;
// Near a carrier already tracked.
constexpr double NearHz = 15.0;

}  // namespace

CarrierCanceller::CarrierCanceller() : fft_(LookSize), look_(LookSize) {
  for (std::size_t k = 0; k < LookSize; ++k)
    taper_.push_back(static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (static_cast<double>(k) + 0.5) / LookSize)));
}

void CarrierCanceller::Start(double sampleRate) {
  rate_ = sampleRate;
  thin_ = std::max<std::size_t>(1, static_cast<std::size_t>(sampleRate / ThinnedRate));
  lookAt_ = thinAt_ = 0;
  thinSum_ = 0.0f;
  position_ = nextLook_ = 0;
  candidates_.clear();
  lines_.clear();
  trackers_.clear();
  for (std::atomic<double>& hz : removed_) hz.store(0.0);
}

void CarrierCanceller::Clean(float* audio, std::size_t n) {
  for (CarrierTracker& tracker : trackers_) {
    tracker.Feed(audio, n);
    if (tracker.Removing()) Note(tracker.Hz());
  }
  std::erase_if(trackers_, [](const CarrierTracker& t) { return t.Lost(); });

  // The looks see the audio with the carriers found taken out.
  std::size_t i = 0;
  while (i < n) {
    if (lookAt_ == 0 && thinAt_ == 0 && position_ < nextLook_) {
      const auto skip = static_cast<std::size_t>(std::min<std::uint64_t>(nextLook_ - position_, n - i));
      position_ += skip;
      i += skip;
      continue;
    }
    thinSum_ += audio[i++];
    ++position_;
    if (++thinAt_ < thin_) continue;
    look_[lookAt_] = {taper_[lookAt_] * thinSum_, 0.0f};
    thinSum_ = 0.0f;
    thinAt_ = 0;
    if (++lookAt_ == LookSize) {
      lookAt_ = 0;
      nextLook_ = position_ + static_cast<std::uint64_t>(LookEverySeconds * rate_) - LookSize * thin_;
      Look();
    }
  }
}

void CarrierCanceller::Look() {
  fft_.Transform(look_.data());
  const double binHz = rate_ / static_cast<double>(thin_) / LookSize;
  std::vector<double> power(LookSize / 2);
  double total = 0.0;
  for (std::size_t k = 1; k < power.size(); ++k) {
    power[k] = std::norm(look_[k]);
    total += power[k];
  }
  if (total <= 0.0) {
    candidates_.clear();
    return;
  }
  const auto low = std::max<std::size_t>(2, static_cast<std::size_t>(LowestHz / binHz));
  const auto high = std::min(power.size() - 3, static_cast<std::size_t>(HighestHz / binHz));
  std::vector<Line> peaks;
  for (std::size_t k = low; k <= high; ++k) {
    if (!(power[k] > power[k - 1] && power[k] >= power[k + 1])) continue;
    const double share = (power[k - 1] + power[k] + power[k + 1]) / total;
    if (share < LeastShare / 4) continue;
    // Between the bins: a Gaussian through the three.
    const double before = std::log(power[k - 1] + 1e-30), at = std::log(power[k]), after = std::log(power[k + 1] + 1e-30);
    const double curve = before - 2.0 * at + after;
    const double part = curve < 0.0 ? std::clamp(0.5 * (before - after) / curve, -0.5, 0.5) : 0.0;
    peaks.push_back({(static_cast<double>(k) + part) * binHz, share});
  }
  // Keying (a start or stop tone, a picture's pattern repeated line after
  // line) makes steady lines too, evenly spaced: a peak with two steady
  // neighbours in a row spaced alike is one of them, not a carrier. (A
  // line of the look before at the same place tells a steady line from
  // the picture's passing peaks; weaker peaks count as lines, not as
  // carriers.)
  const double near = SameBins * binHz;
  const auto steady = [&](double hz, double least) {
    for (const Line& q : peaks) {
      if (std::fabs(q.Hz - hz) >= near || q.Share < least) continue;
      for (const Line& b : lines_)
        if (std::fabs(b.Hz - hz) < near && std::fabs(10.0 * std::log10(b.Share / q.Share)) < SameDb) return true;
    }
    return false;
  };
  const auto keyed = [&](const Line& p) {
    for (const Line& q : peaks) {
      const double spacing = q.Hz - p.Hz;
      if (std::fabs(spacing) < 2 * near || q.Share < p.Share / 4 || !steady(q.Hz, p.Share / 4)) continue;
      if (steady(p.Hz - spacing, LeastShare / 4) || steady(q.Hz + spacing, LeastShare / 4)) return true;
    }
    return false;
  };
  std::vector<Line> single;
  for (const Line& p : peaks)
    if (p.Share >= LeastShare && p.Share <= MostShare && !keyed(p)) single.push_back(p);
  lines_.clear();
  for (const Line& p : peaks) lines_.push_back({p.Hz, p.Share});
  peaks = std::move(single);
  std::sort(peaks.begin(), peaks.end(), [](const Line& a, const Line& b) { return a.Share > b.Share; });
  if (peaks.size() > PeaksALook) peaks.resize(PeaksALook);

  Permit(power, binHz);
  std::vector<Candidate> seen;
  for (const Line& peak : peaks) {
    Candidate c{peak.Hz, 10.0 * std::log10(peak.Share), 1};
    for (const Candidate& before : candidates_)
      if (std::fabs(before.Hz - c.Hz) < SameBins * binHz && std::fabs(before.Db - c.Db) < SameDb) c.Looks = before.Looks + 1;
    if (c.Looks < LooksToTrack) {
      seen.push_back(c);
    } else if (!Taken(c.Hz) && trackers_.size() < MostCarriers) {
      trackers_.emplace_back(rate_, c.Hz);
    }
  }
  candidates_ = std::move(seen);
}

bool CarrierCanceller::Taken(double hz) const {
  for (const CarrierTracker& t : trackers_)
    if (std::fabs(t.Hz() - hz) < NearHz) return true;
  return false;
}

void CarrierCanceller::Permit(const std::vector<double>& power, double binHz) {
  // The noise's level a bin, from the bins outside the fax band (their
  // median, so that a carrier there does not count).
  std::vector<double> outside;
  const auto bin = [&](double hz) { return static_cast<long>(std::lround(hz / binHz)); };
  const long last = static_cast<long>(power.size()) - 1;
  for (long k = std::max(1L, bin(LowestHz)); k <= std::min(last, bin(HighestHz)); ++k)
    if (k < bin(FaxLowHz) || k > bin(FaxHighHz)) outside.push_back(power[static_cast<std::size_t>(k)]);
  const double noise = outside.empty() ? 0.0 : MedianInPlace(outside);
  const auto near = [&](long k) {
    for (const CarrierTracker& t : trackers_)
      if (std::labs(k - bin(t.Hz())) <= ToneBins) return true;
    return false;
  };
  double beside = 0.0;
  for (long k = bin(FaxLowHz); k <= std::min(last, bin(FaxHighHz)); ++k)
    if (!near(k)) beside += power[static_cast<std::size_t>(k)] - noise;
  std::vector<double> tones;
  for (const CarrierTracker& t : trackers_) {
    double tone = 0.0;
    for (long k = std::max(1L, bin(t.Hz()) - ToneBins); k <= std::min(last, bin(t.Hz()) + ToneBins); ++k)
      tone += power[static_cast<std::size_t>(k)];
    tones.push_back(tone);
  }
  // Of several steady tones, the strongest may be the fax signal's own
  // (the phasing lines' black): it counts as the signal beside the others.
  const double strongest = tones.empty() ? 0.0 : *std::max_element(tones.begin(), tones.end());
  for (std::size_t i = 0; i < trackers_.size(); ++i)
    trackers_[i].Permit(tones[i] < strongest || beside >= LeastBeside * tones[i]);
}

void CarrierCanceller::Note(double hz) {
  // A carrier found again near one already noted is the same one, moved.
  for (std::atomic<double>& noted : removed_) {
    const double was = noted.load();
    if (was == 0.0 || std::fabs(was - hz) < NearHz) {
      noted.store(hz);
      return;
    }
  }
}

std::vector<double> CarrierCanceller::Removed() const {
  std::vector<double> hz;
  for (const std::atomic<double>& noted : removed_)
    if (const double f = noted.load(); f != 0.0) hz.push_back(f);
  return hz;
}

}  // namespace lumis
