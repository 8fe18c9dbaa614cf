// The detector's samples low-passed to the picture's own band before they
// become grey. At full resolution one sample is one picture element, so
// the finest detail a picture holds lies at half a cycle an element; the
// detector's noise rises with frequency (a discriminator's noise grows
// with the square of it), so most of it lies near that edge. A short
// symmetric filter that passes the coarser detail and halves the finest
// takes most of that noise off and keeps a one-element line drawn.
#pragma once

#include <cstddef>
#include <vector>

namespace lumis {

class ElementLowPass {
 public:
  ElementLowPass();

  // `n` samples of one line, in the order they were sent, filtered into
  // `out` (n of them); before the first and after the last the line is
  // taken to go on as it ends, so that its edges keep their level.
  void Apply(const float* in, std::size_t n, float* out) const;

  // Half the filter's length: each output looks so many samples either side.
  std::size_t Reach() const { return taps_.size() / 2; }

 private:
  std::vector<float> taps_;
};

}  // namespace lumis
