// Build-time tool: the sample recording's chart (transmitter/SampleChart.h)
// as a binary PGM grey map for `lumis generate`.
//
//   testchart OUT.pgm SENT-BLACK-HZ SENT-WHITE-HZ
#include <cstdio>
#include <cstdlib>

#include "transmitter/SampleChart.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: testchart OUT.pgm SENT-BLACK-HZ SENT-WHITE-HZ\n");
    return 2;
  }
  const double sentBlack = std::atof(argv[2]), sentWhite = std::atof(argv[3]);
  if (!(sentWhite > sentBlack)) {
    std::fprintf(stderr, "testchart: white must lie above black\n");
    return 2;
  }
  const auto lines = lumis::SampleChart(sentBlack, sentWhite);
  FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "testchart: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fprintf(out, "P5\n%d %d\n255\n", lumis::SampleChartWidth, lumis::SampleChartLines);
  std::fwrite(lines.data(), 1, lines.size(), out);
  return std::fclose(out) == 0 ? 0 : 1;
}
