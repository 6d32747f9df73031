#pragma once

// The athlete's barbell inventory and how a total weight is loaded from it. Every weight here is
// a whole number of grams; kilograms appear only in text.

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <variant>

namespace veltram {

/// Plate size in grams → number of pairs, heaviest first whatever order it was filled in.
using PlatePairs = std::map<int, int, std::greater<>>;

/// One way of loading the bar.
struct PlateLoad {
    /// The total with the bar.
    int grams = 0;
    /// Only the sizes used, heaviest first (from the collar outwards); empty for the bar alone.
    PlatePairs pairs;

    bool operator==(const PlateLoad&) const = default;
};

/// Either `exact` alone, or one or both of `below` and `above`.
struct PlateResult {
    std::optional<PlateLoad> exact;
    std::optional<PlateLoad> below;
    std::optional<PlateLoad> above;

    bool operator==(const PlateResult&) const = default;
};

/// The bar and the pairs of plates at hand. A kit that exists is valid: the bar 1..100 000 g, at
/// most 16 sizes, each 1..100 000 g in steps of 25 g, each count 0..20.
class PlateKit {
public:
    static constexpr int maxBar = 100'000;
    static constexpr int maxSizes = 16;
    static constexpr int maxSize = 100'000;
    static constexpr int sizeStep = 25;
    static constexpr int maxPairs = 20;

    /// A FormatError "Проверьте вес грифа и доступные пары" for anything out of those limits.
    PlateKit(int bar, PlatePairs pairs);

    /// Bar 20 kg; 25 × 2, 20 × 4, 15 × 2, 10 × 2, 5 × 2, 2,5 × 1 and 1,25 × 1 kg.
    static PlateKit standard();

    int bar() const { return m_bar; }
    const PlatePairs& pairs() const { return m_pairs; }

    /// The stored form: {"bar":20000,"pairs":{"25000":2,…}}, sizes heaviest first, zeros too.
    QString encode() const;
    /// Reads the stored form; a FormatError for any other text or a kit out of limits.
    static PlateKit decode(const QString& text);

    /// The exact loading of `target` grams with the fewest pairs, or the nearest below and above.
    PlateResult weigh(int target) const;

    bool operator==(const PlateKit&) const = default;

private:
    int m_bar;
    PlatePairs m_pairs;
};

/// The loading a result starts with: `exact`; else the nearer of `below` and `above` to the
/// target (`below` on a tie), or the one there is.
std::optional<PlateLoad> choosePlateLoad(const PlateResult& result, int target);

/// A weight typed in kilograms ("102,5", ".5", "20."), in grams; none for anything else or 0.
std::optional<int> plateGrams(const QString& text);
/// A bar typed in kilograms: `plateGrams` when it is at most 100 kg.
std::optional<int> plateBarGrams(const QString& text);
/// A plate size typed in kilograms for a kit with `pairs`: its grams, or the message that refuses
/// it (no weight, out of range or off the 25 g step, a size already listed).
std::variant<int, QString> judgeNewPlate(const QString& text, const PlatePairs& pairs);
/// "20 кг", "1,25 кг", "102,5 кг".
QString plateLabel(int grams);
/// The display colour of a plate size, as ARGB.
quint32 plateColor(int size);

} // namespace veltram
