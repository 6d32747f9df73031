/*
 * Estimates how long a text takes to read, turns scroll offsets into stored fractions and back,
 * and keeps the records of text size and reading spot in device-wide storage. Writes of one key
 * form a chain through a shared map, and a read first waits for the newest write it finds there.
 * The arithmetic functions hold no state, so the page passes in its measurements on each call.
 */
#include "news/news_reading_model.h"

#include "data/browser_records_native.h"
#include "data/identifiers.h"
#include "engine/runtime/async.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <map>

namespace veltram {
namespace {

constexpr auto storage = ProfileSecureStorage::deviceWide();

struct Queued {
    Task<> write;
    /// Tells a later write of the key from this one.
    int serial;
};

/// The last write queued for each key.
std::map<QString, Queued>& writes() {
    // The map has no lock, so `load` and `write` must run on one thread.
    static std::map<QString, Queued> queued;
    return queued;
}

// The key and value are taken by value because the coroutine can outlive the call that made it. A
// failed predecessor must not stop this write, hence its failure is ignored.
Task<> writeAfter(std::optional<Task<>> previous, QString key, std::optional<QString> value) {
    if (previous)
        co_await engine::ignoringFailure(*previous);
    try {
        if (value)
            co_await storage.write(key, *value);
        else
            co_await storage.remove(key);
    } catch (const Error&) {
        // The next save tries again.
    }
}

} // namespace

int newsReadingMinutes(const QString& text) {
    static const QRegularExpression links(R"(https?://\S+)");
    // A hyphenated compound counts as one word. Addresses are removed before counting, as their
    // letters would otherwise match as several words.
    static const QRegularExpression words(QStringLiteral("[а-яёa-z0-9]+(?:[-‐‑][а-яёa-z0-9]+)*"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString plain = text;
    plain.remove(links);
    plain.remove(QStringLiteral("Уникальное приложение Divarivu"));
    qsizetype count = 0;
    for (auto matches = words.globalMatch(plain); matches.hasNext(); matches.next())
        ++count;
    // Rounds up: 200 words give 1 minute and 201 give 2; an empty text is raised from 0 to 1.
    return std::max<int>(1, static_cast<int>((count + 199) / 200));
}

namespace newsReading {

QString fontKey(const QString& scopeHash) {
    return fontPrefix + scopeHash;
}

QString spotKey(const QString& scopeHash, const QString& id) {
    return spotPrefix + scopeHash + "." + id;
}

QString bodyHash(const QString& body) {
    return contentKey(body);
}

QString spotValue(const QString& hash, double fraction) {
    // Fixed notation: "0.0000001" rather than an exponent that other readers write otherwise.
    std::array<char, 64> digits{};
    const auto end =
        std::to_chars(digits.begin(), digits.end(), fraction, std::chars_format::fixed).ptr;
    return hash + ":" + QString::fromLatin1(digits.data(), end - digits.data());
}

double savedFraction(const std::optional<QString>& spot, const QString& hash) {
    if (!spot)
        return 0;
    const QStringList parts = spot->split(':');
    // An edited body has another hash, so its old spot is dropped. The number's range is not
    // checked here; `jumpTarget` turns unusable fractions into 0.
    if (parts.size() != 2 || parts[0] != hash)
        return 0;
    bool read = false;
    const double fraction = parts[1].toDouble(&read);
    return read ? fraction : 0;
}

int textStep(const std::optional<QString>& stored) {
    if (!stored)
        return defaultStep;
    bool read = false;
    const int step = stored->toInt(&read);
    // Clamping keeps the step a valid index of `textFactors`: "7" gives 4, "-2" gives 0.
    return read ? std::clamp(step, 0, int(textFactors.size()) - 1) : defaultStep;
}

double jumpTarget(double fraction, double textTop, double textHeight, double viewportHeight) {
    if (!std::isfinite(fraction) || fraction <= 0 || fraction >= 1 || textHeight <= 0)
        return 0;
    // The cap keeps a reopened page below `finishedPercentage`. With a text 2000 high at 300 and a
    // viewport of 800, the limit is 980, so fraction 0.5 lands on 1280 instead of 1300, where
    // `readPercentage` gives 89.
    const double limit = (1 - unreadTail) * textHeight - viewportHeight;
    if (limit <= 0)
        return 0;
    return textTop + std::min(fraction * textHeight, limit);
}

int readPercentage(double offset, double viewportHeight, double textTop, double textHeight) {
    if (textHeight <= 0)
        return 0;
    const double passed = std::clamp((offset + viewportHeight - textTop) / textHeight, 0.0, 1.0);
    return static_cast<int>(std::lround(100 * passed));
}

double pendingFraction(double offset, double textTop, double textHeight, int percentage) {
    if (percentage >= finishedPercentage || textHeight <= 0)
        return 0;
    // Measured from the viewport's top edge, unlike the percentage, so that `jumpTarget` can
    // reverse it: offset 1280 with the text at 300 and 2000 high gives 0.49.
    return std::clamp((offset - textTop) / textHeight, 0.0, 1.0);
}

std::optional<QString> turnTarget(const QStringList& ids, const QString& current, double distance) {
    const qsizetype index = ids.indexOf(current);
    if (ids.size() < 2 || index < 0 || std::abs(distance) < turnDistance)
        return std::nullopt;
    // The ends do not wrap: a positive distance on the last id, or a negative one on the first,
    // opens nothing.
    const qsizetype target = distance > 0 ? index + 1 : index - 1;
    if (target < 0 || target >= ids.size())
        return std::nullopt;
    return ids[target];
}

Task<std::optional<QString>> load(QString key) {
    if (const auto queued = writes().find(key); queued != writes().end()) {
        // The task is copied before waiting, since the map entry may be replaced or erased
        // meanwhile.
        const Task<> pending = queued->second.write;
        co_await engine::ignoringFailure(pending);
    }
    try {
        co_return co_await storage.read(key);
    } catch (const Error&) {
        co_return std::nullopt;
    }
}

void write(QString key, std::optional<QString> value) {
    static int serials = 0;
    std::optional<Task<>> previous;
    if (const auto queued = writes().find(key); queued != writes().end())
        previous = queued->second.write;
    const Task<> written = writeAfter(std::move(previous), key, std::move(value));
    const int serial = ++serials;
    writes().insert_or_assign(key, Queued{.write = written, .serial = serial});
    spawn([key, written, serial]() -> Task<> {
        // If write 2 was queued while write 1 ran, the entry holds serial 2 and survives the end
        // of write 1; the end of write 2 erases it.
        co_await written;
        // Forgotten once no later write was queued behind it.
        if (const auto queued = writes().find(key);
            queued != writes().end() && queued->second.serial == serial)
            writes().erase(queued);
    });
}

Task<Saved> restore(QString fontKey, QString spotKey) {
    const Task<std::optional<QString>> font = load(fontKey);
    const Task<std::optional<QString>> spot = load(spotKey);
    const auto both = [font, spot]() -> Task<Saved> {
        Saved saved;
        saved.font = co_await font;
        saved.spot = co_await spot;
        co_return saved;
    };
    const Task<Saved> loaded = engine::start(both);
    try {
        // One limit covers both reads together. A failed read has already become an empty record
        // in `load`, so it does not discard the other one.
        co_return co_await engine::withTimeout(loaded, loadLimit);
    } catch (const TimeoutError&) {
        co_return Saved{};
    }
}

} // namespace newsReading
} // namespace veltram
