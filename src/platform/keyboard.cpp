/*
 * Key bytes leave in arrival order, so an extended key takes two reads.
 */
#include "platform/keyboard.h"

namespace marshwick::platform {

void KeyQueue::PushPlain(int code) {
  bytes_.push_back(code & 0xFF);
}

void KeyQueue::PushExtended(int code) {
  bytes_.push_back(0);
  bytes_.push_back(code & 0xFF);
}

// Pushes mask codes to 0..255, so -1 can only mean empty.
int KeyQueue::ReadByte() {
  if (bytes_.empty()) return -1;
  const int b = bytes_.front();
  bytes_.pop_front();
  return b;
}

}  // namespace marshwick::platform
