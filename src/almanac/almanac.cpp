#include "almanac/almanac.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "astronomy/astronomy_days.h"
#include "locations/place_database.h"
#include "output/place_record.h"
#include "output/record_writer.h"
#include "platform/cp437.h"

namespace marshwick {

namespace {

// Starts up to count - 1 threads running body and runs it in the calling thread too; joins
// them all before it returns. Runs with fewer threads when the system refuses more.
void RunOnThreads(unsigned count, const std::function<void()>& body) {
  std::vector<std::thread> helpers;
  for (unsigned i = 1; i < count; ++i) {
    try {
      helpers.emplace_back(body);
    } catch (const std::system_error&) {
      break;
    }
  }
  body();
  for (std::thread& helper : helpers) helper.join();
}

// Runs work(context, i) for every i below count, each thread with its own context, taking the
// indices in blocks from a shared counter so that the threads finish together.
void ForEachIndex(std::size_t count, unsigned threads, std::size_t block,
                  const std::function<void(AstronomyContext&, std::size_t)>& work) {
  std::atomic<std::size_t> next{0};
  const auto body = [&] {
    AstronomyContext context;
    for (;;) {
      const std::size_t first = next.fetch_add(block);
      if (first >= count) return;
      const std::size_t last = std::min(count, first + block);
      for (std::size_t i = first; i < last; ++i) work(context, i);
    }
  };
  const std::size_t blocks = (count + block - 1) / block;
  RunOnThreads(static_cast<unsigned>(std::min<std::size_t>(std::max(threads, 1u), blocks)), body);
}

// The texts of the places, handed to the writer in order. Workers claim the next place only
// while fewer than capacity places wait ahead of the writer.
class OrderedWindow {
 public:
  OrderedWindow(std::size_t total, std::size_t capacity)
      : total_(total), capacity_(capacity), slots_(capacity) {}

  // The next place to compute, or nothing when all are claimed or the writer has stopped.
  std::optional<std::size_t> Claim() {
    std::unique_lock lock(mutex_);
    roomCv_.wait(lock, [&] {
      return stopped_ || nextClaim_ >= total_ || nextClaim_ < nextWrite_ + capacity_;
    });
    if (stopped_ || nextClaim_ >= total_) return std::nullopt;
    return nextClaim_++;
  }

  void Deliver(std::size_t index, std::string text) {
    std::lock_guard lock(mutex_);
    slots_[index % capacity_] = std::move(text);
    if (index == nextWrite_) readyCv_.notify_one();
  }

  // The text of the next place in order, once it is there; nothing after the last one.
  std::optional<std::string> TakeNext() {
    std::unique_lock lock(mutex_);
    if (nextWrite_ >= total_) return std::nullopt;
    std::optional<std::string>& slot = slots_[nextWrite_ % capacity_];
    readyCv_.wait(lock, [&] { return slot.has_value(); });
    std::optional<std::string> text = std::exchange(slot, std::nullopt);
    ++nextWrite_;
    roomCv_.notify_all();
    return text;
  }

  std::size_t Written() {
    std::lock_guard lock(mutex_);
    return nextWrite_;
  }

  void Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    roomCv_.notify_all();
  }

