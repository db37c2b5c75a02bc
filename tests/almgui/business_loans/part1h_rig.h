#pragma once
// The scenario of the Part 1E rig (statement date 06-15-24) with line 38
// switched to the individual-loan screens, an ivrmbls.dat made from a few
// loans and the Part 1H screen on it as the program installs it.
#include <memory>
#include <string>
#include <vector>

#include "almgui/business_loans/ind_variable_rate_mbls.h"
#include "almgui/business_loans/part1h_writer.h"
#include "tests/almgui/business_loans/part1e_rig.h"

namespace tessaly::alm::part1h_rig {

// One record of ivrmbls.dat; the defaults make a valid amortizing loan on
// line 38, originated 03-20, repricing yearly from 03-21.
struct Loan {
    std::string id = "LOAN-1";
    int line = 38;
    double balance = 1000;
    int method = 1;
    double per_100 = 0;
    int originated[2] = {3, 20};
    int original[2] = {20, 0}, fixed[2] = {0, 0}, io[2] = {0, 0}, balloon[2] = {0, 0};
    double rate = 6, rsf = 1;
    int repricing[2] = {3, 21};
    int interval[2] = {1, 0};
    double annual_cap = 2, lifetime = 18, floor = 0, prepayment = 0, risk_weight = 0;
};

// The file as another program may have written it: every number in print
// form with a blank after it.
inline std::string ivrmbls(const std::vector<Loan>& rows) {
    auto n = [](double v) { return rt::print_form(v) + " "; };
    std::string out = "0\r\n" + rt::print_form(rt::Integer(rows.size())) + "\r\n";
    for (const Loan& l : rows) {
        out += part1e_rig::pad(l.id, 24) + " ";
        for (double v :
             {double(l.line), l.balance, double(l.method), l.per_100, double(l.originated[0]), double(l.originated[1]),
              double(l.original[0]), double(l.original[1]), double(l.fixed[0]), double(l.fixed[1]), double(l.io[0]),
              double(l.io[1]), double(l.balloon[0]), double(l.balloon[1]), l.rate, l.rsf, double(l.repricing[0]),
              double(l.repricing[1]), double(l.interval[0]), double(l.interval[1]), l.annual_cap, l.lifetime, l.floor,
              l.prepayment, l.risk_weight})
            out += n(v);
        out += "\r\n";
    }
    return out;
}

// mbllines.dat: line 22 fed by Part 1E, 23 and 38 by the individual-loan
// screens, the others by hand.
inline std::string switches() {
    return "1 0 0\r\n0 1 0\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n0 1 0\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n";
}

class Part1hRig : public part1e_rig::Part1eRig {
protected:
    void SetUp() override {
        Part1eRig::SetUp();
        clear_screen_modules();
        install_screen_module(part1h_module());
        scenario_file("mbllines.dat", switches());
    }
    void TearDown() override {
        ih_screen.reset();
        part1h_line_list.clear();
        part1h_method_list.clear();
        Part1eRig::TearDown();
    }
    IndVariableRateMbls& open(const std::vector<Loan>& rows) {
        scenario_file("ivrmbls.dat", ivrmbls(rows));
        return open_existing();
    }
    IndVariableRateMbls& open_existing() {
        ih_screen.reset();
        ih_screen = std::make_unique<IndVariableRateMbls>();
        ih_screen->open();
        return *ih_screen;
    }
    // The writer's status after saving the open screen into `file`.
    Integer save_status(const std::string& file) {
        Integer status = 0;
        save_pt_1h(file, status);
        return status;
    }
    grid::Sheet& g() { return ih_screen->grid(); }
    int bg(int col, int row) { return g().back_color(col, row); }
    std::string shown(int col, int row) { return bg(col, row) == grid::kDarkGrey ? "n/a" : g().text(col, row); }
    std::vector<int> red_cols(int row) {
        std::vector<int> out;
        for (int col = 1; col <= part1h_col::count; ++col)
            if (bg(col, row) == grid::kRed) out.push_back(col);
        return out;
    }

    std::unique_ptr<IndVariableRateMbls> ih_screen;
};

}  // namespace tessaly::alm::part1h_rig
