/*
 * Draws the controller's state as a profile card: installed version, status line, progress, error
 * and buttons. The card keeps no update state of its own; each notification from AppUpdates
 * empties the column and builds it again from the getters. The buttons call back into the
 * controller or open the details, and the changes that follow return through the same listener.
 */
#include "updates/update_card.h"

#include "data/numbers.h"
#include "engine/runtime/async.h"
#include "engine/ui/buttons.h"
#include "engine/ui/progress_indicator.h"
#include "updates/update_details.h"

namespace veltram {

using namespace engine;

namespace {

// The column has to exist before the base class is constructed, when no member can hold it yet.
// The object name lets the constructor find it again for m_content.
Column* emptyColumn() {
    auto* column = new Column({}, {.spacing = 8});
    column->setObjectName("updateCardContent");
    return column;
}

} // namespace

UpdateCard::UpdateCard(AppUpdates& updates)
    : SurfaceCard(emptyColumn()), m_updates(updates),
      m_content(findChild<Column*>("updateCardContent")) {
    m_updates.addListener(this, [this] { rebuild(); });
    rebuild();
}

// Deletes or replaces every widget in the column, so no pointer to one may be kept between calls.
void UpdateCard::rebuild() {
    m_content->clear();
    m_content->add(new Text("Обновление приложения", textTheme().titleMedium));
    const TextStyle muted = textTheme().bodyMedium.withColor(colorScheme().onSurfaceVariant);
    if (const auto& installed = m_updates.installed()) {
        auto* version = new Text("Установлена версия " + installed->version + " · сборка "
                                     + formatDecimal(installed->buildNumber),
                                 muted);
        version->setObjectName("updateInstalled");
        m_content->add(version);
    }

    const auto& release = m_updates.release();
    const auto& error = m_updates.error();
    // The status line is left out only when an error stands alone, with no release and no check
    // running. A running check takes precedence over a known release in the wording.
    if (!error || release || m_updates.checking()) {
        QString status = "Приложение проверяет обновления автоматически";
        if (m_updates.checking())
            status = "Проверяем обновления";
        else if (release)
            status = "Доступна новая версия " + release->version();
        else if (m_updates.hasResult())
            status = "Новых версий пока нет";
        auto* line = new Text(status, textTheme().bodyMedium);
        line->setObjectName("updateStatus");
        m_content->add(line);
    }
    if (m_updates.busy()) {
        // Stays empty outside the downloading stage, since no share of the file is known while the
        // browser is being opened.
        std::optional<qreal> value;
        if (m_updates.stage() == UpdateStage::downloading)
            value = m_updates.progress();
        m_content->add(new LinearProgressIndicator(value));
    }
    if (error) {
        auto* line = new Text(*error, textTheme().bodyMedium.withColor(colorScheme().error));
        line->setObjectName("updateError");
        line->setAccessibleName(*error);
        m_content->add(line);
    }

    auto* buttons = new Wrap({}, {.spacing = 8});
    if (release) {
        auto* download = new FilledButton(Icons::systemUpdate, "Скачать обновление",
                                          [this] { spawn(showUpdateDetails(this, m_updates)); });
        download->setObjectName("updateDownload");
        download->setEnabled(!m_updates.busy());
        buttons->add(download);
    }
    auto* check = new OutlinedButton(Icons::refresh, "Проверить обновления",
                                     [this] { spawn(m_updates.check(true)); });
    check->setObjectName("updateCheck");
    // Matches the conditions under which check() would return without doing anything.
    check->setEnabled(!m_updates.checking() && !m_updates.busy());
    buttons->add(check);
    m_content->add(gap(4));
    m_content->add(buttons);
}

} // namespace veltram
