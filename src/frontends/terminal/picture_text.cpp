#include "frontends/terminal/picture_text.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/text_video.h"

namespace marshwick::frontends {

namespace {

// A horizontal text with its blanks at the ends left out, and the part of its box its
// letters take.
struct Item {
  std::size_t order = 0;  // in the drawing
  std::string text;
  int colour = 0;
  int left = 0, right = 0, top = 0, bottom = 0;  // inclusive pixels
  double middleY = 0;
  double desired = 0;  // the screen column it would start at, alone
};

bool Blank(char c) {
  return c == ' ' || c == '\0' || c == '\xFF';
}

std::vector<Item> ItemsOf(const std::vector<platform::TextRun>& runs, const CellBox& box,
                          int width) {
  std::vector<Item> items;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const platform::TextRun& run = runs[i];
    if (run.direction != platform::gfx::kHorizontalDirection) continue;
    const std::string& text = run.text;
    std::size_t first = 0;
    while (first < text.size() && Blank(text[first])) ++first;
    std::size_t end = text.size();
    while (end > first && Blank(text[end - 1])) --end;
    if (first == end) continue;
    Item item;
    item.order = i;
    item.text = text.substr(first, end - first);
    item.colour = run.colour;
    // The letters' share of the box: exact for the bitmap font, in proportion for the
    // stroked ones, whose letters differ in width.
    const double span = run.right - run.left + 1;
    const double n = static_cast<double>(text.size());
    item.left = run.left + static_cast<int>(std::lround(span * static_cast<double>(first) / n));
    item.right = run.right -
                 static_cast<int>(std::lround(span * static_cast<double>(text.size() - end) / n));
    item.top = run.top;
    item.bottom = run.bottom;
    item.middleY = (run.top + run.bottom + 1) / 2.0;
    const double middleX = (item.left + item.right + 1) / 2.0;
    item.desired =
        box.left + middleX * box.columns / width - static_cast<double>(item.text.size()) / 2.0;
    items.push_back(std::move(item));
  }
  return items;
}

int Length(const Item& item) {
  return static_cast<int>(item.text.size());
}

// Whether two texts overlap on the picture.
bool Overlap(const Item& a, const Item& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Screen columns for texts sharing a row: each as near its own column as the others let it,
// with a blank between texts that do not overlap on the picture, within the box's columns
// [first, end).
std::vector<int> PlaceInRow(const std::vector<const Item*>& row, int first, int end) {
  const std::size_t n = row.size();
  std::vector<std::size_t> byColumn(n);
  for (std::size_t i = 0; i < n; ++i) byColumn[i] = i;
  std::stable_sort(byColumn.begin(), byColumn.end(),
                   [&](std::size_t a, std::size_t b) { return row[a]->desired < row[b]->desired; });
  std::vector<int> at(n);
  for (std::size_t i = 0; i < n; ++i) {
    at[i] = static_cast<int>(std::lround(row[i]->desired));
  }
  // Pushed right past those before, then left of those after and the box's edge, then
  // right of its left edge again: a crowd too wide for the box is left to overlap.
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t i = byColumn[k];
    for (std::size_t j = 0; j < k; ++j) {
      const std::size_t p = byColumn[j];
      if (!Overlap(*row[i], *row[p])) at[i] = std::max(at[i], at[p] + Length(*row[p]) + 1);
    }
  }
  for (std::size_t k = n; k-- > 0;) {
    const std::size_t i = byColumn[k];
    at[i] = std::min(at[i], end - Length(*row[i]));
    for (std::size_t j = k + 1; j < n; ++j) {
      const std::size_t p = byColumn[j];
      if (!Overlap(*row[i], *row[p])) at[i] = std::min(at[i], at[p] - Length(*row[i]) - 1);
    }
  }
  for (int& column : at) column = std::max(column, first);
  return at;
}

struct Line {
  std::vector<const Item*> items;
  double middle = 0;  // the mean of its texts' middles

