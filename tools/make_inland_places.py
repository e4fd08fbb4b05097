#!/usr/bin/env python3
"""Build the inland place table (src/data/inland_places.cpp) from USGS GNIS data.

Usage:
    tools/make_inland_places.py --source DIR [--output src/data/inland_places.cpp]

DIR holds the Washington extracts of the USGS Geographic Names Information System
(GNIS) Domestic Names file (public domain), with the upstream header row:

    gnis_wa_populated_places.tsv   feature class "Populated Place" (the main source)
    gnis_wa_census_civil.tsv       classes "Census" and "Civil" (CDPs, cities, towns)
    gnis_wa_lakes_reservoirs.tsv   classes "Lake" and "Reservoir"

and, optionally, two GeoNames extracts (CC BY 4.0) used only as importance signals:

    geonames_postal_wa.txt         ZIP code places (a post office; county FIPS codes)
    geonames_cities500_wa.txt      places with at least 500 inhabitants

Rules (the generator checks its own result against them and stops on a failure):

1. The regions and their county areas, the areas' letter ranges and place counts are
   fixed below (REGIONS). An area named "County X-Y" takes names of that county whose
   initials run from X to Y; an area without a range takes all initials. The areas of
   one county, read in order, form one alphabetical list, so two areas that share a
   letter split that letter's names between them (the earlier area takes the earlier
   names). Every area begins with a name of its first letter and ends with one of its
   last letter.
2. Alphabetical order is by the lower-case ASCII name.
3. Names are plain ASCII (letters with accents are transliterated, other non-ASCII
   characters dropped), at most 19 characters, begin with a letter and contain no
   parenthesis: "(historical)" and "(not official)" features are left out. Names with
   an offensive word (OFFENSIVE) are left out. A name occurs at most once per county
   (compared case-insensitively); of several features with one name the most important
   is kept.
4. Candidates are ranked: incorporated city or town (a GNIS "City of"/"Town of" civil
   feature of the same county), then census designated place, then a populated place
   with a post office or 500 or more inhabitants (GeoNames), then any other populated
   place (those named like a subdivision -- Heights, Park, Estates, ... -- last). Where
   an area has more candidates than places the best ranked are kept. Where it has too
   few, named lakes and reservoirs of the county with an initial inside the area's range
   are added, preferring initials that the area's populated places already have and
   names that say what the water is ("... Lake", "... Pond", "... Reservoir").
5. The choice is one optimisation per county (a dynamic programme over the county's
   candidates in alphabetical order) that minimises the total rank cost under rules 1
   to 4, and forced rows (FORCED) keep their stated position and coordinates.
6. Among the choices of equal cost, the whole table's letter statistics are steered so
   that the name search finds as many names for a few sample keys as the program's users
   know (SEARCH_TARGETS, SEARCH_LIMITS): one place at a time is exchanged for an unchosen
   candidate of the same area and the same or better rank, keeping rules 1 to 5.
7. Coordinates: decimal degrees (NAD83) become degrees * 100 + whole minutes, rounded to
   the nearest minute (so minutes are 0-59); longitude is west and positive. Every place
   must lie inside latitude 4500-5000 and longitude 11600-12500. Every area has time
   zone 8 (Pacific Standard Time).

The output is C++ for the build; rerun this script only on purpose, then review the
diff and run the tests.
"""

import argparse
import csv
import math
import os
import re
import sys
import unicodedata

