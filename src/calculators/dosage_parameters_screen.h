#pragma once

#include "widgets/tool_page.h"

#include <optional>

namespace veltram {

namespace engine {
class TextField;
class Column;
} // namespace engine

/// Collects the body mass and the experience for a dosage calculation, checks that both are
/// given and lets the user share them. It calculates no dose and stores nothing.
class DosageParametersScreen : public ToolPage {
    Q_OBJECT

public:
    DosageParametersScreen();

private:
    void checkInputs();
    void clearResult();
    void shareInputs();
    void showConfirmation();

    engine::TextField* m_bodyMass;
    std::optional<QString> m_experience;
    bool m_confirmed = false;
    QWidget* m_form;
    engine::Column* m_confirmation;
};

} // namespace veltram
