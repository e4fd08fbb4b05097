#include "shell/program.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "chart/chart.h"
#include "date/date_selection.h"
#include "date/prediction_date.h"
#include "locations/location_picker.h"
#include "locations/name_search.h"
#include "locations/site.h"
#include "locations/special_places_editor.h"
#include "locations/user_profile.h"
#include "platform/machine.h"
#include "platform/program_ending.h"
#include "printing/printer_selection_dialogue.h"
#include "printing/raster_dump.h"
#include "shell/banners.h"
#include "shell/program_state.h"
#include "ui/pick_list.h"
#include "ui/text_screen.h"

namespace marshwick {

const std::vector<std::string> MainMenuItems = {
    "Pick a location for predictions",     "Set the date for the predictions",
    "Graphically display the predictions", "Search DataBase for a Specific name",
    "Add or Remove a Special selection",   "Assign a printer and output port",
    "Read information about this program", " Quit/Exit/End/Abort/Stop/Escape ",
};

namespace {

constexpr int kMainAttribute = 0x1E;
constexpr int kMenuRow = 7;
constexpr int kMenuColumn = 18;
constexpr int kMouseEvents = 0x55;  // movement and release of the left, right or middle button
constexpr char kProfileWriteFailure[] = "marshwick: could not write the profile userpro.fil\n";

enum ExitState {
  kRunning = 0,
  kQuitChosen = 1,
  kProfileNotCreatable = 2,
  kEndRequested = 3,
  kProfileRefused = 4,  // there, but not a file that can be read: left alone
};

void Call(const std::function<void()>& f) {
  if (f) f();
}

// Runs the chart; returns the request to end the program when the chart made one.
std::optional<ProgramEnding> CallChart(const ShellServices& services) {
  std::optional<SavedScreen> saved = SaveScreen();
  try {
    if (services.showPredictionChart) services.showPredictionChart();
  } catch (const ChartAbandoned&) {
    // Came back through the break request: nothing further in this step.
  } catch (const ProgramEnding& ending) {
    return ending;
  }
  platform::Pc().Delay(500);
  if (saved) saved->Restore();
  return std::nullopt;
}

}  // namespace

ShellServices ProgramServices(ProgramState& state) {
  ShellServices services;
  const auto drawPlaceDateBanners = [&state] { DrawPlaceDateBanners(state.Site, state.date); };
  services.pickLocation = [&state, drawPlaceDateBanners] {
    PickLocation(state.Site, state.SpecialPlaces, drawPlaceDateBanners);
  };
  services.searchNames = [&state, drawPlaceDateBanners] {
    SearchByName(state.Site, drawPlaceDateBanners);
  };
  services.editSpecialPlaces = [&state] { EditSpecialPlaces(state.SpecialPlaces, state.Site); };
  services.selectDate = [&state, drawPlaceDateBanners] {
    SelectDate(state.date, drawPlaceDateBanners);
  };
  services.showPredictionChart = [&state] {
    ShowPredictionChart(state.chart,
                        ChartInputs{state.Site, state.date.PredictionDate, state.date.year});
  };
  services.selectPrinter = [&state] {
    ChoosePrinter(state.PrinterSelection, state.printerMenu, state.date.PredictionDate);
  };
  services.showInformation = ShowInformation;
  services.loadProfile = [&state] {
    return ProfileLoadMessage(
        LoadProfile(state.Site, state.SpecialPlaces, state.loadedProfile, state.PrinterSelection));
  };
  services.writeProfile = [&state](std::string& notice) {
    // A wait for another program's lock ends early when the program is asked to end
    // (SIGINT, SIGTERM), and is not begun for a run that is ending on such a request.
    ProfileSaveOptions options;
    options.keepWaiting = [] {
      platform::Machine& pc = platform::Pc();
      pc.Poll();
      return !pc.ShutdownRequested();
    };
    return SaveProfile(state.Site, state.SpecialPlaces, state.loadedProfile, state.PrinterSelection,
                       kUserProfilePath, options, &notice);
  };
  services.drawPlaceDateBanners = drawPlaceDateBanners;
  services.drawPrinterBanner = [&state] { DrawPrinterBanner(state.PrinterSelection); };
  return services;
}

int NextHighlight(int lastChoice) {
  switch (lastChoice) {
    case 0:
      return 1;
    case 1:
      return 2;
    case 2:
      return 0;
    case 3:
      return 2;
    case 4:
      return 0;
    case 5:
      return 2;
    default:
      return lastChoice;
  }
}

bool ProfileWritable() {
  // Non-blocking, so that a FIFO without a reader does not hang the test.
  const int existing = ::open(kProfileFileName, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (existing >= 0) {
    // Root may open any file for writing; a file whose write bits are all clear was made
    // read-only by its user and is not written.
    struct stat info {};
    const bool writable = ::fstat(existing, &info) == 0 && (info.st_mode & 0222) != 0;
    ::close(existing);
    return writable;
  }
  if (errno != ENOENT) return false;
  // A working folder that was deleted takes no new file, whatever its permissions say.
  struct stat here {};
  char cwd[4096];
  if (::stat(".", &here) != 0 || here.st_nlink == 0 ||
      (::getcwd(cwd, sizeof cwd) == nullptr && errno == ENOENT)) {
    return false;
  }
  // Absent: the folder (of the link's target, for a dangling symbolic link) must take a new
  // file. Asked of the folder, so that nothing is created.
  std::string folder = ".";
  char target[4096];
  const ssize_t n = ::readlink(kProfileFileName, target, sizeof target - 1);
  if (n > 0) {
    const std::string link(target, static_cast<std::size_t>(n));
    const std::size_t slash = link.rfind('/');
    if (slash != std::string::npos) folder = slash == 0 ? "/" : link.substr(0, slash);
  }
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

int RunProgram(ProgramState& state, const ShellServices& services, std::string* notices) {
  TextScreenReset();
  PickListReset();

  // 1. The screen and cursor as found.
  int startRow = 0;
  int startColumn = 0;
  GetCursorPos(startRow, startColumn);
  HideCursor();
  std::optional<SavedScreen> startScreen = SaveScreen();

  // 2. The mouse.
  MouseInit(kMouseEvents);

  // 3. The main screen.
  SetTextAttr(kMainAttribute);
  ClearScreen(kMainAttribute);
  SetCursorPos(0, 0);
  DrawBox(0, 0, kScreenRows - 1, kScreenColumns - 1, kDoubleBox);

  // 4-6. The profile, the printer banner (the month lengths follow the year by themselves).
  const std::string profileRefusal = services.loadProfile ? services.loadProfile() : "";
  Call(services.drawPrinterBanner);

  // 7. The main menu.
  PickListHandle menu(CreatePickList(kMenuRow, kMenuColumn, kMainMenuTitle, MainMenuItems,
                                     kDoubleBox, kStandardPickListColours));

  // 8-10. The profile file, today's date, the place and date banners.
  int exitState = !profileRefusal.empty() ? kProfileRefused
                  : ProfileWritable()     ? kRunning
                                          : kProfileNotCreatable;
  SetDateToToday(state.date);
  Call(services.drawPlaceDateBanners);

  int lastChoice = 3;
  std::optional<ProgramEnding> ending;
  while (exitState == kRunning && menu.Valid()) {
    LimitMouseToList(kMenuRow + 3, kMenuColumn + 1, 7, MainMenuItems);
    lastChoice = RunPickList(menu.Slot(), PickFrom(NextHighlight(lastChoice)));
    switch (lastChoice) {
      case 0:
        Call(services.pickLocation);
        break;
      case 1:
        Call(services.selectDate);
        Call(services.drawPrinterBanner);
        break;
      case 2:
        ending = CallChart(services);
        if (ending) exitState = kEndRequested;
        break;
      case 3:
        Call(services.searchNames);
        break;
      case 4:
        Call(services.editSpecialPlaces);
        break;
      case 5:
        Call(services.selectPrinter);
        Call(services.drawPrinterBanner);
        break;
      case 6:
        Call(services.showInformation);
        break;
      case 7:
        exitState = kQuitChosen;
        break;
      default:
        exitState = kQuitChosen;  // Escape
        break;
    }
  }

  // The end of the run. A fatal end writes the profile first, so that the run's choices are
  // kept whatever follows.
  std::string notice;
  const bool profileWritten =
      exitState != kEndRequested || !services.writeProfile || services.writeProfile(notice);
  MouseInit(0);
  SetMickeyRatio(8, 16);
  menu.Release();
  if (startScreen) startScreen->Restore();
  SetCursorPos(startRow, startColumn);
  NormalCursor();
  platform::Pc().Poll();
  // What the save has to tell goes to standard error, once the screen is given back.
  const auto tell = [notices](const std::string& text) {
    if (text.empty()) return;
    if (notices != nullptr) {
      *notices += text;
    } else {
      std::fputs(text.c_str(), stderr);
    }
  };
  if (exitState == kEndRequested && ending) {
    platform::Pc().WriteConsole(ending->message);
    if (!profileWritten && notice.empty()) platform::Pc().WriteConsole(kProfileWriteFailure);
    tell(notice);
    return ending->status;
  }
  if (exitState == kProfileNotCreatable) {
    platform::Pc().WriteConsole(kProfileErrorMessage);
    return 1;
  }
  if (exitState == kProfileRefused) {
    platform::Pc().WriteConsole(profileRefusal);
    return 1;
  }
  if (services.writeProfile && !services.writeProfile(notice)) {
    if (notice.empty()) platform::Pc().WriteConsole(kProfileWriteFailure);
    tell(notice);
    return 1;
  }
  tell(notice);
  return 0;
}

}  // namespace marshwick
