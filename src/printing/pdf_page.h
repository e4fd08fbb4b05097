// The PDF page printer: the chart as drawn, in its colours, on one US Letter page, written by
// cairo's PDF surface in the printing module. It stands after the printer models that speak a
// printer language.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"

namespace marshwick {

// The page: US Letter turned on its side (11 x 8.5 inches, in points), and the chart on it,
// 8 x 6 inches (the screen's 4:3) with margins of 1.5 inches at the sides and 1.25 at the top
// and bottom.
inline constexpr double kPdfPageWidth = 11.0 * 72;
inline constexpr double kPdfPageHeight = 8.5 * 72;
inline constexpr double kPdfChartLeft = 1.5 * 72;
inline constexpr double kPdfChartTop = 1.25 * 72;
inline constexpr double kPdfChartWidth = 8.0 * 72;
inline constexpr double kPdfChartHeight = 6.0 * 72;

// The page of the screen from (0, 0) to (lastColumn, lastRow), in the colours the adapter
// shows, with title as the document's title. False with the reason in error when cairo fails
// or the printing module cannot be loaded.
[[nodiscard]] bool RenderChartPdf(const platform::Graphics& screen, int lastColumn, int lastRow,
                                  std::string_view title, std::vector<std::uint8_t>& pdf,
                                  std::string& error);

}  // namespace marshwick
