// A chart for a test: a fixture with a chart state of its own, and the set-up of a chart
// without a drawing.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "chart/chart_private.h"

namespace marshwick::testing {

// A test with its own chart state, `chart`.
class ChartTest : public ::testing::Test {
 protected:
  std::unique_ptr<ChartState> state_ = std::make_unique<ChartState>();
  ChartState& chart = *state_;
};

// Graphics open for the current Site and PredictionDate, the display mode chosen and the Best
// scale set as the frame step sets them, and an empty curve, without anything drawn.
// CloseChartGraphics ends it.
inline void OpenChart(ChartState& chart) {
  OpenChartGraphics(chart);
  ChooseDisplayMode(chart);
  chart.scaleTop = 100.0F;
  chart.pixelsPerUnit = static_cast<float>(chart.Layout().scaleHeight) / chart.scaleTop;
  chart.ActivityCurve.fill(0.0F);
}

}  // namespace marshwick::testing
