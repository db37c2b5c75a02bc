/*
 * Turns bonds described in memory into the text of frbonds.dat and opens the fixed-rate screen on
 * it. A test fills Bond records, frbonds() writes them in file order, and BondRig::open() stores
 * the text in the scenario folder before the screen loads it. SetUp() must have run first, as it
 * starts the rig with the statement date and the screen's module.
 */
#pragma once
// A scenario folder with a statement date of 12-31-05, statement titles and
// a frbonds.dat made from a few bonds, and the Part 1A screen on it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "almgui/bonds/bond_tables.h"
#include "almgui/bonds/fixed_rate_bonds.h"
#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "almgui/statement/screen_rules.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "tests/almgui/holdings/holdings_rig.h"
#include "tests/support/test_support.h"

namespace tessaly::alm::test_rig {

// The defaults describe a plain, non-callable bond maturing 06-30-10, well after the statement
// date, so a test sets just the fields it is about. Years have two digits.
struct Bond {
    std::string id = "CUSIP0001";
    std::string issuer = "Issuer";
    int line = 48;
    double par = 1000, book = 1000;
    int mm = 6, dd = 30, yy = 10;
    double coupon = 5, yield = 5;
    int interest_paid = 4;
    double rsf = 1;
    int callable = 0, call_type = 0, cm = 0, cd = 0, cy = 0;
    double risk_weight = 0;
    // month, day, year, coupon, yield
    std::vector<std::array<double, 5>> steps;
};

// Uses the stream's default format of six significant digits: 5.5 gives "5.5" and 1000 gives
// "1000", but 1234567 would become "1.23457e+06".
inline std::string num(double v) {
    std::ostringstream o;
    o << v;
    return o.str();
}

inline std::string frbonds(const std::vector<Bond>& bonds) {
    std::string out = " 0 \r\n " + std::to_string(bonds.size()) + " \r\n";
    for (const Bond& b : bonds) {
        out += "  " + pad(b.id, 12) + " " + pad(b.issuer, 25) + " ";
        for (double v : {double(b.line), b.par, b.book, double(b.mm), double(b.dd), double(b.yy), b.coupon, b.yield,
                         double(b.interest_paid), b.rsf, double(b.callable), double(b.call_type), double(b.cm),
                         double(b.cd), double(b.cy), b.risk_weight})
            out += num(v) + " ";
        out += "\r\n";
        // Steps reach the file for a callable bond with call type 6 or above; on other bonds they
        // are left out. Type 7 with two steps adds a count line and two step lines.
        if (b.callable == 1 && b.call_type >= 6) {
            out += " " + std::to_string(b.steps.size()) + " \r\n";
            for (const auto& s : b.steps)
                out += " " + num(s[0]) + " " + num(s[1]) + " " + num(s[2]) + " " + num(s[3]) + " " + num(s[4]) +
                       " \r\n";
        }
    }
    return out;
}

class BondRig : public HoldingsRig<FixedRateBonds> {
protected:
    void SetUp() override { start({part1a_module()}, " 12 \r\n 31 \r\n 5 \r\n"); }

    // The file is written before the screen opens, since loading reads it from the scenario
    // folder.
    FixedRateBonds& open(const std::vector<Bond>& bonds) {
        scenario_file("frbonds.dat", frbonds(bonds));
        return open_existing();
    }
};

// Three bonds: two plain ones and a callable step-up bond with two steps.
inline std::vector<Bond> three_bonds() {
    // The first and third bonds share a par of 500 and the second has 100, which lets sort tests
    // see how ties are ordered.
    Bond a;
    a.id = "AAA111";
    a.issuer = "First Bank";
    a.par = 500;
    a.book = 490;
    Bond b;
    b.id = "BBB222";
    b.issuer = "Second Bank";
    b.line = 50;
    b.par = 100;
    b.mm = 3;
    b.dd = 31;
    b.yy = 7;
    Bond c;
    c.id = "CCC333";
    c.issuer = "Third Bank";
    c.par = 500;
    c.callable = 1;
    c.call_type = 7;
    c.cm = 6;
    c.cd = 30;
    c.cy = 8;
    c.steps = {{6, 30, 7, 5.5, 5.6}, {6, 30, 8, 6, 6.1}};
    return {a, b, c};
}

}  // namespace tessaly::alm::test_rig
