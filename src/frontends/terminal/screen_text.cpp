#include "frontends/terminal/screen_text.h"

#include <sstream>

#include "platform/text_video.h"

namespace marshwick::frontends {

int CursorVisibility(int startLine, int endLine, bool onScreen) {
  if (!onScreen || (startLine & 0x20) != 0) return 0;
  const int start = startLine & 0x1F;
  const int end = endLine & 0x1F;
  // A start below the end wraps round the cell on a PC: a tall cursor.
  if (end < start) return 2;
  return end - start + 1 <= 2 ? 1 : 2;
}

char AsciiFallback(std::uint8_t byte) {
  if (byte >= 0x20 && byte < 0x7F) return static_cast<char>(byte);
  if (byte == 0) return ' ';
  struct Group {
    const char* bytes;
    char ascii;
  };
  static constexpr Group kGroups[] = {
      {"\x07\xF9\xFA", '.'}, {"\x10\x1A", '>'}, {"\x11\x1B", '<'},
      {"\x18\x1E", '^'},     {"\x19\x1F", 'v'}, {"\xB3\xBA", '|'},
      {"\xC4", '-'},         {"\xCD", '='},     {"\xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF\xFE", '#'},
  };
  for (const Group& group : kGroups) {
    for (const char* p = group.bytes; *p != '\0'; ++p) {
      if (static_cast<std::uint8_t>(*p) == byte) return group.ascii;
    }
  }
  if (byte >= 0xB4 && byte <= 0xDA) return '+';  // corners, tees and crossings
  return '?';
}

char AlternateCharacter(std::uint8_t byte) {
  struct Group {
    const char* bytes;
    char letter;
  };
  // By the shape of the line: which of up, down, left and right it reaches.
  static constexpr Group kGroups[] = {
      {"\xC4\xCD", 'q'},          // horizontal
      {"\xB3\xBA", 'x'},          // vertical
      {"\xDA\xC9\xD5\xD6", 'l'},  // down and right
      {"\xBF\xBB\xB7\xB8", 'k'},  // down and left
      {"\xC0\xC8\xD3\xD4", 'm'},  // up and right
      {"\xD9\xBC\xBD\xBE", 'j'},  // up and left
      {"\xC3\xCC\xC6\xC7", 't'},  // vertical and right
      {"\xB4\xB9\xB5\xB6", 'u'},  // vertical and left
      {"\xC2\xCB\xD1\xD2", 'w'},  // horizontal and down
      {"\xC1\xCA\xCF\xD0", 'v'},  // horizontal and up
      {"\xC5\xCE\xD7\xD8", 'n'},  // crossing
      {"\xDB", '0'},              // full block
      {"\xB0\xB1\xB2", 'a'},      // shades
      {"\x07\xF9\xFA", '~'},      // bullets
      {"\xF8", 'f'},              // degree
      {"\xF1", 'g'},              // plus or minus
      {"\xF3", 'y'},              // less than or equal
      {"\xF2", 'z'},              // greater than or equal
      {"\xE3", '{'},              // pi
      {"\x9C", '}'},              // pound
      {"\x04", '`'},              // diamond
  };
  for (const Group& group : kGroups) {
    for (const char* p = group.bytes; *p != '\0'; ++p) {
      if (static_cast<std::uint8_t>(*p) == byte) return group.letter;
    }
  }
  return 0;
}

std::vector<std::string> TooSmallNotice(int width, int height, bool utf8) {
  const char* times = utf8 ? "\u00D7" : "x";
  std::ostringstream text;
  text << "Marshwick needs a terminal of at least " << platform::kTextColumns << ' ' << times << ' '
       << platform::kTextRows << " characters; this one is " << width << ' ' << times << ' '
       << height << ". Please make it larger, or press Escape or Ctrl-C to leave.";
  // Wrap at spaces; the multiplication sign counts as one column.
  std::vector<std::string> lines;
  std::istringstream words(text.str());
  std::string word, line;
  int lineColumns = 0;
  const int limit = width < 1 ? 1 : width;
  while (words >> word) {
    const int wordColumns = word == times ? 1 : static_cast<int>(word.size());
    if (lineColumns > 0 && lineColumns + 1 + wordColumns > limit) {
      lines.push_back(line);
      line.clear();
      lineColumns = 0;
    }
    if (lineColumns > 0) {
      line += ' ';
      ++lineColumns;
    }
    line += word;
    lineColumns += wordColumns;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace marshwick::frontends
