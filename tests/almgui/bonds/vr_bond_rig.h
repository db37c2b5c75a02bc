/*
 * Builds the text of a vrbonds.dat file from a few holdings and runs the Part 1C screen on it. A
 * test describes its rows as VrBond values, usually through plain or flip_bond, and open_vr writes
 * them to the scenario and opens a new screen on that file. The screen is kept in the fixture,
 * where the grid helpers reach it, so open_vr has to come before them.
 */
#pragma once
// A Part 1C scenario on the bond rig: vrbonds.dat made from a few holdings,
// and the Part 1C screen on it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "almgui/bonds/variable_rate_bonds.h"
#include "almgui/bonds/vr_bond_tables.h"
#include "tests/almgui/bonds/bond_rig.h"

namespace tessaly::alm::test_rig {

// The defaults describe a filled-in plain bond without flip date, range, margins or calls, so a
// test sets only the fields it is about.
struct VrBond {
    std::string id = "VR0001";
    std::string issuer = "Issuer";
    int line = 59;
    double par = 1000, book = 1000;
    int type = 3;
    int mm = 6, dd = 30, yy = 10;
    double coupon = 4, yield = 4;
    int interest_paid = 2;
    double rsf = 1;
    int repricing = 3, libor = 0;
    int fm = 0, fd = 0, fy = 0;
    double range_min = 0, range_max = 0, coupon_margin = 0, effective_margin = 0, oor_coupon = 0, oor_yield = 0;
    int callable = 0, call_type = 0, cm = 0, cd = 0, cy = 0;
    double risk_weight = 0;
    // month, day, year, coupon cap, yield cap
    std::vector<std::array<double, 5>> caps;
};

// The text must follow the file's field order exactly, since the numbers are told apart only by
// position. The leading 0 is the flag of a file saved without errors, and the bond count comes
// next.
inline std::string vrbonds(const std::vector<VrBond>& bonds) {
    std::string out = " 0 \r\n " + std::to_string(bonds.size()) + " \r\n";
    for (const VrBond& b : bonds) {
        out += "  " + pad(b.id, 12) + " " + pad(b.issuer, 25) + " ";
        for (double v : {double(b.line), b.par, b.book, double(b.type), double(b.mm), double(b.dd), double(b.yy),
                         b.coupon, b.yield, double(b.interest_paid), b.rsf, double(b.repricing), double(b.libor),
                         double(b.fm), double(b.fd), double(b.fy), b.range_min, b.range_max, b.coupon_margin,
                         b.effective_margin, b.oor_coupon, b.oor_yield, double(b.callable), double(b.call_type),
                         double(b.cm), double(b.cd), double(b.cy), b.risk_weight})
            out += num(v) + " ";
        out += "\r\n";
        // Only types that carry caps get a count line and cap lines. Caps given to another type
        // are left out.
        if (type_has_caps(b.type)) {
            out += " " + std::to_string(b.caps.size()) + " \r\n";
            for (const auto& k : b.caps)
                out += " " + num(k[0]) + " " + num(k[1]) + " " + num(k[2]) + " " + num(k[3]) + " " + num(k[4]) +
                       " \r\n";
        }
    }
    return out;
}

inline VrBond plain(const std::string& id, int type) {
    VrBond b;
    b.id = id;
    b.type = type;
    return b;
}

// Cap k falls on 1-1 of year 10 + k with caps of 8 and 8.5, so caps = 2 gives 1-1-11 and 1-1-12.
// Types without a flip date pass zeros for it.
inline VrBond flip_bond(const std::string& id, int type, int fm, int fd, int fy, int caps) {
    VrBond b = plain(id, type);
    b.repricing = 0;
    b.libor = 2;
    b.fm = fm;
    b.fd = fd;
    b.fy = fy;
    b.coupon_margin = 1;
    b.effective_margin = 1.5;
    b.callable = 2;
    for (int k = 1; k <= caps; ++k) b.caps.push_back({1, 1, double(10 + k), 8, 8.5});
    return b;
}

class Part1CRig : public BondRig {
protected:
    void SetUp() override {
        BondRig::SetUp();
        install_screen_module(part1c_module());
    }
    // The screen is destroyed before the base fixture is taken down, while what it runs on is
    // still there.
    void TearDown() override {
        vr.reset();
        BondRig::TearDown();
    }
    // The old screen is destroyed before the new one is built, so the two never exist together. A
    // reference from an earlier call is dead after this one.
    VariableRateBonds& open_vr(const std::vector<VrBond>& bonds) {
        scenario_file("vrbonds.dat", vrbonds(bonds));
        vr.reset();
        vr = std::make_unique<VariableRateBonds>();
        vr->open();
        EXPECT_TRUE(vr->is_open());
        return *vr;
    }
    grid::Sheet& vg() { return vr->grid(); }
    int vbg(int col, int row) { return vg().back_color(col, row); }
    // Both signs are required, since a static cell or a grey one alone does not count as closed.
    bool not_applicable(int col, int row) {
        return vg().cell_type(col, row) == grid::CellType::StaticText && vbg(col, row) == grid::kDarkGrey;
    }
    // Picks investment type t (1..7) in a row.
    void pick_type(int row, int t) { vg().user_pick(part1c_col::type, row, t - 1); }

    std::unique_ptr<VariableRateBonds> vr;
};

}  // namespace tessaly::alm::test_rig
