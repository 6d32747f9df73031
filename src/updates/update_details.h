#pragma once

#include "engine/ui/flex.h"
#include "updates/app_updates.h"

namespace veltram {

/// Shows the details of the offered release over the root navigator of `context`; finishes when
/// they have closed. Shows nothing while they are open already or no release is known.
Task<> showUpdateDetails(QWidget* context, AppUpdates& updates);

/// The release's notes as a list: the first items, each cut short, until the user asks for all.
class ReleaseNotes : public engine::Column {
    Q_OBJECT

public:
    static constexpr int collapsedItems = 4;
    static constexpr int longItem = 160;

    explicit ReleaseNotes(QStringList items);

    /// The item as the collapsed list shows it.
    static QString shortened(const QString& item);

private:
    void rebuild();

    QStringList m_items;
    bool m_expanded = false;
};

/// The size of a release file in mebibytes, to one decimal: "80,0".
QString releaseSizeText(qint64 bytes);

} // namespace veltram
