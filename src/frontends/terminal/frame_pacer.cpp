/*
 * Decides from the generation last shown and the time since then whether a picture is due; after
 * ShouldShow returns true the caller has to report the drawing through Shown, or the same
 * generation stays due.
 */
#include "frontends/terminal/frame_pacer.h"

#include <algorithm>

namespace marshwick::frontends {

bool FramePacer::ShouldShow(std::uint64_t generation, bool waiting, Clock::time_point now) {
  if (generation == shown_) {
    pending_ = false;
    return false;
  }
  if (waiting || now - lastShown_ >= interval_) return true;
  pending_ = true;
  return false;
}

void FramePacer::Shown(std::uint64_t generation, Clock::time_point now) {
  shown_ = generation;
  lastShown_ = now;
  pending_ = false;
}

FramePacer::Clock::duration FramePacer::UntilDue(Clock::time_point now) const {
  if (!pending_) return interval_;
  // An overdue change gives zero, not a negative wait.
  return std::clamp<Clock::duration>(lastShown_ + interval_ - now, Clock::duration::zero(),
                                     interval_);
}

}  // namespace marshwick::frontends
