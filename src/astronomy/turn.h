// A turn through an angle held as its cosine and sine, so that the sine and cosine of a sum of
// angles come from products instead of another evaluation of the functions (angle addition).
#pragma once

namespace marshwick {

struct Turn {
  double cosine = 1.0;
  double sine = 0.0;

  // The turn through the opposite angle.
  constexpr Turn Reversed() const { return {cosine, -sine}; }
};

// The turn through the sum of the two angles.
constexpr Turn operator*(const Turn& a, const Turn& b) {
  return {a.cosine * b.cosine - a.sine * b.sine, a.sine * b.cosine + a.cosine * b.sine};
}

}  // namespace marshwick