# (region name, [(area name, place count), ...]) in stored order.
REGIONS = [
    ("Adams - Douglas", [
        ("Adams A-L", 18), ("Adams M-R", 19), ("Adams S-W", 11), ("Asotin", 10),
        ("Benton A-N", 22), ("Benton P-Y", 21), ("Chelan A-L", 19), ("Chelan M-W", 21),
        ("Clallam A-L", 21), ("Clallam M-R", 15), ("Clallam S-W", 11), ("Clark A-G", 20),
        ("Clark H-M", 18), ("Clark O-Y", 19), ("Columbia A-L", 9), ("Columbia M-W", 15),
        ("Cowlitz A-L", 21), ("Cowlitz O-Y", 17), ("Douglas A-L", 15), ("Douglas M-W", 13)]),
    ("Ferry - Jefferson", [
        ("Ferry", 22), ("Franklin A-J", 15), ("Franklin K-W", 14), ("Garfield", 16),
        ("Grant A-J", 20), ("Grant L-R", 15), ("Grant S-W", 14), ("Grays Harbor A-E", 21),
        ("Grays Harbor F-M", 20), ("Grays Harbor N-R", 15), ("Grays Harbor S-W", 16),
        ("Island A-L", 22), ("Island M-T", 20), ("Jefferson A-G", 17), ("Jefferson H-W", 20)]),
    ("King - Kittitas", [
        ("King A-B", 19), ("King B-C", 21), ("King C-E", 19), ("King E-G", 20),
        ("King G-I", 21), ("King J-L", 21), ("King L-M", 19), ("King M-N", 18),
        ("King N-P", 20), ("King P-R", 22), ("King S-S", 22), ("King S-V", 17),
        ("King W-Z", 17), ("Kitsap A-C", 20), ("Kitsap E-H", 20), ("Kitsap I-O", 20),
        ("Kitsap P-S", 20), ("Kitsap T-Y", 15), ("Kittitas B-L", 20), ("Kittitas M-W", 18)]),
    ("Klickitat - Pend Oreille", [
        ("Klickitat A-H", 20), ("Klickitat K-R", 14), ("Klickitat S-W", 14), ("Lewis A-D", 20),
        ("Lewis E-M", 20), ("Lewis N-W", 21), ("Lincoln A-I", 18), ("Lincoln L-W", 18),
        ("Mason A-K", 20), ("Mason L-W", 17), ("Okanogan A-G", 20), ("Okanogan H-O", 19),
        ("Okanogan P-W", 14), ("Pacific B-H", 20), ("Pacific I-N", 16), ("Pacific O-W", 14),
        ("Pend Oreille B-L", 15), ("Pend Oreille M-U", 10)]),
    ("Pierce - Snohomish", [
        ("Pierce A-C", 20), ("Pierce C-F", 22), ("Pierce G-K", 18), ("Pierce L-M", 21),
        ("Pierce N-R", 23), ("Pierce S-T", 18), ("Pierce U-Y", 9), ("San Juan", 23),
        ("Skagit A-D", 20), ("Skagit E-M", 22), ("Skagit P-Y", 18), ("Skamania", 18),
        ("Snohomish A-D", 19), ("Snohomish E-H", 22), ("Snohomish I-M", 19),
        ("Snohomish M-R", 19), ("Snohomish S-S", 17), ("Snohomish T-W", 13)]),
    ("Spokane - Whatcom", [
        ("Spokane A-D", 19), ("Spokane E-H", 22), ("Spokane I-O", 21), ("Spokane P-S", 15),
        ("Spokane T-Y", 12), ("Stevens A-D", 18), ("Stevens E-O", 17), ("Stevens P-W", 13),
        ("Thurston B-M", 20), ("Thurston N-Y", 22), ("Wahkiakum", 15),
        ("Walla Walla A-D", 19), ("Walla Walla E-L", 22), ("Walla Walla M-R", 18),
        ("Walla Walla S-Z", 20), ("Whatcom A-C", 20), ("Whatcom D-L", 21),
        ("Whatcom M-P", 14), ("Whatcom S-W", 15)]),
    ("Whitman - Yakima", [
        ("Whitman A-E", 19), ("Whitman F-K", 17), ("Whitman L-P", 20), ("Whitman P-S", 20),
        ("Whitman S-W", 18), ("Yakima A-F", 20), ("Yakima G-O", 20), ("Yakima P-S", 11),
        ("Yakima T-Z", 17)]),
]

TIME_ZONE = 8
MAX_NAME = 19
LAT_MIN, LAT_MAX, LON_MIN, LON_MAX = 4500, 5000, 11600, 12500

# Rows whose place in the table is known: (area, index in the area, name, latitude, longitude).
FORCED = [
    ("Adams A-L", 0, "Ankeny", 4651, 11809),
    ("Adams M-R", 16, "Ritzville", 4708, 11823),
]

