// The four reference tide stations. Each record is 76 words: the top of the tide scale above
// mean sea level and mean sea level above the station datum (tenths of a foot), then the
// amplitude (thousandths of a foot) and the epoch (tenths of a degree) of each of the 37
// harmonic constituents, in the constituent order of the tide prediction:
// M2 S2 N2 K1 M4 O1 M6 MK3 S4 MN4 NU2 S6 MU2 2N2 OO1 LAM2 S1 M1 J1 MM SSA SA MSF MF RHO1 Q1
// T2 R2 2Q1 P1 2SM2 M3 L2 2MK3 K2 M8 MS4.
#include "data/place_tables.h"

namespace marshwick {

// clang-format off
const TideStation TideStations[TIDE_STATION_COUNT] = {
    // Station 1.
    {{{// Scale top above mean sea level and mean sea level above datum (0.1 ft).
       77, 67,
       // Amplitudes of constituents 1-37 (0.001 ft).
         3509, 847, 697, 2725, 69, 1503, 30, 0, 0, 0,
         118, 0, 105, 93, 65, 56, 58, 115, 119, 0,
         89, 242, 0, 0, 57, 247, 50, 0, 39, 828,
         0, 0, 163, 0, 237, 0, 33,
       // Epochs of constituents 1-37 (0.1 degree).
         1396, 1579, 1127, 1570, 912, 1439, 3263, 0, 0, 0,
         1322, 0, 70, 859, 1701, 1646, 2621, 1720, 1636, 0,
         2140, 2891, 0, 0, 1383, 1435, 1582, 0, 1307, 1549,
         0, 0, 1857, 0, 1559, 0, 1190,
    }}},
    // Station 2.
    {{{// Scale top above mean sea level and mean sea level above datum (0.1 ft).
       52, 50,
       // Amplitudes of constituents 1-37 (0.001 ft).
         2243, 552, 467, 2506, 124, 1476, 0, 89, 0, 45,
         97, 0, 95, 88, 81, 16, 73, 90, 122, 93,
         99, 318, 98, 57, 45, 244, 33, 0, 38, 784,
         0, 0, 65, 66, 165, 0, 69,
       // Epochs of constituents 1-37 (0.1 degree).
         1187, 1330, 943, 1505, 3160, 1384, 0, 3434, 0, 2899,
         1050, 0, 168, 618, 1916, 1253, 2778, 2112, 1734, 462,
         2420, 2946, 2308, 1674, 1466, 1365, 1333, 0, 1262, 1488,
         0, 0, 1524, 31, 1377, 0, 3293,
    }}},
    // Station 3.
    {{{// Scale top above mean sea level and mean sea level above datum (0.1 ft).
       79, 54,
       // Amplitudes of constituents 1-37 (0.001 ft).
         3589, 899, 706, 1403, 176, 830, 141, 0, 0, 0,
         182, 0, 122, 94, 36, 69, 0, 64, 65, 0,
         113, 722, 0, 0, 32, 152, 54, 0, 21, 414,
         0, 34, 185, 0, 265, 34, 102,
       // Epochs of constituents 1-37 (0.1 degree).
         308, 597, 133, 1357, 2732, 1307, 1089, 0, 0, 0,
         108, 0, 1063, 3557, 1409, 406, 0, 1413, 1384, 0,
         2067, 2827, 0, 0, 1285, 1321, 600, 0, 1254, 1338,
         0, 1347, 284, 0, 560, 3549, 3065,
    }}},
    // Station 4.
    {{{// Scale top above mean sea level and mean sea level above datum (0.1 ft).
       66, 44,
       // Amplitudes of constituents 1-37 (0.001 ft).
         3099, 761, 591, 1323, 43, 797, 38, 83, 0, 0,
         130, 0, 58, 60, 41, 64, 22, 49, 50, 0,
         172, 364, 0, 0, 30, 138, 53, 6, 21, 373,
         28, 0, 165, 95, 248, 0, 24,
       // Epochs of constituents 1-37 (0.1 degree).
         324, 555, 139, 1359, 60, 1301, 1551, 1222, 0, 0,
         145, 0, 1449, 3538, 1720, 264, 2912, 1680, 1556, 0,
         1835, 3069, 0, 0, 1276, 1342, 563, 552, 1242, 1352,
         2345, 0, 362, 1095, 525, 0, 52,
    }}},
};
// clang-format on

}  // namespace marshwick
