#include "engine/ui/lazy_list.h"

#include "engine/ui/accessibility.h"
#include "engine/ui/focus_handover.h"
#include "engine/ui/input_mode.h"

#include <QApplication>
#include <QChildEvent>
#include <QHash>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace veltram::engine {

/// The frame of one row: a list item to assistive technology, as tall as its content.
class LazyListRow : public Box {
public:
    explicit LazyListRow(QWidget* content) : m_content(content) {
        setAccessibleRole(this, QAccessible::ListItem);
        adopt(content);
    }

    QWidget* content() const { return m_content; }

protected:
    int naturalWidth() const override { return m_content ? naturalWidthOf(m_content) : 0; }

    int arrange(const LayoutPass& pass) const override {
        if (!takesRoom(m_content))
            return 0;
        const int height = heightOf(m_content, pass.width());
        pass.place(m_content, {0, 0, pass.width(), height});
        return height;
    }

private:
    QPointer<QWidget> m_content;
};

namespace {

/// How far around a control that takes the focus the view shows, as a scroll area does.
constexpr int focusMargin = 50;

} // namespace

LazyList::LazyList(LazyListModel model, const LazyListOptions& options)
    : m_model(std::move(model)), m_options(options), m_estimate(options.estimatedHeight) {
    setAccessibleRole(this, QAccessible::List);
    m_fillTimer.setSingleShot(true);
    m_fillTimer.setInterval(0);
    connect(&m_fillTimer, &QTimer::timeout, this, &LazyList::fill);
    m_heights.assign(std::max(0, m_model.count), -1);
    m_keys.resize(m_heights.size());
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !isAncestorOf(now) || !keyboardInUse().value() || !m_area)
            return;
        m_area->ensureWidgetVisible(now, 0, focusMargin);
        fill();
    });
}

void LazyList::setModel(LazyListModel model) {
    const auto [viewTop, viewBottom] = viewSpan();
    const bool placed = isVisible() && m_width > 0 && count() > 0;
    // The entry at the top of the view, and how far above or below that top it begins.
    std::optional<std::pair<int, int>> anchor;
    if (placed && viewTop > 0 && viewTop < totalHeight()) {
        const int index = indexAt(viewTop);
        anchor = {index, topOf(index) - viewTop};
    }
    // Only keys taken before: the data behind the old model may have changed already, so that
    // asking it now could name another entry, or one that has gone.
    const auto keyTaken = [this](int index) {
        return m_model.key ? m_keys[index] : QString::number(index);
    };
    const QString anchorKey = anchor ? keyTaken(anchor->first) : QString();

    const int focused = focusedEntry();
    QString focusedKey;
    if (focused >= 0) {
        QWidget* control = QApplication::focusWidget();
        m_focusTarget = FocusTarget{focused, control->objectName(), control->accessibleName()};
        focusedKey = keyTaken(focused);
        // Qt would pass it on to the next control of the window as its row hides.
        control->clearFocus();
    }

    // The heights measured, which are all the old model can carry over, and the entries that the
    // view and the focus stay with: rows never built have neither, and their keys are not asked
    // for.
    std::vector<Measured> measured;
    const bool keyed = m_model.key && model.key;
    if (keyed) {
        for (int index = 0; index < count(); ++index) {
            const bool held = index == focused || (anchor && index == anchor->first);
            if ((m_heights[index] >= 0 || held) && !m_keys[index].isEmpty())
                measured.push_back({index, m_keys[index], m_heights[index]});
        }
    }
    while (!m_rows.empty())
        drop(m_rows.begin());
    m_revealed.reset();

    const std::vector<int> heights = std::exchange(m_heights, {});
    m_model = std::move(model);
    m_model.count = std::max(0, m_model.count);
    m_heights.assign(m_model.count, -1);
    m_keys.assign(m_model.count, {});
    QHash<QString, int> places;
    if (keyed) {
        places = carryHeights(measured, {anchorKey, focusedKey});
    } else {
        std::copy_n(heights.begin(), std::min<size_t>(heights.size(), m_heights.size()),
                    m_heights.begin());
    }
    m_topsDirty = true;
    const auto placeOf = [&](const QString& key, int before) {
        if (keyed && places.contains(key))
            return places.value(key);
        return std::min(before, count() - 1);
    };

    if (m_focusTarget) {
        if (count() == 0)
            m_focusTarget.reset();
        else
            m_focusTarget->index = placeOf(focusedKey, m_focusTarget->index);
    }
    relayout();
    if (anchor && count() > 0)
        scrollBy(topOf(placeOf(anchorKey, anchor->first)) - anchor->second - viewTop);
    if (isVisible())
        fill();
    else
        queueFill();
}

