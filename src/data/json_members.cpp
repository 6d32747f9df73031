/*
 * Gives the failures of reading a member one Russian sentence that names its key and the reason.
 */
#include "data/json_members.h"

namespace veltram {
namespace {

QString damagedMember(std::string_view member, const QString& reason) {
    // Both places are filled in one pass, so a key containing "%2" stays intact.
    return QStringLiteral("Данные повреждены: поле «%1» %2")
        .arg(QString::fromUtf8(member.data(), std::ssize(member)), reason);
}

} // namespace

JsonTypeError::JsonTypeError(std::string_view member)
    : FormatError(damagedMember(member, "отсутствует или имеет неверный тип")) {}

void detail::failUnknownName(std::string_view member) {
    throw ArgumentError(damagedMember(member, "содержит неизвестное значение"));
}

void detail::failMalformedDate(std::string_view member) {
    throw FormatError(damagedMember(member, "содержит неверную дату"));
}

// Comes after the type check: with bounds 1 to 300, the number 301 fails here, a text as a
// JsonTypeError.
void detail::failOutOfBounds(std::string_view member) {
    throw FormatError(damagedMember(member, "вне допустимых пределов"));
}

} // namespace veltram
