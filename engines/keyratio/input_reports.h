#pragma once
// The six key-ratio input-report libraries in one table. Each entry takes no
// arguments, reads the print copy of its Part that Print Data staged in the
// working folder (with the Part's date file and the two title files) and
// leaves the Part's figures, under their row titles and quarter headers, in
// temp.out as report markup.
#include <cstring>
#include <string>
#include <vector>

#include "engines/keyratio/key_files.h"

namespace tessaly::engines::key {

enum class InputPart { Financial, YtdIncome, LoanSal, Peer, HistoricalAlm, Growth };

struct InputReport {
    const char* entry;
    InputPart part;
    const char* title;
    const char* copy;       // the print copy Print Data staged
    const char* date_file;  // nullptr: the Part has none
};

inline const std::vector<InputReport>& input_reports() {
    static const std::vector<InputReport> rows = {
        {"kr1rpt", InputPart::Financial, "PART 1 - FINANCIAL DATA", "keyfinc.tmp", "krdates.dat"},
        {"Fennick", InputPart::YtdIncome, "PART 2 - YTD INCOME DATA", "ytdinc.tmp", "ytddate.dat"},
        {"Jostab", InputPart::LoanSal, "PART 3 - YTD LOAN CHARGE-OFFS, RECOVERIES, SALARIES & BENEFITS",
         "loansal.tmp", "lnsldate.dat"},
        {"kr3rpt", InputPart::Peer, "PART 4 - PEER GROUP DATA", "keypeer.tmp", nullptr},
        {"krhisrpt", InputPart::HistoricalAlm, "PART 5 - HISTORICAL ALM RESULTS", "histalm.tmp", "histdate.dat"},
        {"kr2rpt", InputPart::Growth, "PART 6 - ASSET GROWTH GOALS & REPORT NOTES", "keygrwth.tmp", nullptr},
    };
    return rows;
}

inline const InputReport* input_report_of(const char* entry) {
    for (const InputReport& r : input_reports())
        if (std::strcmp(r.entry, entry) == 0) return &r;
    return nullptr;
}

// Every file an input report may read.
inline std::vector<std::string> input_report_files(const InputReport& r) {
    std::vector<std::string> names = {"ident.dat", "kr1rowt.ttl", "keyratio.ttl", r.copy};
    if (r.date_file) names.push_back(r.date_file);
    if (r.part == InputPart::HistoricalAlm) names.push_back("histprt.dat");
    if (r.part == InputPart::Growth) names.push_back("notes.tmp");
    return names;
}

// The quarter-column Parts: their layouts, row titles, and how many quarter
// lines their files hold.
struct QuarterPart {
    const std::vector<TableSection>* sections;
    size_t lines;
};

inline QuarterPart quarter_part(InputPart part) {
    switch (part) {
        case InputPart::Financial: return {&part1_sections(), 32};
        case InputPart::YtdIncome: return {&part2_sections(), 16};
        case InputPart::LoanSal: return {&part3_sections(), 6};
        case InputPart::HistoricalAlm: return {&part5_sections(), 7};
        default: return {nullptr, 0};
    }
}

// A quarter-column Part's figures from `file`, headed by its date file's quarters.
inline void quarter_part_table(Markup& r, InputPart part, const Staged& staged, const char* file,
                               const char* date_file, std::vector<std::string>& remarks) {
    const QuarterPart q = quarter_part(part);
    std::vector<std::string> titles;
    if (part == InputPart::Financial) {
        Titles t = part1_titles(staged);
        titles = t.text;
        remarks.insert(remarks.end(), t.remarks.begin(), t.remarks.end());
    }
    const QuarterDate date = date_of(staged, date_file);
    if (!date.valid) remarks.push_back(std::string(date_file) + ": not supplied (the quarters are only numbered)");
    quarter_table(r, *q.sections, values_of(staged, file, q.lines * kQuarters), date, titles);
}

// The peer group ratios under the titles of keyratio.ttl.
inline void peer_table(Markup& r, const Staged& staged, const char* file, std::vector<std::string>& remarks) {
    const PeerData peer = peer_data(staged, file);
    const Titles titles = ratio_titles(staged);
    remarks.insert(remarks.end(), titles.remarks.begin(), titles.remarks.end());
    r.text("Peer group date (quarter): " + (peer.date.valid ? trim(quarter_label(peer.date, 0)) : "not supplied"));
    r.blank();
    r.underline(pad_right("Ratio", 44) + cell("Peer", 14));
    for (size_t k = 1; k < kRatios; ++k)
        r.text(pad_right(titles.text[k - 1], 44) + cell(peer.shown[k - 1], 14));
    if (!peer.remarks.empty()) {
        r.blank();
        r.remarks(peer.remarks);
    }
}

inline std::string input_report_text(const InputReport& report, const Staged& staged) {
    const bool narrow = report.part == InputPart::Peer;
    Markup r(narrow ? 'W' : 'V', narrow ? 80 : 198);
    const QuarterDate date = report.date_file ? date_of(staged, report.date_file) : QuarterDate{};
    r.heading(report.title, institution_of(staged),
              report.date_file ? "Quarter-end date: " + date_text(date) : std::string("Input report"));
    std::vector<std::string> remarks;
    switch (report.part) {
        case InputPart::Financial:
        case InputPart::YtdIncome:
        case InputPart::LoanSal:
        case InputPart::HistoricalAlm:
            quarter_part_table(r, report.part, staged, report.copy, report.date_file, remarks);
            if (report.part == InputPart::HistoricalAlm) {
                r.blank();
                r.text(std::string("Print this section on the Historical Key Ratios Report: ") +
                       (print_part5(staged) ? "Yes" : "No"));
            }
            break;
        case InputPart::Peer: peer_table(r, staged, report.copy, remarks); break;
        case InputPart::Growth: {
            const Values g = values_of(staged, report.copy, 2);
            r.underline("TARGET ASSET GROWTH RATES");
            r.text("56a  Target Growth Rate:     G = " + cell(figure(g.at(0), 2), 10) + "%");
            r.text("56b  Target Growth Rate:     G = " + cell(figure(g.at(1), 2), 10) + "%");
            remarks = remarks_of(g);
            r.blank();
            r.underline("Report notes");
            const std::string* notes_file = staged.find("notes.tmp");
            if (!notes_file) remarks.push_back("notes.tmp: not supplied");
            for (const std::string& note : report_notes(staged, "notes.tmp")) r.text(note);
            break;
        }
    }
    if (!remarks.empty()) {
        r.blank();
        r.remarks(remarks);
    }
    return r.finish();
}

// The entry's whole work: 0 when temp.out was written, 1 when it could not be.
inline int write_input_report(const char* entry) {
    const InputReport* report = input_report_of(entry);
    if (!report) return 1;
    const fs::path folder = program_folder();
    const Staged staged = Staged::from_folder(folder, input_report_files(*report));
    return write_whole(folder / "temp.out", input_report_text(*report, staged)) ? 0 : 1;
}

}  // namespace tessaly::engines::key
