/*
 * Sorts a caught exception into a message and a damaged flag, builds the note and button that
 * offer to set the data aside, and awaits that move to report it in a snack bar. The two
 * setAsideAndTell overloads share one path: an optional name is first turned into a list of none
 * or one.
 */
#include "widgets/damaged_journal.h"

#include "engine/runtime/errors.h"
#include "engine/ui/buttons.h"
#include "engine/ui/flex.h"
#include "engine/ui/snack_bar.h"
#include "engine/ui/text.h"
#include "platform/files.h"
#include "platform/secure_store.h"

#include <QPointer>

namespace veltram {

using namespace engine;

JournalFailure journalFailure(const std::exception_ptr& failure) {
    try {
        // Rethrowing makes the stored type available to the handlers. The pointer must not be
        // null, for which std::rethrow_exception has no defined behaviour. Handlers are tried from
        // the top, so the one for Error stands last and takes what the two before it did not.
        std::rethrow_exception(failure);
    } catch (const FormatError& error) {
        return {.message = error.message(), .damaged = true};
    } catch (const PlatformError& error) {
        // A folder, a pipe or a loop of links where a journal's file should be, or a record the
        // encrypted store holds but cannot open; a failure of the store itself is no damage of
        // the journal's data.
        return {.message = error.message(),
                .damaged = error.code() == QLatin1StringView(platform::fileSystemErrorCode)
                           || error.code() == QLatin1StringView(platform::damagedRecordCode)};
    } catch (const Error& error) {
        return {.message = error.message(), .damaged = false};
    }
}

QString setAsideMessage(const QStringList& names, AsidePlace place) {
    const bool records = place == AsidePlace::secureStore;
    if (names.isEmpty())
        return records ? "Данные уже читаются, откладывать нечего"
                       : "Файлы уже читаются, откладывать нечего";
    // A record of the encrypted store is no place a user can open: its key is not said.
    if (records)
        return names.size() == 1 ? QString("Копия отложена в защищённом хранилище")
                                 : "Отложено записей: " + QString::number(names.size())
                                       + ". Их копии остались в защищённом хранилище";
    const QString where =
        place == AsidePlace::journalFolder ? "в папке дневника" : "в папке приложения";
    // A single file is named in full; for several only the count is given, so three names yield
    // "Отложено файлов: 3" and the place.
    if (names.size() == 1)
        return "Файл отложен " + where + ": " + names.first();
    return "Отложено файлов: " + QString::number(names.size()) + ". Они остались " + where
           + " под другими именами";
}

QWidget* damagedAsideOffer(const QString& label, const QString& note,
                           std::function<void()> onSetAside, bool enabled) {
    auto* column = new Column({}, {.spacing = 8});
    auto* aside = new TextButton(label, std::move(onSetAside));
    aside->setObjectName("setDamagedAside");
    aside->setEnabled(enabled);
    column->add(new Text(note, textTheme().bodySmall.withColor(colorScheme().onSurfaceVariant)));
    column->add(aside);
    return column;
}

Task<bool> setAsideAndTell(const QWidget* context, Task<QStringList> setAside, AsidePlace place) {
    // The screen can be destroyed during the await. The pointer is then null and the snack bar is
    // skipped, but the result is still returned.
    const QPointer<const QWidget> screen(context);
    QStringList names;
    QString message;
    try {
        names = co_await std::move(setAside);
        message = setAsideMessage(names, place);
    } catch (const Error& failure) {
        // The names stay empty on this path, so a failed move answers false, just as one that
        // found nothing to move.
        message = "Не удалось отложить повреждённые данные: " + failure.message();
    }
    if (screen)
        showSnackBar(screen, message);
    co_return !names.isEmpty();
}

namespace {

Task<QStringList> namesOf(Task<std::optional<QString>> setAside) {
    // No name becomes an empty list, which leads to the "nothing to set aside" sentence and to
    // false.
    const std::optional<QString> name = co_await std::move(setAside);
    co_return name ? QStringList{*name} : QStringList();
}

} // namespace

Task<bool> setAsideAndTell(const QWidget* context, Task<std::optional<QString>> setAside,
                           AsidePlace place) {
    return setAsideAndTell(context, namesOf(std::move(setAside)), place);
}

} // namespace veltram