QHash<QString, int> LazyList::carryHeights(const std::vector<Measured>& measured,
                                           const QStringList& sought) {
    QHash<QString, int> places;
    const auto carry = [&](const Measured& entry, int index) {
        if (entry.height >= 0)
            m_heights[index] = entry.height;
        if (sought.contains(entry.key))
            places.insert(entry.key, index);
    };
    // Entries mostly keep their order, or shift all by a few places as some come or go before
    // them: each is first looked for where the one before it went, then a few places around, so
    // that the new model is asked only the keys near those measured.
    constexpr int nearby = 8;
    int shift = 0;
    std::vector<const Measured*> strays;
    for (const Measured& entry : measured) {
        const int guess = entry.index + shift;
        std::optional<int> found;
        for (int step = 0; step <= 2 * nearby && !found; ++step) {
            const int at = guess + (step % 2 == 0 ? step / 2 : -(step + 1) / 2);
            if (at >= 0 && at < count() && keyOf(at) == entry.key)
                found = at;
        }
        if (found) {
            shift = *found - entry.index;
            carry(entry, *found);
        } else {
            strays.push_back(&entry);
        }
    }
    if (strays.empty())
        return places;
    // The others moved further or went: one look at every key settles where each is now.
    QHash<QString, const Measured*> wanted;
    for (const Measured* entry : strays)
        wanted.insert(entry->key, entry);
    for (int index = 0; index < count() && !wanted.isEmpty(); ++index) {
        if (const auto found = wanted.constFind(keyOf(index)); found != wanted.constEnd()) {
            carry(**found, index);
            wanted.erase(found);
        }
    }
    return places;
}

void LazyList::append(int added) {
    if (added <= 0)
        return;
    m_model.count += added;
    m_heights.resize(m_model.count, -1);
    m_keys.resize(m_model.count);
    m_topsDirty = true;
    describeRows();
    relayout();
    queueFill();
}

void LazyList::prepend(int added) {
    if (added <= 0)
        return;
    const auto [viewTop, viewBottom] = viewSpan();
    const bool scrolledInto = isVisible() && m_width > 0 && count() > 0 && viewTop > 0;
    std::map<int, LazyListRow*> shifted;
    for (const auto& [index, row] : m_rows)
        shifted.emplace(index + added, row);
    m_rows = std::move(shifted);
    if (m_focusTarget)
        m_focusTarget->index += added;
    if (m_revealed)
        *m_revealed += added;
    m_model.count += added;
    m_heights.insert(m_heights.begin(), added, -1);
    m_keys.insert(m_keys.begin(), added, {});
    m_topsDirty = true;
    describeRows();
    relayout();
    if (scrolledInto)
        scrollBy(topOf(added));
    queueFill();
}

void LazyList::truncate(int count) {
    count = std::max(0, count);
    if (count >= this->count())
        return;
    if (const int focused = focusedEntry(); focused >= count) {
        QWidget* control = QApplication::focusWidget();
        if (count > 0)
            m_focusTarget =
                FocusTarget{count - 1, control->objectName(), control->accessibleName()};
        control->clearFocus();
    }
    if (m_focusTarget && m_focusTarget->index >= count) {
        if (count == 0)
            m_focusTarget.reset();
        else
            m_focusTarget->index = count - 1;
    }
    if (m_revealed && *m_revealed >= count)
        m_revealed.reset();
    while (!m_rows.empty() && m_rows.rbegin()->first >= count)
        drop(std::prev(m_rows.end()));
    m_model.count = count;
    m_heights.resize(count);
    m_keys.resize(count);
    m_topsDirty = true;
    describeRows();
    relayout();
    queueFill();
}

QWidget* LazyList::row(int index) const {
    const auto found = m_rows.find(index);
    return found != m_rows.end() ? found->second->content() : nullptr;
}

std::vector<int> LazyList::builtEntries() const {
    std::vector<int> entries;
    for (const auto& [index, row] : m_rows)
        entries.push_back(index);
    return entries;
}

QWidget* LazyList::reveal(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    m_revealed = index;
    m_revealing = true;
    findArea();
    for (int round = 0; round < 6 && m_area && m_area->widget(); ++round) {
        // The heights measured so far, and the room they make, before the place is worked out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const int top = mapTo(m_area->widget(), QPoint(0, topOf(index))).y();
        const int room = m_area->viewport()->height();
        const int value = m_area->verticalScrollBar()->value();
        int wanted = value;
        if (top < value)
            wanted = top;
        else if (top + heightAt(index) > value + room)
            wanted = top + std::min(heightAt(index), room) - room;
        if (wanted == value && !m_pendingScroll)
            break;
        scrollBy(wanted - value);
    }
    fill();
    return row(index);
}

