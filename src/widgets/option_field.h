#pragma once

#include "engine/ui/dropdown_field.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace veltram {

template <typename T>
struct OptionFieldOptions {
    QString label;
    std::optional<T> value;
    std::vector<T> options;
    std::function<QString(const T& option)> optionLabel;
    std::function<void(const T& option)> onChanged;
    /// Gives the error text for the current value, or an empty one. Run by `validate`.
    std::function<QString(const std::optional<T>& value)> validator;
};

/// A labelled drop-down choice over a list of values.
template <typename T>
class OptionField : public engine::DropdownField {
public:
    explicit OptionField(OptionFieldOptions<T> options)
        : DropdownField(options.label, labelsOf(options)), m_field(std::move(options)) {
        setValue(m_field.value);
    }

    const std::optional<T>& value() const { return m_field.value; }

    /// Does not call `onChanged`.
    void setValue(std::optional<T> value) {
        m_field.value = value;
        const auto found = std::find(m_field.options.cbegin(), m_field.options.cend(), value);
        std::optional<int> index;
        if (found != m_field.options.cend())
            index = int(found - m_field.options.cbegin());
        showChoice(value ? m_field.optionLabel(*value) : QString(), index);
    }

protected:
    QString check() const override {
        return m_field.validator ? m_field.validator(value()) : QString();
    }

    void chosen(int index) override {
        const T option = m_field.options[index];
        setValue(option);
        // A copy, because the listener may rebuild the form that owns this field.
        if (const auto onChanged = m_field.onChanged)
            onChanged(option);
    }

private:
    static QStringList labelsOf(const OptionFieldOptions<T>& field) {
        QStringList labels;
        for (const T& option : field.options)
            labels.push_back(field.optionLabel(option));
        return labels;
    }

    OptionFieldOptions<T> m_field;
};

} // namespace veltram
