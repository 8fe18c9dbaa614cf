// The tones of the fax start and stop signals, named once: the receiver
// listens for them (keyed between black and white, or as plain audio), the
// settings choose among them and the test transmitter sends them.
#pragma once

#include <array>
#include <cstddef>

namespace lumis::edges {

// The start tones of the two index-of-cooperation services.
inline constexpr double StartToneIoc576Hz = 300.0;
inline constexpr double StartToneIoc288Hz = 675.0;
// The two stop tones.
inline constexpr double StopToneHz = 450.0;
inline constexpr double LowStopToneHz = 200.0;

// The plain tones the audio is measured for, in the order of the tone
// meter's energies.
inline constexpr std::size_t PlainToneCount = 4;
using ToneSet = std::array<double, PlainToneCount>;
inline constexpr ToneSet PlainToneHz = {LowStopToneHz, StartToneIoc576Hz, StopToneHz, StartToneIoc288Hz};
// The stop tone's keying rate heard in the frequency.
inline constexpr double KeyedStopHz = StopToneHz;

}  // namespace lumis::edges