void LazyList::fillNow() {
    if (!isVisible())
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    fill();
}

int LazyList::naturalWidth() const {
    int width = 0;
    for (const auto& [index, row] : m_rows)
        width = std::max(width, naturalWidthOf(row));
    return width;
}

int LazyList::arrange(const LayoutPass& pass) const {
    auto* self = const_cast<LazyList*>(this);
    if (pass.isPlacing()) {
        if (pass.width() != m_width) {
            self->m_width = pass.width();
            std::ranges::fill(self->m_heights, -1);
            m_topsDirty = true;
        }
        self->measureRows();
        for (const auto& [index, row] : m_rows)
            pass.place(row, {0, topOf(index), m_width, heightAt(index)});
        self->queueFill();
        return totalHeight();
    }
    if (pass.width() == m_width) {
        self->measureRows();
        return totalHeight();
    }
    // At another width only the rows built can tell; the others count as they are.
    int total = totalHeight();
    for (const auto& [index, row] : m_rows)
        total += heightOf(row, pass.width()) - heightAt(index);
    return total;
}

void LazyList::childEvent(QChildEvent* event) {
    // Rows come and go as the view moves, and the list places them itself.
    QWidget::childEvent(event);
}

bool LazyList::eventFilter(QObject* watched, QEvent* event) {
    if (m_area && watched == m_area->viewport() && event->type() == QEvent::Resize)
        queueFill();
    return Box::eventFilter(watched, event);
}

void LazyList::showEvent(QShowEvent* event) {
    Box::showEvent(event);
    queueFill();
}

void LazyList::moveEvent(QMoveEvent* event) {
    Box::moveEvent(event);
    queueFill();
}

bool LazyList::focusNextPrevChild(bool next) {
    const QWidget* focused = QApplication::focusWidget();
    if (focusedEntry() < 0)
        return Box::focusNextPrevChild(next);
    fill();
    const QWidgetList stops = focusStops(this);
    const qsizetype target = stops.indexOf(focused) + (next ? 1 : -1);
    if (target < 0 || target >= stops.size() || !stops.contains(focused))
        return Box::focusNextPrevChild(next);
    stops[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

int LazyList::heightAt(int index) const {
    const int measured = m_heights[index];
    return measured >= 0 ? measured : m_estimate;
}

int LazyList::topOf(int index) const {
    if (m_topsDirty) {
        long long sum = 0;
        int measured = 0;
        for (const int height : m_heights) {
            if (height >= 0) {
                sum += height;
                ++measured;
            }
        }
        auto* self = const_cast<LazyList*>(this);
        self->m_estimate = measured > 0 ? int(sum / measured) : m_options.estimatedHeight;
        m_tops.resize(m_heights.size());
        int top = 0;
        for (size_t each = 0; each < m_heights.size(); ++each) {
            m_tops[each] = top;
            top += heightAt(int(each)) + m_options.spacing;
        }
        m_topsDirty = false;
    }
    return index < count() ? m_tops[index] : totalHeight();
}

int LazyList::totalHeight() const {
    if (count() == 0)
        return 0;
    return topOf(count() - 1) + heightAt(count() - 1);
}

int LazyList::indexAt(int y) const {
    if (count() == 0)
        return -1;
    topOf(0);
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return std::clamp(int(after - m_tops.begin()) - 1, 0, count() - 1);
}

std::pair<int, int> LazyList::viewSpan() const {
    if (m_area && m_area->viewport()->isAncestorOf(this)) {
        const int top = mapFrom(m_area->viewport(), QPoint(0, 0)).y();
        return {top, top + m_area->viewport()->height()};
    }
    const QWidget* view = window();
    const int top = mapFrom(view, QPoint(0, 0)).y();
    return {top, top + view->height()};
}

QScrollArea* LazyList::findArea() {
    QScrollArea* area = nullptr;
    for (QWidget* up = parentWidget(); up && !area; up = up->parentWidget()) {
        auto* candidate = qobject_cast<QScrollArea*>(up);
        if (candidate && candidate->viewport()->isAncestorOf(this))
            area = candidate;
    }
    if (area == m_area)
        return area;
    if (m_area) {
        m_area->verticalScrollBar()->disconnect(this);
        m_area->viewport()->removeEventFilter(this);
    }
    m_area = area;
    m_pendingScroll.reset();
    if (area) {
        QScrollBar* bar = area->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // The view moved by someone else's hand: a row revealed is no longer held in it.
            if (!m_ownScroll)
                m_revealing = false;
            fill();
        });
        connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
            if (m_pendingScroll && *m_pendingScroll <= maximum) {
                const QScopedValueRollback own(m_ownScroll, true);
                bar->setValue(*std::exchange(m_pendingScroll, std::nullopt));
            }
        });
        area->viewport()->installEventFilter(this);
    }
    return area;
}

