#pragma once

// The athlete's anti-doping memo: topics of sections with paragraphs and check points, and the
// sources of each topic.

#include <QString>

#include <vector>

namespace veltram {

struct DopingGuideSection {
    QString title;
    std::vector<QString> paragraphs;
    std::vector<QString> checkPoints;
};

struct DopingGuideLink {
    /// The publisher or service, " · ", then what the link holds.
    QString label;
    QString link;
};

struct DopingGuideTopic {
    /// rules, medications, tue, testing, results, supplements or laboratory.
    QString id;
    QString title;
    QString subtitle;
    std::vector<DopingGuideSection> sections;
    std::vector<DopingGuideLink> links;
};

/// The seven topics in stored order.
const std::vector<DopingGuideTopic>& dopingGuideTopics();

/// The official services that the guide's tab offers beside its topics.
const std::vector<DopingGuideLink>& dopingOfficialServices();

} // namespace veltram
