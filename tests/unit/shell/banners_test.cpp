// The window's title follows the place and the date wherever the banners are drawn.
#include "shell/banners.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "date/date_selection.h"
#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "platform/machine.h"
#include "support/select_place.h"

namespace marshwick {
namespace {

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
  PrepareDaysInMonth();
  const CurrentSite site = testing::SiteAt(7, 4, 6);
  PredictionDate.month = 11;
  PredictionDate.day = 23;
  DrawPlaceDateBanners(site);
  PredictionDate.month = 5;
  PredictionDate.day = 1;
  DrawPlaceDateBanners(site);
  const std::string place = PlaceDisplayName(site.placeName);
  EXPECT_EQ(recorder.titles,
            (std::vector<std::string>{"Marshwick: " + place + ", December 23, 1994",
                                      "Marshwick: " + place + ", June 1, 1994"}));
  platform::Pc().Attach(nullptr);
  platform::ResetPc();
}

}  // namespace
}  // namespace marshwick
