// Which columns of a row the import checks: for every format, every column
// and a row of each kind the format stages (a Part, and for the lenders a
// loan kind), a field that is no number, or a date in a form the format
// does not use, refuses the file exactly when that row's record takes the
// column; a row the format writes nowhere, and a row that ends the reading,
// is never checked. The expectations are written out here, column by
// column, from the formats' own descriptions, not taken from the parsers'
// tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "almgui/core/program_state.h"
#include "almgui/import/import_formats.h"
#include "almgui/import/import_run.h"
#include "tests/almgui/import/import_rig.h"

namespace tessaly::alm::import {
namespace {

using dialogs::Answer;
using Fields = std::vector<std::pair<int, std::string>>;
using Columns = std::vector<int>;

enum class Dates { Slash, Dash, DayMonthName };

// One kind of row of a format.
struct RowKind {
    const char* name;
    size_t part;    // the staging file it lands in, in Part order
    Fields set;     // the columns that make it this kind, as the file holds them
    Columns taken;  // the columns its record takes: text there refuses the file
    Columns dates;  // those of them read as dates
};

struct FormatTable {
    Integer code;
    const char* name;
    int columns;
    int leading;  // lines before the first row
    Dates form;
    Columns numbers;  // every column any kind of row takes as a number
    Columns dates;    // every column any kind of row takes as a date
    std::vector<RowKind> kinds;
    // Rows written nowhere (totals, subtotals, other rate types) as their
    // columns differ from a row of "Total:" in every column; `stops` when
    // such a row ends the reading instead.
    std::vector<Fields> nowhere;
    bool stops = false;
};

const char* valid_date(Dates form) {
    switch (form) {
        case Dates::Slash: return "6/15/2031";
        case Dates::Dash: return "06-15-2031";
        case Dates::DayMonthName: return "15-JUN-31";
    }
    return "";
}

// Dates as spreadsheets and brokers write them, none in the column's form.
std::vector<std::string> foreign_dates(Dates form) {
    switch (form) {
        case Dates::Slash:
            return {"2031-06-15", "15.06.2031", "June 15 2031", "20310615", "2031/06/15", "6/15/20311", "6/15"};
        case Dates::Dash: return {"6/15/2031", "2031-06-15", "15.06.2031", "JUN-15-2031"};
        case Dates::DayMonthName: return {"2031-06-15", "15-June-31", "6/15/2031", "15-06-31"};
    }
    return {};
}

const char* form_words(Dates form) {
    switch (form) {
        case Dates::Slash: return "month/day/year, such as 06/15/2031";
        case Dates::Dash: return "month-day-year, such as 06-15-2031";
        case Dates::DayMonthName: return "day-month-year, such as 15-JUN-31";
    }
    return "";
}

// An investment format's columns, as its description lists them; 0 where it
// carries no such value. A bond's record (1A, 1C) takes par, book, maturity,
// coupon and yield; a mortgage-backed one (1B, 1D) also the CPR, average
// life and payment window, then 1B the origination and 1D the reset date and
// the spare value.
struct InvestColumns {
    int par, book, maturity, coupon, yield, cpr, average_life, window_start, window_end, origination, reset, spare;
    int rate_and_reset = 0;  // one column both marks a variable rate and holds the reset date
};

Columns nonzero(std::initializer_list<int> list) {
    Columns out;
    for (int c : list)
        if (c) out.push_back(c);
    return out;
}

FormatTable invest_table(Integer code, const char* name, int columns, int leading, const InvestColumns& c,
                         const std::map<size_t, Fields>& kinds, std::vector<Fields> nowhere, bool stops = false) {
    FormatTable t{code, name, columns, leading, Dates::Slash, {}, {}, {}, std::move(nowhere), stops};
    const Columns bond_numbers = nonzero({c.par, c.book, c.coupon, c.yield});
    const Columns mbs_numbers = nonzero({c.cpr, c.average_life});
    const Columns mbs_dates = nonzero({c.window_start, c.window_end});
    t.numbers = nonzero({c.par, c.book, c.coupon, c.yield, c.cpr, c.average_life, c.spare});
    t.dates = nonzero({c.maturity, c.window_start, c.window_end, c.origination});
    if (c.reset != c.rate_and_reset) t.dates.push_back(c.reset);
    static const char* const names[] = {"1A", "1B", "1C", "1D"};
    for (const auto& [part, set] : kinds) {
        RowKind k{names[part], part, set, bond_numbers, {c.maturity}};
        if (part == 1 || part == 3) {
            k.taken.insert(k.taken.end(), mbs_numbers.begin(), mbs_numbers.end());
            k.dates.insert(k.dates.end(), mbs_dates.begin(), mbs_dates.end());
        }
        if (part == 1 && c.origination) k.dates.push_back(c.origination);
        if (part == 3) {
            if (c.reset) k.dates.push_back(c.reset);
            if (c.spare) k.taken.push_back(c.spare);
        }
        k.taken.insert(k.taken.end(), k.dates.begin(), k.dates.end());
        // Text in the rate-type column of a fixed-rate mortgage-backed row
        // makes it variable-rate, and its reset date is that text.
        if (part == 1 && c.rate_and_reset) k.taken.push_back(c.rate_and_reset);
        t.kinds.push_back(std::move(k));
    }
    return t;
}

const std::vector<FormatTable>& tables() {
    static const std::vector<FormatTable> all = [] {
        std::vector<FormatTable> t;
        // FinSer: both markers numbers (67 mortgage-backed above 0, 80 variable above 0; below 0 nowhere).
        t.push_back(invest_table(1, "FinSer", 94, 1, {46, 7, 16, 13, 14, 52, 56, 49, 50, 15, 94, 78},
                                 {{0, {{67, "0"}, {80, "0"}}},
                                  {1, {{67, "1"}, {80, "0"}}},
                                  {2, {{67, "0"}, {80, "1"}}},
                                  {3, {{67, "0.5"}, {80, "2"}}}},
                                 {{{80, "-1"}}, {{67, "-1"}}}));
        // Raymond James: 47 a bond at 1 or more, 175 "F" or "V".
        t.push_back(invest_table(2, "Raymond James", 175, 1, {64, 63, 99, 46, 31, 158, 22, 73, 90, 87, 105, 92},
                                 {{0, {{47, "1"}, {175, "F"}}},
                                  {1, {{47, "0.5"}, {175, "F"}}},
                                  {2, {{47, "1"}, {175, "V"}}},
                                  {3, {{47, "0"}, {175, "V"}}}},
                                 {{}, {{175, "f"}}}));
        // Alloya: 48 a bond at 1 or more, 34 "Fixed" or "Variable".
        t.push_back(invest_table(3, "Alloya", 72, 1, {17, 16, 8, 7, 27, 44, 30, 72, 47, 56, 39, 62},
                                 {{0, {{48, "1"}, {34, "Fixed"}}},
                                  {1, {{48, "0"}, {34, "Fixed"}}},
                                  {2, {{48, "2"}, {34, "Variable"}}},
                                  {3, {{48, "0.3"}, {34, "Variable"}}}},
                                 {{}, {{34, "FIXED"}, {48, "1"}}}));
        // Vining Sparks: 11 mortgage-backed above 0 (below 0 nowhere), 12 filled = variable and the reset date.
        t.push_back(invest_table(4, "Vining Sparks", 14, 1, {3, 4, 5, 6, 7, 8, 9, 0, 0, 10, 12, 14, 12},
                                 {{0, {{11, "0"}, {12, ""}}},
                                  {1, {{11, "0.734"}, {12, ""}}},
                                  {2, {{11, "0"}, {12, "6/1/2026"}}},
                                  {3, {{11, "0.734"}, {12, "6/1/2026"}}}},
                                 {{{11, "-1"}}}));
        // Amherst: 45 a bond at 1 or more, 23 filled = variable and the reset date; every row has a Part.
        t.push_back(invest_table(5, "Amherst", 46, 1, {5, 8, 9, 6, 35, 31, 25, 43, 44, 24, 23, 20, 23},
                                 {{0, {{45, "1"}, {23, ""}}},
                                  {1, {{45, "0"}, {23, ""}}},
                                  {2, {{45, "1"}, {23, "6/1/2026"}}},
                                  {3, {{45, ""}, {23, "6/1/2026"}}}},
                                 {}));
        // FTN Financial: 12 filled = mortgage-backed, 13 filled = variable and the reset date; the rule line stops.
        t.push_back(invest_table(6, "FTN", 18, 3, {4, 5, 6, 7, 9, 10, 11, 0, 0, 18, 13, 0, 13},
                                 {{0, {{12, ""}, {13, ""}}},
                                  {1, {{12, "0.9"}, {13, ""}}},
                                  {2, {{12, ""}, {13, "7/1/2026"}}},
                                  {3, {{12, "0.9"}, {13, "7/1/2026"}}}},
                                 {{{1, "=========="}}}, true));
        // FIMAC: 10 and 11 as FTN's 12 and 13; no CPR; every row has a Part.
        t.push_back(invest_table(7, "FIMAC", 12, 1, {3, 4, 5, 6, 7, 0, 9, 0, 0, 12, 11, 0, 11},
                                 {{0, {{10, ""}, {11, ""}}},
                                  {1, {{10, "CMO"}, {11, ""}}},
                                  {2, {{10, ""}, {11, "11/01/2026"}}},
                                  {3, {{10, "CMO"}, {11, "11/01/2026"}}}},
                                 {}));
        // First Empire: mortgage-backed only, 54 filled and 7 "Fixed" or "Variable".
        t.push_back(invest_table(8, "First Empire", 56, 1, {18, 41, 6, 8, 50, 56, 51, 0, 0, 5, 13, 0},
                                 {{1, {{54, "X"}, {7, "Fixed"}}}, {3, {{54, "X"}, {7, "Variable"}}}},
                                 {{}, {{54, ""}, {7, "Fixed"}}, {{54, "X"}, {7, "Adjustable"}}}));
        // Performance Trust: 37 "BUL" a bond, 76 "Fixed Rate" or "Floating Rate".
        t.push_back(invest_table(9, "Performance Trust", 91, 5, {59, 24, 91, 30, 25, 65, 20, 0, 0, 39, 52, 0},
                                 {{0, {{37, "BUL"}, {76, "Fixed Rate"}}},
                                  {1, {{37, "ABS"}, {76, "Fixed Rate"}}},
                                  {2, {{37, "BUL"}, {76, "Floating Rate"}}},
                                  {3, {{37, ""}, {76, "Floating Rate"}}}},
                                 {{}, {{37, "BUL"}, {76, "Fixed"}}}));

        // The lenders: every row takes its balance, rate and dates; a derived
        // row its payment; a variable-rate row its repricing values.
        constexpr size_t G = 0, H = 1;
        t.push_back({11, "Business Lending Solutions", 85, 1, Dates::Slash, {13, 21, 25, 26, 68, 81, 83, 84, 85},
                     {17, 48, 69},
                     {{"fixed", G, {{2, "B1"}, {16, "M"}, {22, "FR"}}, {13, 17, 21, 25, 26, 48}, {17, 48}},
                      // The lifetime rate (85) is read only under an increase above 0.
                      {"variable, lifetime increase", H, {{16, "Q"}, {22, "VR"}, {84, "5"}},
                       {13, 17, 21, 25, 26, 48, 68, 69, 81, 83, 84, 85}, {17, 48, 69}},
                      {"variable, no increase", H, {{16, "B"}, {22, "VR"}, {84, "0"}},
                       {13, 17, 21, 25, 26, 48, 68, 69, 81, 83, 84}, {17, 48, 69}}},
                     {{}, {{22, "fr"}}}});
        t.push_back({12, "Cooperative Business Services", 23, 2, Dates::Slash, {6, 10, 14, 16, 19, 20, 21},
                     {8, 9, 11, 23},
                     {{"fixed, amortized", G, {{3, "C1"}, {5, "AMORTIZED"}, {12, "FIXED"}}, {6, 8, 9, 10, 16, 19}, {8, 9}},
                      {"variable, amortized", H, {{5, "AMORTIZED"}, {12, "MONTHLY"}},
                       {6, 8, 9, 10, 16, 19, 11, 20, 21}, {8, 9, 11}},
                      // An end of the interest-only period: the amortization term (14) counts.
                      {"fixed, interest only to a date", G, {{5, "INTEREST ONLY"}, {12, "FIXED"}},
                       {6, 8, 9, 10, 14, 23}, {8, 9, 23}},
                      {"variable, interest only", H, {{5, "INTEREST ONLY"}, {12, "QUARTERLY"}, {23, ""}},
                       {6, 8, 9, 10, 23, 11, 20, 21}, {8, 9, 23, 11}},
                      {"fixed, another payment type", G, {{5, "BALLOON"}, {12, "FIXED"}}, {6, 8, 9, 10}, {8, 9}}},
                     {{{5, ""}}},
                     true});
        t.push_back({13, "MI Business Connection", 23, 1, Dates::Slash, {3, 5, 14, 22, 23}, {6, 8, 11, 18},
                     {{"fixed, amortized", G, {{2, "M1"}, {12, "AMORTIZED"}, {17, "FIXED"}}, {3, 5, 6, 8, 11, 14},
                       {6, 8, 11}},
                      {"variable, amortized", H, {{12, "AMORTIZED"}, {16, "Q"}, {17, "ARM"}},
                       {3, 5, 6, 8, 11, 14, 18, 22, 23}, {6, 8, 11, 18}},
                      {"fixed, interest only", G, {{12, "INTEREST ONLY"}, {17, "FIXED"}}, {3, 6, 8, 14}, {6, 8}},
                      {"variable, another payment type", H, {{12, "BALLOON"}, {16, "NO"}, {17, ""}},
                       {3, 6, 8, 14, 18, 22, 23}, {6, 8, 18}}},
                     {{{12, ""}}},
                     true});
        t.push_back({14, "Generic", 12, 1, Dates::Slash, {3, 6, 7, 10, 11, 12}, {4, 5, 9},
                     {{"fixed, amortizing", G, {{1, "L1"}, {2, "AMORTIZING"}, {8, "F"}}, {3, 4, 5, 6, 7}, {4, 5}},
                      {"variable, balloon", H, {{2, "balloon"}, {8, "V"}}, {3, 4, 5, 6, 7, 9, 10, 11, 12}, {4, 5, 9}},
                      {"fixed, interest only", G, {{2, "INTEREST ONLY"}, {8, "f"}}, {3, 4, 5, 6}, {4, 5}},
                      {"variable, another payment type", H, {{2, "BULLET"}, {8, ""}}, {3, 4, 5, 6, 9, 10, 11, 12},
                       {4, 5, 9}}},
                     {{{2, ""}}},
                     true});
        // Centennial: 12 above 0 a line of credit, 15 the rate type (0 fixed)
        // and the interval; text in 15 reads as 0, a fixed-rate row.
        t.push_back({15, "Centennial", 22, 3, Dates::Slash, {5, 6, 9, 10, 18, 19}, {8, 14},
                     {{"fixed, derived", G, {{2, "C1"}, {12, "0"}, {15, "0"}}, {5, 6, 8, 9, 10}, {8}},
                      {"variable, derived", H, {{12, ""}, {15, "12"}}, {5, 6, 8, 9, 10, 14, 18, 19}, {8, 14}},
                      {"fixed, line of credit", G, {{12, "1"}, {15, ""}}, {5, 6, 8, 9}, {8}},
                      {"variable, line of credit", H, {{12, "2"}, {15, "6"}}, {5, 6, 8, 9, 14, 18, 19}, {8, 14}}},
                     {{{2, ""}}},
                     true});
        // Member Business Financial Services: column 12 counts only for the code "O".
        t.push_back({16, "Member Business Financial Services", 16, 1, Dates::DayMonthName, {4, 5, 8, 12, 13, 14, 16},
                     {6, 7, 10},
                     {{"fixed, derived", G, {{2, "M1"}, {3, "CRE"}, {9, "F"}, {11, "O"}}, {4, 5, 6, 7, 8, 16}, {6, 7}},
                      {"variable, derived, own interval", H, {{3, "CRE"}, {9, "V"}, {11, "O"}},
                       {4, 5, 6, 7, 8, 16, 10, 12, 13, 14}, {6, 7, 10}},
                      {"fixed, line of credit", G, {{3, "LORE"}, {9, "F"}, {11, "M"}}, {5, 6, 7, 8}, {6, 7}},
                      {"variable, line of credit", H, {{3, "lonr"}, {9, ""}, {11, "Q"}}, {5, 6, 7, 8, 10, 13, 14},
                       {6, 7, 10}}},
                     {{{3, ""}}},
                     true});
        t.push_back({17, "Commercial Alliance", 13, 1, Dates::Dash, {4, 7, 8, 11, 12, 13}, {5, 6, 10},
                     {{"fixed, derived", G, {{1, "N1"}, {3, "01"}, {9, "00"}}, {4, 5, 6, 7, 8}, {5, 6}},
                      {"variable, derived", H, {{3, "3"}, {9, "0"}}, {4, 5, 6, 7, 8, 10, 11, 12, 13}, {5, 6, 10}},
                      {"fixed, line of credit", G, {{3, "03"}, {9, "00"}}, {4, 5, 6, 7}, {5, 6}},
                      {"variable, line of credit", H, {{3, "20"}, {9, "01"}}, {4, 5, 6, 7, 10, 11, 12, 13},
                       {5, 6, 10}}},
                     {{{3, ""}}},
                     true});
        return t;
    }();
    return all;
}

bool has(const Columns& columns, int c) { return std::find(columns.begin(), columns.end(), c) != columns.end(); }
bool has(const Fields& fields, int c) {
    return std::any_of(fields.begin(), fields.end(), [c](const auto& f) { return f.first == c; });
}

std::string line_of(std::vector<std::string> cols) {
    std::string line;
    for (size_t i = 0; i < cols.size(); ++i) line += (i ? "," : "") + cols[i];
    return line;
}

// A row of the kind: every column any row of the format takes holds a good
// value, every other one a word, the kind's own columns as it sets them,
// then `column` holding `value` (0: none).
std::string row_of(const FormatTable& t, const RowKind& k, int column = 0, const std::string& value = {}) {
    std::vector<std::string> cols(static_cast<size_t>(t.columns), "x");
    for (int c : t.numbers) cols[static_cast<size_t>(c - 1)] = "100";
    for (int c : t.dates) cols[static_cast<size_t>(c - 1)] = valid_date(t.form);
    for (const auto& [c, v] : k.set) cols[static_cast<size_t>(c - 1)] = v;
    if (column) cols[static_cast<size_t>(column - 1)] = value;
    return line_of(cols);
}

std::string nowhere_row(const FormatTable& t, const Fields& differs) {
    std::vector<std::string> cols(static_cast<size_t>(t.columns), "Total:");
    for (const auto& [c, v] : differs) cols[static_cast<size_t>(c - 1)] = v;
    return line_of(cols);
}

class StagedColumns : public test_rig::ImportRig {
protected:
    // The format's parser, as the import run calls it, over its leading
    // lines and `rows`.
    ParseOutcome parse(const FormatTable& t, const std::vector<std::string>& rows) {
        std::vector<std::string> lines(static_cast<size_t>(t.leading), "leading line");
        lines.insert(lines.end(), rows.begin(), rows.end());
        CsvLinesOf in(lines);
        return import_format(t.code)->parser(in, {});
    }
};

TEST_F(StagedColumns, TextInAColumnRefusesTheFileExactlyWhenTheRowsRecordTakesIt) {
    for (const FormatTable& t : tables()) {
        for (const RowKind& k : t.kinds) {
            SCOPED_TRACE(std::string(t.name) + ", " + k.name);
            const std::string good = row_of(t, k);
            const ParseOutcome base = parse(t, {good});
            ASSERT_FALSE(base.failed()) << base.failure;
            ASSERT_EQ(base.records[k.part].size(), 1u) << "the row lands where its kind says";
            for (int c = 1; c <= t.columns; ++c) {
                std::vector<std::string> values{"N/A"};
                // A date column of another kind (a bond's payment window) may
                // hold any date too.
                if (has(k.dates, c) || has(t.dates, c))
                    for (const std::string& d : foreign_dates(t.form)) values.push_back(d);
                for (const std::string& v : values) {
                    SCOPED_TRACE("column " + std::to_string(c) + " holding " + v);
                    const ParseOutcome out = parse(t, {good, row_of(t, k, c, v)});
                    if (!has(k.taken, c)) {
                        ASSERT_FALSE(out.failed()) << out.failure;
                        if (!has(k.set, c)) {
                            EXPECT_EQ(out.records[k.part].size(), 2u);
                        }
                        continue;
                    }
                    ASSERT_EQ(out.failed_line, t.leading + 2) << out.failure;
                    const std::string quoted = "\"" + v + "\" in column " + std::to_string(c) + " is not a ";
                    EXPECT_NE(out.failure.find(quoted), std::string::npos) << out.failure;
                    if (has(k.dates, c) && v != "N/A") {
                        EXPECT_NE(out.failure.find(form_words(t.form)), std::string::npos) << out.failure;
                    }
                    for (const auto& r : out.records) EXPECT_TRUE(r.empty());
                }
            }
        }
    }
}

TEST_F(StagedColumns, RowsWrittenNowhereAreNotCheckedAndTheRowsAroundThemImport) {
    for (const FormatTable& t : tables()) {
        for (const Fields& differs : t.nowhere) {
            SCOPED_TRACE(t.name + (": " + nowhere_row(t, differs)).substr(0, 80));
            const RowKind& k = t.kinds.front();
            const ParseOutcome out = parse(t, {row_of(t, k), nowhere_row(t, differs), row_of(t, k)});
            ASSERT_FALSE(out.failed()) << out.failure;
            size_t staged = 0;
            for (const auto& r : out.records) staged += r.size();
            EXPECT_EQ(staged, t.stops ? 1u : 2u);
            EXPECT_EQ(out.records[k.part].size(), staged);
        }
    }
}

// Through the Import menu: a refusal quotes the field as the file holds it
// and leaves every file of the scenario as the earlier import left it; the
// rows around a total import.
class StagedColumnsRun : public StagedColumns {
protected:
    void import(const FormatTable& t, const std::vector<std::string>& rows) {
        const ImportFormat& f = *import_format(t.code);
        std::string bytes = test_rig::header_of(f);
        for (int i = f.lines_before_header + 1; i < t.leading; ++i) bytes += "Totals\r\n";
        for (const std::string& r : rows) bytes += r + "\r\n";
        export_file("holdings.csv", bytes);
        choose("holdings.csv");
        user.clear_log();
        user.answer(Answer::OK);
        if (f.kind == ImportKind::Investments)
            import_investments(t.code);
        else
            import_mbls(t.code);
    }
    std::string staged(const FormatTable& t, size_t part) {
        return scenario_bytes(kind_info(import_format(t.code)->kind).staging_files[part]);
    }
};

TEST_F(StagedColumnsRun, ARefusalQuotesTheFieldAsWrittenAndKeepsEveryFileOfTheScenario) {
    for (const FormatTable& t : tables()) {
        SCOPED_TRACE(t.name);
        const RowKind& k = t.kinds.front();
        import(t, {row_of(t, k)});
        ASSERT_EQ(user.texts().size(), 1u);
        ASSERT_EQ(user.texts()[0].rfind("REMINDER MESSAGE!", 0), 0u) << user.texts()[0];
        const auto before = scenario_snapshot();
        const int column = k.taken.front();
        import(t, {row_of(t, k), row_of(t, k, column, "\"(1,000)\"")});
        EXPECT_EQ(user.texts(), (std::vector<std::string>{
                                    "Line " + std::to_string(t.leading + 2) + " of the CSV file " +
                                    export_path("holdings.csv") + " could not be read: " +
                                    (t.code < 10 ? "the par value" : "the number") + " \"(1,000)\" in column " +
                                    std::to_string(column) +
                                    " is not a number\nNothing was imported; the data of the last import is kept."}));
        EXPECT_EQ(scenario_snapshot(), before);
    }
}

TEST_F(StagedColumnsRun, TheRowsBeforeATotalImportAndAStopRowEndsTheImport) {
    for (const FormatTable& t : tables()) {
        if (t.nowhere.empty()) continue;  // every row of the format has a Part
        SCOPED_TRACE(t.name);
        const RowKind& k = t.kinds.front();
        import(t, {row_of(t, k)});
        const std::string one = staged(t, k.part);
        import(t, {row_of(t, k), row_of(t, k)});
        const std::string two = staged(t, k.part);
        import(t, {row_of(t, k), nowhere_row(t, t.nowhere.front()), row_of(t, k)});
        EXPECT_EQ(user.texts().size(), 1u);
        EXPECT_BYTES_EQ(staged(t, k.part), t.stops ? one : two);
    }
}

}  // namespace
}  // namespace tessaly::alm::import
