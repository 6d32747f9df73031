#pragma once

#include "engine/runtime/task.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace veltram {

/// The minutes a text takes at 200 words a minute, at least 1; addresses and the application's
/// signature do not count.
int newsReadingMinutes(const QString& text);

/// Where the reader of one account stopped in the news and how large its text is, and the
/// arithmetic of the reading page.
namespace newsReading {

inline constexpr auto fontPrefix = "veltram.news.font.v1.";
inline constexpr auto spotPrefix = "veltram.news.spot.v1.";
inline constexpr int defaultStep = 1;
/// The text size steps, each a factor of the system's text scale.
inline constexpr std::array<qreal, 5> textFactors{0.9, 1.0, 1.15, 1.3, 1.5};
inline constexpr std::chrono::milliseconds loadLimit{600};
inline constexpr std::chrono::milliseconds saveDelay{400};
/// A jump leaves at least this share of the text below the viewport.
inline constexpr double unreadTail = 0.11;
/// Read this far, a publication opens at the top again.
inline constexpr int finishedPercentage = 90;
inline constexpr int turnDistance = 76;
inline constexpr int edgeZone = 32;

QString fontKey(const QString& scopeHash);
QString spotKey(const QString& scopeHash, const QString& id);
/// The SHA-256 of the body's UTF-8.
QString bodyHash(const QString& body);

/// The body hash, ":" and the shortest decimal that reads back as the fraction.
QString spotValue(const QString& bodyHash, double fraction);
/// The fraction stored for this very body; 0 for anything else.
double savedFraction(const std::optional<QString>& spot, const QString& bodyHash);
/// 0 to 4; the default for nothing or what is not a whole number.
int textStep(const std::optional<QString>& stored);

/// The scroll offset a reopened page jumps to.
double jumpTarget(double fraction, double textTop, double textHeight, double viewportHeight);
/// How much of the text has passed the bottom of the viewport, 0 to 100.
int readPercentage(double offset, double viewportHeight, double textTop, double textHeight);
/// What is to be saved for the present offset; 0 once the text is read nearly to the end.
double pendingFraction(double offset, double textTop, double textHeight, int percentage);

/// The neighbour that a swipe of `distance` (start − end, positive to the left) opens.
std::optional<QString> turnTarget(const QStringList& ids, const QString& current, double distance);

struct Saved {
    std::optional<QString> font;
    std::optional<QString> spot;
};

/// Reads a record once the writes queued for it have ended; any failure gives nothing.
Task<std::optional<QString>> load(QString key);
/// Queues the write, or with nothing the removal, behind the last one of the same key; failures
/// are dropped.
void write(QString key, std::optional<QString> value);
/// Both records, or neither when they did not both come within `loadLimit`.
Task<Saved> restore(QString fontKey, QString spotKey);

} // namespace newsReading
} // namespace veltram
