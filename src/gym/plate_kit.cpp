/*
 * Checks a barbell inventory, stores it as JSON text and computes which pairs of plates reach a
 * target weight. Typed text becomes grams through `plateGrams`, and stored text becomes a kit
 * through `decode`; both refuse bad input instead of adjusting it. `weigh` then returns an exact
 * loading or its neighbours, and `choosePlateLoad` reduces that to one. Plates are counted in
 * pairs, so a pair adds twice its size to the total.
 */
#include "gym/plate_kit.h"

#include "data/json.h"
#include "data/numbers.h"
#include "engine/runtime/errors.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <vector>

namespace veltram {
namespace {

constexpr auto kitError = "Проверьте вес грифа и доступные пары";

/// One step of a path through the loading table: `pairs` of `size` taken on top of `previous`.
struct Step {
    int size;
    int pairs;
    /// Pairs of the whole path up to and including this step.
    int total;
    /// Index of the step before; -1 for the root.
    int previous;
};

/// A chunk of one size's pairs, taken whole or not at all.
struct Item {
    int size;
    int pairs;
    /// In table cells.
    int cells;
};

PlateLoad barAlone(int bar) {
    return {.grams = bar, .pairs = {}};
}

/// Digits only, optionally after a minus; what `stoi` would take with anything after it is no
/// decimal integer.
std::optional<qint64> decimalInteger(const std::string& name) {
    // Nine digits at most keep the value far inside the integer range. Leading zeros are accepted,
    // so "0500" and "500" both give 500, which is why `decode` checks for duplicates.
    static const QRegularExpression form("\\A-?[0-9]{1,9}\\z");
    const QString text = QString::fromStdString(name);
    if (!form.match(text).hasMatch())
        return std::nullopt;
    return text.toLongLong();
}

} // namespace

// Validates the members, since `pairs` has already been moved from. A count of 0 is valid: the
// size stays listed and `weigh` skips it.
PlateKit::PlateKit(int bar, PlatePairs pairs) : m_bar(bar), m_pairs(std::move(pairs)) {
    const bool valid = m_bar >= 1 && m_bar <= maxBar && m_pairs.size() <= std::size_t(maxSizes)
                       && std::ranges::all_of(m_pairs, [](const auto& entry) {
                              const auto& [size, count] = entry;
                              return size >= 1 && size <= maxSize && size % sizeStep == 0
                                     && count >= 0 && count <= maxPairs;
                          });
    if (!valid)
        throw FormatError(kitError);
}

// All these pairs weigh 387.5 kg, so with the bar the heaviest loading is 407.5 kg, and totals
// move in steps of 2.5 kg.
PlateKit PlateKit::standard() {
    return PlateKit(
        20'000,
        {{25'000, 2}, {20'000, 4}, {15'000, 2}, {10'000, 2}, {5'000, 2}, {2'500, 1}, {1'250, 1}});
}

QString PlateKit::encode() const {
    Json pairs = Json::object();
    for (const auto& [size, count] : m_pairs)
        pairs[QByteArray::number(size).toStdString()] = count;
    Json kit = Json::object();
    kit["bar"] = m_bar;
    kit["pairs"] = pairs;
    return encodeJson(kit);
}

// Checks every number as a 64-bit value before narrowing it to int, so an oversized number is
// refused rather than wrapped into a plausible one.
PlateKit PlateKit::decode(const QString& text) {
    const Json json = decodeJson(text);
    if (!json.is_object())
        throw FormatError(kitError);
    const Json& bar = jsonMember(json, "bar");
    const Json& pairs = jsonMember(json, "pairs");
    if (!bar.is_number_integer() || !pairs.is_object())
        throw FormatError(kitError);
    // Unsigned values come first because they also count as integers. Anything above 2^31 is
    // refused before the conversion to signed could change it; the callers apply the real limits.
    const auto whole = [](const Json& value) -> std::optional<qint64> {
        if (value.is_number_unsigned())
            return value.get<quint64>() > quint64(1) << 31 ? std::nullopt
                                                           : std::optional(value.get<qint64>());
        if (value.is_number_integer())
            return value.get<qint64>();
        return std::nullopt;
    };
    PlatePairs read;
    for (const auto& [name, count] : pairs.items()) {
        const auto size = decimalInteger(name);
        const auto pairsOfSize = whole(count);
        // A size written twice ("500" and "0500") has no one count: refuse rather than guess.
        if (!size || !pairsOfSize || *size < 0 || *size > maxSize || *pairsOfSize < 0
            || *pairsOfSize > maxPairs || read.contains(int(*size)))
            throw FormatError(kitError);
        read.emplace(int(*size), int(*pairsOfSize));
    }
    const auto barGrams = whole(bar);
    if (!barGrams || *barGrams < 1 || *barGrams > maxBar)
        throw FormatError(kitError);
    // The constructor refuses what the loop lets through: a size of 0, one off the step such as
    // 10, or too many sizes.
    return PlateKit(int(*barGrams), std::move(read));
}

// Settles the simple cases first (target at or under the bar, no plates, target at or over the
// full load), then fills a table of reachable weights and looks up the target and its neighbours.
PlateResult PlateKit::weigh(int target) const {
    std::vector<std::pair<int, int>> available;
    for (const auto& [size, count] : m_pairs)
        if (count > 0)
            available.emplace_back(size, count);
    if (available.empty() || target <= m_bar) {
        if (target == m_bar)
            return {.exact = barAlone(m_bar)};
        if (target > m_bar)
            return {.below = barAlone(m_bar)};
        return {.above = barAlone(m_bar)};
    }

    const qint64 need = qint64(target) - m_bar;
    qint64 capacity = 0;
    int unit = 0;
    for (const auto& [size, count] : available) {
        capacity += qint64(2) * size * count;
        // Every loading is a multiple of `unit` above the bar; the standard kit gives 2500.
        // Starting from 0 works because gcd(0, x) is x. Sizes are multiples of 25 g, so `unit` is
        // at least 50, which bounds the table.
        unit = std::gcd(unit, 2 * size);
    }
    if (need >= capacity) {
        PlateLoad full{.grams = int(m_bar + capacity), .pairs = {}};
        for (const auto& [size, count] : available)
            full.pairs.emplace(size, count);
        if (need == capacity)
            return {.exact = std::move(full)};
        return {.below = std::move(full)};
    }

    // A bounded knapsack over the pairs in whole units: cell i holds the last step of the path
    // with the fewest pairs found to i × unit grams of plates.
    const int heaviest = available.front().first;
    // The nearest loading above overshoots by no more than the heaviest pair, because adding pairs
    // one by one must cross `need` within a single pair. For 101 kg on the standard kit, need is
    // 81000 and the limit is (81000 + 50000) / 2500, so 52 cells instead of 155.
    const int limit = int(std::min(capacity, need + qint64(2) * heaviest) / unit);
    std::vector<Step> steps{{.size = 0, .pairs = 0, .total = 0, .previous = -1}};
    // -1 marks a weight not reached yet; cell 0 points at the root step, the bar alone.
    std::vector<int> cells(std::size_t(limit) + 1, -1);
    cells[0] = 0;

    // Each count split into doubling chunks (5 → 1, 2, 2), so a path takes any count of a size.
    std::vector<Item> items;
    for (const auto& [size, count] : available) {
        int left = count;
        for (int chunk = 1; left > 0; chunk *= 2) {
            const int taken = std::min(chunk, left);
            // Dividing first is exact, as `unit` divides every 2 × size. With a unit of 2500, a
            // chunk of two 20 kg pairs takes 16 × 2 = 32 cells.
            items.push_back({.size = size, .pairs = taken, .cells = 2 * size / unit * taken});
            left -= taken;
        }
    }
    int reach = 0;
    for (const Item& item : items) {
        // The furthest cell that the items so far can fill; those beyond it need no visit.
        reach = std::min(limit, reach + item.cells);
        // Downwards, so that one path takes each item at most once.
        for (int i = reach; i >= item.cells; --i) {
            const int from = cells[std::size_t(i - item.cells)];
            if (from < 0)
                continue;
            const int total = item.pairs + steps[std::size_t(from)].total;
            const int here = cells[std::size_t(i)];
            // An equal total keeps the path found first, which used heavier plates.
            if (here < 0 || steps[std::size_t(here)].total > total) {
                // Steps are only appended, never changed. A better path gets a new step, while
                // paths already built on the old one keep their valid index.
                steps.push_back(
                    {.size = item.size, .pairs = item.pairs, .total = total, .previous = from});
                cells[std::size_t(i)] = int(steps.size()) - 1;
            }
        }
    }

    const auto loadOf = [&](int cell) {
        PlateLoad load{.grams = m_bar + cell * unit, .pairs = {}};
        // Walks back to the root at index 0. Counts are added up because one size may come in
        // several chunks.
        for (int step = cells[std::size_t(cell)]; step > 0;
             step = steps[std::size_t(step)].previous)
            load.pairs[steps[std::size_t(step)].size] += steps[std::size_t(step)].pairs;
        return load;
    };
    const int nearest = int(need / unit);
    // The remainder check matters because `nearest` is rounded down: 81000 / 2500 gives cell 32,
    // which is only 80000.
    if (need % unit == 0 && cells[std::size_t(nearest)] >= 0)
        return {.exact = loadOf(nearest)};
    PlateResult result;
    // Ends at cell 0 at the latest, so `below` is always found here.
    for (int i = nearest; i >= 0; --i)
        if (cells[std::size_t(i)] >= 0) {
            result.below = loadOf(i);
            break;
        }
    for (int i = nearest + 1; i <= limit; ++i)
        if (cells[std::size_t(i)] >= 0) {
            result.above = loadOf(i);
            break;
        }
    return result;
}

std::optional<PlateLoad> choosePlateLoad(const PlateResult& result, int target) {
    if (result.exact)
        return result.exact;
    if (!result.below)
        return result.above;
    // For 101 kg, 100 is 1 kg away and 102.5 is 1.5 kg away, so `below` wins. At 101.25 both are
    // 1.25 kg away, and the strict comparison keeps `below`.
    if (result.above && qint64(result.above->grams) - target < qint64(target) - result.below->grams)
        return result.above;
    return result.below;
}

// Accepts a comma or a point, but just one separator. Six whole digits give at most 999 999 999 g,
// which fits an int.
std::optional<int> plateGrams(const QString& text) {
    static const QRegularExpression form(
        "\\A(?:([0-9]{1,6})(?:\\.([0-9]{0,3}))?|\\.([0-9]{1,3}))\\z");
    const QString cleaned = text.trimmed().replace(',', '.');
    const QRegularExpressionMatch match = form.match(cleaned);
    if (!match.hasMatch())
        return std::nullopt;
    // At most three decimals: the grams are exact, with nothing to round.
    const int whole = match.captured(1).isEmpty() ? 0 : match.captured(1).toInt();
    // Group 3 is filled only when the text starts with the separator, as in ".5".
    const QString fraction = match.captured(match.captured(3).isEmpty() ? 2 : 3);
    // Padding on the right gives the digits their place value: "102,5" has the fraction "5", which
    // becomes 500 and makes 102500 g.
    const int grams =
        whole * 1000 + (fraction.isEmpty() ? 0 : fraction.leftJustified(3, '0').toInt());
    if (grams <= 0)
        return std::nullopt;
    return grams;
}

std::optional<int> plateBarGrams(const QString& text) {
    const std::optional<int> grams = plateGrams(text);
    if (!grams || *grams > PlateKit::maxBar)
        return std::nullopt;
    return grams;
}

std::variant<int, QString> judgeNewPlate(const QString& text, const PlatePairs& pairs) {
    const std::optional<int> grams = plateGrams(text);
    if (!grams)
        return QString("Введите вес в килограммах");
    // No lower check is needed, since `plateGrams` returns only positive values. "1,26" is 1260 g,
    // leaves 10 after dividing by 25 and is refused.
    if (*grams > PlateKit::maxSize || *grams % PlateKit::sizeStep != 0)
        return QString("От 0,025 до 100 кг с шагом 0,025 кг");
    if (pairs.contains(*grams))
        return QString("Этот размер уже есть в списке");
    return *grams;
}

QString plateLabel(int grams) {
    // Dividing by 1000.0 rather than 1000 keeps the fraction: 1250 becomes 1.25.
    return formatDecimal(grams / 1000.0) + " кг";
}

quint32 plateColor(int size) {
    switch (size) {
    case 25'000:
    case 2'500:
        return 0xFFF1746B;
    case 20'000:
    case 2'000:
        return 0xFF66A9F6;
    case 15'000:
    case 1'500:
        return 0xFFFFCE5A;
    case 10'000:
    case 1'000:
        return 0xFF6ACDAD;
    case 5'000:
    case 500:
        return 0xFFDAE4F0;
    case 1'250:
        return 0xFFC09CEC;
    // Kits may hold any size on the 25 g step, so sizes not listed above, such as 750 g, share
    // this colour.
    default:
        return 0xFFFF9855;
    }
}

} // namespace veltram
