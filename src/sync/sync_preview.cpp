#include "sync/sync_preview.h"

#include "sync/sync_journal.h"

#include <algorithm>

namespace veltram {

QString syncLabel(const QString& key) {
    if (const auto journal = syncJournalFor(key))
        return journal->label(key);
    if (const auto setting = syncSettingFor(key))
        return setting->label(key);
    if (const auto state = syncReaderStateFor(key)) {
        if (std::optional<QString> label = state->label(key))
            return *std::move(label);
    }
    return QStringLiteral("Личная запись");
}

SyncPreview syncPreview(const QString& key, const std::optional<QString>& text) {
    if (!text)
        return {};
    if (const auto setting = syncSettingFor(key))
        return setting->preview(key, *text);
    if (const auto state = syncReaderStateFor(key)) {
        if (std::optional<SyncPreview> preview = state->preview(key, *text))
            return *std::move(preview);
    }

    Json record = decodeJson(*text);
    if (!record.is_object()) {
        Json wrapped = Json::object();
        wrapped["exercises"] = record;
        record = wrapped;
    }
    if (const auto journal = syncJournalFor(key))
        return journal->preview(key, record);
    if (const auto others = syncJournalForOtherFamilies())
        return others->preview(key, record);
    return {};
}

namespace {

QString describe(const std::optional<QString>& text, const SyncPreview& mine,
                 const SyncPreview& theirs, const QStringList& differing) {
    if (!text)
        return QStringLiteral("Удалено");
    QStringList lines;
    if (!mine.title.isEmpty())
        lines.append(mine.title);
    for (qsizetype index = 0; index < std::min<qsizetype>(6, differing.size()); ++index) {
        const QString& name = differing.at(index);
        const auto field =
            std::ranges::find(mine.fields, name, &std::pair<QString, QString>::first);
        lines.append(name + QStringLiteral(" · ")
                     + (field == mine.fields.end() ? QStringLiteral("нет") : field->second));
    }
    if (differing.size() > 6)
        lines.append(QStringLiteral("Ещё отличий · ") + QString::number(differing.size() - 6));
    if (differing.isEmpty() && mine.title == theirs.title)
        lines.append(QStringLiteral("Различаются служебные сведения записи"));
    return lines.isEmpty() ? QStringLiteral("Без названия") : lines.join(u'\n');
}

} // namespace

SyncConflict syncConflict(const QString& key, const std::optional<QString>& device,
                          const std::optional<QString>& cloud) {
    const SyncPreview mine = syncPreview(key, device);
    const SyncPreview theirs = syncPreview(key, cloud);
    const auto valueIn = [](const SyncPreview& preview,
                            const QString& name) -> std::optional<QString> {
        const auto field =
            std::ranges::find(preview.fields, name, &std::pair<QString, QString>::first);
        return field == preview.fields.end() ? std::nullopt : std::optional(field->second);
    };
    QStringList names;
    for (const auto& field : mine.fields) {
        if (!names.contains(field.first))
            names.append(field.first);
    }
    for (const auto& field : theirs.fields) {
        if (!names.contains(field.first))
            names.append(field.first);
    }
    QStringList differing;
    for (const QString& name : names) {
        if (valueIn(mine, name) != valueIn(theirs, name))
            differing.append(name);
    }
    return {.key = key,
            .label = syncLabel(key),
            .local = describe(device, mine, theirs, differing),
            .cloud = describe(cloud, theirs, mine, differing)};
}

} // namespace veltram