 private:
  const std::size_t total_;
  const std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable roomCv_;
  std::condition_variable readyCv_;
  std::vector<std::optional<std::string>> slots_;
  std::size_t nextClaim_ = 0;
  std::size_t nextWrite_ = 0;
  bool stopped_ = false;
};

// Places waiting ahead of the writer, per thread.
constexpr std::size_t kWindowPerThread = 4;
// Dates of one place's year taken at a time by a thread.
constexpr std::size_t kDateBlock = 8;

// A place's name as the program shows it, in UTF-8.
std::string ShownName(const CurrentSite& site) {
  return platform::Cp437ToUtf8(PlaceDisplayName(site.placeName));
}

std::string Heading(const CurrentSite& site, int year) {
  char heading[128];
  std::snprintf(heading, sizeof heading, "%s (%d %02d'N %d %02d'W, zone %d), %d\n",
                ShownName(site).c_str(), site.latitude / 100, site.latitude % 100,
                site.longitude / 100, site.longitude % 100, site.timeZone, year);
  return heading;
}

const char FOOTNOTE[] = "--:-- the event does not happen on that date\n";

output::Format WriterFormat(AlmanacFormat format) {
  switch (format) {
    case AlmanacFormat::Csv:
      return output::Format::kCsv;
    case AlmanacFormat::Json:
      return output::Format::kJson;
    case AlmanacFormat::Text:
      break;
  }
  return output::Format::kText;
}

output::RowDocument<DayReport> Document(AlmanacFormat format) {
  return {WriterFormat(format), DayReportFields()};
}

// The database's own rows, for the places of the whole state.
const SpecialPlaceTable& NoSpecialPlaces() {
  static const SpecialPlaceTable none;
  return none;
}

// The head of one place's JSON document: its place object and year.
output::RowDocument<DayReport>::Members Head(const CurrentSite& site,
                                             const SpecialPlaceTable& specialPlaces, int year) {
  return {{"place", output::PlaceObject(site, specialPlaces)}, {"year", output::Integer(year)}};
}

// One place's document around its day lines (Document's Next of each day).
std::string PlaceDocument(AlmanacFormat format, const CurrentSite& site,
                          const SpecialPlaceTable& specialPlaces, int year,
                          const std::vector<std::string>& lines) {
  const auto document = Document(format);
  std::string text = document.Start(Head(site, specialPlaces, year), "days", Heading(site, year));
  std::size_t size = text.size();
  for (const std::string& line : lines) size += line.size();
  text.reserve(size + 1024);
  for (const std::string& line : lines) text += line;
  // Appended, not added: a sum would copy the whole document once more.
  text += document.End(false, lines.empty(), FOOTNOTE);
  return text;
}

}  // namespace

std::vector<AlmanacDate> AlmanacDates(int year) {
  using namespace std::chrono;
  std::vector<AlmanacDate> dates;
  for (unsigned month = 1; month <= 12; ++month) {
    const unsigned length =
        static_cast<unsigned>(year_month_day_last{std::chrono::year{year} / month / last}.day());
    for (unsigned day = 1; day <= length; ++day) {
      dates.push_back({static_cast<int>(month) - 1, static_cast<int>(day), year});
    }
  }
  return dates;
}

std::vector<int> AlmanacZones(int year, int timeZone) {
  std::vector<int> zones;
  for (const AlmanacDate& date : AlmanacDates(year)) {
    zones.push_back(ChosenDateZone(timeZone, year, date.month, date.day));
  }
  return zones;
}

DayReport ComputeAlmanacDay(AstronomyContext& context, const CurrentSite& site,
                            const AlmanacDate& date, int zone, const MoonLight* light) {
  // The chosen date is the second day of its chart's table.
  const ObserverSite observer = ObserverFromStored(site.latitude, site.longitude);
  const AstronomyDay day = ComputeAstronomyDate(
      context, observer, FirstTableInstant(date.year, date.month, date.day) + 1.0,
      DateClockOf(site.timeZone, DateDayCount(date.year, date.month, date.day, 0), zone));
  DayReport report;
  report.year = date.year;
  report.month = date.month + 1;
  report.day = date.day;
  report.zone = zone;
  report.timeZone = site.timeZone;
  report.events = day.events;
  report.illumination = day.illumination;
  report.nearness = day.nearness;
  if (light != nullptr) {
    report.litFraction = light->litFraction;
    report.phase = light->phase;
  } else {
    AddMoonLight(report);
  }
  AddHuntingDay(context, observer, report);
  return report;
}

unsigned AlmanacThreadCount() {
  // The cores this process may run on (taskset, cgroups), else all the machine has.
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    return static_cast<unsigned>(std::max(CPU_COUNT(&cores), 1));
  }
  return std::max(std::thread::hardware_concurrency(), 1u);
}

