#pragma once

// The athlete's report laid out on A4 pages: a header band on every page, the period's summary
// cards with their bar graphs, the day diary and the measurement table, which break across pages,
// and a footer with the page numbers.

#include "recovery/athlete_report_data.h"
#include "recovery/report_paper.h"

namespace veltram {

class ReportDocument {
public:
    /// Laid out and written on a worker. The StateError "Нет данных за период" without any day;
    /// the fonts' and the writer's failures, an unprintable name or value pass on, and no
    /// document results.
    static Task<ReportDocument> create(AthleteReportData data);
    /// The same, done once the pages are laid out, while a worker still writes the file: a
    /// preview shows the first page without waiting for the PDF. The layout's failures pass on
    /// here; the writer's come with `written`.
    static Task<ReportDocument> layOut(AthleteReportData data);

    const AthleteReportData& data() const { return m_data; }
    /// The preview's painters, in order.
    const std::vector<std::shared_ptr<ReportPage>>& pages() const { return m_pages; }
    /// The PDF file, once written: always after `create`.
    QByteArray bytes() const { return m_bytes.result(); }
    /// The PDF file as it is written.
    Task<QByteArray> written() const { return m_bytes; }

private:
    ReportDocument(AthleteReportData data, std::vector<std::shared_ptr<ReportPage>> pages,
                   Task<QByteArray> bytes)
        : m_data(std::move(data)), m_pages(std::move(pages)), m_bytes(std::move(bytes)) {}

    AthleteReportData m_data;
    std::vector<std::shared_ptr<ReportPage>> m_pages;
    Task<QByteArray> m_bytes;
};

} // namespace veltram
