#include "engine/channels/value.h"

#include "engine/runtime/errors.h"

#include <algorithm>

namespace veltram::engine {

const Value& Value::operator[](const QString& key) const {
    static const Value none;
    const auto* map = getIf<Map>();
    if (!map)
        return none;
    const auto entry = std::ranges::find(*map, Value(key), &Entry::key);
    return entry == map->end() ? none : entry->value;
}

bool Value::operator==(const Value& other) const {
    return m_content == other.m_content;
}

void Value::failMalformed() {
    throw FormatError("Некорректное сообщение системного модуля");
}

} // namespace veltram::engine
