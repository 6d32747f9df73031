#pragma once

#include "engine/ui/navigator.h"
#include "engine/ui/popup_route.h"

#include <QVariantAnimation>

namespace veltram::engine {

struct BottomSheetOptions {
    /// A handle on top by which the sheet is dragged down or clicked away.
    bool dragHandle = true;
    int maxWidth = 640;
    /// The share of the window's height that the sheet may grow to.
    qreal maxHeightFactor = 9.0 / 16;
    /// Keeps the sheet at that share however little its content asks for, so that a sheet whose
    /// content changes as it is used (a search and its results) keeps its top where it opened.
    bool fillsMaxHeight = false;
};

/// A modal sheet that slides up from the bottom edge, as tall as its content asks for (or as
/// tall as it may be, with `fillsMaxHeight`).
class BottomSheetRoute : public PopupRoute {
public:
    explicit BottomSheetRoute(WidgetBuilder builder, const BottomSheetOptions& options = {});

protected:
    QRect placePanel() const override;
    std::optional<Transition> transition(Change change) override;
    /// It slides up over what it covers, which stays as it is.
    bool entersOverPicture() const override { return false; }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setLowered(qreal share);
    void slideUp();

    BottomSheetOptions m_options;
    /// How much of the sheet is below the window's edge, from 0 to 1.
    qreal m_lowered = 0;
    QVariantAnimation m_slide;
    /// Where the handle was pressed, while it is held.
    std::optional<int> m_dragStart;
};

/// Opens a sheet on the root navigator of `context`.
Route& showBottomSheet(const QWidget* context, WidgetBuilder builder,
                       const BottomSheetOptions& options = {});

/// Opens a sheet that closes with a `T`.
template <typename T>
TypedRoute<T> showBottomSheet(const QWidget* context, ResultBuilder<T> builder,
                              const BottomSheetOptions& options = {}) {
    return Navigator::rootOf(context)->push<T>(std::move(builder), [&](WidgetBuilder content) {
        return std::make_unique<BottomSheetRoute>(std::move(content), options);
    });
}

} // namespace veltram::engine
