/*
 * Checks a typed login and phone number and answers with a Russian sentence for the first broken
 * rule, or with nothing. A phone is valid exactly when normalizedAccountPhone can bring it to its
 * international form.
 */
#include "backend/account_validation.h"

#include "data/text.h"
#include "engine/runtime/text_checks.h"

#include <algorithm>

namespace veltram {
namespace {

bool isCyrillicLetter(QChar c) {
    // Ё and ё lie outside the contiguous Unicode range А–я.
    return (c >= u'А' && c <= u'я') || c == u'Ё' || c == u'ё';
}

bool isLoginCharacter(QChar c) {
    // The ASCII bound is needed because isLetterOrNumber also accepts letters such as "é".
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_');
}

} // namespace

// Specific rules precede the general one, so "иван" gets the Cyrillic sentence. Outer spaces are
// ignored here, but the caller's text stays untrimmed.
std::optional<QString> validateAccountLogin(const QString& text) {
    const QString login = trim(text);
    if (login.isEmpty())
        return "Введите логин";
    if (std::ranges::any_of(login, isCyrillicLetter))
        return "Кириллица не подходит — используйте латинские буквы A–Z";
    if (std::ranges::any_of(login, isWhiteSpace))
        return "Логин не должен содержать пробелы";
    if (!std::ranges::all_of(login, isLoginCharacter))
        return "Допустимы латинские буквы, цифры и нижнее подчёркивание";
    if (login.size() < 3 || login.size() > 40)
        return "Логин должен содержать от 3 до 40 символов";
    return std::nullopt;
}

std::optional<QString> validateAccountPhone(const QString& text) {
    if (isBlank(text))
        return "Введите номер телефона";
    if (!normalizedAccountPhone(text))
        return "Укажите номер с кодом страны, например +7 900 123-45-67";
    return std::nullopt;
}

std::optional<QString> normalizedAccountPhone(const QString& text) {
    static const engine::WholeTextPattern domestic("[78][0-9]{10}");
    static const engine::WholeTextPattern international(R"(\+[1-9][0-9]{7,14})");

    QString phone = text;
    phone.removeIf([](QChar c) { return isWhiteSpace(c) || c == u'(' || c == u')' || c == u'-'; });
    // "8 (900) 123-45-67" is stripped to "89001234567" and becomes "+79001234567".
    if (domestic.matches(phone))
        phone.replace(0, 1, "+7");
    if (!international.matches(phone))
        return std::nullopt;
    return phone;
}

} // namespace veltram
