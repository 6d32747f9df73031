/*
 * Pins down the rules for an account's login and phone number, including which message wins when
 * an input breaks several rules. The tables pair an input with its expected outcome; for a login
 * an empty optional means it is accepted, for a phone that it cannot be normalised.
 */
#include "backend/account_validation.h"

#include "tests/support/testing.h"

namespace veltram {
namespace {

using Case = std::pair<QString, std::optional<QString>>;

// The order is empty, Cyrillic, spaces, other characters, length: "a ё." breaks three rules and
// gets the Cyrillic sentence. "abї" falls under the general character rule instead. Outer
// whitespace is trimmed before the length is taken, so 40 letters between a space and a line break
// still pass.
TEST(AccountValidation, LoginGetsTheSentenceOfTheFirstBrokenRule) {
    const QString cyrillic = "Кириллица не подходит — используйте латинские буквы A–Z";
    const QString spaces = "Логин не должен содержать пробелы";
    const QString characters = "Допустимы латинские буквы, цифры и нижнее подчёркивание";
    const QString length = "Логин должен содержать от 3 до 40 символов";
    const Case cases[] = {
        {"", "Введите логин"},
        {" \t\n", "Введите логин"},
        {"Ая", cyrillic},
        {"a ё.", cyrillic},
        {"Ёab", cyrillic},
        {"a b.", spaces},
        {"ab\u00a0c", spaces},
        {"a.", characters},
        {"café", characters},
        {"abc٣", characters},
        {"abї", characters},
        {"ab", length},
        {QString(41, 'a'), length},
        {"A_9", std::nullopt},
        {' ' + QString(40, 'z') + '\n', std::nullopt},
    };
    for (const auto& [login, sentence] : cases)
        EXPECT_EQ(validateAccountLogin(login), sentence) << login;
}

// Spaces, brackets and hyphens are dropped, dots are not. A leading 8 becomes +7 only without a
// plus and with ten digits after it. International numbers need 8 to 15 ASCII digits and may not
// start with 0.
TEST(AccountValidation, PhoneIsBroughtToTheInternationalForm) {
    const Case cases[] = {
        {"+7 900 123-45-67", "+79001234567"}, {" 8 (900) 123\u00a045-67\n", "+79001234567"},
        {"(7)9001234567", "+79001234567"},    {"+89001234567", "+89001234567"},
        {"+12345678", "+12345678"},           {"+123456789012345", "+123456789012345"},
        {"+1234567", std::nullopt},           {"+1234567890123456", std::nullopt},
        {"+02345678", std::nullopt},          {"9001234567", std::nullopt},
        {"99001234567", std::nullopt},        {"890012345678", std::nullopt},
        {"+7 900 123.45.67", std::nullopt},   {"+7900123456٧", std::nullopt},
    };
    for (const auto& [phone, normalized] : cases)
        EXPECT_EQ(normalizedAccountPhone(phone), normalized) << phone;
}

TEST(AccountValidation, PhoneRuleTellsAMissingNumberFromAnUnusableOne) {
    EXPECT_EQ(validateAccountPhone(" "), "Введите номер телефона");
    // Brackets alone are not blank, so this asks for a usable number rather than for any number.
    EXPECT_EQ(validateAccountPhone("()"),
              "Укажите номер с кодом страны, например +7 900 123-45-67");
    EXPECT_EQ(validateAccountPhone("8 900 123 45 67"), std::nullopt);
}

} // namespace
} // namespace veltram
