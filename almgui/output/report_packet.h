#pragma once
// Report packets: the reports ticked on the report-set screen joined into one
// report markup file (the cover, a contents page with page numbers, then each
// chosen report or a page that names a missing one), ready for the printer.
#include <string>
#include <vector>

#include "platform/runtime/textfile.h"

namespace tessaly::alm {

// Column 1 of a report row: a check box that is ticked or not, or no check
// box at all (the heading row of the ALM reports).
enum class ReportTick { NoCheckBox, Unticked, Ticked };

// What the report-set screen hands over: the ticks of its two grids and the
// program-wide report tables.
struct ReportSet {
    // The ALM reports' grid, rows 1..last (alm_rows[0] is row 1): row 1 the
    // cover, row 2 the contents, row 26 the heading row.
    std::vector<ReportTick> alm_rows;
    // The input reports' grid, rows 1..last.
    std::vector<ReportTick> input_rows;
    // Titles and file base names (without ".rpt"), indexed from 1 (entry 0
    // unused). Grid row r shows ALM entry r up to 25 and entry r - 1 from 27
    // on; input row r shows input entry r.
    std::vector<std::string> alm_titles;
    std::vector<std::string> alm_files;
    std::vector<std::string> input_titles;
    std::vector<std::string> input_files;
};

// The grid row that holds no report.
inline constexpr int kHeadingRow = 26;
// Reports listed on the contents page at most.
inline constexpr int kMaxListedReports = 100;

// Writes the packet to the file (relative to the program folder, or a full
// path), replacing it whole; gives back the number of chosen rows, and writes
// nothing when there are none.
int write_report_packet(const std::string& packet_file_name, const ReportSet& set);

// Chosen rows of the ALM grid (heading row aside) and of the input grid, the
// cover and contents rows included.
int count_selected_reports(const ReportSet& set);

// Appends the cover report when its row is a ticked check box.
bool write_cover_report(rt::TextWriter& packet, const ReportSet& set);

// pageno.ctl holds 1.
bool page_numbering_on();

// The contents page: one line per chosen report with the page it starts on.
void write_contents_page(rt::TextWriter& packet, const ReportSet& set, bool cover_written);

// Copies the report file's lines (found through the data location), or writes
// the page that says it is missing.
void append_report_to_packet(rt::TextWriter& packet, const std::string& report_file_name);

// Lines that begin with "\F" (either case); 0 when the file does not exist.
int count_report_pages(const std::string& report_file_name);

// The page a missing report is replaced by; it is one page long.
void write_missing_report_page(rt::TextWriter& packet, const std::string& report_file_name);

}  // namespace tessaly::alm
