/*
 * Checks the JSON and base64 text made from a live view, using small hand-built views whose
 * expected strings can be worked out by hand.
 */
#include "web/LiveEvents.h"

#include <gtest/gtest.h>

namespace lumis::web {
namespace {

TEST(LiveEvents, Base64AsPythonWritesIt) {
  // Python's base64.b64encode.
  const std::uint8_t bytes[] = {0xFF, 0x00, 0x10, 0x83, 0x61};
  EXPECT_EQ(Base64(bytes, 0), "");
  // The eight bits of 0xFF split into 111111, which is /, and 11 filled up with zeros to 110000,
  // which is w; two = complete the group of four.
  EXPECT_EQ(Base64(bytes, 1), "/w==");
  EXPECT_EQ(Base64(bytes, 2), "/wA=");
  EXPECT_EQ(Base64(bytes, 3), "/wAQ");
  EXPECT_EQ(Base64(bytes, 5), "/wAQg2E=");
}

TEST(LiveEvents, StatusCarriesThePaletteAndTheSlot) {
  LiveView view;
  view.Stage = ReceptionStage::Phasing;
  view.Rows = 12;
  view.Colours = GreyRampPalette();
  view.Colours[0] = {0, 0, 0};
  view.Colours[1] = {63, 63, 63};
  view.Colours[2] = {32, 0, 63};
  const nlohmann::json coming = nlohmann::json::parse(R"([{"utc": "2027-01-04T10:00:00Z", "in_seconds": 60,
      "open": true, "station": "NMF", "chart": "Sea state"}])");
  const nlohmann::json status = StatusJson(view, coming);
  EXPECT_EQ(status["state"], "phasing");
  EXPECT_EQ(status["receiving"], true);
  EXPECT_EQ(status["rows"], 12);
  EXPECT_EQ(status["station"], "NMF");
  EXPECT_EQ(status["chart"], "Sea state");
  EXPECT_EQ(status["next"], coming[0]);
  ASSERT_EQ(status["palette"].size(), 16u);
  // 6-bit levels widened: 32 x 255 / 63 = 129.5, to 130 (0x82).
  EXPECT_EQ(status["palette"][0], "#000000");
  EXPECT_EQ(status["palette"][1], "#ffffff");
  EXPECT_EQ(status["palette"][2], "#8200ff");
  EXPECT_EQ(status["width"], 640);
  EXPECT_TRUE(status["level_db"].is_null());
  EXPECT_TRUE(status["tuning_hz"].is_null());
  view.LevelDb = -23.5;
  view.TuningHz = 8.0;
  EXPECT_EQ(StatusJson(view, coming)["level_db"], -23.5);
  EXPECT_EQ(StatusJson(view, coming)["tuning_hz"], 8.0);

  // With no view and nothing coming, the keys must still be there holding null, since looking up a
  // missing key in a const json is undefined.
  const nlohmann::json serving = StatusJson(std::nullopt, nlohmann::json::array());
  EXPECT_EQ(serving["state"], "serving");
  EXPECT_TRUE(serving["station"].is_null());
  EXPECT_TRUE(serving["next"].is_null());
}

TEST(LiveEvents, RowsPackTwoLevelsAByte) {
  LiveView view;
  view.Rows = 3;
  ReceivedRows::Row row{};
  row.fill(15);
  // The first pixel of a pair takes the high half of the byte: levels 1 and 2 give 0x12, not 0x21.
  row[0] = 1;
  row[1] = 2;
  view.Changed = {row};
  // Runs parallel to Changed: the single row above is picture row 2, and is sent as the pair of
  // index and text.
  view.ChangedIndex = {2};
  const nlohmann::json rows = RowsJson(view);
  EXPECT_EQ(rows["count"], 3);
  EXPECT_EQ(rows["restart"], false);
  ASSERT_EQ(rows["rows"].size(), 1u);
  EXPECT_EQ(rows["rows"][0][0], 2);
  // Bytes 0x12 then 319 x 0xFF: Python's base64 of bytes.fromhex("12" + "ff" * 319).
  const std::string text = rows["rows"][0][1];
  // 640 levels make 320 bytes, which is 106 groups of three and two bytes over: 107 x 4 = 428
  // characters.
  EXPECT_EQ(text.size(), 428u);
  EXPECT_EQ(text.substr(0, 8), "Ev//////");
  EXPECT_EQ(text.substr(424), "//8=");
}

}  // namespace
}  // namespace lumis::web
