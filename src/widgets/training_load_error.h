#pragma once

#include "widgets/page_layout.h"

#include <functional>

namespace veltram {

/// What a training screen shows when its data cannot be read, with a button to try again.
class TrainingLoadError : public SurfaceCard {
    Q_OBJECT

public:
    TrainingLoadError(const QString& message, std::function<void()> onRetry);
};

/// What a training screen shows while it works out what it sums over the history: the text over
/// an indeterminate bar, read out to screen readers as it shows.
class TrainingLoadProgress : public SurfaceCard {
    Q_OBJECT

public:
    explicit TrainingLoadProgress(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString m_text;
    bool m_announced = false;
};

} // namespace veltram
