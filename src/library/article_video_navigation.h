#pragma once

#include "engine/runtime/task.h"
#include "engine/ui/flex.h"
#include "library/article_video_notes.h"

#include <functional>

namespace veltram {

/// The panel under a video: the offer to resume, the time marks and the chapters of its notes,
/// each a jump into the video. It takes no room until the notes know the video's duration.
class ArticleVideoNavigation : public engine::Column {
public:
    using Seek = std::function<Task<bool>(qint64)>;
    using ReadSecond = std::function<Task<std::optional<qint64>>()>;

    ArticleVideoNavigation(std::shared_ptr<ArticleVideoNotes> notes, Seek seek,
                           ReadSecond readSecond);

    const std::shared_ptr<ArticleVideoNotes>& notes() const { return m_notes; }
    bool busy() const { return m_busy; }

    Task<> jump(qint64 second);
    Task<> mark();

private:
    void rebuild();

    std::shared_ptr<ArticleVideoNotes> m_notes;
    Seek m_seek;
    ReadSecond m_readSecond;
    bool m_busy = false;
    bool m_chaptersOpen = false;
};

} // namespace veltram
