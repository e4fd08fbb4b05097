#include "shell/program_state.h"

#include "date/prediction_date.h"
#include "locations/place_database.h"
#include "locations/site.h"
#include "locations/user_profile.h"
#include "ui/pick_list.h"
#include "ui/text_screen.h"

namespace marshwick {

void ResetProgramState() {
  Site = CurrentSite{};
  SpecialPlaces = SpecialPlaceTable{};
  ForgetLoadedProfile();
  PredictionDate = PredictionDateRecord{};
  SetPredictionYear(PREDICTION_YEAR);
  AllowYearChange(false);
  MouseEvent = MouseEventRecord{};
  PickListColours = PickListColourSet{};
}

}  // namespace marshwick