  void Add(const Item* item) {
    middle = (middle * static_cast<double>(items.size()) + item->middleY) /
             static_cast<double>(items.size() + 1);
    items.push_back(item);
  }
};

// Texts are on one line when the middle of one lies within the other's height.
bool SameLine(const Line& line, const Item& item) {
  return std::any_of(line.items.begin(), line.items.end(), [&](const Item* m) {
    return (item.middleY >= m->top && item.middleY < m->bottom + 1) ||
           (m->middleY >= item.top && m->middleY < item.bottom + 1);
  });
}

// Whether the texts of two lines would meet if they shared a row.
bool Meet(const Line& a, const Line& b, int first, int end) {
  const std::vector<int> at = PlaceInRow(a.items, first, end);
  const std::vector<int> bt = PlaceInRow(b.items, first, end);
  for (std::size_t i = 0; i < a.items.size(); ++i) {
    for (std::size_t j = 0; j < b.items.size(); ++j) {
      if (at[i] <= bt[j] + Length(*b.items[j]) && bt[j] <= at[i] + Length(*a.items[i])) {
        return true;
      }
    }
  }
  return false;
}

// Non-decreasing values nearest to targets in the least-squares sense (pooling adjacent
// violators).
std::vector<double> Isotonic(const std::vector<double>& targets) {
  struct Block {
    double sum;
    int count;
  };
  std::vector<Block> blocks;
  for (const double target : targets) {
    blocks.push_back({target, 1});
    while (blocks.size() > 1 && blocks[blocks.size() - 2].sum / blocks[blocks.size() - 2].count >
                                    blocks.back().sum / blocks.back().count) {
      const Block last = blocks.back();
      blocks.pop_back();
      blocks.back().sum += last.sum;
      blocks.back().count += last.count;
    }
  }
  std::vector<double> values;
  for (const Block& block : blocks) {
    values.insert(values.end(), static_cast<std::size_t>(block.count), block.sum / block.count);
  }
  return values;
}

// The value that stands for picture rows [first, end) of column x: the most frequent one
// other than the background. Most spans hold the background and at most one other value,
// which is found without counting.
std::uint8_t ColumnValue(const std::vector<std::uint8_t>& pixels, int width, int x, int first,
                         int end) {
  int found = 0;
  bool mixed = false;
  for (int y = first; y < end; ++y) {
    const int value = pixels[static_cast<std::size_t>(y) * width + x] & 0x0F;
    if (value == 0 || value == found) continue;
    if (found != 0) mixed = true;
    found = value;
  }
  if (!mixed) return static_cast<std::uint8_t>(found);
  std::array<int, 16> counts{};
  for (int y = first; y < end; ++y)
    ++counts[pixels[static_cast<std::size_t>(y) * width + x] & 0x0F];
  int best = 1;
  for (int value = 2; value < 16; ++value) {
    if (counts[static_cast<std::size_t>(value)] > counts[static_cast<std::size_t>(best)])
      best = value;
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

CellBox FitTextScreen(int columns, int rows) {
  CellBox box;
  if (columns <= 0 || rows <= 0) return box;
  // The scale that fits, in twentieths so that the box keeps the shape closely.
  const int scale =
      std::max(1, std::min(columns * 20 / platform::kTextColumns, rows * 20 / platform::kTextRows));
  box.columns = std::min(columns, std::max(1, platform::kTextColumns * scale / 20));
  box.rows = std::min(rows, std::max(1, platform::kTextRows * scale / 20));
  box.left = (columns - box.columns) / 2;
  box.top = (rows - box.rows) / 2;
  return box;
}

PictureTextLayout LayOutPictureText(const std::vector<platform::TextRun>& runs, int width,
                                    int height, const CellBox& box) {
  PictureTextLayout layout;
  const int rows = box.rows;
  if (width <= 0 || height <= 0 || rows <= 0 || box.columns <= 0) return layout;
  std::vector<Item> items = ItemsOf(runs, box, width);

  // The lines, top to bottom.
  std::vector<const Item*> byMiddle;
  for (const Item& item : items) byMiddle.push_back(&item);
  std::stable_sort(byMiddle.begin(), byMiddle.end(),
                   [](const Item* a, const Item* b) { return a->middleY < b->middleY; });
  std::vector<Line> lines;
  for (const Item* item : byMiddle) {
    if (lines.empty() || !SameLine(lines.back(), *item)) lines.emplace_back();
    lines.back().Add(item);
  }
  // More lines than rows: the nearest neighbours whose texts do not meet share a row, or
  // the nearest of all when every pair meets.
  while (static_cast<int>(lines.size()) > rows) {
    std::size_t best = 0;
    bool bestMeets = true;
    double bestGap = 0;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
      const double gap = lines[k + 1].middle - lines[k].middle;
      const bool meets = Meet(lines[k], lines[k + 1], box.left, box.left + box.columns);
      if (k == 0 || (bestMeets && !meets) || (meets == bestMeets && gap < bestGap)) {
        best = k;
        bestMeets = meets;
        bestGap = gap;
      }
    }
    for (const Item* item : lines[best + 1].items) lines[best].Add(item);
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(best) + 1);
  }

  // Each line on its own row, in order, as near as can be to the row its middle falls on.
  const int m = static_cast<int>(lines.size());
  std::vector<double> targets;
  for (int k = 0; k < m; ++k) {
    targets.push_back(lines[static_cast<std::size_t>(k)].middle * rows / height - 0.5 - k);
  }
  std::vector<double> shifted = Isotonic(targets);
  std::vector<int> lineRow(static_cast<std::size_t>(m));
  for (int k = 0; k < m; ++k) {
    const double q =
        std::clamp(shifted[static_cast<std::size_t>(k)], 0.0, static_cast<double>(rows - m));
    lineRow[static_cast<std::size_t>(k)] = static_cast<int>(std::lround(q)) + k;
  }

  // The picture's rows follow: each line's middle lands in the middle of its row, and the
  // pixels between are shared evenly by the rows between.
  std::vector<std::pair<double, double>> anchors = {{0.0, 0.0}};
  for (int k = 0; k < m; ++k) {
    const double y =
        std::clamp(lines[static_cast<std::size_t>(k)].middle, 0.0, static_cast<double>(height));
    const double row = lineRow[static_cast<std::size_t>(k)] + 0.5;
    if (y > anchors.back().first && y < height) anchors.emplace_back(y, row);
  }
  anchors.emplace_back(static_cast<double>(height), static_cast<double>(rows));
  layout.rowEdges.resize(static_cast<std::size_t>(rows) + 1);
  std::size_t segment = 0;
  for (int r = 0; r <= rows; ++r) {
    while (segment + 2 < anchors.size() && anchors[segment + 1].second < r) ++segment;
    const auto [y0, t0] = anchors[segment];
    const auto [y1, t1] = anchors[segment + 1];
    layout.rowEdges[static_cast<std::size_t>(r)] = y0 + (r - t0) * (y1 - y0) / (t1 - t0);
  }
  layout.rowEdges.front() = 0.0;
  layout.rowEdges.back() = height;

  // The texts of each row side by side, then all in the order of the drawing.
  std::vector<PlacedText> placed(items.size());
  std::vector<bool> used(items.size(), false);
  for (int k = 0; k < m; ++k) {
    const Line& line = lines[static_cast<std::size_t>(k)];
    const std::vector<int> at = PlaceInRow(line.items, box.left, box.left + box.columns);
    for (std::size_t i = 0; i < line.items.size(); ++i) {
      const Item& item = *line.items[i];
      const auto index = static_cast<std::size_t>(&item - items.data());
      placed[index] = {box.top + lineRow[static_cast<std::size_t>(k)], at[i], item.text,
                       item.colour};
      used[index] = true;
    }
  }
  for (std::size_t i = 0; i < placed.size(); ++i) {
    if (used[i]) layout.texts.push_back(std::move(placed[i]));
  }
  return layout;
}

int PaperUnder(const std::vector<std::uint8_t>& pixels, int width, int x0, int x1, int y0, int y1) {
  if (width <= 0) return 0;
  const int height = static_cast<int>(pixels.size() / static_cast<std::size_t>(width));
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width);
  y1 = std::min(y1, height);
  std::array<int, 16> counts{};
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* line = pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = x0; x < x1; ++x) ++counts[line[x] & 0x0F];
  }
  int best = 0;
  for (int value = 1; value < 16; ++value) {
    if (counts[static_cast<std::size_t>(value)] > counts[static_cast<std::size_t>(best)]) {
      best = value;
    }
  }
  return best;
}

