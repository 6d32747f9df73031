#pragma once

#include "analytics/usage_analytics.h"
#include "widgets/page_layout.h"

#include <QColor>

#include <functional>

class QPainter;

namespace veltram {

/// The three main athlete tools, which the useful section, the start guide and links open.
enum class AthleteTool {
    workout,
    nutrition,
    measurements,
};

UsageScreen usageOf(AthleteTool tool);

/// The screen of one of the main athlete tools.
QWidget* buildAthleteTool(AthleteTool tool);

// The pages that the useful section and destination links share.
/// The energy diary of today.
QWidget* buildEnergyDiary();
/// The laboratory check lists, without a day to plan into.
QWidget* buildLabReference();
/// The choice of a training program from the service's catalog.
QWidget* buildTrainingPrograms();

/// The hub of the athlete tools and references: grouped cards, each of which opens its tool as a
/// page on the section's own navigator. A card that counts as a tool's use reports it first.
class UsefulScreen : public PageLayout {
    Q_OBJECT

public:
    using OpenTool = std::function<void(UsageScreen screen)>;

    explicit UsefulScreen(OpenTool onOpenTool);
};

/// The workout card's picture: a dumbbell across two rings, in one colour and its shades.
class DumbbellPainter {
public:
    explicit DumbbellPainter(QColor color) : m_color(std::move(color)) {}

    void paint(QPainter& painter, const QRectF& rect) const;
    bool shouldRepaint(const DumbbellPainter& old) const { return old.m_color != m_color; }

private:
    QColor m_color;
};

} // namespace veltram
