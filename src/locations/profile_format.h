// The profile's text and its merge, without any file: a ProfileRecord parsed from the text
// and printed as the text, and the merge of one run's changes into the file's record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marshwick {

// A profile's values as the file holds them, before any repair.
struct ProfileRecord {
  struct Place {
    std::string name;
    std::int16_t latitude = 0;
    std::int16_t longitude = 0;
    std::int16_t timeZone = 0;
    bool operator==(const Place&) const = default;
  };
  int regionIndex = 0;
  int areaIndex = 0;
  int placeIndex = 0;
  int printerNumber = 46;
  std::string portName = "LPT1";
  std::vector<Place> places;  // at most 21, each inside the state with a zone of 5-10
  bool operator==(const ProfileRecord&) const = default;
};

// Parses a profile's text; values out of range keep their defaults, bad place lines are
// dropped. Any text is accepted.
ProfileRecord ParseProfile(std::string_view text);
// The record as the profile's text (lines end in CR LF).
std::string ProfileRecordText(const ProfileRecord& record);
// The file's record with this run's changes (mine, against loaded, what the run started
// from) applied: a value this run changed is this run's, any other is the file's; places this
// run removed go, places it added are appended as far as the table's room goes, and those
// left out are named in dropped. A special place chosen is kept by what it is, wherever it
// now stands in the list.
ProfileRecord MergeProfiles(const ProfileRecord& file, const ProfileRecord& loaded,
                            const ProfileRecord& mine, std::vector<std::string>& dropped);

}  // namespace marshwick
