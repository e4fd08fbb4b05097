#include "frontends/window/window_mouse.h"

#include <gtest/gtest.h>

namespace marshwick::frontends {
namespace {

TEST(MickeyScaler, TheFirstPositionOnlySaysWhereThePointerIs) {
  MickeyScaler scaler;
  const Mickeys first = scaler.MoveTo(300, 200, kTextDriverCell, 48, 48);
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.y, 0);
}

TEST(MickeyScaler, OneCellOfMovementIsTheRatio) {
  struct Case {
    DriverCell cell;
    int dx, dy, ratioX, ratioY;
    int mickeysX, mickeysY;
  };
  const Case cases[] = {
      {kTextDriverCell, 8, 0, 48, 48, 48, 0},       // one column
      {kTextDriverCell, -16, 0, 8, 16, -16, 0},     // two columns left, the driver's default ratio
      {kTextDriverCell, 0, 80, 48, 48, 0, 240},     // five rows of 16 pixels
      {kTextDriverCell, 0, -400, 48, 16, 0, -400},  // the whole text screen up
      {kTextDriverCell, 3, 0, 8, 8, 3, 0},
      {kGraphicsDriverCell, 0, 80, 8, 16, 0, 160},  // 80 driver pixels down
      {kGraphicsDriverCell, 640, 480, 8, 8, 640, 480},
  };
  for (const Case& c : cases) {
    MickeyScaler scaler;
    scaler.MoveTo(320, 240, c.cell, c.ratioX, c.ratioY);
    const Mickeys m = scaler.MoveTo(320 + c.dx, 240 + c.dy, c.cell, c.ratioX, c.ratioY);
    EXPECT_EQ(m.x, c.mickeysX) << c.dx << "," << c.dy;
    EXPECT_EQ(m.y, c.mickeysY) << c.dx << "," << c.dy;
  }
}

TEST(MickeyScaler, PartsOfAMickeyAddUpOverSmallMoves) {
  // At 1 mickey per cell each pixel is a part of a mickey; none may be lost.
  MickeyScaler scaler;
  scaler.MoveTo(0, 0, kTextDriverCell, 1, 1);
  int totalX = 0, totalY = 0;
  for (int step = 1; step <= 96; ++step) {
    const Mickeys m = scaler.MoveTo(step, step, kTextDriverCell, 1, 1);
    totalX += m.x;
    totalY += m.y;
  }
  EXPECT_EQ(totalX, 12);  // 96 pixels = 12 columns
  EXPECT_EQ(totalY, 6);   // 96 pixels = 6 rows
  // Back again, the same: the rest is kept with its sign.
  for (int step = 95; step >= 0; --step) {
    const Mickeys m = scaler.MoveTo(step, step, kTextDriverCell, 1, 1);
    totalX += m.x;
    totalY += m.y;
  }
  EXPECT_EQ(totalX, 0);
  EXPECT_EQ(totalY, 0);
}

TEST(MickeyScaler, AfterForgettingOrAChangeOfPictureTheNextPositionDoesNotMove) {
  MickeyScaler scaler;
  scaler.MoveTo(0, 0, kTextDriverCell, 48, 48);
  scaler.Forget();
  Mickeys m = scaler.MoveTo(600, 400, kTextDriverCell, 48, 48);
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, 0);
  // The chart opens: its pixels are not the text screen's.
  m = scaler.MoveTo(600, 300, kGraphicsDriverCell, 48, 48);
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, 0);
}

}  // namespace
}  // namespace marshwick::frontends
