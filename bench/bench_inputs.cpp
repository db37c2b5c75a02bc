// tessaly-bench make-inputs: what every job of the table reads, made once.
#include "bench/bench_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "common/report_rtf.h"

namespace tessaly::bench {

namespace {

// ---- Inputs -------------------------------------------------------------------

// The layout codes of the pages, one page after another: the markup's
// letters, portrait and landscape, the viewer's own ones too.
const char* const page_layouts[] = {"A080", "a080", "G080", "g080", "W080", "w080", "X096", "Y096", "y096",
                                    "J132", "K120", "Q136", "V160", "Z176", "E080", "j132", "O080", "P080"};
const char* page_layout(int page) { return page_layouts[page % (sizeof page_layouts / sizeof *page_layouts)]; }

// One page of an engine report using every code of the markup: the layout
// letters (portrait and landscape, the viewer's own ones too), the pitches,
// bold, underline, centring, right alignment, a shaded block and cells,
// colour, back-space, both dash lines and the page end.
std::string report_page(int page) {
    const std::string layout = page_layout(page);
    std::string s = "\\" + layout + " \r\n";
    s += "\\3\\B\\CNET INCOME SIMULATION - RATE SHOCK SUMMARY\\c\\b\r\n";
    s += "\\1\\CCredit Union of the Valley   Statement Date 12/31/2026\\c\r\n";
    s += "\\RPage " + std::to_string(page) + "\r\n";
    s += "\\D\r\n";
    s += "\\S\\H                                                                \r\n";
    s += "                                                                \\s\r\n";
    s += "\\UAccount                       Balance      Yield   -300bp   +300bp\\u\r\n";
    for (int row = 0; row < 44; ++row) {
        char line[160];
        const int n = page * 44 + row;
        std::snprintf(line, sizeof line, "%03d Line item %-16d %12d.%02d %7.3f%% %8.2f %8.2f", row + 1, n,
                      (n * 7919) % 9000000 + 1000, n % 100, (n % 700) / 100.0 + 0.125, -((n % 500) / 10.0),
                      (n % 430) / 10.0);
        s += line;
        if (row % 11 == 5) s += "  \\rNEG\\k";
        if (row % 13 == 7) s += "  \\Bsubtotal\\b";
        s += "\r\n";
    }
    s += "\\d\r\n";
    s += "\\2Smaller print: rates are annual, balances in dollars.\r\n";
    s += "\\4Notes\\h\\h\\hcells and a back-space AB\\l_\r\n";
    s += "\\F\r\n";
    return s;
}

// One page as dense as an engine's worst: every code of the markup on every
// line (a layout letter opens the page, as the engine writes it; a page end
// closes it), so the viewer's cost per code shows as the report's own
// pages hide it.
std::string dense_report_page(int page) {
    std::string s = "\\" + std::string(page_layout(page)) + " \r\n";
    for (int row = 0; row < 53; ++row) {
        char line[256];
        const int n = page * 53 + row;
        std::snprintf(line, sizeof line,
                      "\\1\\B%03d\\b \\ULine %-9d\\u\\2%11d.%02d\\3\\H%7.3f%%\\h\\4\\rNEG\\k "
                      "\\Sx\\s\\D\\d AB\\l_ \\C%8.2f\\c\\R%8.2f",
                      row + 1, n, (n * 7919) % 9000000 + 1000, n % 100, (n % 700) / 100.0 + 0.125,
                      -((n % 500) / 10.0), (n % 430) / 10.0);
        s += line;
        s += "\r\n";
    }
    s += "\\F\r\n";
    return s;
}

// The report's text as plain lines for the references: codes dropped, a form
// feed at each page end.
std::string plain_text(const std::string& markup) {
    std::string out;
    out.reserve(markup.size());
    for (size_t i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        if (c == '\r') continue;
        if (c != '\\' || i + 1 >= markup.size()) {
            out += c;
            continue;
        }
        const char code = markup[++i];
        if (code == 'F') {
            out += '\f';
        } else if (common::ReportRtfConverter::IsReportType(std::string(1, code)) ||
                   std::strchr("EjOP", code)) {
            i += std::min<size_t>(3, markup.size() - 1 - i);
        }
    }
    return out;
}


// make-inputs SOURCE_TREE OUT: the program folder (the shipped defaults), a
// scenario at 910 (the shipped default with the files of the old version),
// and the reports.

}  // namespace

int make_inputs(const fs::path& source, const fs::path& out) {
    fs::remove_all(out);
    fs::create_directories(out);
    const fs::path program = out / "program";
    copy_tree(source / "defaults/program", program);
    write_file(program / "pageno.ctl", "1\r\n");
    write_file(program / "shading.ctl", "1\r\n");
    fs::copy_file(source / "tests/fixtures/upgrade/pct30day.ctl", program / "pct30day.ctl",
                  fs::copy_options::overwrite_existing);
    // Scenario list: the default and one at 910 for the upgrade job.
    write_file(program / "scenario.ctl", " 0 \r\n 1 \r\nBase Scenario\r\nALM00\r\nOld Scenario\r\nALM01\r\n");
    // Figures the run's cross-checks accept (the shipped scenario is empty):
    // a balanced statement (cash against capital, with their totals, as the
    // rebuild of the statement lines recomputes them), fee income and
    // operating expenses.
    const fs::path base = program / "ALM00";
    std::string finance;
    for (int line = 1; line <= 119; ++line) {
        const long v = line == 1 || line == 80 || line == 115 || line == 118 || line == 119 ? 1000 : 0;
        finance += ' ';
        finance += std::to_string(v);
        finance += " \r\n";
    }
    write_file(base / "finance.dat", finance);
    write_file(base / "feeexp.dat", "1 100\r\n1 50\r\n1 200\r\n1 10\r\n");
    const fs::path old = out / "scenario_910";
    copy_tree(source / "defaults/program/ALM00", old);
    copy_tree(source / "tests/fixtures/upgrade/scenario_910", old);

    for (int pages : {500, 5000}) {
        std::string markup;
        for (int p = 1; p <= pages; ++p) markup += report_page(p);
        const std::string name = "report" + std::to_string(pages);
        write_file(out / (name + ".rpt"), markup);
        write_file(out / (name + ".txt"), plain_text(markup));
    }
    {
        std::string markup;
        for (int p = 1; p <= 500; ++p) markup += dense_report_page(p);
        write_file(out / "dense500.rpt", markup);
        write_file(out / "dense500.txt", plain_text(markup));
    }
    // The import files: the rows of one investment format's and one lender
    // format's fixture, again and again, each with an ID of its own. The
    // Generic format ends its import at a loan without a payment type (the
    // fixture's GEN-STOP row shows that), so the rows from that one on are
    // left out: the program reads every row of the file, as the python
    // reference does, instead of stopping at the sixth.
    for (const auto& [kind, fixture] : {std::pair{"invest", "tests/fixtures/import/invest/vining_sparks.csv"},
                                        std::pair{"mbl", "tests/fixtures/import/mbl/generic.csv"}}) {
        std::istringstream lines(read_file(source / fixture));
        std::string header, line;
        std::getline(lines, header);
        std::vector<std::string> rows;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto comma = line.find(',');
            if (comma == std::string::npos) continue;
            const bool stops = kind[0] == 'm' && line.compare(comma, 2, ",,") == 0;
            if (stops) break;
            rows.push_back(line.substr(comma));
        }
        if (!header.empty() && header.back() == '\r') header.pop_back();
        for (int count : {10000, 100000}) {
            std::string csv = header + "\r\n";
            char id[16];
            for (int i = 0; i < count; ++i) {
                std::snprintf(id, sizeof id, "%c%08d", kind[0] == 'i' ? 'V' : 'L', i);
                csv += id + rows[static_cast<size_t>(i) % rows.size()] + "\r\n";
            }
            write_file(out / (std::string(kind) + std::to_string(count) + ".csv"), csv);
        }
    }
    // One 200 KB line of centring codes.
    std::string line;
    while (line.size() < 200 * 1024) line += "\\CTotal ";
    write_file(out / "codeline.rpt", "\\W080 \r\n" + line + "\r\n");
    std::cout << "inputs in " << out << "\n";
    return 0;
}

}  // namespace tessaly::bench