std::vector<DayReport> ComputeYearAlmanac(const CurrentSite& site, int year, unsigned threads) {
  const std::vector<AlmanacDate> dates = AlmanacDates(year);
  const std::vector<int> zones = AlmanacZones(year, site.timeZone);
  std::vector<DayReport> days(dates.size());
  ForEachIndex(dates.size(), threads, kDateBlock, [&](AstronomyContext& context, std::size_t i) {
    days[i] = ComputeAlmanacDay(context, site, dates[i], zones[i]);
  });
  return days;
}

std::vector<CurrentSite> ChoosablePlaces() {
  std::vector<CurrentSite> places;
  for (int region = 0; region < LevelOneCount(); ++region) {
    for (int area = 0; area < AreaCount(region); ++area) {
      for (int place = 0; place < PlaceCount(region, area, NoSpecialPlaces()); ++place) {
        if (IsHeadingName(PlaceName(region, area, place, NoSpecialPlaces()))) continue;
        CurrentSite site;
        site.regionIndex = static_cast<std::int16_t>(region);
        site.areaIndex = static_cast<std::int16_t>(area);
        site.placeIndex = static_cast<std::int16_t>(place);
        SelectCurrentSite(site, NoSpecialPlaces());
        places.push_back(std::move(site));
      }
    }
  }
  return places;
}

std::string FormatPlaceAlmanac(AlmanacFormat format, const CurrentSite& site,
                               const SpecialPlaceTable& specialPlaces, int year,
                               const std::vector<DayReport>& days) {
  const auto document = Document(format);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < days.size(); ++i) lines.push_back(document.Next(days[i], i == 0));
  return PlaceDocument(format, site, specialPlaces, year, lines);
}

std::string PlaceAlmanacDocument(AlmanacFormat format, const CurrentSite& site,
                                 const SpecialPlaceTable& specialPlaces, int year,
                                 unsigned threads) {
  const std::vector<AlmanacDate> dates = AlmanacDates(year);
  const std::vector<int> zones = AlmanacZones(year, site.timeZone);
  const auto document = Document(format);
  std::vector<std::string> lines(dates.size());
  ForEachIndex(dates.size(), threads, kDateBlock, [&](AstronomyContext& context, std::size_t i) {
    lines[i] = document.Next(ComputeAlmanacDay(context, site, dates[i], zones[i]), i == 0);
  });
  return PlaceDocument(format, site, specialPlaces, year, lines);
}

bool WritePlaceAlmanac(AlmanacFormat format, const CurrentSite& site,
                       const SpecialPlaceTable& specialPlaces, int year,
                       const std::function<bool(std::string_view)>& write) {
  // Pieces of some 16 kB: the document's memory stays a few pages, used again and again,
  // where the whole year's text (180 kB of CSV) took fresh pages from the system.
  constexpr std::size_t kPiece = 16 * 1024;
  const std::vector<AlmanacDate> dates = AlmanacDates(year);
  const std::vector<int> zones = AlmanacZones(year, site.timeZone);
  const auto document = Document(format);
  std::string piece = document.Start(Head(site, specialPlaces, year), "days", Heading(site, year));
  piece.reserve(kPiece + 4 * 1024);
  AstronomyContext context;
  for (std::size_t i = 0; i < dates.size(); ++i) {
    document.AppendNext(piece, ComputeAlmanacDay(context, site, dates[i], zones[i]), i == 0);
    if (piece.size() >= kPiece) {
      if (!write(piece)) return false;
      piece.clear();
    }
  }
  piece += document.End(false, dates.empty(), FOOTNOTE);
  return write(piece);
}

std::string StateAlmanacStart(AlmanacFormat format) {
  switch (format) {
    case AlmanacFormat::Csv:
      return output::CsvHeader(output::PlaceFields(), "place") + ',' +
             output::CsvHeader(DayReportFields()) + '\n';
    case AlmanacFormat::Json:
      return "[\n";
    case AlmanacFormat::Text:
      break;
  }
  return {};
}