# Whole words that keep a name out of the table.
OFFENSIVE = {"squaw", "negro", "nigger", "jap", "japs", "chink", "coon", "redskin",
             "savage", "injun", "halfbreed", "breed", "kike", "dago", "wop", "gook", "spic",
             "whore", "slut", "bitch", "damn"}

# Words of subdivision-like names, ranked after other populated places.
SUBDIVISION_WORDS = {"heights", "park", "estates", "village", "terrace", "addition", "tract",
                     "tracts", "acres", "manor", "mobile", "trailer", "court", "gardens",
                     "highlands", "subdivision", "homesites", "condominiums", "plat"}

# Costs of the ranks (smaller is better).
COST_INCORPORATED = 0
COST_CENSUS = 10
COST_POST_OFFICE = 20
COST_POPULATED = 30
COST_SUBDIVISION = 33
COST_LAKE = 100
COST_RESERVOIR = 102
COST_LAKE_NEW_INITIAL = 5
COST_WATER_UNNAMED = 3  # a lake or reservoir named without "Lake", "Pond", "Reservoir", ...
WATER_WORDS = {"lake", "lakes", "pond", "ponds", "reservoir", "pool", "lagoon"}
COST_BAD_ENDS = 10000  # an area that does not begin and end with its range's letters
INFINITY = float("inf")

# The name search's letter classes.
SOUNDEX_DIGITS = {}
for _digit, _letters in (("1", "BFPV"), ("2", "CGJKQSXZ"), ("3", "DT"), ("4", "L"),
                         ("5", "MN"), ("6", "R")):
    for _letter in _letters:
        SOUNDEX_DIGITS[_letter] = _digit


def soundex(name):
    """Code of the program's name search: the first letter and up to three class digits."""
    code = name[0].upper()
    last = SOUNDEX_DIGITS.get(code, "0")
    for ch in name[1:]:
        digit = SOUNDEX_DIGITS.get(ch.upper(), "0")
        if digit == last:
            continue
        last = digit
        if digit != "0":
            code += digit
            if len(code) == 4:
                break
    return (code + "000")[:4]


def first_letter(name):
    for ch in name:
        if ch.isalpha():
            return ch.upper()
    return ""


def sounds_like(name, key):
    """Whether the name search with the given key finds name."""
    i = 0
    while i < len(name) and not name[i].isalpha():
        i += 1
    name = name[i:]
    if not name or name[0].upper() != key[0]:
        return False
    code = soundex(name)
    for k in range(1, 4):
        if key[k] == "0":
            return True
        if code[k] != key[k]:
            return False
    return True


# Letter statistics of the inland rows. Each entry: a description, a predicate on a name,
# and the wanted count (SEARCH_LIMITS: the most allowed). The built-in coastal rows add the
# rest of what the search finds: names starting with R (key R000, 113 in all), with M (M000,
# 194), with "Mo" (44 after narrowing by 'o') and sounding like Seattle (S340, 11). Fewer
# than 23 "Ra" names make the narrowing of "Ray" stop inside its pass.
SEARCH_TARGETS = [
    ("names starting with R", lambda n: first_letter(n) == "R", 107),
    ("names starting with M", lambda n: first_letter(n) == "M", 189),
    ("names starting with 'Mo'", lambda n: n[0] == "M" and n[1:2] == "o", 44),
    ("names sounding like Seattle", lambda n: sounds_like(n, "S340"), 8),
]
SEARCH_LIMITS = [
    ("names starting with 'Ra'", lambda n: first_letter(n) == "R" and n[1:2] == "a", 22),
]


def parse_area(name):
    """Area name -> (county, first letter, last letter, whether the name gives a range)."""
    m = re.fullmatch(r"(.*?) ([A-Z])-([A-Z])", name)
    if m:
        return m.group(1), m.group(2), m.group(3), True
    return name, "A", "Z", False


