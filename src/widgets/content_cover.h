#pragma once

#include "backend/app_backend.h"
#include "engine/ui/box.h"

#include <QImage>
#include <QPointer>

namespace veltram {

/// The cover of a publication or a library material, fitted whole into its box. A library cover
/// shows only while the account is confirmed, and one of the service's own media is downloaded
/// with the session. A cover that cannot be shown takes no room, and nothing is said about it.
class ContentCover : public QWidget {
    Q_OBJECT

public:
    /// `library` is set for a library material, whose cover may be private. A valid `bound` is
    /// the largest the cover is ever shown, in logical pixels: a larger picture is decoded no
    /// larger than that at the screen's pixel ratio.
    ContentCover(AppBackend& backend, QString address, bool library, QSize bound = {});

    /// None while nothing has arrived, and when nothing will.
    const QImage& image() const { return m_image; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// What is downloaded, and under which session: a change of either starts anew.
    struct Source {
        QUrl url;
        bool isPrivate = false;
        int generation = 0;

        bool operator==(const Source&) const = default;
    };

    void follow();
    Task<> load(Source source);
    void display(const Source& source, const QImage& image);

    AppBackend& m_backend;
    QString m_address;
    bool m_library;
    QSize m_bound;
    std::optional<Source> m_source;
    QImage m_image;
};

/// Its child at 16:9, top and centre, at most `maxHeight` high; no room without a child to show.
class ArticleCoverFrame : public engine::Box {
public:
    ArticleCoverFrame(qreal maxHeight, QWidget* child);

    /// The largest that a frame at most `maxHeight` high shows its child.
    static QSize largest(qreal maxHeight);

protected:
    int naturalWidth() const override;
    int arrange(const engine::LayoutPass& pass) const override;

private:
    qreal m_maxHeight;
    QPointer<QWidget> m_child;
};

} // namespace veltram
