// The user profile userpro.fil in the current directory: the place last chosen, the printer
// and port, and the user's special places. Plain text, meant to be editable by hand, so the
// loader checks every value and falls back to safe defaults.
#pragma once

#include <string>

namespace marshwick {

inline constexpr char kUserProfilePath[] = "userpro.fil";

// Reads the profile (or applies the defaults), repairs bad values, fills the special-place
// table and selects the current place.
void LoadProfile(const std::string& path = kUserProfilePath);
// Writes the profile whole (through a temporary file renamed over the old one). Returns false
// when it cannot be written.
bool SaveProfile(const std::string& path = kUserProfilePath);
// The profile's text as SaveProfile writes it (lines end in CR LF).
std::string ProfileText();
// Brings Site's three indices onto a row that can be chosen.
void RepairSiteIndices();

}  // namespace marshwick
