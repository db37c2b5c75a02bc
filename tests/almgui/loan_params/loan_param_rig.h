#pragma once
// The program's main window with every module installed, on one scenario
// (ALM01) dated June 30, 2005 whose loan-parameter files, statement and
// loan-line switches the test chooses: the loan-parameter screens as the
// user reaches them through Enter Data.
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "almgui/loan_params/fixed_rate.h"
#include "almgui/loan_params/prepayment_modes.h"
#include "almgui/loan_params/seasonality_modes.h"
#include "almgui/loan_params/variable_rate.h"
#include "almgui/scenarios/open_scenario.h"
#include "tests/almgui/statement/statement_rig.h"

namespace tessaly::test_rig {

// One record of frate.dat in its field order. The fixtures write it as plain
// numbers with single blanks: the reader takes values, not columns.
struct Frate {
    int method = 1;
    double per_100 = 1;
    int orig_years = 30, orig_months = 0;
    int kind = 2;
    double prepay = 3;
    int offered_month = 1, offered_year = 95;
    int balloon_years = 0, balloon_months = 0;
    int io_years = 0, io_months = 0;
    int rate_sensitive = 0, non_rate_sensitive = 0, non_maturing = 0;
    double risk_weight = 0;

    std::string line() const {
        std::ostringstream o;
        o << method << ' ' << per_100 << ' ' << orig_years << ' ' << orig_months << ' ' << kind << ' ' << prepay << ' '
          << offered_month << ' ' << offered_year << ' ' << balloon_years << ' ' << balloon_months << ' ' << io_years
          << ' ' << io_months << ' ' << rate_sensitive << ' ' << non_rate_sensitive << ' ' << non_maturing << ' '
          << risk_weight << "\r\n";
        return o.str();
    }
};

// Lines 2-25, each as given or the default record (lines 17-25 at a rate).
inline std::string frate_file(const std::map<int, Frate>& lines = {}) {
    std::string out;
    for (int line = 2; line <= 25; ++line) {
        Frate f;
        if (line >= 17) f.kind = 1;
        if (auto it = lines.find(line); it != lines.end()) f = it->second;
        out += f.line();
    }
    return out;
}

// One record of vrate.dat in its field order, written as Frate is. The
// default is the example line of its file: Monthly, a stale $ per 100 of 0,
// 30-00, mode 5, first offered 01-95, anniversary repricing every 12 months
// with seasonality 3, risk weight 50.
struct Vrate {
    int method = 1;
    double per_100 = 0;
    int orig_years = 30, orig_months = 0;
    int kind = 2;
    double prepay = 5;
    int offered_month = 1, offered_year = 95;
    int fixed_years = 0, fixed_months = 0;
    int balloon_years = 0, balloon_months = 0;
    int io_years = 0, io_months = 0;
    std::string letter = "A";
    int repricing_month = 0;
    int repricing_years = 1, repricing_months = 0;
    int seasonality = 3;
    int rate_sensitive = 0, non_rate_sensitive = 0, non_maturing = 0;
    double risk_weight = 50;

