#pragma once

// The cards that the profile hosts for personal sync and the coach cabinet.

#include "backend/app_backend.h"
#include "widgets/section_card.h"

namespace veltram {

/// The way into personal sync. The profile shows it only while `available`.
class PersonalSyncPanel : public SectionCard {
    Q_OBJECT

public:
    PersonalSyncPanel();

    /// Personal sync is found above `context` and its account is signed in.
    static bool available(const QWidget* context);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void open();
    /// The status line and the accent of the phase.
    void refresh();

    bool m_watching = false;
};

/// The way into the coach cabinet of the signed-in account.
class CoachProfileCard : public SectionCard {
    Q_OBJECT

public:
    explicit CoachProfileCard(AppBackend& backend);

private:
    void open();

    AppBackend& m_backend;
};

} // namespace veltram
