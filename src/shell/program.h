// The program run: start-up, the main menu loop and its dispatch, and the orderly end.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace marshwick {

struct ProgramState;

inline constexpr char kProfileFileName[] = "userpro.fil";
inline constexpr char kProfileErrorMessage[] =
    "Sorry, couldn't create a file named \"USERPRO.FIL\"!\n";

// The main menu's items, in order (letters A-H).
extern const std::vector<std::string> MainMenuItems;
inline constexpr char kMainMenuTitle[] = "\xB9 Marshwick Predictions \xCC";

// What the menu choices and the start and end of the run call. Choices whose dialogues are
// not part of the program yet leave their entry empty and do nothing.
struct ShellServices {
  std::function<void()> pickLocation;
  std::function<void()> selectDate;
  std::function<void()> showPredictionChart;  // the chart of the run's place and date
  std::function<void()> searchNames;
  std::function<void()> editSpecialPlaces;
  std::function<void()> selectPrinter;
  std::function<void()> showInformation;
  // "" when the profile was loaded (or was absent); otherwise the message that refuses it,
  // and the run then ends at once without saving.
  std::function<std::string()> loadProfile;
  // False when the profile could not be written; notice receives what the save has to tell
  // the user (lines for standard error), or stays empty.
  std::function<bool(std::string& notice)> writeProfile;
  std::function<void()> drawPlaceDateBanners;
  std::function<void()> drawPrinterBanner;
};
// The services of the full program: its dialogues, and the chart, each working on its part
// of the run's state.
ShellServices ProgramServices(ProgramState& state);

// The item highlighted after a choice: 0 -> 1, 1 -> 2, 2 -> 0, 3 -> 2, 4 -> 0, 5 -> 2.
int NextHighlight(int lastChoice);
// Whether the profile can be written in the current directory: an existing file can be
// opened for writing (it is not changed), or an absent one can be created in the folder.
bool ProfileWritable();

// Runs the program on the run's state; returns the exit status (0 after an orderly end, 1 when the
// profile file cannot be created, read or written). What the profile's save has to tell the user is
// added to notices, for standard error once the front end has given the screen back; without
// notices it goes to standard error at once.
int RunProgram(ProgramState& state, const ShellServices& services, std::string* notices = nullptr);

}  // namespace marshwick
