/*
 * Checks a picture's quality, when known, and then its rows, and words the first shortfall; a
 * value equal to its minimum passes.
 */
#include "station/QualityGate.h"

namespace lumis::station {

std::string GateFailure(const QualityGate& gate, int rows, std::optional<int> quality) {
  if (quality && *quality < gate.MinQuality)
    return "quality " + std::to_string(*quality) + " below " + std::to_string(gate.MinQuality);
  if (rows < gate.MinRows) return std::to_string(rows) + " rows, fewer than " + std::to_string(gate.MinRows);
  return {};
}

}  // namespace lumis::station
