#include <gtest/gtest.h>

#include "receiver/OperationResult.h"

namespace lumis {
namespace {

// The texts the receiving commands show; the range 1..255 is a signed test.
TEST(OperationResult, MessagesOfTheReceivingCommands) {
  const std::string fileProblem = "\x03" "File I/O problem, in graphics environment.";
  const std::string internal = "\x03" "Internal error, please report this error.";
  const struct {
    OperationResult Result;
    std::string Text;
  } cases[] = {
      {0, ""},
      {1, fileProblem},
      {101, fileProblem},
      {255, fileProblem},
      {256, internal},
      {1024, internal},
      {1025, internal},
      {1026, "\x03" "Image too small to save."},
      {1028, "\x03" "Time out reading radio signal."},
      {-1, internal},
      {-256, internal},
  };
  for (const auto& c : cases) EXPECT_EQ(ReceivingResultMessage(c.Result), c.Text) << c.Result;
}

// Show image: the same texts, without the time-out (no signal is received)
// and with one of its own for a name with none of the three extensions.
TEST(OperationResult, MessagesOfShowImage) {
  const std::string fileProblem = "\x03" "File I/O problem, in graphics environment.";
  const std::string internal = "\x03" "Internal error, please report this error.";
  const struct {
    OperationResult Result;
    std::string Text;
  } cases[] = {
      {0, ""},
      {1, fileProblem},
      {255, fileProblem},
      {1024, "\x03" "Unknown image format." "\r" "\x03" "Only FIG, GIF and TIF files" "\r" "\x03" "can be shown."},
      {1025, internal},
      {1026, "\x03" "Image too small to save."},
      {1028, internal},
      {-1, internal},
  };
  for (const auto& c : cases) EXPECT_EQ(ShowImageResultMessage(c.Result), c.Text) << c.Result;
}

TEST(OperationResult, TheSavedPicturesBoxNamesTheLastFile) {
  EXPECT_EQ(SavedPicturesMessage({}), "");
  EXPECT_EQ(SavedPicturesMessage({"31122359.FIG"}), "\x03" "Picture saved as\r\x03" "31122359.FIG");
  EXPECT_EQ(SavedPicturesMessage({"31122359.FIG", "31122359_1.FIG", "01010000.FIG"}),
            "\x03" "3 pictures saved,\r\x03" "the last as 01010000.FIG");
}

}  // namespace
}  // namespace lumis
