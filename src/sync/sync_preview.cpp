#include "sync/sync_preview.h"

#include "sync/sync_journal.h"

#include <algorithm>

namespace veltram {
namespace {

using namespace sync_format;

} // namespace

QString syncLabel(const QString& key) {
    if (const auto journal = syncJournalFor(key))
        return journal->label(key);
    if (const auto setting = syncSettingFor(key))
        return setting->label(key);
    if (key.startsWith(u"note:"))
        return QStringLiteral("Запись в статье");
    if (key.startsWith(u"video:"))
        return QStringLiteral("Место в видео");
    if (key.startsWith(u"place:"))
        return QStringLiteral("Место чтения");
    if (key == u"history")
        return QStringLiteral("История чтения");
    return QStringLiteral("Личная запись");
}

SyncPreview syncPreview(const QString& key, const std::optional<QString>& text) {
    SyncPreview preview;
    if (!text)
        return preview;
    if (const auto setting = syncSettingFor(key))
        return setting->preview(key, *text);
    if (key.startsWith(u"video:")) {
        preview.title = *text + QStringLiteral(" с");
        return preview;
    }
    if (key.startsWith(u"place:")) {
        bool ok = false;
        const double share = text->toDouble(&ok);
        if (!ok)
            refuse();
        preview.title = percent(Json(share));
        return preview;
    }

    Json record = decodeJson(*text);
    if (key == u"history" && record.is_array()) {
        preview.title = QStringLiteral("Записей · ") + QString::number(record.size());
        return preview;
    }
    if (!record.is_object()) {
        Json wrapped = Json::object();
        wrapped["exercises"] = record;
        record = wrapped;
    }

    if (const auto journal = syncJournalFor(key))
        return journal->preview(key, record);
    if (key.startsWith(u"note:")) {
        if (const Json& at = jsonMember(record, "at"); at.is_number())
            preview.fields.append({QStringLiteral("Место в статье"), percent(at)});
        if (const Json& block = jsonMember(record, "block"); block.is_number_integer())
            preview.fields.append(
                {QStringLiteral("Абзац"), QString::number(block.get<qint64>() + 1)});
        if (const Json& offset = jsonMember(record, "offset"); offset.is_number_integer())
            preview.fields.append(
                {QStringLiteral("Знак"), QString::number(offset.get<qint64>() + 1)});
        preview.title = textOf(record, "note").value_or(QStringLiteral("Отметка места"));
    } else if (const auto others = syncJournalForOtherFamilies()) {
        return others->preview(key, record);
    }
    return preview;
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
