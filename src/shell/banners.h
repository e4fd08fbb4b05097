// The framed one-line banners around the main menu (place and date, area and state,
// coordinates and zone, printer and port) and the information screen.
#pragma once

#include <string>
#include <string_view>

#include "date/prediction_date.h"
#include "locations/site.h"

namespace marshwick {

void DrawBanner(std::string_view text, int row);
// The banners of the place and the prediction date, and the window's title.
void DrawPlaceDateBanners(const CurrentSite& site, const PredictionDateState& date);
// The printer banner, from the selected printer's catalogue name and the port; none for a
// printer number outside the catalogue.
void DrawPrinterBanner();
void ShowInformation();

// The texts, for tests.
std::string PlaceDateBannerText(const CurrentSite& site, const PredictionDateState& date);
// The window's title for the place and date: "Marshwick: PLACE, Month D, YYYY".
std::string WindowTitleText(const CurrentSite& site, const PredictionDateState& date);
std::string AreaBannerText(const CurrentSite& site);
std::string LocationBannerText(const CurrentSite& site);

}  // namespace marshwick
