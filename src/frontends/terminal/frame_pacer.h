// When the graphics picture is shown again after its pixels change: at once after a quiet
// spell, and at once whenever the program waits for input, so that the last state is always
// on the screen; but while changes keep coming, at most once a frame interval, so that
// drawing the chart is not slowed down by showing every step of it.
#pragma once

#include <chrono>
#include <cstdint>

namespace marshwick::frontends {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(Clock::duration interval) : interval_(interval) {}

  // Whether the picture of this generation is to be shown now. A change that is held back
  // stays pending until it is shown.
  bool ShouldShow(std::uint64_t generation, bool waiting, Clock::time_point now);
  // The picture of this generation is on the screen.
  void Shown(std::uint64_t generation, Clock::time_point now);
  // Nothing is shown (graphics were left): nothing is pending.
  void Forget() { pending_ = false; }

  bool Pending() const { return pending_; }
  // How long until a held-back change is due; zero when it is due now, and the interval
  // when nothing is held back.
  Clock::duration UntilDue(Clock::time_point now) const;

 private:
  Clock::duration interval_;
  std::uint64_t shown_ = 0;
  Clock::time_point lastShown_{};
  bool pending_ = false;
};

}  // namespace marshwick::frontends
