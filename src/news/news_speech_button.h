#pragma once

#include "engine/ui/navigator.h"
#include "news/news_speech.h"

#include <QWidget>

#include <memory>

namespace veltram {

namespace engine {
class Column;
} // namespace engine

/// Reads a publication aloud: "Слушать", the rate and a stop button, with how much has been read
/// and what went wrong. Shows nothing for a publication without anything to read. Reading stops
/// when the application leaves the front and when another page covers this one.
class NewsSpeechButton : public QWidget {
    Q_OBJECT

public:
    NewsSpeechButton(QString id, QString title, QString body, QWidget* parent = nullptr);
    ~NewsSpeechButton() override;

    /// For another publication, or another text of it: a new controller.
    void setPublication(QString id, QString title, QString body);

    NewsSpeechController& controller() const { return *m_speech; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createController();
    void rebuild();
    void routeChanged();

    QString m_id;
    QString m_title;
    QString m_body;
    std::unique_ptr<NewsSpeechController> m_speech;
    engine::Column* m_content = nullptr;
    bool m_watched = false;
    QString m_shownError;
};

} // namespace veltram
