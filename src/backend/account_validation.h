#pragma once

#include <QString>

#include <optional>

namespace veltram {

/// The sentence for the first rule that the login breaks; none when it is valid.
std::optional<QString> validateAccountLogin(const QString& text);

/// The sentence for a missing or unusable phone number; none when it is valid.
std::optional<QString> validateAccountPhone(const QString& text);

/// The number as a plus sign and 8 to 15 digits; none when it cannot be brought to that form.
std::optional<QString> normalizedAccountPhone(const QString& text);

} // namespace veltram
