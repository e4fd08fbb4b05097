#include "frontends/keys/key_action.h"

namespace marshwick::frontends {

namespace {

// The PC scan codes of the letter keys, a to z.
constexpr int kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

int AltScanCode(char32_t letter) {
  if (letter >= U'a' && letter <= U'z') return kLetterScanCodes[letter - U'a'];
  if (letter >= U'A' && letter <= U'Z') return kLetterScanCodes[letter - U'A'];
  return 0;
}

}  // namespace marshwick::frontends
