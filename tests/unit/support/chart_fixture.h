// A chart for a test: a fixture with a chart state of its own, and the set-up of a chart
// without a drawing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "chart/chart_inputs.h"
#include "chart/chart_private.h"
#include "locations/place_database.h"

namespace marshwick::testing {

// A test with its own chart state, `chart`.
class ChartTest : public ::testing::Test {
 protected:
  std::unique_ptr<ChartState> state_ = std::make_unique<ChartState>();
  ChartState& chart = *state_;
};

// The inputs of a chart at a place of the database (region, area, place) on a date (month
// 0-11) of year.
inline ChartInputs ChartOf(int region, int area, int place, int month, int day,
                           int year = PREDICTION_YEAR) {
  ChartInputs inputs;
  inputs.site.regionIndex = static_cast<std::int16_t>(region);
  inputs.site.areaIndex = static_cast<std::int16_t>(area);
  inputs.site.placeIndex = static_cast<std::int16_t>(place);
  SelectCurrentSite(inputs.site, SpecialPlaceTable{});
  inputs.date.month = static_cast<std::int16_t>(month);
  inputs.date.day = static_cast<std::int16_t>(day);
  inputs.year = year;
  return inputs;
}

// Graphics open for a chart of the inputs, the display mode chosen and the Best scale set as
// the frame step sets them, and an empty curve, without anything drawn. CloseChartGraphics
// ends it.
inline void OpenChart(ChartState& chart, const ChartInputs& inputs) {
  chart.inputs = inputs;
  OpenChartGraphics(chart);
  ChooseDisplayMode(chart);
  chart.scaleTop = 100.0F;
  chart.pixelsPerUnit = static_cast<float>(chart.Layout().scaleHeight) / chart.scaleTop;
  chart.ActivityCurve.fill(0.0F);
}

}  // namespace marshwick::testing
