// Which received pictures a station keeps: a false start on noise gives a
// "picture" of nothing, which a gallery of charts is better without.
#pragma once

#include <optional>
#include <string>

namespace lumis::station {

struct QualityGate {
  int MinQuality = 0;  // 0..100
  int MinRows = 0;
};

// Why the picture fails the gate ("quality 12 below 30"), empty when it
// passes. A picture whose quality is unknown is judged by its rows.
std::string GateFailure(const QualityGate& gate, int rows, std::optional<int> quality);

}  // namespace lumis::station
