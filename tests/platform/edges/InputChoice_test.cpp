#include <gtest/gtest.h>

#include "platform/edges/InputChoice.h"

namespace lumis::edges {
namespace {

TEST(InputChoice, ReadsEveryFormOfTheOption) {
  struct Case {
    const char* Text;
    InputKind Kind;
    const char* Name;
    Pacing Pace;
  };
  for (const Case c : {Case{"serial", InputKind::Serial, "", Pacing::RealTime},
                       Case{"audio", InputKind::Audio, "", Pacing::RealTime},
                       Case{"audio:USB Audio Device", InputKind::Audio, "USB Audio Device", Pacing::RealTime},
                       Case{"wav:fax.wav", InputKind::Recording, "fax.wav", Pacing::RealTime},
                       Case{"wav:fax.wav,fast", InputKind::Recording, "fax.wav", Pacing::Fast},
                       Case{"wav:a,b.flac,realtime", InputKind::Recording, "a,b.flac", Pacing::RealTime},
                       Case{"wav:/tmp/x,y", InputKind::Recording, "/tmp/x,y", Pacing::RealTime}}) {
    InputChoice choice;
    std::string error;
    ASSERT_TRUE(ParseInputChoice(c.Text, choice, error)) << c.Text << ": " << error;
    EXPECT_EQ(choice.Kind, c.Kind) << c.Text;
    EXPECT_EQ(choice.Name, c.Name) << c.Text;
    EXPECT_EQ(choice.Pace, c.Pace) << c.Text;
  }
  for (const char* bad : {"", "wav:", "wav:,fast", "com1", "Serial", "file:x.wav"}) {
    InputChoice choice;
    std::string error;
    EXPECT_FALSE(ParseInputChoice(bad, choice, error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

TEST(InputChoice, AMissingRecordingIsReportedWhenOpened) {
  InputChoice choice;
  std::string error;
  ASSERT_TRUE(ParseInputChoice("wav:/nonexistent/fax.wav", choice, error));
  EXPECT_EQ(OpenEdgeSource(choice, error), nullptr);
  EXPECT_NE(error.find("/nonexistent/fax.wav"), std::string::npos) << error;
}

}  // namespace
}  // namespace lumis::edges
