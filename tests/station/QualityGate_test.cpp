/*
 * Checks that GateFailure puts the missed limit into words and returns an empty string for a
 * picture that passes.
 */
#include <gtest/gtest.h>

#include "station/QualityGate.h"

namespace lumis::station {
namespace {

TEST(QualityGate, PicturesBelowEitherLimitFail) {
  const QualityGate gate{30, 40};
  struct Case {
    int Rows;
    std::optional<int> Quality;
    const char* Failure;
  };
  // Both limits are inclusive. Where both are missed (10 rows, quality 0) the quality is named; an
  // unknown quality is not judged.
  const Case cases[] = {{40, 30, ""},
                        {500, 100, ""},
                        {39, 90, "39 rows, fewer than 40"},
                        {500, 29, "quality 29 below 30"},
                        {10, 0, "quality 0 below 30"},
                        {40, std::nullopt, ""},
                        {39, std::nullopt, "39 rows, fewer than 40"}};
  for (const Case& c : cases) EXPECT_EQ(GateFailure(gate, c.Rows, c.Quality), c.Failure) << c.Rows;
  EXPECT_EQ(GateFailure(QualityGate{}, 0, 0), "");
}

}  // namespace
}  // namespace lumis::station