def read_tsv(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def read_rows(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", newline="") as f:
        return [line.rstrip("\r\n").split("\t") for line in f if line.strip()]


TRANSLITERATION = {"ł": "l", "Ł": "L", "ø": "o", "Ø": "O", "æ": "ae", "Æ": "AE", "ß": "ss",
                   "đ": "d", "Đ": "D", "ı": "i", "’": "'", "‘": "'"}


def to_ascii(name):
    out = []
    for ch in name:
        ch = TRANSLITERATION.get(ch, ch)
        decomposed = unicodedata.normalize("NFKD", ch)
        out.append("".join(c for c in decomposed if ord(c) < 128))
    return re.sub(r"\s+", " ", "".join(out)).strip()


def usable_name(name):
    if not name or len(name) > MAX_NAME or not name[0].isalpha():
        return False
    if "(" in name or ")" in name or '"' in name or "\\" in name:
        return False
    words = set(re.findall(r"[a-z]+", name.lower()))
    return not (words & OFFENSIVE)


def to_minutes_form(value):
    """Decimal degrees to degrees * 100 + whole minutes (absolute value)."""
    total = math.floor(abs(float(value)) * 60 + 0.5)
    return (total // 60) * 100 + total % 60


class Candidate:
    def __init__(self, name, lat, lon, cost, kind, feature_id):
        self.name = name
        self.key = name.lower()
        self.initial = name[0].upper()
        self.lat = lat
        self.lon = lon
        self.cost = cost
        self.kind = kind
        self.feature_id = feature_id


def load_candidates(source):
    populated = read_tsv(os.path.join(source, "gnis_wa_populated_places.tsv"))
    civil = read_tsv(os.path.join(source, "gnis_wa_census_civil.tsv"))
    waters = read_tsv(os.path.join(source, "gnis_wa_lakes_reservoirs.tsv"))
    postal = read_rows(os.path.join(source, "geonames_postal_wa.txt"))
    cities = read_rows(os.path.join(source, "geonames_cities500_wa.txt"))

    incorporated, census, post_office = set(), set(), set()
    for row in civil:
        name = row["name"]
        if "(historical)" in name:
            continue
        m = re.fullmatch(r"(?:City|Town) of (.+)", name)
        if m and row["feature_class"] == "Civil":
            incorporated.add((row["county"], to_ascii(m.group(1)).lower()))
        m = re.fullmatch(r"(.+) Census Designated Place", name)
        if m and row["feature_class"] == "Census":
            census.add((row["county"], to_ascii(m.group(1)).lower()))
    fips = {}
    for row in postal:
        if len(row) > 6:
            fips[row[6]] = row[5]
            post_office.add((row[5], to_ascii(row[2]).lower()))
    for row in cities:
        if len(row) > 14 and row[11] in fips:
            post_office.add((fips[row[11]], to_ascii(row[1]).lower()))

    by_county = {}

    def add(candidate, county):
        names = by_county.setdefault(county, {})
        old = names.get(candidate.key)
        if old is None or (candidate.cost, candidate.feature_id) < (old.cost, old.feature_id):
            names[candidate.key] = candidate

    for row in populated:
        name = to_ascii(row["name"])
        if not usable_name(name):
            continue
        key = (row["county"], name.lower())
        if key in incorporated:
            cost, kind = COST_INCORPORATED, "incorporated"
        elif key in census:
            cost, kind = COST_CENSUS, "census"
        elif key in post_office:
            cost, kind = COST_POST_OFFICE, "post office"
        elif set(re.findall(r"[a-z]+", name.lower())) & SUBDIVISION_WORDS:
            cost, kind = COST_SUBDIVISION, "subdivision"
        else:
            cost, kind = COST_POPULATED, "populated"
        add(Candidate(name, to_minutes_form(row["lat"]), to_minutes_form(row["lon"]), cost,
                      kind, int(row["feature_id"])), row["county"])
    for row in waters:
        name = to_ascii(row["name"])
        if not usable_name(name):
            continue
        cost = COST_LAKE if row["feature_class"] == "Lake" else COST_RESERVOIR
        if not set(re.findall(r"[a-z]+", name.lower())) & WATER_WORDS:
            cost += COST_WATER_UNNAMED
        add(Candidate(name, to_minutes_form(row["lat"]), to_minutes_form(row["lon"]), cost,
                      row["feature_class"].lower(), int(row["feature_id"])), row["county"])

    for names in by_county.values():
        for key in [k for k, c in names.items()
                    if not (LAT_MIN <= c.lat <= LAT_MAX and LON_MIN <= c.lon <= LON_MAX)]:
            del names[key]
    return by_county


def county_areas():
    """County name -> list of (area name, first letter, last letter, count, ranged)."""
    counties = {}
    for _, areas in REGIONS:
        for area, count in areas:
            county, first, last, ranged = parse_area(area)
            counties.setdefault(county, []).append((area, first, last, count, ranged))
    return counties


def choose_county(county, areas, candidates):
    """Picks the county's places; returns {area name: [Candidate, ...]}."""
    forced = {}
    pool = dict(candidates)
    offset = 0
    for area, first, last, count, _ in areas:
        for f_area, f_index, f_name, f_lat, f_lon in FORCED:
            if f_area == area:
                old = pool.get(f_name.lower())
                cand = Candidate(f_name, f_lat, f_lon, old.cost if old else 0,
                                 old.kind if old else "forced", old.feature_id if old else 0)
                pool[cand.key] = cand
                forced[cand.key] = offset + f_index
        offset += count
    total = offset
    slots = []  # per chosen position: (first, last, is first of area, is last of area)
    for area, first, last, count, ranged in areas:
        for i in range(count):
            slots.append((first, last, ranged and i == 0, ranged and i == count - 1))

    # Initials that each area's populated candidates already have (for the lake preference).
    populated_initials = []
    for _, first, last, _, _ in areas:
        populated_initials.append({c.initial for c in pool.values()
                                   if c.cost < COST_LAKE and first <= c.initial <= last})
    area_of_slot = []
    for a, (_, _, _, count, _) in enumerate(areas):
        area_of_slot += [a] * count

    cands = sorted(pool.values(), key=lambda c: c.key)
    m = len(cands)

    def take_cost(c, t):
        first, last, is_first, is_last = slots[t]
        if not first <= c.initial <= last:
            return INFINITY
        if c.key in forced and forced[c.key] != t:
            return INFINITY
        cost = c.cost
        if c.cost >= COST_LAKE and c.initial not in populated_initials[area_of_slot[t]]:
            cost += COST_LAKE_NEW_INITIAL
        if is_first and c.initial != first:
            cost += COST_BAD_ENDS
        if is_last and c.initial != last:
            cost += COST_BAD_ENDS
        return cost

    # best[j][t]: least cost of choosing t places from the first j candidates.
    best = [[INFINITY] * (total + 1) for _ in range(m + 1)]
    took = [[False] * (total + 1) for _ in range(m + 1)]
    best[0][0] = 0.0
    for j, c in enumerate(cands):
        row, nxt, nxt_took = best[j], best[j + 1], took[j + 1]
        must_take = c.key in forced
        for t in range(total + 1):
            here = row[t]
            if here == INFINITY:
                continue
            if not must_take and here < nxt[t]:
                nxt[t] = here
                nxt_took[t] = False
            if t < total:
                cost = take_cost(c, t)
                if cost < INFINITY and here + cost < nxt[t + 1]:
                    nxt[t + 1] = here + cost
                    nxt_took[t + 1] = True
    if best[m][total] == INFINITY:
        sys.exit(f"{county}: no choice satisfies the letter ranges and forced rows")
    chosen = []
    t = total
    for j in range(m, 0, -1):
        if took[j][t]:
            chosen.append(cands[j - 1])
            t -= 1
    chosen.reverse()
    result = {}
    offset = 0
    for area, _, _, count, _ in areas:
        result[area] = chosen[offset:offset + count]
        offset += count
    return result, best[m][total]


def rank_cost(c, area_initials):
    """A candidate's cost in an area, as the dynamic programme counts it (without the ends)."""
    if c.cost >= COST_LAKE and c.initial not in area_initials:
        return c.cost + COST_LAKE_NEW_INITIAL
    return c.cost


class County:
    """One county's choice: its areas, candidate pool and chosen places per area."""

    def __init__(self, name, areas, candidates):
        self.name = name
        self.areas = areas
        self.chosen, _ = choose_county(name, areas, candidates)
        self.pool = dict(candidates)
        for places in self.chosen.values():
            for c in places:
                self.pool.setdefault(c.key, c)
        self.initials = {}
        for area, first, last, _, _ in areas:
            self.initials[area] = {c.initial for c in self.pool.values()
                                   if c.cost < COST_LAKE and first <= c.initial <= last}

    def moves(self):
        """Every exchange of one chosen place for one unchosen candidate in the same area
        that keeps the rules: (cost change, area, place out, place in)."""
        taken = {c.key for places in self.chosen.values() for c in places}
        spare = sorted((c for k, c in self.pool.items() if k not in taken), key=lambda c: c.key)
        forced = {(area, index): name.lower() for area, index, name, _, _ in FORCED}
        for i, (area, first, last, count, ranged) in enumerate(self.areas):
            places = self.chosen[area]
            low = self.chosen[self.areas[i - 1][0]][-1].key if i > 0 else ""
            high = self.chosen[self.areas[i + 1][0]][0].key if i + 1 < len(self.areas) else None
            pinned = {forced[(area, k)] for k in range(count) if (area, k) in forced}
            for y in spare:
                if not first <= y.initial <= last or y.key <= low:
                    continue
                if high is not None and y.key >= high:
                    break
                for x in places:
                    if x.key in pinned:
                        continue
                    new = sorted([c for c in places if c is not x] + [y], key=lambda c: c.key)
                    if ranged and (new[0].initial != first or new[-1].initial != last):
                        continue
                    if any(forced.get((area, k)) not in (None, new[k].key) for k in range(count)):
                        continue
                    delta = (rank_cost(y, self.initials[area])
                             - rank_cost(x, self.initials[area]))
                    yield delta, area, x, y

    def apply(self, area, x, y):
        places = [c for c in self.chosen[area] if c is not x] + [y]
        self.chosen[area] = sorted(places, key=lambda c: c.key)


def deviation(counts, limits):
    total = sum(abs(got - want) for got, (_, _, want) in zip(counts, SEARCH_TARGETS))
    total += sum(max(0, got - most) for got, (_, _, most) in zip(limits, SEARCH_LIMITS))
    return total


def tables_of(counties):
    tables = {}
    for county in counties:
        tables.update(county.chosen)
    return tables


def choose_all(by_county):
    """The best choice per county, then exchanges at no extra cost that bring the letter
    statistics to their targets. Returns (tables, whether the targets were met)."""
    counties = [County(name, areas, by_county.get(name, {}))
                for name, areas in county_areas().items()]
    predicates = [p for _, p, _ in SEARCH_TARGETS] + [p for _, p, _ in SEARCH_LIMITS]
    while True:
        counts, limits = statistics(tables_of(counties))
        now = deviation(counts, limits)
        if now == 0:
            return tables_of(counties), True
        best = None
        for county in counties:
            for delta, area, x, y in county.moves():
                fx = [p(x.name) for p in predicates]
                fy = [p(y.name) for p in predicates]
                if fx == fy:
                    continue
                n = len(SEARCH_TARGETS)
                new_counts = [c - a + b for c, a, b in zip(counts, fx[:n], fy[:n])]
                new_limits = [c - a + b for c, a, b in zip(limits, fx[n:], fy[n:])]
                gain = now - deviation(new_counts, new_limits)
                if gain <= 0 or delta > 0:
                    continue
                score = (delta, -gain)
                if best is None or score < best[0]:
                    best = (score, county, area, x, y)
        if best is None:
            return tables_of(counties), False
        _, county, area, x, y = best
        county.apply(area, x, y)


def statistics(tables):
    names = [c.name for places in tables.values() for c in places]
    return ([sum(1 for n in names if p(n)) for _, p, _ in SEARCH_TARGETS],
            [sum(1 for n in names if p(n)) for _, p, _ in SEARCH_LIMITS])


def check(tables):
    problems = []
    total = 0
    for _, areas in REGIONS:
        for area, count in areas:
            _, first, last, ranged = parse_area(area)
            places = tables[area]
            total += len(places)
            if len(places) != count:
                problems.append(f"{area}: {len(places)} places, want {count}")
            keys = [c.key for c in places]
            if keys != sorted(keys) or len(set(keys)) != len(keys):
                problems.append(f"{area}: not in alphabetical order")
            if ranged and places and (places[0].initial != first or places[-1].initial != last):
                problems.append(f"{area}: runs {places[0].name} .. {places[-1].name}")
            for c in places:
                if not first <= c.initial <= last:
                    problems.append(f"{area}: {c.name} outside the range")
                if len(c.name) > MAX_NAME or not c.name.isascii():
                    problems.append(f"{area}: bad name {c.name!r}")
                if not (LAT_MIN <= c.lat <= LAT_MAX and LON_MIN <= c.lon <= LON_MAX):
                    problems.append(f"{area}: {c.name} outside the state")
                if c.lat % 100 > 59 or c.lon % 100 > 59:
                    problems.append(f"{area}: {c.name} minutes out of range")
    for area, index, name, lat, lon in FORCED:
        c = tables[area][index]
        if (c.name, c.lat, c.lon) != (name, lat, lon):
            problems.append(f"{area}: row {index} is {c.name}, want {name}")
    if total != 2147:
        problems.append(f"{total} places in all, want 2147")
    return problems


def identifier(area):
    return "k" + re.sub(r"[^A-Za-z0-9]", "", area.replace("-", "To"))


def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def write_cpp(tables, path):
    lines = [
        "// The inland places: 2,147 named places of Washington in 7 regions of county areas.",
        "// Generated by tools/make_inland_places.py from the USGS Geographic Names Information",
        "// System (GNIS) Domestic Names data for Washington (populated places, census and civil",
        "// places, lakes and reservoirs), a work of the US Government in the public domain;",
        "// GeoNames (CC BY 4.0, geonames.org) post-office and population lists only ranked",
        "// the candidates. Do not edit by hand: change the generator and run it again.",
        '#include "locations/place_database.h"',
        "",
        "namespace marshwick {",
        "namespace {",
        "",
        "// clang-format off",
    ]
    for _, areas in REGIONS:
        for area, _ in areas:
            lines.append(f"constexpr InlandPlace {identifier(area)}[] = {{")
            for c in tables[area]:
                lines.append(f"    {{{cpp_string(c.name)}, {c.lat}, {c.lon}}},")
            lines.append("};")
    lines.append("")
    for r, (_, areas) in enumerate(REGIONS):
        lines.append(f"constexpr InlandArea kRegion{r}Areas[] = {{")
        for area, count in areas:
            lines.append(f"    {{{cpp_string(area)}, {identifier(area)}, {count}, {TIME_ZONE}}},")
        lines.append("};")
    lines.append("")
    lines.append("}  // namespace")
    lines.append("")
    lines.append("const Region InlandRegions[INLAND_REGION_COUNT] = {")
    for r, (region, areas) in enumerate(REGIONS):
        lines.append(f"    {{{cpp_string(region)}, kRegion{r}Areas, {len(areas)}}},")
    lines.append("};")
    lines.append("// clang-format on")
    lines.append("")
    lines.append("}  // namespace marshwick")
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True, help="folder of the GNIS extracts")
    parser.add_argument("--output", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "src", "data", "inland_places.cpp"))
    parser.add_argument("--report", action="store_true", help="list the chosen rows")
    args = parser.parse_args()

    by_county = load_candidates(args.source)
    tables, met = choose_all(by_county)
    problems = check(tables)
    if problems:
        sys.exit("\n".join(problems))
    counts, limits = statistics(tables)
    for (what, _, want), got in zip(SEARCH_TARGETS, counts):
        print(f"{what}: {got} (want {want})", file=sys.stderr)
    for (what, _, most), got in zip(SEARCH_LIMITS, limits):
        print(f"{what}: {got} (at most {most})", file=sys.stderr)
    if not met:
        print("warning: the letter statistics did not all meet their targets", file=sys.stderr)
    if args.report:
        for _, areas in REGIONS:
            for area, _ in areas:
                for i, c in enumerate(tables[area]):
                    print(f"{area}\t{i}\t{c.name}\t{c.lat}\t{c.lon}\t{c.kind}")
    write_cpp(tables, args.output)


if __name__ == "__main__":
    main()
