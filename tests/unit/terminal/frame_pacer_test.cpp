/*
 * Drives FramePacer with made-up times, so nothing here sleeps. The pacer is asked with the number
 * of the current state, whether the program is waiting, and the time; the caller reports back with
 * Shown after showing a state, and the next interval counts from there.
 */
#include "frontends/terminal/frame_pacer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace marshwick::frontends {
namespace {

using std::chrono::milliseconds;
using Time = FramePacer::Clock::time_point;

// An hour past the clock's zero, so that a default time point lies far more than one interval
// back.
Time At(int ms) {
  return Time{} + std::chrono::hours(1) + milliseconds(ms);
}

TEST(FramePacer, ShowsAChangeAfterAQuietSpellAtOnce) {
  FramePacer pacer(milliseconds(30));
  EXPECT_TRUE(pacer.ShouldShow(1, false, At(0)));
  pacer.Shown(1, At(0));
  EXPECT_FALSE(pacer.ShouldShow(1, false, At(5))) << "nothing changed";
  EXPECT_FALSE(pacer.ShouldShow(1, true, At(5))) << "nothing changed, even when waiting";
  EXPECT_TRUE(pacer.ShouldShow(2, false, At(40)));
}

TEST(FramePacer, HoldsBackQuickChangesUntilTheIntervalHasPassed) {
  FramePacer pacer(milliseconds(30));
  pacer.Shown(1, At(0));
  EXPECT_FALSE(pacer.ShouldShow(2, false, At(10)));
  EXPECT_TRUE(pacer.Pending());
  EXPECT_EQ(pacer.UntilDue(At(10)), milliseconds(20));
  // A newer change does not restart the interval: it still ends at 30, one millisecond away.
  EXPECT_FALSE(pacer.ShouldShow(3, false, At(29)));
  EXPECT_EQ(pacer.UntilDue(At(29)), milliseconds(1));
  EXPECT_EQ(pacer.UntilDue(At(45)), milliseconds(0)) << "overdue is due now";
  EXPECT_TRUE(pacer.ShouldShow(3, false, At(30)));
  pacer.Shown(3, At(30));
  EXPECT_FALSE(pacer.Pending());
  EXPECT_EQ(pacer.UntilDue(At(31)), milliseconds(30)) << "nothing is held back";
}

TEST(FramePacer, ShowsTheLastStateWhenTheProgramWaits) {
  FramePacer pacer(milliseconds(30));
  pacer.Shown(1, At(0));
  EXPECT_FALSE(pacer.ShouldShow(2, false, At(3)));
  // Waiting overrides the interval after 4 of 30 milliseconds, but not the need for a change, as
  // the last check shows.
  EXPECT_TRUE(pacer.ShouldShow(2, true, At(4)));
  pacer.Shown(2, At(4));
  EXPECT_FALSE(pacer.ShouldShow(2, true, At(5)));
}

TEST(FramePacer, LeavingGraphicsDropsAHeldBackChange) {
  FramePacer pacer(milliseconds(30));
  pacer.Shown(4, At(0));
  EXPECT_FALSE(pacer.ShouldShow(5, false, At(10)));
  EXPECT_TRUE(pacer.Pending());
  pacer.Forget();  // graphics were left meanwhile
  EXPECT_FALSE(pacer.Pending());
  EXPECT_EQ(pacer.UntilDue(At(11)), milliseconds(30));
}

}  // namespace
}  // namespace marshwick::frontends