QString LazyList::keyOf(int index) const {
    if (!m_model.key)
        return QString::number(index);
    if (m_keys[index].isEmpty())
        m_keys[index] = m_model.key(index);
    return m_keys[index];
}

int LazyList::focusedEntry() const {
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused))
        return -1;
    for (const auto& [index, row] : m_rows) {
        if (row == focused || row->isAncestorOf(focused))
            return index;
    }
    return -1;
}

void LazyList::queueFill() {
    // One at a time: a fill called directly meanwhile leaves it waiting, so that a turn never
    // runs several of them, each building beyond what the turn allows. It waits on a zero timer,
    // not in the queue of posted events: Qt delivers those in passes, and a queued fill would
    // run in the same pass as the repaint the last one asked for, the two keeping a frame
    // waiting together; timers come after the pass, each on its own.
    if (!m_fillTimer.isActive())
        m_fillTimer.start();
}

void LazyList::fill() {
    if (m_filling || m_width <= 0 || !isVisible())
        return;
    m_filling = true;
    findArea();
    const int focused = focusedEntry();
    // The fills of one turn (the view moving in steps, the queued one) share its budget, its one
    // row at least and its rows beyond the view.
    if (!m_turn) {
        m_turn = Turn{.began = std::chrono::steady_clock::now()};
        QMetaObject::invokeMethod(
            this, [this] { m_turn.reset(); }, Qt::QueuedConnection);
    }
    const auto began = m_turn->began;
    int& builtNow = m_turn->built;
    int& ahead = m_turn->ahead;
    bool later = false;
    for (int round = 0; round < 8; ++round) {
        const auto [viewTop, viewBottom] = viewSpan();
        const int from = viewTop - m_options.overscan;
        const int to = viewBottom + m_options.overscan;
        const bool near = count() > 0 && to >= 0 && from < totalHeight();
        const int first = near ? indexAt(from) : 0;
        const int last = near ? indexAt(to) : -1;
        // The rows that the view shows, when it shows any.
        const bool inView = count() > 0 && viewBottom > 0 && viewTop < totalHeight();
        const int shownFirst = inView ? indexAt(std::max(viewTop, 0)) : last + 1;
        const int shownLast = inView ? indexAt(viewBottom - 1) : last;
        // The row revealed stays where the view shows it while the rows around it are built, so
        // that rows taller or shorter than guessed never push it out; otherwise the top one does.
        const bool revealing = m_revealing && m_revealed && *m_revealed < count();
        const int anchor = revealing ? *m_revealed : near ? indexAt(std::max(viewTop, 0)) : -1;
        const int anchorTop = anchor >= 0 ? topOf(anchor) : 0;
        // The row with the focus and its neighbours stay, so that the keyboard finds the next.
        std::vector<int> kept;
        if (m_revealed && *m_revealed < count())
            kept.push_back(*m_revealed);
        for (const int held : {focused, m_focusTarget ? m_focusTarget->index : -1}) {
            for (int index = held - 1; held >= 0 && index <= held + 1; ++index) {
                if (index >= 0 && index < count())
                    kept.push_back(index);
            }
        }
        const auto wanted = [&](int index) {
            return (index >= first && index <= last) || std::ranges::count(kept, index) > 0;
        };

        bool changed = false;
        for (auto row = m_rows.begin(); row != m_rows.end();) {
            if (wanted(row->first)) {
                ++row;
            } else {
                const auto next = std::next(row);
                drop(row);
                row = next;
                changed = true;
            }
        }
        enum class Need { held, shown, ahead };
        const auto add = [&](int index, Need need) {
            if (m_rows.contains(index))
                return;
            // A row that would end past the budget, if it takes as long as those before it, waits
            // for the next turn too: rows that cost milliseconds each would otherwise overrun it
            // by one of them.
            const auto now = std::chrono::steady_clock::now();
            const bool spent = builtNow > 0 && now - began + m_rowCost >= m_options.turnBudget;
            const bool enoughAhead =
                need == Need::ahead && ahead >= std::max(1, m_options.aheadPerTurn);
            if (need != Need::held && (spent || enoughAhead)) {
                later = true;
                return;
            }
            ahead += need == Need::ahead ? 1 : 0;
            ++builtNow;
            build(index);
            const auto took = std::chrono::steady_clock::now() - now;
            m_rowCost = m_rowCost == std::chrono::steady_clock::duration::zero()
                            ? took
                            : (3 * m_rowCost + took) / 4;
            changed = true;
        };
        for (const int index : kept)
            add(index, Need::held);
        for (int index = shownFirst; index <= shownLast; ++index)
            add(index, Need::shown);
        // Beyond the view, the nearest first: below it, where the view usually goes, then above.
        for (int index = std::max(shownLast + 1, first); index <= last; ++index)
            add(index, Need::ahead);
        for (int index = std::min(shownFirst - 1, last); index >= first; --index)
            add(index, Need::ahead);

        changed = measureRows() || changed;
        placeRows();
        if (totalHeight() != contentsRect().height())
            relayout();
        int shift = anchor >= 0 ? topOf(anchor) - anchorTop : 0;
        if (revealing) {
            // And as much of it as the view has room for, now that its height is measured.
            const int room = viewBottom - viewTop;
            const int top = topOf(anchor);
            int wantedTop = viewTop + shift;
            if (top < wantedTop)
                wantedTop = top;
            else if (top + heightAt(anchor) > wantedTop + room)
                wantedTop = top + std::min(heightAt(anchor), room) - room;
            shift = wantedTop - viewTop;
        }
        if (shift != 0)
            scrollBy(shift);
        if (!changed && shift == 0)
            break;
    }
    restoreFocus();
    m_filling = false;
    if (later)
        queueFill();
    else
        m_revealing = false;
}

