#include "frontends/window/window_mouse.h"

#include <gtest/gtest.h>

namespace marshwick::frontends {
namespace {

TEST(MickeyScaler, TheFirstPositionOnlySaysWhereThePointerIs) {
  MickeyScaler scaler;
  const Mickeys first = scaler.MoveTo(300, 200, 48, 48);
  EXPECT_EQ(first.x, 0);
  EXPECT_EQ(first.y, 0);
}

TEST(MickeyScaler, OneTextCellOfMovementIsTheRatio) {
  struct Case {
    int dx, dy, ratioX, ratioY;
    int mickeysX, mickeysY;
  };
  const Case cases[] = {
      {8, 0, 48, 48, 48, 0},       // one column
      {-16, 0, 8, 16, -16, 0},     // two columns left, the driver's default ratio
      {0, 96, 48, 48, 0, 240},     // five rows of 480 / 25 pixels
      {0, -480, 48, 16, 0, -400},  // the whole screen up
      {3, 0, 8, 8, 3, 0},
  };
  for (const Case& c : cases) {
    MickeyScaler scaler;
    scaler.MoveTo(320, 240, c.ratioX, c.ratioY);
    const Mickeys m = scaler.MoveTo(320 + c.dx, 240 + c.dy, c.ratioX, c.ratioY);
    EXPECT_EQ(m.x, c.mickeysX) << c.dx << "," << c.dy;
    EXPECT_EQ(m.y, c.mickeysY) << c.dx << "," << c.dy;
  }
}

TEST(MickeyScaler, PartsOfAMickeyAddUpOverSmallMoves) {
  // At 1 mickey per 8 pixels each pixel is an eighth of a mickey; none may be lost.
  MickeyScaler scaler;
  scaler.MoveTo(0, 0, 1, 1);
  int totalX = 0, totalY = 0;
  for (int step = 1; step <= 96; ++step) {
    const Mickeys m = scaler.MoveTo(step, step, 1, 1);
    totalX += m.x;
    totalY += m.y;
  }
  EXPECT_EQ(totalX, 12);  // 96 pixels = 12 cells
  EXPECT_EQ(totalY, 5);   // 96 pixels = 5 rows
  // Back again, the same: the rest is kept with its sign.
  for (int step = 95; step >= 0; --step) {
    const Mickeys m = scaler.MoveTo(step, step, 1, 1);
    totalX += m.x;
    totalY += m.y;
  }
  EXPECT_EQ(totalX, 0);
  EXPECT_EQ(totalY, 0);
}

TEST(MickeyScaler, AfterForgettingTheNextPositionDoesNotMove) {
  MickeyScaler scaler;
  scaler.MoveTo(0, 0, 48, 48);
  scaler.Forget();
  const Mickeys m = scaler.MoveTo(600, 400, 48, 48);
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, 0);
}

}  // namespace
}  // namespace marshwick::frontends
