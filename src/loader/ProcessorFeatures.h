// Which of the instructions the loader's fast paths need this processor
// has. One question to the processor, asked once: under a hypervisor each
// such question is a trip out of the virtual machine.
#pragma once

namespace lumis {

struct ProcessorFeatures {
  bool CarrylessMultiply = false;  // PCLMULQDQ
  bool Ssse3 = false;
  bool Sse41 = false;
  bool Popcnt = false;
};

const ProcessorFeatures& Processor();

}  // namespace lumis
