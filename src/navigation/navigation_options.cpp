/*
 * Keeps the chosen sections of the bottom bar as a JSON array of names in device storage, one
 * record per scope. Loading and building from a list go through the same check, so an instance
 * always holds at least one section and none twice. The default order is represented by the
 * absence of a record. A counter shared by the whole process tells listeners that a save has
 * finished.
 */
#include "navigation/navigation_options.h"

#include "data/browser_records_native.h"
#include "data/json.h"

#include <algorithm>
#include <set>

namespace veltram {
namespace {

using Sections = NavigationOptions::Sections;

// Device-wide with the key scoped by hand: a scoped storage would count a personal write and
// start personal sync for a record that it does not carry.
constexpr auto storage = ProfileSecureStorage::deviceWide();

engine::ValueNotifier<int>& saves() {
    static engine::ValueNotifier<int> count;
    return count;
}

[[noreturn]] void failSections() {
    throw FormatError("Проверьте разделы");
}

// Refuses the whole list at the first unknown name and does not skip it. Empty lists and repeats
// pass here and are caught by the constructor.
Sections decodeSections(const QString& text) {
    const Json names = decodeJson(text);
    if (!names.is_array())
        failSections();
    Sections sections;
    for (const Json& name : names) {
        const auto section = appSectionNamed(jsonText(name).value_or(QString()));
        if (!section)
            failSections();
        sections.push_back(*section);
    }
    return sections;
}

// These names are the stored format: if nameOf() changes for a section, records written earlier no
// longer decode and load() falls back to the default.
QString encodeSections(const Sections& sections) {
    Json names = Json::array();
    for (const AppSection section : sections)
        names.push_back(nameOf(section));
    return encodeJson(names);
}

} // namespace

QString NavigationOptions::recordKey() {
    return browserRecordKey("veltram.navigation.v1");
}

NavigationOptions::NavigationOptions() : m_sections(appSections.begin(), appSections.end()) {}

NavigationOptions::NavigationOptions(Sections sections) : m_sections(std::move(sections)) {
    // A set drops repeats, so a list of three with one section twice leaves two distinct values,
    // and the sizes differ.
    const std::set<AppSection> distinct(m_sections.begin(), m_sections.end());
    if (m_sections.empty() || distinct.size() != m_sections.size())
        failSections();
}

Task<NavigationOptions> NavigationOptions::load() {
    // Read outside the try block, so a failure of the store reaches the caller and is not taken
    // for a missing choice.
    const std::optional<QString> text = co_await storage.read(recordKey());
    if (!text)
        co_return NavigationOptions();
    try {
        co_return NavigationOptions(decodeSections(*text));
    } catch (const FormatError&) {
        // The record stays as it is until the user saves a choice.
        co_return NavigationOptions();
    }
}

Task<> NavigationOptions::save() const {
    // With no record kept, the default follows appSections as it stands at each load, not a copy
    // frozen at the time of saving.
    if (standard())
        co_await storage.remove(recordKey());
    else
        co_await storage.write(recordKey(), encodeSections(m_sections));
    // Reached only when the store call has completed; a failed save throws above and notifies
    // nobody.
    saves().setValue(saves().value() + 1);
}

const engine::ValueNotifier<int>& NavigationOptions::revision() {
    return saves();
}

bool NavigationOptions::standard() const {
    // Order counts too: all the sections in a different order are not standard.
    return std::ranges::equal(m_sections, appSections);
}

Sections NavigationOptions::other() const {
    // Starting from the full list and erasing keeps the default order, whatever the order in the
    // bar.
    Sections rest(appSections.begin(), appSections.end());
    for (const AppSection section : m_sections)
        std::erase(rest, section);
    return rest;
}

} // namespace veltram
