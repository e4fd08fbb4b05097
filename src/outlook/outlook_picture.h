// The month's outlook as a picture, drawn with the program's graphics library: one column per
// day with its rating, the best periods as bands over the day's hours, the shooting light
// beside them, the principal phases of the Moon at their hour, weekends marked, and a legend.
#pragma once

#include <string>

#include "outlook/outlook.h"
#include "platform/graphics.h"

namespace marshwick::outlook {

// Where the picture's parts lie on the 640 x 480 screen.
struct PictureLayout {
  int left = 40;      // of the first day's column
  int right = 636;    // of the last day's column
  int hoursTop = 72;  // y of 00:00
  int pixelsPerHour = 15;
  int barsBottom = 474;  // baseline of the rating bars
  int barsHeight = 34;   // height of a bar of 100
};
inline constexpr PictureLayout kPictureLayout{};

// Left and right pixel column of day index i (0 = the 1st) in a month of days days.
int DayColumnLeft(int i, int days);
int DayColumnRight(int i, int days);
// y of a clock time of the day.
int HourY(ClockMinutes time);
// The colour of a day's bands and bar by its rating.
int RatingColour(int rating);
// A day's best periods start this many pixels right of its column's left edge, beside the
// shooting light.
inline constexpr int kBandLeft = 5;
// A principal phase of the Moon as a small disc centred at x, y.
void DrawPhaseMark(platform::Graphics& graphics, int x, int y, MoonPhase phase);

// Opens graphics on a VGA screen and draws the month; false with a message when graphics
// cannot be opened.
[[nodiscard]] bool DrawOutlookPicture(const MonthOutlook& outlook, platform::Graphics& graphics,
                                      std::string& error);
// Draws the month and writes the picture to a PNG file.
[[nodiscard]] bool WriteOutlookPng(const MonthOutlook& outlook, const std::string& path,
                                   std::string& error);

}  // namespace marshwick::outlook
