#include "widgets/time_picker.h"

#include "engine/ui/buttons.h"
#include "engine/ui/card.h"
#include "engine/ui/dialog_route.h"
#include "engine/ui/flex.h"
#include "engine/ui/text.h"

#include <QKeyEvent>
#include <QLocale>
#include <QTimeEdit>

namespace veltram {
namespace {

using namespace engine;

const QLocale russian(QLocale::Russian, QLocale::Russia);

/// A time of day in 24-hour form, typed or stepped with the arrows; Enter chooses it.
class TimeChoice : public QTimeEdit {
public:
    TimeChoice(QTime selected, std::function<void(QTime)> choose)
        : QTimeEdit(selected), m_choose(std::move(choose)) {
        setObjectName("taskTimePicker");
        setLocale(russian);
        setDisplayFormat("HH:mm");
        setAccessibleName("Время");
        setMinimumWidth(140);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QTimeEdit::showEvent(event);
        setFocus(Qt::PopupFocusReason);
        setSelectedSection(QDateTimeEdit::HourSection);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            interpretText();
            m_choose(time());
            return;
        }
        QTimeEdit::keyPressEvent(event);
    }

private:
    std::function<void(QTime)> m_choose;
};

QWidget* timeDialog(const TypedRoute<QTime>& route, QTime selected) {
    auto* time = new TimeChoice(selected, [route](QTime chosen) { route.close(chosen); });
    auto* choose = new FilledButton("Выбрать", [route, time] {
        time->interpretText();
        route.close(time->time());
    });
    choose->setObjectName("taskTimeChoose");
    return new Card(
        new Column({new Text("Время", textTheme().titleMedium), time,
                    new Row({new TextButton("Отмена", [route] { route->close(); }), choose},
                            {.spacing = 8, .justify = Align::end})},
                   {.spacing = 12}),
        insets(16));
}

} // namespace

Task<std::optional<QTime>> pickTime(const QWidget* context, QTime initial) {
    const TypedRoute<QTime> picker = showDialog<QTime>(
        context, [initial](const TypedRoute<QTime>& route) { return timeDialog(route, initial); });
    co_return co_await picker.result();
}

} // namespace veltram
