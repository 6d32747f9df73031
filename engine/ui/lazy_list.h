#pragma once

#include "engine/ui/box.h"

#include <QHash>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <vector>

class QScrollArea;

namespace veltram::engine {

/// What a LazyList shows: how many entries there are and how to make the row of one.
struct LazyListModel {
    int count = 0;
    /// The row of entry `index`, made anew whenever it comes near the view.
    std::function<QWidget*(int index)> row;
    /// What tells an entry apart when the model is replaced, so that the view and the focus stay
    /// with it; without it, entries are told apart by their place.
    std::function<QString(int index)> key;
    /// What assistive technology calls the row; without it, its content speaks for it.
    std::function<QString(int index)> name;
};

struct LazyListOptions {
    int spacing = 0;
    /// How far beyond each edge of the view rows are built, in pixels.
    int overscan = 600;
    /// How many rows beyond the view are built in one turn of the event loop; the others follow
    /// over the next turns, so that no frame waits for them.
    int aheadPerTurn = 2;
    /// How long one turn builds rows in the view, from its top down, before it leaves the rest to
    /// the next turn; each fill builds one at least, and none that would end past it if it took
    /// as long as the rows built before. The rows with the focus and the one revealed are always
    /// built at once.
    std::chrono::milliseconds turnBudget{6};
    /// The height of a row that has not been measured, until some have been.
    int estimatedHeight = 72;
};

class LazyListRow;

/// A column of rows made from a model of entries, for lists that grow with the user's history.
/// Only the rows in and near the part that its scroll area shows exist as widgets (those beyond
/// the view a few a turn of the event loop); the others
/// count with the height they last had, or the average of those measured. Rows have their own
/// heights and follow their content as it changes.
///
/// `setModel` keeps the entry at the top of the view where it stands and the focus in the row of
/// the same entry, on the control that replaced the one that had it. The row with the focus stays
/// built while it scrolls away, and so do its neighbours, so that Tab and the arrows always find
/// the next row; a row that takes the focus from the keyboard scrolls into view. To assistive
/// technology each row is a list item named by the model, with its place as its description
/// ("3 из 120"), and the list is a list.
class LazyList : public Box {
    Q_OBJECT

public:
    explicit LazyList(LazyListModel model = {}, const LazyListOptions& options = {});

    /// Replaces the entries; the rows that were built are made anew.
    void setModel(LazyListModel model);
    /// `added` entries followed the last one; the rows built stay as they are.
    void append(int added);
    /// `added` entries came before the first one; what the view shows stays where it is.
    void prepend(int added);
    /// Only the first `count` entries stay; the rows built of those stay as they are. The focus in
    /// a row that goes moves to the last entry that stays.
    void truncate(int count);

    int count() const { return m_model.count; }
    /// The row of entry `index` (the model's widget) while it is built, or null.
    QWidget* row(int index) const;
    /// The entries whose rows are built, in order.
    std::vector<int> builtEntries() const;
    /// Scrolls the enclosing scroll area until the row of entry `index` shows, and returns it.
    QWidget* reveal(int index);
    /// Lays out what waits for it and builds the rows near the view now, not in a turn of their
    /// own: for a list whose first rows come with the page around them, which the window then
    /// paints once, not the page first and the rows after it.
    void fillNow();

protected:
    int naturalWidth() const override;
    int arrange(const LayoutPass& pass) const override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    /// Tab and the arrows go from row to row in the order of the entries.
    bool focusNextPrevChild(bool next) override;

private:
    /// Where the focus goes once the rows of a new model are built.
    struct FocusTarget {
        int index;
        QString objectName;
        QString name;
    };

    /// An entry of the old model under the key it had, with its height when it was measured.
    struct Measured {
        int index;
        QString key;
        int height;
    };

    /// Gives the entries of the new model the heights measured for the same keys; where the
    /// `sought` keys are now.
    QHash<QString, int> carryHeights(const std::vector<Measured>& measured,
                                     const QStringList& sought);
    int heightAt(int index) const;
    int topOf(int index) const;
    int totalHeight() const;
    /// The entry whose row holds the height `y`, or the nearest one.
    int indexAt(int y) const;
    /// The part of the list that its scroll area shows, in the list's coordinates.
    std::pair<int, int> viewSpan() const;
    QScrollArea* findArea();
    QString keyOf(int index) const;
    /// The entry whose row holds the focus, or -1.
    int focusedEntry() const;

    void queueFill();
    /// Builds the rows near the view, lets go of the others, measures and places them.
    void fill();
    /// Places the built rows at the width the list was given.
    void placeRows();
    /// Measures the built rows; whether a height changed.
    bool measureRows();
    void build(int index);
    void drop(std::map<int, LazyListRow*>::iterator row);
    /// The row's name and its place, "3 из 120".
    void describe(LazyListRow* row, int index) const;
    void describeRows();
    /// Moves the view by `delta`, now or once the scroll area can.
    void scrollBy(int delta);
    void restoreFocus();

    LazyListModel m_model;
    LazyListOptions m_options;
    /// Measured at `m_width`, or -1.
    std::vector<int> m_heights;
    /// Taken from the model when a row is built or a new model is searched for an entry, or empty.
    mutable std::vector<QString> m_keys;
    mutable std::vector<int> m_tops;
    mutable bool m_topsDirty = true;
    std::map<int, LazyListRow*> m_rows;
    int m_width = -1;
    int m_estimate;
    QPointer<QScrollArea> m_area;
    /// A scroll value that the scroll area could not take yet.
    std::optional<int> m_pendingScroll;
    std::optional<FocusTarget> m_focusTarget;
    /// The entry last revealed, whose row stays built until the model changes.
    std::optional<int> m_revealed;
    /// Until the rows around it are built, or the view is moved by another hand, the row revealed
    /// is held in the view.
    bool m_revealing = false;
    /// The list moves the view itself.
    bool m_ownScroll = false;
    QTimer m_fillTimer;
    bool m_filling = false;
    /// This turn of the event loop: when its first fill began, the rows it built and those of
    /// them beyond the view. The fills of one turn, as the view moves in steps, share them.
    struct Turn {
        std::chrono::steady_clock::time_point began;
        int built = 0;
        int ahead = 0;
    };
    std::optional<Turn> m_turn;
    /// How long a row of this list takes to build, over the last few built.
    std::chrono::steady_clock::duration m_rowCost{};
};

} // namespace veltram::engine
