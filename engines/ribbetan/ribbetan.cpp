// Stand-in for the outside input-report formatter Ribbetan. Each of its 37
// entries is named after its report and takes one 8-bit text: the program
// folder followed by one backslash, a NUL and blanks up to 255 characters.
// It reads the print copy that Palvera gathered there with the data files the
// report needs besides it, and leaves report markup in temp.out.
//
// There are no report layouts here: the report names each file it read, how
// many records it holds and the first fields of every record, so the analyst
// sees the entries of the screen on paper. A file that is not there is said
// to be "not supplied"; nothing read can make an entry fail.
#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engines/engine_support.h"

namespace {

namespace fs = std::filesystem;
using tessaly::engines::first_line;
using tessaly::engines::plain;
using tessaly::engines::program_folder;
using tessaly::engines::trim;
using tessaly::engines::write_whole;

const char* const kCrLf = "\r\n";
constexpr size_t kWidth = 80;
constexpr size_t kFieldsShown = 6;
constexpr int kLinesPerPage = 56;

struct Report {
    const char* entry;
    const char* title;
    // The print copy first, then the files the report reads besides it.
    std::vector<const char*> files;
    // The analyst's two title lines, printed at the top; nullptr = none.
    const char* titles = nullptr;
};

// clang-format off
const std::vector<Report>& reports() {
    static const std::vector<Report> rows = {
        {"stepup_rpt", "STEP-UP SCHEDULE OF A FIXED-RATE BOND", {"stepup.tmp"}},
        {"vrlifecap_rpt", "LIFETIME CAPS OF A VARIABLE-RATE HOLDING", {"vrlcap.tmp"}},
        {"frbonds_rpt", "PART 1A - FIXED-RATE BONDS & CDs", {"frbonds.tmp", "almdates.dat"}},
        {"frmbs_rpt", "PART 1B - FIXED-RATE MBS & CMOs", {"frmbs.tmp", "almdates.dat", "shock.dat", "fmvinc.dat", "prepay.dat", "yldcurve.dat", "frmbsyld.dat"}},
        {"vrbonds_rpt", "PART 1C - VARIABLE-RATE BONDS & CDs", {"vrbonds.tmp", "shock.dat", "index.dat", "almdates.dat"}},
        {"vrmbs_rpt", "PART 1D - VARIABLE-RATE MBS & CMOs", {"vrmbs.tmp", "almdates.dat", "shock.dat", "index.dat", "fmvinc.dat", "prepay.dat", "season.dat", "yldcurve.dat"}},
        {"frmbls_rpt", "PART 1E - FIXED-RATE BUSINESS LOAN PORTFOLIOS", {"frmbls.tmp", "almdates.dat", "shock.dat", "fmvinc.dat", "frate.dat", "prepay.dat", "yldcurve.dat"}},
        {"vrmbls_rpt", "PART 1F - VARIABLE-RATE BUSINESS LOAN PORTFOLIOS", {"vrmbls.tmp", "almdates.dat", "shock.dat", "fmvinc.dat", "vrate.dat", "prepay.dat", "season.dat", "yldcurve.dat"}},
        {"frimbls_rpt", "PART 1G - INDIVIDUAL FIXED-RATE BUSINESS LOANS", {"ifrmbls.tmp", "almdates.dat", "shock.dat", "fmvinc.dat", "convswch.dat", "frate.dat", "prepay.dat", "yldcurve.dat"}, "pt1gttl.dat"},
        {"vrimbls_rpt", "PART 1H - INDIVIDUAL VARIABLE-RATE BUSINESS LOANS", {"ivrmbls.tmp", "almdates.dat", "shock.dat", "fmvinc.dat", "vrate.dat", "prepay.dat", "season.dat", "yldcurve.dat"}, "pt1httl.dat"},
        {"borrow_rpt", "PART 2 - BORROWED FUNDS", {"borrow.tmp", "borrtit.dat"}},
        {"member_cert_rpt", "PART 3 - CERTIFICATE MATURITY DISTRIBUTION", {"certs.tmp", "almdates.dat"}},
        {"finance_rpt", "PART 4 - FINANCIAL STATEMENT", {"finance.tmp", "almdates.dat", "finnotes.dat"}},
        {"interest_rate_change_rpt", "PART 5A - INTEREST RATE CHANGES", {"shock.tmp", "frmbsyld.dat", "yldcurve.dat"}},
        {"index_rates_rpt", "PART 5D - INDEX RATES", {"index.tmp"}},
        {"yldcrv_rpt", "YIELD CURVE TABLE", {"yldcurve.tmp"}},
        {"frmbsyld_rpt", "FIXED-RATE MBS YIELD CHANGES", {"frmbsyld.tmp"}},
        {"fees_and_expenses_input_rpt", "PART 5B - FEES AND EXPENSES", {"feeexp.tmp"}},
        {"fees_and_expenses_2_rpt", "PART 5B - FEES AND EXPENSES", {"feeexp2.tmp"}},
        {"yields_rates_rpt", "PART 5C - YIELDS AND RATES", {"fmvinc.tmp", "finance.dat", "offer.dat"}},
        {"frate_rpt", "PART 6 - FIXED-RATE LOAN PARAMETERS", {"frate.tmp", "mbllines.dat", "finance.dat", "convswch.dat"}},
        {"vrate_rpt", "PART 7 - VARIABLE-RATE LOAN PARAMETERS", {"vrate.tmp", "mbllines.dat", "finance.dat"}},
        {"prepay_rpt", "PART 8 - PREPAYMENT MODES", {"prepay.tmp"}},
        {"season_rpt", "PART 9 - SEASONALITY MODES", {"season.tmp"}},
        {"other_rpt_a", "PART 10A - CAPS ON VARIABLE-RATE LOANS", {"armcap.tmp", "mbllines.dat"}},
        {"other_rpt_b", "PART 10B - EARLY WITHDRAWAL OF CERTIFICATES", {"certwith.tmp"}},
        {"other_rpt_c", "PART 10C - ALLOCATION OF SHARE DRAFTS AND SHARES", {"alloc.tmp"}},
        {"fmv_rpt_a", "PART 11A - NEV POLICY GUIDELINES", {"almpolcy.tmp"}},
        {"fmv_rpt_b", "PART 11B - RATE SENSITIVITY OVERRIDE", {"rateshok.tmp"}},
        {"fmv_rpt_c", "PART 11C - REGULATORY MATRIX", {"risk.tmp"}},
        {"nmd_decay_rpt", "PART 12A - DECAY RATES", {"decay.tmp", "finance.dat", "nmddate.dat"}},
        {"nmd_value_rpt", "PART 12B - NON-MATURITY DEPOSIT VALUATION", {"value.tmp", "finance.dat", "fmvinc.dat", "almdates.dat"}},
        {"stress_rpt", "PART 13 - CONTINGENCY FUNDING STRESS TEST", {"stress.tmp", "strnotes.dat"}},
        {"tax_rates_rpt", "PART 14A - TAX RATES", {"taxrates.tmp"}},
        {"valuation_rpt", "PART 14B - VALUATION", {"valuaton.tmp"}},
        {"adjust_rpt", "PART 14C - CAPITAL ADJUSTMENTS", {"adjust.tmp", "finance.dat"}},
        {"risk_wgt_rpt", "PART 15 - RISK WEIGHTS", {"riskwgt.tmp"}},
    };
    return rows;
}
// clang-format on

const Report* report_of(const char* entry) {
    for (const Report& r : reports())
        if (std::strcmp(r.entry, entry) == 0) return &r;
    return nullptr;
}

// The folder up to the first NUL, without the backslash that ends it.
fs::path folder_of(const char* argument) {
    if (!argument) return program_folder();
    std::string folder(argument, ::strnlen(argument, 255));
    while (!folder.empty() && folder.back() == ' ') folder.pop_back();
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    if (folder.empty()) return program_folder();
    return fs::path(folder);
}

std::vector<std::string> records_of(const fs::path& file, bool& present) {
    std::ifstream in(file, std::ios::binary);
    present = static_cast<bool>(in);
    std::vector<std::string> records;
    std::string line;
    while (present && std::getline(in, line)) {
        // Only the line end goes: the leading blanks are part of a record's
        // fixed columns.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") != std::string::npos) records.push_back(line);
    }
    return records;
}

// The fixed-width texts a holdings record starts with, each followed by one
// separator blank (the row flag, the ID and the issuer; the loan type or ID
// of the business loans); the numbers follow, separated by blanks.
struct RecordLayout {
    const char* file;
    std::vector<size_t> text_widths;
};

const std::vector<RecordLayout>& record_layouts() {
    static const std::vector<RecordLayout> layouts = {
        {"frbonds.tmp", {1, 12, 25}}, {"vrbonds.tmp", {1, 12, 25}}, {"frmbs.tmp", {1, 12, 25}},
        {"vrmbs.tmp", {1, 12, 25}},   {"borrow.tmp", {12, 25}},     {"frmbls.tmp", {24}},
        {"vrmbls.tmp", {24}},         {"ifrmbls.tmp", {24}},        {"ivrmbls.tmp", {24}},
    };
    return layouts;
}

const std::vector<size_t>* text_widths_of(const std::string& file) {
    for (const RecordLayout& l : record_layouts())
        if (file == l.file) return &l.text_widths;
    return nullptr;
}

// Fields as the runtime's sequential input separates them: commas when the
// record has any, blanks otherwise.
std::vector<std::string> split_fields(const std::string& record) {
    std::vector<std::string> fields;
    const bool commas = record.find(',') != std::string::npos;
    std::string field;
    for (char c : record) {
        if (commas ? c == ',' : (c == ' ' || c == '\t')) {
            if (commas || !field.empty()) fields.push_back(trim(field));
            field.clear();
        } else {
            field += c;
        }
    }
    if (!field.empty() || commas) fields.push_back(trim(field));
    return fields;
}

// A record of a layout's file is cut at the layout's widths first, so a
// multi-word issuer stays one field. The lines that follow some records (a
// step or cap schedule, the validity and count lines) do not hold the
// layout's separator blanks and are split as plain values.
std::vector<std::string> fields_of(const std::string& record, const std::vector<size_t>* text_widths) {
    if (text_widths) {
        std::vector<std::string> texts;
        size_t at = 0;
        bool fits = true;
        for (size_t width : *text_widths) {
            if (at + width >= record.size() || record[at + width] != ' ') {
                fits = false;
                break;
            }
            texts.push_back(trim(record.substr(at, width)));
            at += width + 1;
        }
        if (fits) {
            for (std::string& value : split_fields(record.substr(at))) texts.push_back(std::move(value));
            return texts;
        }
    }
    return split_fields(record);
}

std::string fit(std::string s, size_t width) {
    if (s.size() > width) s.resize(width);
    return s;
}

class Page {
public:
    explicit Page(std::string heading) : heading_(std::move(heading)) { start(); }
    void line(const std::string& text) {
        if (lines_ >= kLinesPerPage) {
            out_ += "\\F";
            out_ += kCrLf;
            start();
        }
        out_ += plain(fit(text, kWidth));
        out_ += kCrLf;
        ++lines_;
    }
    const std::string& text() const { return out_; }

private:
    void start() {
        out_ += "\\W80 ";
        out_ += kCrLf;
        out_ += "\\C\\B" + plain(heading_) + "\\b\\c";
        out_ += kCrLf;
        out_ += kCrLf;
        lines_ = 2;
    }
    std::string heading_;
    std::string out_;
    int lines_ = 0;
};

std::string centred(const std::string& text) {
    return std::string((kWidth - std::min(kWidth, text.size())) / 2, ' ') + text;
}

void write_report(const Report& report, const fs::path& folder) {
    Page page(report.title);
    const std::string institution = trim(first_line(folder / "ident.dat"));
    if (!institution.empty()) page.line(centred(institution));
    if (report.titles) {
        std::ifstream in(folder / report.titles, std::ios::binary);
        std::string line;
        for (int i = 0; i < 2 && std::getline(in, line); ++i) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            page.line(centred(trim(line)));
        }
    }
    page.line("Input report " + std::string(report.entry) + " (stand-in formatter: the entries as read)");
    page.line("");
    for (const char* name : report.files) {
        bool present = false;
        const std::vector<std::string> records = records_of(folder / name, present);
        if (!present) {
            page.line(std::string(name) + ": not supplied");
            page.line("");
            continue;
        }
        page.line(std::string(name) + ": " + std::to_string(records.size()) +
                  (records.size() == 1 ? " record" : " records"));
        int n = 0;
        for (const std::string& record : records) {
            const std::vector<std::string> fields = fields_of(record, text_widths_of(name));
            std::string shown = "  " + std::to_string(++n) + ".";
            for (size_t i = 0; i < fields.size() && i < kFieldsShown; ++i) shown += "  " + fields[i];
            page.line(shown);
        }
        page.line("");
    }
    write_whole(folder / "temp.out", page.text());
}

