// The window's title follows the place and the date wherever the banners are drawn.
#include "shell/banners.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "platform/machine.h"
#include "support/select_place.h"

namespace marshwick {
namespace {

// Stands in for the window: it ignores pumping and sleeping and keeps each title it is given as a
// string of its own, so that the titles can still be compared after both draws have returned.
class TitleRecorder final : public platform::FrontEnd {
 public:
  void Pump(bool /*wait*/) override {}
  void Sleep(int /*milliseconds*/) override {}
  void SetTitle(std::string_view title) override { titles.emplace_back(title); }
  std::vector<std::string> titles;
};

TEST(Banners, TheTitleNamesThePlaceAndTheDateEachTimeTheyAreDrawn) {
  platform::ResetPc();
  TitleRecorder recorder;
  platform::Pc().Attach(&recorder);
  const CurrentSite site = testing::SiteAt(7, 4, 6);
  PredictionDateState date;
  // Months count from 0, so 11 is December; the year is left at its default, which the first
  // expected title shows as 1994.
  date.PredictionDate.month = 11;
  date.PredictionDate.day = 23;
  DrawPlaceDateBanners(site, date);
  date.PredictionDate.month = 5;
  date.PredictionDate.day = 1;
  date.year = 2026;
  DrawPlaceDateBanners(site, date);
  const std::string place = PlaceDisplayName(site.placeName);
  EXPECT_EQ(recorder.titles,
            (std::vector<std::string>{"Marshwick: " + place + ", December 23, 1994",
                                      "Marshwick: " + place + ", June 1, 2026"}));
  // The recorder is a local, so the machine has to let go of its address before the test returns.
  platform::Pc().Attach(nullptr);
  platform::ResetPc();
}

}  // namespace
}  // namespace marshwick
