#pragma once

#include "engine/runtime/task.h"

#include <QImage>

class QWidget;

namespace veltram {

/// How one text of the card came out: at what size, in how many lines, and where it ends.
struct NewsCardText {
    int size = 0;
    int lines = 0;
    bool elided = false;
    /// The top plus the height of the lines: where the next text starts.
    qreal bottom = 0;
};

struct NewsCardTextStyle {
    qreal top = 0;
    int size = 0;
    qreal lineHeight = 1.18;
    int maxLines = 1;
    /// The text shrinks in steps of 2 down to this size before it is cut short.
    int smallestSize = 0;
    qreal letterSpacing = 0;
    int weight = 500;
    int width = 940;
};

/// Lays a text out as the card draws it, shrinking it until it fits its lines.
NewsCardText fitNewsCardText(const QString& text, const NewsCardTextStyle& style);

/// The publication's square card, 1080 pixels a side. Blocks: call it off the UI thread.
QImage paintNewsCard(const QString& summary, const QString& title, const QString& url);

/// The PNG bytes of the card, painted and encoded on a worker. Fails with "Не удалось создать PNG".
Task<QByteArray> renderNewsCard(QString summary, QString title, QString url);

/// "veltram-", what follows the last "=" of the address, and ".png".
QString newsCardFileName(const QString& url);

/// Shows the card being drawn, and lets the user share it with its link, save it as a PNG or copy
/// the link. True when the dialog closed after a completed share.
Task<bool> showNewsShareCard(const QWidget* context, Task<QByteArray> image, QString title,
                             QString url);

/// The publication's card drawn and shown, as `NewsActions::share` asks for it.
Task<bool> showPublicationCard(const QWidget* context, QString summary, QString title, QString url);

} // namespace veltram
