#include "almgui/output/report_packet.h"

#include "almgui/core/program_state.h"
#include "common/data_files.h"
#include "common/print_settings.h"
#include "common/report_printing.h"
#include "common/typesetter.h"
#include "platform/print/printers.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

namespace {

// One chosen report of the packet, in packet order.
struct Chosen {
    std::string title;
    std::string file;  // with ".rpt"
};

bool ticked(const std::vector<ReportTick>& rows, int row) {
    return row >= 1 && row <= static_cast<int>(rows.size()) && rows[static_cast<size_t>(row - 1)] == ReportTick::Ticked;
}

std::string entry(const std::vector<std::string>& table, int index) {
    return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<size_t>(index)] : std::string();
}

// The chosen reports after the cover and the contents: ALM rows 3 to 25, 27
// to the last, then every input row.
std::vector<Chosen> chosen_reports(const ReportSet& set) {
    std::vector<Chosen> out;
    const int alm_last = static_cast<int>(set.alm_rows.size());
    for (int row = 3; row <= alm_last; ++row) {
        if (row == kHeadingRow || !ticked(set.alm_rows, row)) continue;
        const int e = row < kHeadingRow ? row : row - 1;
        out.push_back({entry(set.alm_titles, e), entry(set.alm_files, e) + ".rpt"});
    }
    for (int row = 1; row <= static_cast<int>(set.input_rows.size()); ++row) {
        if (!ticked(set.input_rows, row)) continue;
        out.push_back({entry(set.input_titles, row), entry(set.input_files, row) + ".rpt"});
    }
    return out;
}

bool report_exists(const std::string& file_name) { return common::data_file_exists(file_name); }

std::string packet_path(const std::string& name) {
    if (!name.empty() && name.front() == '/') return name;
    return rt::resolve_path(program_folder, name);
}

// Laid out on the printer the packet goes to, as the typesetter will print it.
int overflow_pages(const std::string& report_file_name) {
    return common::typeset_overflow_pages(common::data_file_path(report_file_name), program_folder, false,
                                          print::current_printer());
}

std::string page_number_text(long page) {
    if (page < 10) return rt::format(static_cast<rt::Long>(page), "   0");
    if (page < 100) return rt::format(static_cast<rt::Long>(page), "  00");
    return rt::format(static_cast<rt::Long>(page), " 000");
}

}  // namespace

int count_selected_reports(const ReportSet& set) {
    int count = 0;
    for (int row = 1; row <= static_cast<int>(set.alm_rows.size()); ++row) {
        if (row != kHeadingRow && ticked(set.alm_rows, row)) ++count;
    }
    for (int row = 1; row <= static_cast<int>(set.input_rows.size()); ++row) {
        if (ticked(set.input_rows, row)) ++count;
    }
    return count;
}

bool page_numbering_on() { return common::page_numbering_setting(program_folder); }

void write_missing_report_page(rt::TextWriter& packet, const std::string& report_file_name) {
    packet.write_line("\\W80 ");
    packet.write_line("\\3");
    packet.write_line("\\B\\C Report " + report_file_name + " is Missing. \\c\\b");
    packet.write_line(" ");
    packet.write_line("\\B\\C Run an Analysis before Printing. \\c\\b");
    packet.write_line("\\F");
}

void append_report_to_packet(rt::TextWriter& packet, const std::string& report_file_name) {
    if (!report_exists(report_file_name)) {
        write_missing_report_page(packet, report_file_name);
        return;
    }
    common::append_report_file(packet, report_file_name);
}

int count_report_pages(const std::string& report_file_name) {
    if (!report_exists(report_file_name)) return 0;
    rt::TextReader in = common::open_data_file_in(report_file_name);
    int pages = 0;
    while (!in.eof()) {
        const std::string line = in.line_input();
        if (line.size() >= 2 && line[0] == '\\' && (line[1] == 'F' || line[1] == 'f')) ++pages;
    }
    return pages;
}

bool write_cover_report(rt::TextWriter& packet, const ReportSet& set) {
    if (!ticked(set.alm_rows, 1)) return false;
    append_report_to_packet(packet, entry(set.alm_files, 1) + ".rpt");
    return true;
}

void write_contents_page(rt::TextWriter& packet, const ReportSet& set, bool cover_written) {
    // Only an unticked check box leaves the contents out; a row that is no
    // check box at all does not.
    if (set.alm_rows.size() >= 2 && set.alm_rows[1] == ReportTick::Unticked) return;

    struct Listed {
        std::string title;
        int pages;
    };
    std::vector<Listed> listed;
    for (const Chosen& c : chosen_reports(set)) {
        if (static_cast<int>(listed.size()) >= kMaxListedReports) break;
        // A missing report is replaced by its one-page notice, and that page
        // must be counted or every later page number is one short.
        // A page the typesetter breaks itself is a page too.
        const int pages = report_exists(c.file) ? count_report_pages(c.file) + overflow_pages(c.file) : 1;
        listed.push_back({c.title, pages});
    }

    const char* const layout = listed.size() < 45 ? "\\g100 " : "\\G100 ";
    packet.write_line(layout);
    long page = cover_written ? 3 : 2;
    if (report_exists("contents.rpt")) {
        append_report_to_packet(packet, "contents.rpt");
    } else {
        // The notice is a page of its own in its own layout: the rows start
        // the next page in the contents' layout again, or they would be drawn
        // at 80 columns with their page numbers past the edge, and every
        // report starts one page later.
        write_missing_report_page(packet, "contents.rpt");
        packet.write_line(layout);
        ++page;
    }
    packet.write_line("\\RPage Number");
    for (const Listed& l : listed) {
        std::string line = l.title;
        if (line.size() < 96) line.append(96 - line.size(), '.');
        packet.write_line(line + page_number_text(page));
        page += l.pages;
    }
    packet.write_line(" ");
    packet.write_line(" ");
    packet.write_line("Historical Ratios Report can also be produced and included in the ALCO and Board Packet Quarterly.");
    packet.write_line("\\F");
}

int write_report_packet(const std::string& packet_file_name, const ReportSet& set) {
    const int count = count_selected_reports(set);
    if (count == 0) return 0;
    // The packet is written beside its target and put in place only when
    // complete: a failure leaves no half-written packet to print.
    rt::TextWriter packet(packet_path(packet_file_name));
    const bool cover = write_cover_report(packet, set);
    if (page_numbering_on()) write_contents_page(packet, set, cover);
    for (const Chosen& c : chosen_reports(set)) append_report_to_packet(packet, c.file);
    packet.close();
    return count;
}

}  // namespace tessaly::alm
