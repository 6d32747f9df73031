/*
 * Builds a record name from the scenario and check ids, then reads, writes or removes that record
 * through one shared scoped store, keeping the mark as its enum name.
 */
#include "references/lab_check_marks.h"

#include "data/browser_records_native.h"

namespace veltram {
namespace {

constexpr auto storage = ProfileSecureStorage::scoped();

} // namespace

QString LabCheckMarks::key(const QString& scenarioId, const QString& checkId) {
    // Ids "trt" and "shbg" give "veltram.lab_check.v1.trt.shbg"; changing an id or the prefix
    // leaves marks already stored out of reach.
    return "veltram.lab_check.v1." + scenarioId + '.' + checkId;
}

Task<LabMark> LabCheckMarks::read(QString scenarioId, QString checkId) {
    const QString name = key(scenarioId, checkId);
    const std::optional<QString> text = co_await storage.read(name);
    co_return text ? enumFromName<LabMark>(*text).value_or(LabMark::none) : LabMark::none;
}

Task<> LabCheckMarks::write(QString scenarioId, QString checkId, LabMark mark) {
    const QString name = key(scenarioId, checkId);
    if (mark == LabMark::none)
        co_await storage.remove(name);
    else
        co_await storage.write(name, enumName(mark));
}

} // namespace veltram