std::vector<std::uint8_t> PictureForText(const std::vector<std::uint8_t>& pixels, int width,
                                         int height, const std::vector<platform::TextRun>& runs,
                                         const std::vector<double>& rowEdges, int subRows) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height ||
      rowEdges.size() < 2 || subRows <= 0) {
    return {};
  }
  // The letters back to what they covered, the last drawn first, where nothing has been
  // drawn over them since.
  std::vector<std::uint8_t> clean = pixels;
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    if (run->direction != platform::gfx::kHorizontalDirection) continue;
    for (auto pixel = run->ink.rbegin(); pixel != run->ink.rend(); ++pixel) {
      if (pixel->offset < clean.size() && clean[pixel->offset] == pixel->after) {
        clean[pixel->offset] = pixel->before;
      }
    }
  }

  const int rows = static_cast<int>(rowEdges.size()) - 1;
  std::vector<std::uint8_t> result(static_cast<std::size_t>(width) * rows * subRows, 0);
  for (int r = 0; r < rows; ++r) {
    const double top = rowEdges[static_cast<std::size_t>(r)];
    const double step = (rowEdges[static_cast<std::size_t>(r) + 1] - top) / subRows;
    for (int s = 0; s < subRows; ++s) {
      int first = static_cast<int>(std::floor(top + s * step));
      int end = static_cast<int>(std::floor(top + (s + 1) * step));
      first = std::clamp(first, 0, height - 1);
      end = std::clamp(std::max(end, first + 1), first + 1, height);
      std::uint8_t* out = result.data() + static_cast<std::size_t>(r * subRows + s) * width;
      for (int x = 0; x < width; ++x) out[x] = ColumnValue(clean, width, x, first, end);
    }
  }
  return result;
}

}  // namespace marshwick::frontends
