#pragma once
// The scenario of the Part 1E rig (statement date 06-15-24, titles, a
// statement and line data) with loan-line switches that give lines 22 and 23
// to the individual-loan screens and line 24 to the portfolio screens, an
// ifrmbls.dat made from a few loans and the Part 1G screen on it as the
// program installs it.
#include <memory>
#include <string>
#include <vector>

#include "almgui/business_loans/ind_fixed_rate_mbls.h"
#include "tests/almgui/business_loans/part1e_rig.h"

namespace tessaly::alm::part1g_rig {

// One record of ifrmbls.dat; the defaults make a valid amortizing loan on
// line 22, originated in March 2020 for 20 years.
struct Loan {
    std::string id = "LOAN-1";
    int line = 22;
    double balance = 1000;
    int method = 1;
    double per_100 = 0;
    int originated[2] = {3, 20};
    int original[2] = {20, 0}, io[2] = {0, 0}, balloon[2] = {0, 0};
    double rate = 6, rsf = 0.5, prepayment = 0, risk_weight = 0;
};

// The file as another program may have written it: every number in print
// form with a blank after it.
inline std::string ifrmbls(const std::vector<Loan>& rows) {
    auto n = [](double v) { return rt::print_form(v) + " "; };
    std::string out = "0\r\n" + rt::print_form(rt::Integer(rows.size())) + "\r\n";
    for (const Loan& l : rows) {
        out += part1e_rig::pad(l.id, 24) + " ";
        for (double v : {double(l.line), l.balance, double(l.method), l.per_100, double(l.originated[0]),
                         double(l.originated[1]), double(l.original[0]), double(l.original[1]), double(l.io[0]),
                         double(l.io[1]), double(l.balloon[0]), double(l.balloon[1]), l.rate, l.rsf, l.prepayment,
                         l.risk_weight})
            out += n(v);
        out += "\r\n";
    }
    return out;
}

// almdates.dat of the 15th of a month.
inline std::string statement_date(int month, int year_2digit) {
    return " " + std::to_string(month) + " \r\n 15 \r\n " + std::to_string(year_2digit) + " \r\n";
}

class Part1gRig : public part1e_rig::Part1eRig {
protected:
    void SetUp() override {
        Part1eRig::SetUp();
        clear_screen_modules();
        install_screen_module(part1g_module());
        scenario_file("mbllines.dat",
                      "0 1 0\r\n0 1 0\r\n1 0 0\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n");
        scenario_file("Part1G_update_status.dat", "0\r\n");
    }
    void TearDown() override {
        ind_screen.reset();
        part1g_line_list.clear();
        part1g_method_list.clear();
        Part1eRig::TearDown();
    }
    IndFixedRateMbls& open(const std::vector<Loan>& rows) {
        scenario_file("ifrmbls.dat", ifrmbls(rows));
        return open_existing();
    }
    IndFixedRateMbls& open_existing() {
        ind_screen.reset();
        ind_screen = std::make_unique<IndFixedRateMbls>();
        ind_screen->open();
        return *ind_screen;
    }
    grid::Sheet& g() { return ind_screen->grid(); }
    int bg(int col, int row) { return g().back_color(col, row); }
    std::vector<int> cols_of(int color, int row) {
        std::vector<int> out;
        for (int col = 1; col <= part1g_col::risk_weight; ++col)
            if (bg(col, row) == color) out.push_back(col);
        return out;
    }

    std::unique_ptr<IndFixedRateMbls> ind_screen;
};

}  // namespace tessaly::alm::part1g_rig