void format(const char* entry, char* argument) {
    const Report* report = report_of(entry);
    if (report) write_report(*report, folder_of(argument));
}

}  // namespace

#define RIBBETAN_ENTRY(name) \
    TESSALY_ENGINE_ENTRY void name(char* folder) { format(#name, folder); }

RIBBETAN_ENTRY(stepup_rpt)
RIBBETAN_ENTRY(vrlifecap_rpt)
RIBBETAN_ENTRY(frbonds_rpt)
RIBBETAN_ENTRY(frmbs_rpt)
RIBBETAN_ENTRY(vrbonds_rpt)
RIBBETAN_ENTRY(vrmbs_rpt)
RIBBETAN_ENTRY(frmbls_rpt)
RIBBETAN_ENTRY(vrmbls_rpt)
RIBBETAN_ENTRY(frimbls_rpt)
RIBBETAN_ENTRY(vrimbls_rpt)
RIBBETAN_ENTRY(borrow_rpt)
RIBBETAN_ENTRY(member_cert_rpt)
RIBBETAN_ENTRY(finance_rpt)
RIBBETAN_ENTRY(interest_rate_change_rpt)
RIBBETAN_ENTRY(index_rates_rpt)
RIBBETAN_ENTRY(yldcrv_rpt)
RIBBETAN_ENTRY(frmbsyld_rpt)
RIBBETAN_ENTRY(fees_and_expenses_input_rpt)
RIBBETAN_ENTRY(fees_and_expenses_2_rpt)
RIBBETAN_ENTRY(yields_rates_rpt)
RIBBETAN_ENTRY(frate_rpt)
RIBBETAN_ENTRY(vrate_rpt)
RIBBETAN_ENTRY(prepay_rpt)
RIBBETAN_ENTRY(season_rpt)
RIBBETAN_ENTRY(other_rpt_a)
RIBBETAN_ENTRY(other_rpt_b)
RIBBETAN_ENTRY(other_rpt_c)
RIBBETAN_ENTRY(fmv_rpt_a)
RIBBETAN_ENTRY(fmv_rpt_b)
RIBBETAN_ENTRY(fmv_rpt_c)
RIBBETAN_ENTRY(nmd_decay_rpt)
RIBBETAN_ENTRY(nmd_value_rpt)
RIBBETAN_ENTRY(stress_rpt)
RIBBETAN_ENTRY(tax_rates_rpt)
RIBBETAN_ENTRY(valuation_rpt)
RIBBETAN_ENTRY(adjust_rpt)
RIBBETAN_ENTRY(risk_wgt_rpt)
