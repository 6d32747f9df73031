#pragma once

#include "routes/app_section.h"

#include <QWidget>

#include <functional>

namespace veltram {

/// The pages of the sections, of which one shows. A page is built when it is first needed and then
/// keeps its state; only the shops start afresh at every visit.
class SectionPages : public QWidget {
public:
    using Builder = std::function<QWidget*(AppSection section, QWidget* parent)>;

    explicit SectionPages(Builder builder) : m_builder(std::move(builder)) {}

    /// The section's page, built now if it does not exist.
    QWidget& ensurePage(AppSection section);
    void showSection(AppSection section);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Builder m_builder;
    std::array<QWidget*, appSections.size()> m_pages{};
    std::optional<AppSection> m_current;
};

} // namespace veltram