std::string StateAlmanacPart(AlmanacFormat format, std::size_t index, const CurrentSite& site,
                             int year, const std::vector<DayReport>& days) {
  switch (format) {
    case AlmanacFormat::Csv: {
      // Each line starts with the place's columns.
      const std::string prefix =
          output::CsvFields(output::PlaceFields(),
                            output::MakePlaceRecord(site, NoSpecialPlaces())) +
          ',';
      const auto dayFields = DayReportFields();
      std::string text;
      for (const DayReport& day : days) {
        text += prefix;
        output::AppendCsvFields(text, dayFields, day);
        text += '\n';
      }
      return text;
    }
    case AlmanacFormat::Json: {
      std::string text = index > 0 ? ",\n" : "";
      text += FormatPlaceAlmanac(format, site, NoSpecialPlaces(), year, days);
      text.pop_back();  // the place's document ends without its line break inside the list
      return text;
    }
    case AlmanacFormat::Text:
      break;
  }
  const auto document = Document(format);
  std::string text = index > 0 ? "\n" : "";
  text += document.Start({}, "days", Heading(site, year));
  for (std::size_t i = 0; i < days.size(); ++i) document.AppendNext(text, days[i], i == 0);
  return text;
}

std::string StateAlmanacEnd(AlmanacFormat format) {
  switch (format) {
    case AlmanacFormat::Csv:
      return {};
    case AlmanacFormat::Json:
      return "\n]\n";
    case AlmanacFormat::Text:
      break;
  }
  return FOOTNOTE;
}

bool StreamStateAlmanac(const std::vector<CurrentSite>& places, int year, AlmanacFormat format,
                        unsigned threads, const AlmanacWriter& write,
                        const AlmanacProgress& progress) {
  if (!write(StateAlmanacStart(format))) return false;

  // The zones of each time zone's year and the Moon's light on each date in them, made
  // before any worker starts and only read after.
  const std::vector<AlmanacDate> dates = AlmanacDates(year);
  std::map<int, std::vector<int>> zones;
  std::map<int, std::vector<MoonLight>> lights;
  for (const CurrentSite& site : places) {
    if (zones.find(site.timeZone) == zones.end()) {
      const std::vector<int>& yearZones =
          zones.emplace(site.timeZone, AlmanacZones(year, site.timeZone)).first->second;
      std::vector<MoonLight>& light = lights[site.timeZone];
      for (std::size_t i = 0; i < dates.size(); ++i) {
        light.push_back(MoonLightOn(
            DateOfClock(site.timeZone, year, dates[i].month + 1, dates[i].day, yearZones[i])));
      }
    }
  }
  const auto part = [&](AstronomyContext& context, std::size_t index) {
    const CurrentSite& site = places[index];
    const std::vector<int>& siteZones = zones.at(site.timeZone);
    const std::vector<MoonLight>& siteLight = lights.at(site.timeZone);
    std::vector<DayReport> days;
    days.reserve(dates.size());
    for (std::size_t i = 0; i < dates.size(); ++i) {
      days.push_back(ComputeAlmanacDay(context, site, dates[i], siteZones[i], &siteLight[i]));
    }
    return StateAlmanacPart(format, index, site, year, days);
  };
  const std::size_t total = places.size();
  const auto report = [&](std::size_t done) {
    if (progress) progress(done, total);
  };

  const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(threads, total));
  OrderedWindow window(total, std::max<std::size_t>(workers, 1) * kWindowPerThread);
  std::vector<std::thread> helpers;
  for (unsigned i = 0; i < workers; ++i) {
    try {
      helpers.emplace_back([&] {
        AstronomyContext context;
        context.sharePositions = true;
        while (const std::optional<std::size_t> index = window.Claim()) {
          window.Deliver(*index, part(context, *index));
        }
      });
    } catch (const std::system_error&) {
      break;
    }
  }

  bool written = true;
  if (helpers.empty()) {
    // No thread could be started: the places one after the other, here.
    AstronomyContext context;
    context.sharePositions = true;
    for (std::size_t index = 0; index < total && written; ++index) {
      written = write(part(context, index));
      if (written) report(index + 1);
    }
  } else {
    while (const std::optional<std::string> text = window.TakeNext()) {
      if (!write(*text)) {
        written = false;
        window.Stop();
        break;
      }
      report(window.Written());
    }
    for (std::thread& helper : helpers) helper.join();
  }
  return written && write(StateAlmanacEnd(format));
}

}  // namespace marshwick
