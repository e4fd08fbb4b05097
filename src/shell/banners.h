// The framed one-line banners around the main menu (place and date, area and state,
// coordinates and zone, printer and port) and the information screen.
#pragma once

#include <string>
#include <string_view>

#include "date/prediction_date.h"

namespace marshwick {

void DrawBanner(std::string_view text, int row);
void DrawPlaceDateBanners(const PredictionDateState& date);
// The printer banner, from the selected printer's catalogue name and the port; none for a
// printer number outside the catalogue.
void DrawPrinterBanner();
void ShowInformation();

// The texts, for tests.
std::string PlaceDateBannerText(const PredictionDateState& date);
// The window's title for the place and date: "Marshwick: PLACE, Month D, YYYY".
std::string WindowTitleText(const PredictionDateState& date);
std::string AreaBannerText();
std::string LocationBannerText();

}  // namespace marshwick