void LazyList::placeRows() {
    const LayoutPass pass(contentsRect());
    for (const auto& [index, row] : m_rows)
        pass.place(row, {0, topOf(index), m_width, heightAt(index)});
}

bool LazyList::measureRows() {
    if (m_width <= 0)
        return false;
    bool changed = false;
    for (const auto& [index, row] : m_rows) {
        const int height = heightOf(row, m_width);
        if (m_heights[index] != height) {
            m_heights[index] = height;
            changed = true;
        }
    }
    if (changed)
        m_topsDirty = true;
    return changed;
}

void LazyList::build(int index) {
    auto* row = new LazyListRow(m_model.row ? m_model.row(index) : nullptr);
    row->setParent(this);
    // The children stay in the order of the entries, which the keyboard follows.
    if (const auto next = m_rows.upper_bound(index); next != m_rows.end())
        row->stackUnder(next->second);
    else
        row->raise();
    m_rows.emplace(index, row);
    keyOf(index);
    describe(row, index);
    // Measured and placed before it shows, so that it is laid out once, at its own width.
    if (m_width > 0) {
        const int height = heightOf(row, m_width);
        m_heights[index] = height;
        m_topsDirty = true;
        row->setGeometry(
            QRect(contentsRect().topLeft(), QSize(m_width, height)).translated(0, topOf(index)));
    }
    row->show();
}

void LazyList::drop(std::map<int, LazyListRow*>::iterator row) {
    // Later, as the event that moved the view may be on its way through the row.
    row->second->hide();
    row->second->deleteLater();
    m_rows.erase(row);
}

void LazyList::describe(LazyListRow* row, int index) const {
    if (m_model.name)
        row->setAccessibleName(m_model.name(index));
    row->setAccessibleDescription(QString("%1 из %2").arg(index + 1).arg(count()));
}

void LazyList::describeRows() {
    for (const auto& [index, row] : m_rows)
        describe(row, index);
}

void LazyList::scrollBy(int delta) {
    if (delta == 0 || !findArea())
        return;
    QScrollBar* bar = m_area->verticalScrollBar();
    const int wanted = std::max(0, bar->value() + delta);
    const QScopedValueRollback own(m_ownScroll, true);
    if (wanted <= bar->maximum())
        bar->setValue(wanted);
    else
        m_pendingScroll = wanted;
}

void LazyList::restoreFocus() {
    if (!m_focusTarget)
        return;
    const auto found = m_rows.find(m_focusTarget->index);
    if (found == m_rows.end())
        return;
    const FocusTarget target = *std::exchange(m_focusTarget, std::nullopt);
    if (QApplication::focusWidget())
        return; // something else took it meanwhile
    const QWidgetList stops = focusStops(found->second);
    QWidget* same = replacementOf(stops, {target.objectName, target.name});
    if (!same && !stops.isEmpty())
        same = stops.first();
    if (same)
        same->setFocus(Qt::OtherFocusReason);
}

} // namespace veltram::engine