    std::string line() const {
        std::ostringstream o;
        o << method << ' ' << per_100 << ' ' << orig_years << ' ' << orig_months << ' ' << kind << ' ' << prepay << ' '
          << offered_month << ' ' << offered_year << ' ' << fixed_years << ' ' << fixed_months << ' '
          << balloon_years << ' ' << balloon_months << ' ' << io_years << ' ' << io_months << ' ' << letter << ' '
          << repricing_month << ' ' << repricing_years << ' ' << repricing_months << ' ' << seasonality << ' '
          << rate_sensitive << ' ' << non_rate_sensitive << ' ' << non_maturing << ' ' << risk_weight << "\r\n";
        return o.str();
    }
};

// Lines 27-44, each as given or the default record.
inline std::string vrate_file(const std::map<int, Vrate>& lines = {}) {
    std::string out;
    for (int line = 27; line <= 44; ++line) {
        const auto it = lines.find(line);
        out += (it != lines.end() ? it->second : Vrate{}).line();
    }
    return out;
}

// A mode file: 24 lines of twelve values, mode m's line as given or, for the
// fixed modes, m + 0.333 in every month and 0 for the user estimates.
inline std::string modes_file(const std::map<int, std::string>& lines = {}) {
    std::string out;
    for (int mode = 1; mode <= 24; ++mode) {
        if (auto it = lines.find(mode); it != lines.end()) {
            out += it->second + "\r\n";
            continue;
        }
        const bool fixed = (mode - 1) % 6 >= 1 && (mode - 1) % 6 <= 3;
        for (int m = 0; m < 12; ++m) out += (fixed ? std::to_string(mode) + ".333" : std::string("0")) + " ";
        out += "\r\n";
    }
    return out;
}

// season.dat: mode m's line as given, else 8.333 every month for the fixed
// modes (1-4 of each group) and eleven months of 8.3 and one of 8.7 (100)
// for the user estimates.
inline std::string season_file(const std::map<int, std::string>& lines = {}) {
    std::string out;
    for (int mode = 1; mode <= 24; ++mode) {
        if (auto it = lines.find(mode); it != lines.end()) {
            out += it->second + "\r\n";
            continue;
        }
        const bool fixed = (mode - 1) % 6 <= 3;
        for (int m = 1; m <= 12; ++m) out += fixed ? "8.333 " : (m == 12 ? "8.7 " : "8.3 ");
        out += "\r\n";
    }
    return out;
}

// mbllines.dat with the given lines fed by Part 1E.
inline std::string fed_lines_file(const std::set<int>& fed) {
    std::string out;
    for (int line : {22, 23, 24, 25, 37, 38, 39, 40, 44}) out += fed.count(line) ? "1   0   0   \r\n" : "0   0   0   \r\n";
    return out;
}

class LoanParamRig : public StatementRig {
protected:
    void SetUp() override {
        StatementRig::SetUp();
        prepare();
    }
    void TearDown() override {
        alm::destroy_fixed_rate();
        alm::destroy_variable_rate();
        alm::destroy_prepayment_modes();
        alm::destroy_seasonality_modes();
        StatementRig::TearDown();
    }
    void prepare() {
        alm::fill_label_tables();
        dir.write("ALM01/almdates.dat", " 6  30  5 \r\n");
        dir.write("ALM01/frate.dat", frate_file());
        dir.write("ALM01/vrate.dat", vrate_file());
        dir.write("ALM01/prepay.dat", modes_file());
        dir.write("ALM01/season.dat", season_file());
        {
            std::string switches;
            for (int i = 0; i < 9; ++i) switches += " 0 \r\n";
            dir.write("ALM01/convswch.dat", switches);
        }
    }
    void restart_bank() {
        alm::destroy_fixed_rate();
        alm::destroy_variable_rate();
        alm::destroy_prepayment_modes();
        alm::destroy_seasonality_modes();
        restart(true);
        prepare();
    }

    alm::LoanParamScreen& open_part6() {
        EXPECT_TRUE(item("enter_part6").user_click());
        alm::LoanParamScreen* s = alm::fixed_rate_screen();
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s && s->is_open());
        return *s;
    }
    alm::LoanParamScreen& open_part7() {
        EXPECT_TRUE(item("enter_part7").user_click());
        alm::LoanParamScreen* s = alm::variable_rate_screen();
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s && s->is_open());
        return *s;
    }
    alm::ModeScreen& open_part8() {
        EXPECT_TRUE(item("enter_part8").user_click());
        alm::ModeScreen* s = alm::prepayment_modes_screen();
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s && s->is_open());
        return *s;
    }
    alm::ModeScreen& open_part9() {
        EXPECT_TRUE(item("enter_part9").user_click());
        alm::ModeScreen* s = alm::seasonality_modes_screen();
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s && s->is_open());
        return *s;
    }
    std::string vrate_bytes() const { return dir.read("ALM01/vrate.dat"); }
    std::string frate_bytes() const { return dir.read("ALM01/frate.dat"); }
    // Field `field` (1-based) of line `line` of a file's bytes.
    static std::string field_of(const std::string& bytes, int first_line, int line, int field) {
        std::istringstream in(bytes);
        std::string text;
        for (int l = first_line; l <= line; ++l) std::getline(in, text);
        std::istringstream values(text);
        std::string v;
        for (int f = 1; f <= field; ++f) values >> v;
        return v;
    }
};

}  // namespace tessaly::test_rig
