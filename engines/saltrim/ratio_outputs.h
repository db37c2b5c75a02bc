#pragma once
// What the stand-in key-ratio engine makes of the staged key data: the five
// reports of View Reports and the report sets, the two chart files, the
// pre-defined graphs' table and the completion mark, by name, in the order
// they are written (donekey.rpt last).
//
// There is no key-ratio model here. The reports show the staged figures
// back; the "ratios" are shares of the Part 1 lines (of total assets, or of
// total liabilities and net worth for the liability mix), so two key-data
// folders give different reports and charts while nobody can take them for
// results.
#include <string>
#include <utility>
#include <vector>

#include "engines/keyratio/input_reports.h"

namespace tessaly::engines::key {

inline constexpr size_t kRatioQuarters = 10;
inline constexpr size_t kPart1Lines = 32;

// Every file the engine reads.
inline std::vector<std::string> ratio_input_files() {
    return {"ident.dat",    "keyfinc.dat",  "ytdinc.dat",   "loansal.dat",  "keypeer.dat",  "histalm.dat",
            "histprt.dat",  "keygrwth.dat", "notes.dat",    "krdates.dat",  "ytddate.dat",  "lnsldate.dat",
            "histdate.dat", "version.dat",  "keyratio.ttl", "kr1rowt.ttl"};
}

// The Part 1 line whose share ratio k shows, and the line it is a share of.
inline std::pair<size_t, size_t> ratio_lines(size_t k) {
    if (k <= 7) return {k, 8};             // assets: of total assets
    if (k <= 14) return {k + 1, 16};       // liabilities: of total liabilities and net worth
    return {17 + (k - 15) % 16, 8};        // the income and other lines, of total assets
}

struct Ratios {
    // [k - 1][c - 1]: ratio k in quarter column c (1 = the statement quarter).
    std::vector<std::vector<std::optional<double>>> v;
};

inline Ratios stand_in_ratios(const Values& part1) {
    Ratios r;
    r.v.assign(kRatios, std::vector<std::optional<double>>(kRatioQuarters));
    for (size_t k = 1; k <= kRatios; ++k) {
        const auto [line, of] = ratio_lines(k);
        for (size_t c = 1; c <= kRatioQuarters; ++c) {
            const std::optional<double> n = part1.at((line - 1) * kQuarters + c - 1);
            const std::optional<double> d = part1.at((of - 1) * kQuarters + c - 1);
            if (!n || !d || *d == 0) continue;
            // A share of extreme figures can overflow; it is then no figure.
            const double share = std::round(*n / *d * 10000.0) / 100.0;
            if (std::isfinite(share)) r.v[k - 1][c - 1] = share;
        }
    }
    return r;
}

struct RatioGroup {
    const char* title;
    size_t first, last;
};

inline const std::vector<RatioGroup>& ratio_groups() {
    static const std::vector<RatioGroup> groups = {
        {"ASSET COMPOSITION", 1, 7},
        {"LIABILITY COMPOSITION", 8, 14},
        {"SPREAD ANALYSIS (Last 12 Months)", 15, 22},
        {"LOAN QUALITY RATIOS", 23, 27},
        {"OTHER PERFORMANCE RATIOS", 28, 34},
        {"GROWTH ANALYSIS", 35, 48},
        {"PRODUCTIVITY & EFFICIENCY RATIOS", 49, 58},
        {"CAPITAL FORMATION", 59, 59},
    };
    return groups;
}

// A value in the print form of the chart files: a blank or the minus sign,
// the digits, a trailing blank.
inline std::string print_value(double v, int decimals) {
    const std::string text = figure(v, decimals);
    return (text[0] == '-' ? "" : " ") + text + " ";
}

class RatioRun {
public:
    explicit RatioRun(const Staged& staged)
        : staged_(staged),
          institution_(institution_of(staged)),
          date_(date_of(staged, "krdates.dat")),
          part1_(values_of(staged, "keyfinc.dat", kPart1Lines * kQuarters)),
          ratios_(stand_in_ratios(part1_)),
          peer_(peer_data(staged, "keypeer.dat")),
          titles_(ratio_titles(staged)) {
        for (const std::string& name : ratio_input_files())
            if (name != "notes.dat" && !staged.find(name)) missing_.push_back(name);
    }

    std::vector<std::pair<std::string, std::string>> outputs() const {
        return {
            {"krpage2.rpt", key_ratio_report()},
            {"krpage1.rpt", part_report("KEY RATIO INPUTS", InputPart::Financial, "keyfinc.dat", "krdates.dat")},
            {"ytdinc.rpt", part_report("YTD INCOME DATA", InputPart::YtdIncome, "ytdinc.dat", "ytddate.dat")},
            {"loansal.rpt", part_report("LOAN CHARGE-OFFS, RECOVERIES, SALARIES & BENEFITS", InputPart::LoanSal,
                                        "loansal.dat", "lnsldate.dat")},
            {"histalm.rpt",
             part_report("HISTORICAL ALM RESULTS", InputPart::HistoricalAlm, "histalm.dat", "histdate.dat")},
            {"krinput.grf", input_chart()},
            {"krratio.grf", ratio_chart()},
            {"keyratio.xrpt", ratio_table()},
            {"donekey.rpt", done_mark()},
        };
    }

private:
    std::string statement_line() const { return "Statement date: " + date_text(date_); }

    std::string version() const {
        const Values v = values_of(staged_, "version.dat", 1);
        return !v.v.empty() && v.v[0] ? figure(v.v[0], 0) : std::string("not supplied");
    }

