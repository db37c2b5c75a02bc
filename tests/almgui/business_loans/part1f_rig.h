#pragma once
// The scenario of the Part 1E rig (statement date 06-15-24, line 38
// switched to the portfolio screens) with a vrmbls.dat made from a few loan
// types and the Part 1F screen on it as the program installs it.
#include <memory>
#include <string>
#include <vector>

#include "almgui/business_loans/variable_rate_mbls.h"
#include "tests/almgui/business_loans/part1e_rig.h"

namespace tessaly::alm::part1f_rig {

// One record of vrmbls.dat; the defaults make a valid amortizing loan type
// on line 38 repricing on its anniversary every year.
struct Loan {
    std::string type = "CRE ARM";
    int line = 38;
    double balance = 1000;
    int method = 1;
    double per_100 = 0;
    int original[2] = {20, 0}, fixed[2] = {0, 0}, io[2] = {0, 0}, balloon[2] = {0, 0};
    double yield = 6, rsf = 1;
    int offered[2] = {3, 5};
    int basis = 1, basis_month = 0;
    int interval[2] = {1, 0};
    double annual_cap = 2, lifetime = 18, floor = 0, prepayment = 0, risk_weight = 0;
};

// The file as another program may have written it: every number in print
// form with a blank after it.
inline std::string vrmbls(const std::vector<Loan>& rows) {
    auto n = [](double v) { return rt::print_form(v) + " "; };
    std::string out = "0\r\n" + rt::print_form(rt::Integer(rows.size())) + "\r\n";
    for (const Loan& l : rows) {
        out += part1e_rig::pad(l.type, 24) + " ";
        for (double v : {double(l.line), l.balance, double(l.method), l.per_100, double(l.original[0]),
                         double(l.original[1]), double(l.fixed[0]), double(l.fixed[1]), double(l.io[0]),
                         double(l.io[1]), double(l.balloon[0]), double(l.balloon[1]), l.yield, l.rsf,
                         double(l.offered[0]), double(l.offered[1]), double(l.basis), double(l.basis_month),
                         double(l.interval[0]), double(l.interval[1]), l.annual_cap, l.lifetime, l.floor,
                         l.prepayment, l.risk_weight})
            out += n(v);
        out += "\r\n";
    }
    return out;
}

class Part1fRig : public part1e_rig::Part1eRig {
protected:
    void SetUp() override {
        Part1eRig::SetUp();
        clear_screen_modules();
        install_screen_module(part1f_module());
    }
    void TearDown() override {
        vr_screen.reset();
        Part1eRig::TearDown();
    }
    VariableRateMbls& open(const std::vector<Loan>& rows) {
        scenario_file("vrmbls.dat", vrmbls(rows));
        return open_existing();
    }
    VariableRateMbls& open_existing() {
        vr_screen.reset();
        vr_screen = std::make_unique<VariableRateMbls>();
        vr_screen->open();
        return *vr_screen;
    }
    grid::Sheet& g() { return vr_screen->grid(); }
    int bg(int col, int row) { return g().back_color(col, row); }
    std::string shown(int col, int row) { return bg(col, row) == grid::kDarkGrey ? "n/a" : g().text(col, row); }

    std::unique_ptr<VariableRateMbls> vr_screen;
};

}  // namespace tessaly::alm::part1f_rig
