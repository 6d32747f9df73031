#include "programs/offline_screen.h"

#include "data/calendar_dates.h"
#include "engine/ui/buttons.h"
#include "engine/ui/navigator.h"
#include "engine/ui/page_route.h"
#include "engine/ui/progress_indicator.h"
#include "engine/ui/text.h"
#include "programs/training_programs_screen.h"
#include "programs/training_templates.h"
#include "scopes/privacy.h"
#include "widgets/illustrated_icon/illustrated_icon.h"
#include "widgets/page_layout.h"

#include <QPointer>

namespace veltram {
namespace {

using namespace engine;

constexpr int maxContentWidth = 680;
const QColor boltColor = QColor::fromRgb(0x75, 0xD6, 0xBA);

/// A bar with the way back and the title, with the privacy button of a personal page.
QWidget* appBar(QWidget* page, const QString& title) {
    const QPointer<QWidget> self(page);
    auto* back = new IconButton(Icons::arrowBack, "Назад", [self] {
        if (Navigator* navigator = self ? Navigator::of(self) : nullptr)
            navigator->maybePop();
    });
    back->setObjectName("offlineBack");
    return new SensitiveAppBar({.leading = back, .title = title});
}

} // namespace

OfflineScreen::OfflineScreen(AppBackend& backend)
    : m_backend(backend), m_statusLine(new Text), m_progress(new LinearProgressIndicator),
      m_errorLine(new Text({}, textTheme().bodyMedium.withColor(colorScheme().error))) {
    setObjectName("offlineScreen");
    m_statusLine->setObjectName("offlineStatus");
    m_errorLine->setObjectName("offlineError");

    const QPointer self(this);
    auto* open =
        new TonalButton(new IllustratedIcon(Glyph::dumbbell, 18), "Открыть без сети", [self] {
            if (Navigator* navigator = self ? Navigator::of(self) : nullptr) {
                navigator->push(std::make_unique<PageRoute>(
                    [](QWidget*) { return buildTrainingProgramsPage(true); }, "/offline/programs"));
            }
        });
    open->setObjectName("offlineOpen");
    m_refresh = new TextButton(Icons::download, "Обновить дополнительные планы", [self] {
        if (self)
            spawn(self->run(true));
    });
    m_refresh->setObjectName("offlineRefresh");

    auto* device = new SurfaceCard(new Column(
        {new Row({new IllustratedIcon(Glyph::bolt, 36, boltColor),
                  expanded(new Text("На устройстве", textTheme().titleLarge))},
                 {.spacing = 12}),
         new Text("Дневник тренировок, замеры, КБЖУ, питание, восстановление, календарь, цели, "
                  "справочники и отчёты в PDF работают без сети."),
         new Text("После подключения обмен продолжится, если вы включили его в профиле. Чтобы "
                  "переносить календарь, спортивные цели и самочувствие, включите их отдельно в "
                  "разделе «Синхронизация» на каждом устройстве. Напоминания остаются на "
                  "устройстве.")},
        {.spacing = 10}));
    auto* programs = new SurfaceCard(
        new Column({new Text("Программы тренировок", textTheme().titleLarge),
                    new Text("Встроено · " + QString::number(trainingTemplates().size())),
                    new Row({open}), m_statusLine, new Row({m_refresh})},
                   {.spacing = 10}));
    auto* body = new Column(
        {device, programs, m_progress, m_errorLine,
         new Text("Интернет нужен для входа в профиль, библиотеки, видео, новых публикаций и "
                  "связи с тренером.",
                  textTheme().bodySmall)},
        {.spacing = 16});

    add(appBar(this, "Без интернета"));
    add(expanded(new PageLayout(body, maxContentWidth, Qt::AlignTop | Qt::AlignHCenter)));
    showState();
    spawn(run(false));
}

Task<> OfflineScreen::run(bool refresh) {
    if (m_busy)
        co_return;
    m_busy = true;
    m_error.reset();
    showState();
    const QPointer self(this);
    AppBackend& backend = m_backend;
    const OfflinePack pack = m_pack;
    QString status;
    bool failed = false;
    try {
        if (refresh) {
            const TrainingFetch read = [&backend](QString path) {
                return backend.readPublic(std::move(path));
            };
            co_await pack.prepare(read);
        }
    } catch (const Error&) {
        failed = true;
    }
    // Read after a failed refresh too, so that the line never stays at its first words.
    try {
        const std::optional<OfflinePackStatus> saved = co_await pack.status();
        status = saved ? "Сохранено программ · " + QString::number(saved->count) + " · "
                             + dayLabel(saved->saved)
                       : QString("Дополнительные программы ещё не сохранены");
    } catch (const FormatError&) {
        status = "Сохранённая копия планов повреждена. Следующее обновление заменит её";
    } catch (const Error&) {
        status = "Не удалось прочитать сохранённую копию планов";
    }
    if (!self)
        co_return;
    m_status = status;
    if (failed)
        m_error = "Не удалось обновить планы. Встроенные программы доступны";
    m_busy = false;
    showState();
}

void OfflineScreen::showState() {
    m_statusLine->setText(m_status);
    m_refresh->setEnabled(!m_busy);
    m_progress->setVisible(m_busy);
    m_errorLine->setText(m_error.value_or(QString()));
    m_errorLine->setVisible(m_error.has_value());
}

} // namespace veltram
