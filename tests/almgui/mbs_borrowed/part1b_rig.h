#pragma once
// A scenario folder with a statement date of 12-31-05, statement titles, a
// statement and line data, and a frmbs.dat made from a few holdings, with the
// Part 1B screen on it as the program installs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "almgui/mbs_borrowed/fixed_rate_mbs.h"
#include "almgui/mbs_borrowed/mbs_types.h"
#include "almgui/statement/screen_rules.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/runtime/numbers.h"
#include "tests/almgui/bonds/statement_fixture.h"
#include "tests/almgui/holdings/holdings_rig.h"
#include "tests/support/test_support.h"

namespace tessaly::alm::part1b_rig {

using test_rig::finance_titles;
using test_rig::pad;

// One record of frmbs.dat; the defaults make a valid Passthrough on line 55.
struct Mbs {
    std::string flag = " ";
    std::string id = "MBS000001";
    std::string issuer = "Issuer";
    int line = 55;
    double par = 1000, book = 1000;
    int mm = 6, dd = 30, yy = 20;
    double coupon = 5, yield = 5, rsf = 1;
    int type = 1;  // "Passthrough"
    int term_years = 30, term_months = 0;
    double cpr = 6, life = 0;
    int window[4] = {0, 0, 0, 0};
    int origination[2] = {0, 0};
    int io_end[2] = {0, 0};
    int protect_end[2] = {0, 0};
    double risk_weight = 0;
};

// The file in the print form of the data files: every number " n " with the
// separator after it.
inline std::string frmbs(const std::vector<Mbs>& rows) {
    auto n = [](double v) { return rt::print_form(v) + " "; };
    std::string out = "0\r\n" + rt::print_form(rt::Integer(rows.size())) + "\r\n";
    for (const Mbs& m : rows) {
        out += m.flag + " " + pad(m.id, 12) + " " + pad(m.issuer, 25) + " ";
        for (double v : {double(m.line), m.par, m.book, double(m.mm), double(m.dd), double(m.yy), m.coupon, m.yield,
                         m.rsf, double(m.type), double(m.term_years), double(m.term_months), m.cpr, m.life})
            out += n(v);
        for (int v : m.window) out += n(v);
        for (int v : m.origination) out += n(v);
        for (int v : m.io_end) out += n(v);
        for (int v : m.protect_end) out += n(v);
        out += n(m.risk_weight) + "\r\n";
    }
    return out;
}

// Holdings of every class: a Passthrough, an SBA pool, a Balloon, a DUS bond,
// a Sequential tranche and a CMO-PT.
inline std::vector<Mbs> every_class() {
    Mbs pt;
    pt.id = "PT0000001";
    pt.issuer = "Pool Issuer";
    Mbs sba;
    sba.id = "SBA000002";
    sba.line = 56;
    sba.type = 12;
    sba.par = 400, sba.book = 380;
    sba.yield = 4.25, sba.rsf = 0.5;
    sba.term_years = 25, sba.term_months = 6;
    sba.cpr = 12.5;
    Mbs balloon;
    balloon.id = "BAL000003";
    balloon.type = 14;
    balloon.mm = 6, balloon.dd = 30, balloon.yy = 12;
    balloon.term_years = 7;
    balloon.cpr = 10;
    balloon.origination[0] = 6, balloon.origination[1] = 5;
    Mbs dus;
    dus.id = "DUS000004";
    dus.line = 57;
    dus.type = 8;
    dus.mm = 6, dus.dd = 30, dus.yy = 15;
    dus.term_years = 10, dus.term_months = 6;
    dus.cpr = 3.5;  // a DUS bond gets no CPR warning
    dus.origination[0] = 1, dus.origination[1] = 5;
    dus.io_end[0] = 12, dus.io_end[1] = 10;
    dus.protect_end[0] = 6, dus.protect_end[1] = 14;
    Mbs seq;
    seq.id = "SEQ000005";
    seq.line = 57;
    seq.type = 2;
    seq.par = 250, seq.book = 250;
    seq.coupon = 6.5, seq.yield = 6.75, seq.rsf = -0.25;
    seq.term_years = 0;
    seq.cpr = 0;
    seq.life = 2.5;
    seq.window[0] = 1, seq.window[1] = 6, seq.window[2] = 12, seq.window[3] = 10;
    Mbs cmopt;
    cmopt.id = "CMOPT0006";
    cmopt.line = 56;
    cmopt.type = 7;
    cmopt.term_years = 0;
    cmopt.cpr = 8.5;
    cmopt.window[0] = 3, cmopt.window[1] = 6, cmopt.window[2] = 11, cmopt.window[3] = 9;
    return {pt, sba, balloon, dus, seq, cmopt};
}

class Part1bRig : public test_rig::HoldingsRig<FixedRateMbs> {
protected:
    void SetUp() override {
        start({part1b_module()}, " 12 \r\n 31 \r\n 5 \r\n");
        scenario_file("finance.dat", test_rig::finance_file());
        scenario_file("fmvinc.dat", test_rig::fmvinc_file());
        scenario_file("Part1B_update_status.dat", " 0 \r\n");
    }

    FixedRateMbs& open(const std::vector<Mbs>& rows) {
        scenario_file("frmbs.dat", frmbs(rows));
        return open_existing();
    }
};

}  // namespace tessaly::alm::part1b_rig
