#pragma once
// The statement rig's program and scenario, with the line data, offer
// switches and distressed-investment marks the 5C screen reads: every record
// a yield of 4.00, a % of par of 100 (rate mode 0), RSFs of 1 and no lag.
#include <gtest/gtest.h>

#include <string>

#include "almgui/income_sim/yields_rates.h"
#include "almgui/statement/line_data.h"
#include "platform/runtime/numbers.h"
#include "tests/almgui/statement/statement_rig.h"

namespace tessaly::test_rig {

inline alm::FmvincRecords plain_records() {
    alm::FmvincRecords r{};
    for (int k = 1; k <= 88; ++k) r[static_cast<size_t>(k)] = {4, 0, 0, 4, 100, 0, 0, 1, 1, 0, 0};
    return r;
}

// fmvinc.dat as the holdings writers leave it (number print form).
inline std::string fmvinc_file(const alm::FmvincRecords& records) {
    std::string out;
    for (int k = 1; k <= 88; ++k) {
        const alm::FmvincRecord& x = records[static_cast<size_t>(k)];
        for (rt::Single v : {x.yield, x.offer_rate}) out += rt::print_form(v);
        out += rt::print_form(x.rate_mode);
        for (rt::Single v : {x.market_rate, x.pct_of_par}) out += rt::print_form(v);
        out += rt::print_form(x.has_floor);
        for (rt::Single v : {x.floor, x.rsf_rising, x.rsf_falling}) out += rt::print_form(v);
        out += rt::print_form(x.lag_years) + rt::print_form(x.lag_months) + "\r\n";
    }
    return out;
}

// offer.dat with the six group switches.
inline std::string offer_file(std::array<int, 6> on = {}) {
    std::string out;
    for (int v : on) out += " " + std::to_string(v) + " \r\n";
    return out;
}

// fmvinvln.dat: lines 48-57 and 59-67, those in `distressed` marked so.
inline std::string distressed_file(std::initializer_list<int> distressed = {}) {
    std::string out;
    for (int k = 0; k < 19; ++k) {
        const int line = k < 10 ? 48 + k : 49 + k;
        bool marked = false;
        for (int d : distressed) marked = marked || d == line;
        out += marked ? "0   1    \r\n" : "1   0    \r\n";
    }
    return out;
}

// mbllines.dat with the portfolio-feed switch of these loan lines set.
inline std::string fed_switches_file(std::initializer_list<int> fed) {
    std::string out;
    for (int line : {22, 23, 24, 25, 37, 38, 39, 40, 44}) {
        bool on = false;
        for (int f : fed) on = on || f == line;
        out += on ? "1   0   0   \r\n" : "0   0   0   \r\n";
    }
    return out;
}

class Part5CRig : public StatementRig {
protected:
    void SetUp() override {
        StatementRig::SetUp();
        write_records(plain_records());
        dir.write("ALM01/offer.dat", offer_file());
        dir.write("ALM01/fmvinvln.dat", distressed_file());
    }
    void TearDown() override {
        alm::destroy_yields_rates();
        StatementRig::TearDown();
    }
    void write_records(const alm::FmvincRecords& r) const { dir.write("ALM01/fmvinc.dat", fmvinc_file(r)); }
    std::string fmvinc_bytes() const { return dir.read("ALM01/fmvinc.dat"); }
    alm::FmvincRecords saved_records() const {
        rt::TextReader in((dir / "ALM01/fmvinc.dat").string());
        return alm::read_fmvinc_records(in);
    }

    // Enter Data > 5C, as the user picks it.
    alm::YieldsRatesScreen& open_5c() {
        EXPECT_TRUE(item("enter_part5c").user_click());
        alm::YieldsRatesScreen* s = alm::yields_rates_screen();
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s && s->is_open());
        return *s;
    }
    static int row(int line) { return alm::YieldsRatesScreen::row_of_line(line); }
    // Clicks the cell of a line and types the text, then Enter.
    void type_at(alm::YieldsRatesScreen& s, int line, int col, const std::string& text) {
        s.grid().user_enter(col, row(line), text);
    }
    bool click_save(alm::YieldsRatesScreen& s) { return s.save_button().user_click(); }
};

}  // namespace tessaly::test_rig
