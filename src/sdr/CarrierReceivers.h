// Several stations out of one IQ input: each carrier demodulated and
// received by a receiver of its own, on a thread of its own, all fed from
// one reading of the input.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/edges/EdgeSource.h"
#include "platform/edges/InputChoice.h"
#include "sdr/IqFanOut.h"
#include "sdr/SignalLog.h"

namespace lumis::sdr {

class CarrierReceivers {
 public:
  // Opens the input and makes one source a carrier (each an offset from
  // the centre, or a frequency when the centre is known); false with
  // `error` set when the input cannot be had or a carrier lies outside it.
  bool Open(const edges::InputChoice& input, const std::vector<double>& carriersHz, std::string& error);

  // Runs `receive` with each carrier's source (and its place in the list)
  // on a thread of its own, and gives what each returned, when all are done.
  using Receive = std::function<int(std::unique_ptr<edges::EdgeSource> source, std::size_t carrier)>;
  std::vector<int> Run(const Receive& receive);

  // How good each carrier's signal was from moment to moment.
  const std::shared_ptr<SignalLog>& Log(std::size_t carrier) const { return logs_[carrier]; }

 private:
  std::unique_ptr<IqFanOut> fanOut_;
  std::vector<std::unique_ptr<edges::EdgeSource>> sources_;
  std::vector<std::shared_ptr<SignalLog>> logs_;
};

}  // namespace lumis::sdr
