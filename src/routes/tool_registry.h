#pragma once

// The tools of the application and the sections the start guide leads to: each feature describes
// its own in its folder, and the application registers them all once, before the first screen.
// Links, the useful and calculators sections, the start guide and usage statistics find a tool
// here, so that a new tool is its own folder and one line of the registration.

#include "analytics/usage_analytics.h"
#include "routes/app_section.h"
#include "routes/news_link.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QColor;
class QPainter;
class QRectF;
class QWidget;

namespace veltram {

/// The groups of the useful section's cards, in the order the section shows them. A group
/// without a heading continues the one before it.
enum class UsefulGroup { training, nutrition, body, references, plans, results };

/// The colour role of a card's glyph and picture.
enum class ToolAccent { primary, tertiary, secondary };

/// A tool's card in the useful section.
struct ToolCard {
    /// Its component key, as "workoutCard".
    QString key;
    QString title;
    QString subtitle;
    Glyph glyph = Glyph::dumbbell;
    UsefulGroup group = UsefulGroup::training;
    /// Where it stands in its group: cards come in increasing positions.
    int position = 0;
    ToolAccent accent = ToolAccent::primary;
    /// Paints the card's picture in the accent colour, for the cards that have one.
    std::function<void(QPainter& painter, const QRectF& rect, const QColor& color)> illustration;
};

/// A row of the start guide "С чего начать".
struct StartGuideEntry {
    /// The row's key is "start-guide-" followed by it.
    QString name;
    QString title;
    QString subtitle;
    Glyph glyph = Glyph::dumbbell;
    /// Rows come in increasing positions.
    int position = 0;
};

/// One tool: a page with its route name, or, without one, a section that the start guide offers.
struct Tool {
    /// The page's route name, as "/workout"; empty for a section.
    QString route;
    /// The section that holds the page: its navigator shows it when the section opens it. For an
    /// entry without a page, the section itself.
    AppSection section = AppSection::useful;
    /// The destination link that opens the page over the shell.
    std::optional<NewsDestination> link;
    /// The screen that opening the page reports.
    std::optional<UsageScreen> usage;
    /// The page.
    std::function<QWidget*()> build;
    /// The page for a day the user chose, as the calendar opens it; `build` stands in when none.
    std::function<QWidget*(QDate day)> buildFor;
    std::optional<ToolCard> card;
    std::optional<StartGuideEntry> guide;
};

/// Every tool of the application. `veltram::main` installs the one of the application with
/// `registerFeatures`; tests install their own.
class ToolRegistry {
public:
    /// Throws a StateError for a second tool with the route, link or start-guide name of one
    /// already registered, and for a page without a builder.
    void add(Tool tool);

    const std::vector<Tool>& tools() const { return m_tools; }
    /// The tool of a route name, of a link, or of a start-guide row; null when there is none.
    const Tool* route(const QString& name) const;
    const Tool* link(NewsDestination destination) const;
    const Tool* guide(const QString& name) const;

    /// The cards of one group of the useful section, in their order.
    std::vector<const Tool*> cards(UsefulGroup group) const;
    /// The rows of the start guide, in their order.
    std::vector<const Tool*> guideRows() const;

private:
    std::vector<Tool> m_tools;
};

} // namespace veltram
