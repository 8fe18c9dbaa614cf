// Calibration: the levels set on the live trace go into the settings
// whatever key ended the screen, and F4 goes on into a capture with them.
#include "receiver/CalibrationScreen.h"
#include "receiver/CaptureSession.h"
#include "receiver/ImageOperations.h"

namespace lumis {

OperationResult ImageOperations::CalibrateOperation() {
  return Receiving([this]() -> OperationResult {
    ReceiverParams& params = state_.Receiver;
    StartCaptureSampling(state_.Sampling, params, layer_);
    const std::uint8_t key = CalibrationScreen(state_.Sampling, layer_, console_, params.WhiteLevel, params.BlackLevel,
                                               params.LevelRange);
    state_.Sampling.StopSampling();
    state_.Settings.SetStoredBlackLevel(params.BlackLevel);
    state_.Settings.SetStoredWhiteLevel(params.WhiteLevel);
    state_.Settings.SetStoredLevelRange(LevelRangeOf(params.BlackLevel, params.WhiteLevel));
    if (key == CalibrationLevelsEqual) return ResultLevelsEqual;
    if (key == KeyCode::F4) return CaptureAndPan();
    return 0;
  });
}

}  // namespace lumis
