#pragma once

// The athlete's report laid out on A4 pages: a header band on every page, the period's summary
// cards with their bar graphs, the day diary and the measurement table, which break across pages,
// and a footer with the page numbers.

#include "recovery/athlete_report_data.h"
#include "recovery/report_paper.h"

namespace veltram {

class ReportDocument {
public:
    using Pages = std::vector<std::shared_ptr<ReportPage>>;

    /// Laid out and written on a worker. The StateError "Нет данных за период" without any day;
    /// the fonts' and the writer's failures, an unprintable name or value pass on, and no
    /// document results.
    static Task<ReportDocument> create(AthleteReportData data);
    /// The same, done once the first page is laid out, while workers still lay out the others
    /// (`laidOut`) and then write the file (`written`): a preview shows the first page without
    /// waiting for the rest. The first page's failures pass on here; those of the later pages
    /// and of the writer come with `laidOut` and `written`.
    static Task<ReportDocument> layOut(AthleteReportData data);

    const AthleteReportData& data() const { return m_data; }
    /// How many pages the report has, known with the first.
    int pageCount() const { return m_pageCount; }
    /// The first page, which is there before the others.
    const std::shared_ptr<ReportPage>& firstPage() const { return m_first; }
    /// The preview's painters, in order, as they are laid out.
    Task<Pages> laidOut() const { return m_pages; }
    /// The same, once laid out: always after `create`.
    Pages pages() const { return m_pages.result(); }
    /// The PDF file, once written: always after `create`.
    QByteArray bytes() const { return m_bytes.result(); }
    /// The PDF file as it is written, after every page is laid out.
    Task<QByteArray> written() const { return m_bytes; }

private:
    ReportDocument(AthleteReportData data, std::shared_ptr<ReportPage> first, int pageCount,
                   Task<Pages> pages, Task<QByteArray> bytes)
        : m_data(std::move(data)), m_first(std::move(first)), m_pageCount(pageCount),
          m_pages(std::move(pages)), m_bytes(std::move(bytes)) {}

    AthleteReportData m_data;
    std::shared_ptr<ReportPage> m_first;
    int m_pageCount = 0;
    Task<Pages> m_pages;
    Task<QByteArray> m_bytes;
};

} // namespace veltram
