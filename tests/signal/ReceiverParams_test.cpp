/*
 * Checks how the words of a settings record become the receiver's working values, and which
 * numbers are worked out from them. The earlier tests fill a SettingsRecord, pass it to
 * ApplySettings and read the ReceiverParams it leaves. Some apply the changed record to the same
 * object again, because a rejected setting keeps what the earlier call put there. The later tests
 * call the calculations directly: sample rate and period, resolution marker, tone step, line step
 * and middle level. Of these, the tone step and the middle level wrap at 16 bits.
 */
#include <gtest/gtest.h>

#include <functional>

#include "signal/ReceiverParams.h"

namespace lumis {
namespace {

TEST(ReceiverParams, DefaultSettingsGiveTheMeteosatValues) {
  ReceiverParams p;
  p.LinesPerMinute = 0;  // everything must come from the settings
  ApplySettings(p, SettingsRecord());
  EXPECT_EQ(p.ComPort, 1);
  EXPECT_EQ(p.ClockFrequency, 1193180.0);
  EXPECT_EQ(p.LinesPerMinute, 240);
  EXPECT_EQ(p.CompressionFactor, 1.0);
  EXPECT_EQ(p.HalfPeriods, 0);
  EXPECT_EQ(p.RightToLeft, 1);
  EXPECT_EQ(p.BottomUp, 1);
  EXPECT_EQ(p.StartToneOn, 1);
  EXPECT_EQ(p.StartToneHz, 300);
  EXPECT_EQ(p.StopToneOn, 1);
  EXPECT_EQ(p.StopToneHz, 450);
  EXPECT_EQ(p.PhasingOn, 1);
  EXPECT_EQ(p.PhasingWhite, 0);
  EXPECT_EQ(p.BlackLevel, 1000);
  EXPECT_EQ(p.WhiteLevel, 5000);
  EXPECT_EQ(p.LevelRange, 4000);
}

// One row per (field, index): what that index must produce.
struct MappingCase {
  const char* What;
  // Where SetWord puts the index in the record, for instance 8 for the line rate and 24 for the
  // phasing.
  std::size_t Offset;
  std::uint16_t Index;
  std::function<bool(const ReceiverParams&)> Holds;
};

TEST(ReceiverParams, MappingTable) {
  // The compression choice names a ratio and the factor is its reciprocal: 3:4 gives 4/3, and 5:12
  // gives 12/5 = 2.4. A tone switched off still gets a frequency, 10000, instead of zero.
  const std::vector<MappingCase> cases = {
      {"COM1", 0, 0, [](auto& p) { return p.ComPort == 1; }},
      {"COM2", 0, 1, [](auto& p) { return p.ComPort == 2; }},
      {"60 lpm", 8, 0, [](auto& p) { return p.LinesPerMinute == 60; }},
      {"120 lpm", 8, 1, [](auto& p) { return p.LinesPerMinute == 120; }},
      {"240 lpm", 8, 2, [](auto& p) { return p.LinesPerMinute == 240; }},
      {"1:1", 10, 0, [](auto& p) { return p.CompressionFactor == 1.0; }},
      {"3:4", 10, 1, [](auto& p) { return p.CompressionFactor == 4.0 / 3.0; }},
      {"5:12", 10, 2, [](auto& p) { return p.CompressionFactor == 2.4; }},
      {"duty unknown", 12, 0, [](auto& p) { return p.HalfPeriods == 0; }},
      {"duty 50%", 12, 1, [](auto& p) { return p.HalfPeriods == 1; }},
      {"Left-right", 14, 0, [](auto& p) { return p.RightToLeft == 0; }},
      {"Right-left", 14, 1, [](auto& p) { return p.RightToLeft == 1; }},
      {"Up-down", 16, 0, [](auto& p) { return p.BottomUp == 0; }},
      {"Down-up", 16, 1, [](auto& p) { return p.BottomUp == 1; }},
      {"start off", 20, 0, [](auto& p) { return p.StartToneOn == 0 && p.StartToneHz == 10000; }},
      {"start 300", 20, 1, [](auto& p) { return p.StartToneOn == 1 && p.StartToneHz == 300; }},
      {"stop off", 22, 0, [](auto& p) { return p.StopToneOn == 0 && p.StopToneHz == 10000; }},
      {"stop 450", 22, 1, [](auto& p) { return p.StopToneOn == 1 && p.StopToneHz == 450; }},
      {"stop 200", 22, 2, [](auto& p) { return p.StopToneOn == 1 && p.StopToneHz == 200; }},
      {"phasing none", 24, 0, [](auto& p) { return p.PhasingOn == 0 && p.PhasingWhite == 0; }},
      {"phasing black", 24, 1, [](auto& p) { return p.PhasingOn == 1 && p.PhasingWhite == 0; }},
      {"phasing white", 24, 2, [](auto& p) { return p.PhasingOn == 1 && p.PhasingWhite == 1; }},
  };
  for (const auto& c : cases) {
    // A new record and new parameters for each row, so that an index set by one row cannot make a
    // later one pass.
    SettingsRecord s;
    s.SetWord(c.Offset, c.Index);
    ReceiverParams p;
    ApplySettings(p, s);
    EXPECT_TRUE(c.Holds(p)) << c.What;
  }
}

TEST(ReceiverParams, OutOfRangeIndexLeavesTheWorkingValue) {
  SettingsRecord s;
  // These four choices differ from the defaults (120 for 240 lpm, 200 for 450 Hz, white for black,
  // COM2 for COM1), so falling back to a default would show as well as taking a bad index.
  s.SetLpmChoice(1);
  s.SetStopToneChoice(2);
  s.SetPhasingChoice(2);
  s.SetSerialPortChoice(1);
  ReceiverParams p;
  ApplySettings(p, s);

  for (std::size_t offset : {0, 8, 10, 12, 14, 16, 20, 22, 24}) {
    // One past the last valid index: 3 for the settings with three choices, 2 for those with two.
    s.SetWord(offset, offset == 8 || offset == 10 || offset == 22 || offset == 24 ? 3 : 2);
  }
  ApplySettings(p, s);
  EXPECT_EQ(p.LinesPerMinute, 120);
  EXPECT_EQ(p.StopToneHz, 200);
  EXPECT_EQ(p.StopToneOn, 1);
  EXPECT_EQ(p.PhasingWhite, 1);
  EXPECT_EQ(p.ComPort, 2);
  EXPECT_EQ(p.CompressionFactor, 1.0);
  EXPECT_EQ(p.RightToLeft, 1);
  EXPECT_EQ(p.BottomUp, 1);
  EXPECT_EQ(p.StartToneOn, 1);
}

// No earlier ApplySettings has set a rate here, so the 240 is the one a new ReceiverParams starts
// with; a rate of zero would leave no usable sample rate.
TEST(ReceiverParams, FirstApplyWithDamagedLineRateKeepsAUsableRate) {
  SettingsRecord s;
  s.SetLpmChoice(3);
  ReceiverParams p;
  ApplySettings(p, s);
  EXPECT_EQ(p.LinesPerMinute, 240);
}

TEST(ReceiverParams, NegativeClockKeepsTheLastClock) {
  SettingsRecord s;
  s.SetTimerClockHz(1190000);
  ReceiverParams p;
  ApplySettings(p, s);
  s.SetTimerClockHz(-5);
  ApplySettings(p, s);
  EXPECT_EQ(p.ClockFrequency, 1190000.0);
  s.SetTimerClockHz(0);
  ApplySettings(p, s);
  EXPECT_EQ(p.ClockFrequency, 0.0);  // zero is meaningful: the sample period falls back
}

// The stored range of 1234 is ignored: the range is white minus black in 16 bits, worked out again
// at each ApplySettings.
TEST(ReceiverParams, LevelRangeComesFromTheLevelsAndWraps) {
  SettingsRecord s;
  s.SetStoredBlackLevel(5000);
  s.SetStoredWhiteLevel(1000);
  s.SetStoredLevelRange(1234);
  ReceiverParams p;
  ApplySettings(p, s);
  EXPECT_EQ(p.LevelRange, 61536);  // 1000 - 5000 mod 65536
  s.SetStoredWhiteLevel(7000);
  ApplySettings(p, s);
  EXPECT_EQ(p.LevelRange, 2000);
}

TEST(ReceiverParams, InitialLevels) {
  SettingsRecord s;
  s.SetStoredBlackLevel(1200);
  s.SetStoredWhiteLevel(2400);
  ReceiverParams p;
  InitReceiverParams(p, s);
  EXPECT_EQ(p.BlackLevel, 1200);
  EXPECT_EQ(p.WhiteLevel, 2400);
  EXPECT_EQ(p.LevelRange, 1200);
}

struct DerivedRow {
  std::uint16_t Lpm;
  double Fs;
  // Timer counts per sample, as whole counts and 256ths: 1193180 / 2560 = 466.0859, which is 466
  // and 22/256.
  SamplePeriodParts Period;
  std::uint16_t MarkerWhole, MarkerHalf;
  std::uint16_t Tone300, Tone450, Tone200, Tone10000;
};

// The sample rate is 640 samples a line: 240 lpm is 4 lines a second, so 2560. The marker is that
// rate for whole periods and half of it for half periods. A tone step is 512 * tone / rate, so 300
// Hz at 2560 gives 60.
TEST(ReceiverParams, DerivedValuesAtTheDefaultClock) {
  const DerivedRow rows[] = {
      {60, 640, {1864, 88}, 640, 320, 240, 360, 160, 8000},
      {120, 1280, {932, 44}, 1280, 640, 120, 180, 80, 4000},
      {240, 2560, {466, 22}, 2560, 1280, 60, 90, 40, 2000},
  };
  for (const auto& r : rows) {
    const double fs = SampleRate(r.Lpm);
    EXPECT_EQ(fs, r.Fs) << r.Lpm;
    EXPECT_EQ(SamplePeriod(1193180.0, fs), r.Period) << r.Lpm;
    EXPECT_EQ(ResolutionMarkerHz(fs, EdgesPerPeriod(0)), r.MarkerWhole) << r.Lpm;
    EXPECT_EQ(ResolutionMarkerHz(fs, EdgesPerPeriod(1)), r.MarkerHalf) << r.Lpm;
    EXPECT_EQ(ToneStep(300, fs), r.Tone300) << r.Lpm;
    EXPECT_EQ(ToneStep(450, fs), r.Tone450) << r.Lpm;
    EXPECT_EQ(ToneStep(200, fs), r.Tone200) << r.Lpm;
    EXPECT_EQ(ToneStep(10000, fs), r.Tone10000) << r.Lpm;
  }
}

TEST(ReceiverParams, ZeroClockUsesTheFallbackFrequency) {
  // 466 + 62/256 counts at 2560 samples a second is about 1193580 Hz, slightly above the default
  // clock, which would give 22/256.
  EXPECT_EQ(SamplePeriod(0.0, 2560), (SamplePeriodParts{466, 62}));
}

TEST(ReceiverParams, ToneStepRoundsHalvesUpAndKeepsLow16Bits) {
  EXPECT_EQ(ToneStep(5, 1024), 3);         // 2.5 rounds away from zero
  EXPECT_EQ(ToneStep(10000, 64), 14464);   // 80000 mod 65536
}

TEST(ReceiverParams, LineStepForBothAdaptersAndCompressions) {
  const double factors[] = {1.0, 4.0 / 3.0, 12.0 / 5.0};
  const std::uint16_t vga[] = {192, 144, 80};
  const std::uint16_t ega[] = {140, 105, 58};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(LineStep(0.75, factors[i]), vga[i]);
    EXPECT_EQ(LineStep(0.546, factors[i]), ega[i]);
  }
}

TEST(ReceiverParams, MidLevelHalvesThe16BitSum) {
  EXPECT_EQ(MidLevel(1000, 5000), 3000);
  EXPECT_EQ(MidLevel(40000, 30000), 2232);  // (70000 - 65536) div 2
  // An odd sum loses its half: 3 div 2 is 1.
  EXPECT_EQ(MidLevel(1, 2), 1);
}

}  // namespace
}  // namespace lumis
