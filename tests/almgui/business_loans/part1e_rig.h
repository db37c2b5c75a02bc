#pragma once
// A scenario folder with a statement date of 06-15-24, statement titles, a
// statement and line data, loan-line switches that give line 22 to Part 1E,
// and a frmbls.dat made from a few loan types, with the Part 1E screen on it
// as the program installs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "almgui/business_loans/fixed_rate_mbls.h"
#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "almgui/statement/screen_rules.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/runtime/numbers.h"
#include "tests/almgui/bonds/statement_fixture.h"
#include "tests/almgui/holdings/holdings_rig.h"
#include "tests/support/test_support.h"

namespace tessaly::alm::part1e_rig {

using test_rig::finance_titles;
using test_rig::pad;

// One record of frmbls.dat; the defaults make a valid amortizing loan type
// on line 22.
struct Loan {
    std::string type = "CRE FIXED";
    int line = 22;
    double balance = 1000;
    int method = 1;
    double per_100 = 0;
    int original[2] = {20, 0}, io[2] = {0, 0}, balloon[2] = {0, 0};
    double yield = 6, rsf = 0.5;
    int offered[2] = {3, 5};
    double prepayment = 0, risk_weight = 0;
};

// The file as another program may have written it: every number in print
// form with a blank after it.
inline std::string frmbls(const std::vector<Loan>& rows) {
    auto n = [](double v) { return rt::print_form(v) + " "; };
    std::string out = "0\r\n" + rt::print_form(rt::Integer(rows.size())) + "\r\n";
    for (const Loan& l : rows) {
        out += pad(l.type, 24) + " ";
        for (double v : {double(l.line), l.balance, double(l.method), l.per_100, double(l.original[0]),
                         double(l.original[1]), double(l.io[0]), double(l.io[1]), double(l.balloon[0]),
                         double(l.balloon[1]), l.yield, l.rsf, double(l.offered[0]), double(l.offered[1]),
                         l.prepayment, l.risk_weight})
            out += n(v);
        out += "\r\n";
    }
    return out;
}

// mbllines.dat: line 22 fed by the portfolio screens (Part 1E), 23 by the
// individual-loan screens, the others and 37-44 by hand; line 38 by Part 1F.
inline std::string switches() {
    return "1 0 0\r\n0 1 0\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n1 0 0\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n";
}

class Part1eRig : public test_rig::HoldingsRig<FixedRateMbls> {
protected:
    void SetUp() override {
        start({part1e_module()}, " 6 \r\n 15 \r\n 24 \r\n");
        scenario_file("finance.dat", test_rig::finance_file());
        scenario_file("fmvinc.dat", test_rig::fmvinc_file());
        scenario_file("mbllines.dat", switches());
    }

    FixedRateMbls& open(const std::vector<Loan>& rows) {
        scenario_file("frmbls.dat", frmbls(rows));
        return open_existing();
    }
};

}  // namespace tessaly::alm::part1e_rig
