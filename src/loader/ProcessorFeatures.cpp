/*
 * Asks CPUID leaf 1 on x86-64 and keeps the answer in a function-local static, initialised once
 * even when threads race to the first call; elsewhere, or without that leaf, the flags stay false.
 */
#include "loader/ProcessorFeatures.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace lumis {

namespace {

ProcessorFeatures Ask() {
  ProcessorFeatures features;
#if defined(__x86_64__)
  unsigned a = 0;
  unsigned b = 0;
  unsigned c = 0;
  unsigned d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d)) {
    features.CarrylessMultiply = (c & bit_PCLMUL) != 0;
    features.Ssse3 = (c & bit_SSSE3) != 0;
    features.Sse41 = (c & bit_SSE4_1) != 0;
    features.Popcnt = (c & bit_POPCNT) != 0;
  }
#endif
  return features;
}

}  // namespace

const ProcessorFeatures& Processor() {
  static const ProcessorFeatures features = Ask();
  return features;
}

}  // namespace lumis
