// The coastal region: ten tide areas of Puget Sound, the straits and the ocean shore, each
// tied to one reference tide station. Rows are in geographic order; a row whose name begins
// with '#' is a heading over the ".   " rows that follow it.
#include "data/place_tables.h"

namespace marshwick {
namespace {

// Four rows lie one degree further west than they were first entered: "Shelton, Oakland Bay"
// 123 05' W, "Burns Point, Totten Inlet" 123 03' W, "Rocky Point, Eld Inlet" 123 01' W and
// "Ilwaco, Baker Bay" 124 02' W. A slip of one digit had put them 16-37 km east of the water
// they are named for, with sun and moon times about 4 minutes early; the inland Shelton and
// Ilwaco and the tide stations of these names stand where the rows now put them. Every other
// row is as first entered.

// clang-format off
constexpr CoastalPlace kRosarioStraitNorth[] = {
    {"#San Juan Channel ...", 0, 0, 0, 0},
    {".   Richardson, Lopez Is.", 4827, 12254, -16, 87},
    {".   Friday Hrb,San Juan I", 4833, 12300, 45, 92},
    {"#Strait of Georgia ...", 0, 0, 0, 0},
    {".   Echo Bay, Sucia Is.", 4845, 12254, 117, 102},
    {".   Ferndale", 4850, 12243, 105, 106},
    {".   Blaine, Semiahmoo Bay", 4900, 12246, 103, 110},
    {"#Haro Strait ...", 0, 0, 0, 0},
    {".   Kanaka Bay,San Juan I", 4829, 12305, -4, 86},
    {".   Roche Hrb,San Juan Is", 4837, 12309, 41, 90},
    {".   Turn Pt,Stuart Island", 4841, 12314, 36, 90},
    {"Boundary Pass,Patos I Wrf", 4847, 12258, 116, 102},
};

// One of the 17 rows is a heading, so 16 are places. Its group ends at Hale Passage, the first
// name after it without the ".   " prefix, so a row moved into or out of the group needs its
// prefix changed too.
constexpr CoastalPlace kRosarioStraitSouth[] = {
    {"Reservation Bay,Fidalgo I", 4825, 12240, -10, 90},
    {"Aleck Bay, Lopez Island", 4826, 12251, -13, 88},
    {"Burrows Bay, Allan Island", 4828, 12242, 6, 94},
    {"Anacortes, Guemes Channel", 4831, 12237, 27, 98},
    {"Swino'Chan ent,Padilla Ba", 4828, 12231, 56, 100},
    {"Thatcher Pass", 4832, 12248, 25, 96},
    {"Strawberry Bay,Cypress Is", 4834, 12243, 43, 96},
    {"Peavine Pass", 4836, 12248, 26, 96},
    {"Eagle Harbor, Cypress Is.", 4835, 12242, 42, 96},
    {"#Bellingham Bay ...", 0, 0, 0, 0},
    {".   Chuckanut Bay", 4840, 12230, 43, 100},
    {".   Bellingham", 4845, 12230, 54, 100},
    {"Hale Passage, Pt Migley", 4845, 12243, 54, 102},
    {"Village Pt., Lumni Island", 4843, 12243, 57, 102},
    {"Rosario, E Snd, Orcas Is.", 4839, 12252, 46, 96},
    {"Upright Head, Lopez Is.", 4834, 12253, 35, 94},
    {"Orcas, Orcas Island", 4836, 12257, 45, 92},
};

// An offset is not a plain count of minutes: the 118 of Stanwood is 1 h 18 min, or 78 minutes,
// after the station, and its ratio 54 means 0.54 of the station's height.
constexpr CoastalPlace kPosessionSaratoga[] = {
    {"Mukilteo", 4757, 12218, 11, 96},
    {"Everett", 4759, 12213, -10, 97},
    {"Tulalip", 4804, 12217, 5, 99},
    {"Kayak Point", 4808, 12222, -1, 94},
    {"Stanwood,Stillaquamish R", 4814, 12222, 118, 54},
    {"Sandy Point", 4802, 12223, 1, 99},
    {"Holly Farms & Holmes Hrb", 4802, 12231, -2, 100},
    {"Greenbank, Whidbey Is", 4806, 12234, 0, 99},
    {"Crescent Hrb,N Whidbey I", 4817, 12237, 0, 101},
    {"Coupeville, Penn Cove", 4813, 12241, 2, 100},
    {"La Conner,Swinomish Chan", 4823, 12230, 32, 88},
    {"Ala Spit", 4824, 12235, 19, 91},
    {"Yokeko Pt,Deception Pass", 4825, 12237, 32, 91},
    {"Cornet Bay,Deception Pas", 4824, 12237, 20, 90},
};

// Three rows lie past 123 degrees west, where the packed form matters: from 12256 (Arcadia) to
// 12301 (Rocky Point) is 5 minutes of arc, not 45, so degrees and minutes must be split before any
// subtraction.
constexpr CoastalPlace kPugetSoundNorth[] = {
    {"Home,Von Geldern Cv,Carr", 4716, 12245, 37, 116},
    {"Wauna, Carr Inlet", 4723, 12238, 28, 112},
    {"Steilacoom", 4710, 12236, 28, 112},
    {"Hyde Pt., McNeil Island", 4712, 12239, 36, 115},
    {"Sequalichew Crk,Nisqually", 4707, 12240, 37, 115},
    {"Longbranch, Filucy Bay", 4713, 12245, 32, 115},
    {"Devils Head,Drayton Pasag", 4710, 12246, 45, 121},
    {"Henderson Inlet", 4709, 12250, 40, 119},
    {"Vaughn, Case Inlet", 4720, 12246, 45, 121},
    {"Allyn, Case Inlet", 4723, 12249, 36, 121},
    {"Walkers Lndg,Pickering Ps", 4717, 12256, 45, 121},
    {"Arcadia,Pickering Passage", 4712, 12256, 44, 122},
    {"Shelton, Oakland Bay", 4713, 12305, 133, 118},
    {"Burns Point, Totten Inlet", 4707, 12303, 49, 127},
    {"Rocky Point, Eld Inlet", 4704, 12301, 47, 125},
    {"Dofflemeyer Pt,Boston Hrb", 4708, 12254, 51, 124},
    {"Olympia, Budd Inlet", 4703, 12254, 38, 122},
};

// The Seattle row has offset 0 and ratio 100, so it stands for the tide of TideStations[0] itself.
// Against it, Arletta's 29 and 110 mean 29 minutes later and a tenth higher.
constexpr CoastalPlace kPugetSoundSouth[] = {
    {"Hansville", 4755, 12233, 3, 91},
    {"Point No Point", 4755, 12232, -11, 91},
    {"Edmonds", 4749, 12223, 3, 96},
    {"Port Madison", 4742, 12232, -3, 99},
    {"Poulsbo, Liberty Bay", 4744, 12239, 10, 103},
    {"Brownsville,Port Orchard", 4739, 12237, 10, 101},
    {"Seattle,Madsn.St,Eliot.Ba", 4736, 12220, 0, 100},
    {"8th Ave S,Duwamish Watrwa", 4732, 12219, 10, 97},
    {"Port Blakely", 4736, 12230, 7, 100},
    {"Pleasant Beach,Rich Pasag", 4736, 12232, 9, 100},
    {"Bremerton, Port Orchard", 4733, 12238, 14, 101},
    {"Tracyton, Dyes Inlet", 4737, 12240, 47, 106},
    {"South Colby, Yukon Harbor", 4731, 12232, 9, 100},
    {"Des Moines", 4724, 12220, 10, 101},
    {"Burton,Quartermaster Hrbr", 4723, 12228, 15, 103},
    {"Gig Harbor", 4720, 12235, 10, 103},
    {"Tacoma, Commencement Bay", 4717, 12225, 11, 101},
    {"Arletta, Hale Passage", 4717, 12239, 29, 110},
};

// These rows share TideStations[0] with the Saratoga and both Puget Sound areas, so a change to
// that station's words moves the tides of four areas.
constexpr CoastalPlace kHoodCanal[] = {
    {"Port Ludlow", 4755, 12241, -22, 87},
    {"Port Gamble", 4751, 12235, -7, 90},
    {"Bangor Wharf", 4745, 12244, -3, 96},
    {"Zelatched Pt,Dab' Bay", 4743, 12249, -2, 100},
    {"Seabeck", 4738, 12250, 5, 101},
    {"Pleasant Harbor", 4740, 12255, 7, 101},
    {"Union", 4721, 12306, 8, 103},
};

// The sign of an offset covers both parts: -222 at Crescent Bay is -(2 h 22 min), or -142 minutes.
// Division and remainder by 100 give -2 and -22 in C++, which keeps this right. The two Port
// Townsend rows have equal coordinates and differ in name and tide values, so coordinates cannot
// serve as a key.
constexpr CoastalPlace kAdmiraltyInlet[] = {
    {"Crescent Bay", 4810, 12344, -222, 80},
    {"Port Angeles", 4807, 12326, -128, 86},
    {"Dungeness", 4810, 12307, -46, 92},
    {"Sequim Bay entrance", 4805, 12303, -23, 94},
    {"Gardiner, Discvry Bay", 4804, 12255, -32, 94},
    {"Smith Island", 4819, 12250, -19, 88},
    {"Point Partridge", 4814, 12246, -13, 92},
    {"Admiralty Head", 4810, 12240, 5, 100},
    {"Port Townsend", 4807, 12245, 0, 100},
    {"Port Twnsnd,Pt Hudson", 4807, 12245, -9, 102},
    {"Marrowstone Point", 4806, 12241, 4, 104},
    {"Mystery Bay,Marrstn I", 4803, 12241, 31, 98},
    {"Bush Point", 4802, 12236, 25, 110},
    {"Oak Bay", 4801, 12243, 18, 110},
};

// The rows run north to Cape Flattery and then east, so longitude falls from 12444 to 12357.
// Offsets cross the hour here: from -102 at Destruction Island to -54 at La Push is 62 - 54 = 8
// minutes, not 48.
constexpr CoastalPlace kPacificBeachSouth[] = {
    {"Pacific Beach", 4713, 12412, -100, 85},
    {"Point Grenville", 4718, 12416, -100, 85},
    {"Destruction Island", 4740, 12429, -102, 87},
    {"La Push,Quillayute R", 4755, 12438, -54, 84},
    {"Cape Alava,Flattery Rcks", 4810, 12444, -46, 81},
    {"Cape Flattery,Tatoosh Is", 4823, 12444, -46, 80},
    {"Neah Bay", 4822, 12437, -36, 78},
    {"Clallum Bay", 4816, 12418, -10, 76},
    {"Twin Rivers", 4810, 12357, 10, 71},
};

// Two headings and 16 places make up the 18 rows. Grayland and Westport have no prefix, so they
// belong to neither group. A heading's zeros lie outside StateBounds, so it must not be handled as
// a place.
constexpr CoastalPlace kGraylandArea[] = {
    {"Long Beach", 4621, 12403, -103, 80},
    {"#Willapa Bay & River ...", 0, 0, 0, 0},
    {".   Willapa Bay entrance", 4643, 12404, -40, 80},
    {".   Nahcotta, Willapa Bay", 4630, 12401, 18, 100},
    {".   Tarlatt Slo,Willapa B", 4622, 12400, 37, 85},
    {".   Bay Center, Palix R.", 4638, 12357, -2, 87},
    {".   Toke Pt., Willapa Bay", 4642, 12358, -27, 83},
    {".   South Bend, Willapa R", 4640, 12348, -6, 96},
    {".   Raymond, Willapa R.", 4641, 12345, -1, 98},
    {"Grayland", 4649, 12406, -103, 81},
    {"Westport (ocean)", 4653, 12407, -100, 85},
    {"#Grays Harbor ...", 0, 0, 0, 0},
    {".   Point Chehalis", 4655, 12407, -37, 89},
    {".   Bay City", 4652, 12404, -24, 91},
    {".   Markham", 4654, 12400, -16, 91},
    {".   North Channel", 4658, 12357, -4, 96},
    {".   Aberdeen", 4658, 12351, 0, 100},
    {".   Montesano,Chehalis R.", 4658, 12336, 135, 76},
};

// From Hungry Harbor upriver the offset climbs from -2 to 707 (7 h 7 min, or 427 minutes) while
// the ratio falls from 100 to 15. Adding to an offset has to carry at 60: 355 at Kalama plus 10
// minutes is 405, not 365.
constexpr CoastalPlace kColumbiaRiver[] = {
    {"Columbia R entry, N jetty", 4616, 12404, -52, 91},
    {"Ilwaco, Baker Bay", 4618, 12402, -6, 91},
    {"Chinook, Baker Bay", 4616, 12357, -41, 98},
    {"Hungry Harbor", 4616, 12351, -2, 100},
    {"Harrington Point", 4616, 12339, 36, 89},
    {"Skamokawa,Steamboat Sloug", 4616, 12327, 120, 85},
    {"Cathlamet", 4612, 12323, 145, 79},
    {"Eagle Cliff", 4610, 12314, 222, 68},
    {"Stella", 4611, 12307, 246, 61},
    {"Longview", 4606, 12257, 320, 50},
    {"Kalama", 4600, 12251, 355, 39},
    {"Knapp Landing", 4544, 12245, 527, 23},
    {"Vancouver", 4537, 12240, 642, 20},
    {"Ellsworth", 4536, 12233, 707, 15},
};
// clang-format on

}  // namespace

// The last two numbers are time zone and then row count, the reverse of InlandArea; both are
// 16-bit, so a swap would still compile. The count is written by hand, includes headings and must
// match its table, since a larger one would lead readers past the array's end. The ten counts add
// up to the 140 of COASTAL_PLACE_COUNT, so adding or removing a row changes both.
const CoastalArea CoastalAreas[COASTAL_AREA_COUNT] = {
    {"Rosario Strait,north", &TideStations[1], kRosarioStraitNorth, 8, 12},
    {"Rosario Strait,south", &TideStations[1], kRosarioStraitSouth, 8, 17},
    {"Posession & Saratoga", &TideStations[0], kPosessionSaratoga, 8, 14},
    {"Puget Sound, north", &TideStations[0], kPugetSoundNorth, 8, 17},
    {"Puget Sound, south", &TideStations[0], kPugetSoundSouth, 8, 18},
    {"Hood Canal", &TideStations[0], kHoodCanal, 8, 7},
    {"Admiralty Inlet area", &TideStations[1], kAdmiraltyInlet, 8, 14},
    {"Pacific Beach,south", &TideStations[2], kPacificBeachSouth, 8, 9},
    {"Grayland area", &TideStations[2], kGraylandArea, 8, 18},
    {"Columbia River area", &TideStations[3], kColumbiaRiver, 8, 14},
};

}  // namespace marshwick