    std::string key_ratio_report() const {
        Markup r('V', 198);
        r.heading("HISTORICAL KEY RATIO REPORT", institution_, statement_line());
        std::string head = pad_right("", kTitleWidth);
        for (size_t c = 0; c < kRatioQuarters; ++c)
            head += cell(quarter_label(date_, static_cast<int>(c)), kCellWidth);
        head += cell("Peer " + (peer_.date.valid ? trim(quarter_label(peer_.date, 0)) : std::string("group")), 14);
        r.underline(head);
        for (const RatioGroup& g : ratio_groups()) {
            r.blank();
            r.bold(g.title);
            for (size_t k = g.first; k <= g.last; ++k) {
                std::string text = pad_right(titles_.text[k - 1], kTitleWidth);
                for (size_t c = 0; c < kRatioQuarters; ++c) text += cell(figure(ratios_.v[k - 1][c], 2), kCellWidth);
                text += cell(k < kRatios ? peer_.shown[k - 1] : std::string(), 14);
                r.text(text);
            }
        }
        r.blank();
        r.text("The ratios of this stand-in are shares of Part 1 lines: assets of total assets, liabilities of");
        r.text("total liabilities & net worth, the income and other lines of total assets.");

        const Values growth = values_of(staged_, "keygrwth.dat", 2);
        r.blank();
        r.underline("TARGET ASSET GROWTH RATES");
        r.text("56a  Target Growth Rate:     G = " + cell(figure(growth.at(0), 2), 10) + "%");
        r.text("56b  Target Growth Rate:     G = " + cell(figure(growth.at(1), 2), 10) + "%");

        std::vector<std::string> remarks = titles_.remarks;
        for (const std::string& line : remarks_of(part1_)) remarks.push_back(line);
        remarks.insert(remarks.end(), peer_.remarks.begin(), peer_.remarks.end());
        for (const std::string& line : remarks_of(growth)) remarks.push_back(line);
        if (!date_.valid) remarks.push_back("krdates.dat: not supplied (the quarters are only numbered)");
        if (!remarks.empty()) {
            r.blank();
            r.remarks(remarks);
        }

        if (print_part5(staged_)) {
            r.page_break();
            r.bold("HISTORICAL ALM RESULTS (+300 BPs)");
            r.blank();
            std::vector<std::string> part5_remarks;
            quarter_part_table(r, InputPart::HistoricalAlm, staged_, "histalm.dat", "histdate.dat", part5_remarks);
            r.remarks(part5_remarks);
        }

        r.blank();
        r.rule();
        for (const std::string& note : report_notes(staged_, "notes.dat")) r.text(note);
        return r.finish();
    }

    std::string part_report(const char* title, InputPart part, const char* file, const char* date_file) const {
        Markup r('V', 198);
        const QuarterDate date = date_of(staged_, date_file);
        r.heading(title, institution_,
                  part == InputPart::Financial ? statement_line() : "Quarter-end date: " + date_text(date));
        std::vector<std::string> remarks;
        quarter_part_table(r, part, staged_, file, date_file, remarks);
        if (part == InputPart::Financial) remarks.push_back("Key-data version: " + version());
        r.blank();
        r.remarks(remarks);
        return r.finish();
    }

    // 32 records of 16 values, one per Part 1 line, oldest quarter first.
    std::string input_chart() const {
        std::string out;
        for (size_t line = 1; line <= kPart1Lines; ++line) {
            for (size_t j = 1; j <= kQuarters; ++j)
                out += print_value(part1_.at((line - 1) * kQuarters + (kQuarters - j)).value_or(0), 0);
            out += kCrLf;
        }
        return out;
    }

    // 59 records of 10 values, one per ratio, oldest quarter first.
    std::string ratio_chart() const {
        std::string out;
        for (size_t k = 1; k <= kRatios; ++k) {
            for (size_t j = 1; j <= kRatioQuarters; ++j)
                out += print_value(ratios_.v[k - 1][kRatioQuarters - j].value_or(0), 2);
            out += kCrLf;
        }
        return out;
    }

    static std::string quoted(const std::string& text) {
        std::string out = "\"";
        for (char c : plain(text)) {
            if (c == '"') out += '"';
            out += c;
        }
        return out + "\"";
    }

    // The ratios as the pre-defined graphs' workbook reads them: one row a
    // ratio, oldest quarter first, then the peer value.
    std::string ratio_table() const {
        std::string out = quoted("Key ratios") + "," + quoted(institution_) + "," + quoted(statement_line()) + kCrLf;
        out += quoted("Ratio");
        for (size_t j = 1; j <= kRatioQuarters; ++j)
            out += "," + quoted(trim(quarter_label(date_, static_cast<int>(kRatioQuarters - j))));
        out += "," + quoted("Peer") + kCrLf;
        for (size_t k = 1; k <= kRatios; ++k) {
            out += quoted(titles_.text[k - 1]);
            for (size_t j = 1; j <= kRatioQuarters; ++j) {
                out += ',';
                out += figure(ratios_.v[k - 1][kRatioQuarters - j], 2);
            }
            out += "," + quoted(k < kRatios ? peer_.shown[k - 1] : std::string()) + kCrLf;
        }
        return out;
    }

    std::string done_mark() const {
        Markup r('W', 80);
        r.heading("KEY RATIO RUN", institution_, statement_line());
        r.text("Stand-in Saltrim: 5 reports, 2 chart files and keyratio.xrpt written.");
        if (!missing_.empty()) {
            std::string line = "Not supplied:";
            for (const std::string& m : missing_) {
                if (line.size() + m.size() + 1 > 78) {
                    r.text(line);
                    line = "   ";
                }
                line += " " + m;
            }
            r.text(line);
        }
        return r.finish();
    }

    const Staged& staged_;
    std::string institution_;
    QuarterDate date_;
    Values part1_;
    Ratios ratios_;
    PeerData peer_;
    Titles titles_;
    std::vector<std::string> missing_;
};

}  // namespace tessaly::engines::key
