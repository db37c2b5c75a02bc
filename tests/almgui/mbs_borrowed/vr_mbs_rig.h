#pragma once
// A scenario with a statement date of 12-31-05, statement titles, two named
// user indexes and a vrmbs.dat made from a few securities, and the Part 1D
// screen on it with its module (writer, print copy, rebuild) installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/mbs_borrowed/variable_rate_mbs.h"
#include "almgui/statement/screen_rules.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/application.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/holdings/holdings_rig.h"
#include "tests/support/test_support.h"

namespace tessaly::alm::test_rig {

// One record of vrmbs.dat, field for field; the defaults make an ARM on line
// 65 that every check of the writer passes without a reminder.
struct VrMbs {
    std::string flag = " ";
    std::string id = "VR0001";
    std::string issuer = "Issuer";
    int line = 65;
    std::string face = "100", book = "100";
    int mm = 6, dd = 1, yy = 30;
    std::string coupon = "5", yield = "5", rsf = "1";
    int type = 1;  // ARM
    int index = 1;
    double margin = 2;
    int amort_years = 30, amort_months = 0;
    double cpr = 10, average_life = 0;
    int window[4] = {0, 0, 0, 0};
    int repricing[2] = {1, 0};
    int reset[2] = {6, 6};
    std::string floor = "3";
    double annual_cap = 2, lifetime_cap = 10;
    double risk_weight = 0;
};

inline HoldingsRecord record_of(const VrMbs& m) {
    HoldingsRecord r;
    auto t = [&](const std::string& s) { r.items.push_back({s, 0}); };
    auto n = [&](double v) { r.items.push_back({{}, v}); };
    t(m.flag);
    t(m.id);
    t(m.issuer);
    n(m.line);
    t(m.face);
    t(m.book);
    n(m.mm);
    n(m.dd);
    n(m.yy);
    t(m.coupon);
    t(m.yield);
    t(m.rsf);
    n(m.type);
    n(m.index);
    n(m.margin);
    n(m.amort_years);
    n(m.amort_months);
    n(m.cpr);
    n(m.average_life);
    for (int v : m.window) n(v);
    for (int v : m.repricing) n(v);
    for (int v : m.reset) n(v);
    t(m.floor);
    n(m.annual_cap);
    n(m.lifetime_cap);
    n(m.risk_weight);
    return r;
}

inline void write_vrmbs(const std::filesystem::path& path, const std::vector<VrMbs>& rows) {
    rt::TextWriter out(path.string());
    write_holdings_head(out, false, static_cast<int>(rows.size()));
    for (const VrMbs& m : rows) write_holdings_record(out, vrmbs_layout(), record_of(m));
    out.close();
}

class VrMbsRig : public HoldingsRig<VariableRateMbs> {
protected:
    void SetUp() override {
        start({part1d_module()}, " 12 \r\n 31 \r\n 5 \r\n");
        scenario_file("index.dat", "Cost of Funds\r\nHouse Index\r\n 5 \r\n 4.5 \r\n 4 \r\n 3.5 \r\n 4 \r\n 4.25 \r\n 4.5 \r\n 1 \r\n 2 \r\n");
        scenario_file("Part1D_update_status.dat", " 0 \r\n");
    }

    VariableRateMbs& open(const std::vector<VrMbs>& rows) {
        write_vrmbs(dir / "ALM01" / "vrmbs.dat", rows);
        return open_existing();
    }
    VariableRateMbs& open_existing() {
        HoldingsRig::open_existing();
        EXPECT_TRUE(screen->is_open());
        return *screen;
    }
    // Types a cell's new text as the user does: a click on the payment
    // window opens its editor on the old text, which is rubbed out first.
    void type_into(int col, int row, const std::string& text) {
        if (col != part1d_col::window) return g().user_enter(col, row, text);
        g().user_click(col, row);
        while (g().edit_mode() && !g().edit_text().empty()) g().user_press_key(forms::keys::Back);
        g().user_type(text);
        g().user_press_key(forms::keys::Return);
    }
    bool not_applicable(int col, int row) {
        return g().cell_type(col, row) == grid::CellType::StaticText && bg(col, row) == grid::kDarkGrey;
    }
};

// Rows of each class, as a loader test or a writer test wants them.
inline VrMbs arm(const std::string& id = "ARM0001") {
    VrMbs m;
    m.id = id;
    return m;
}

inline VrMbs sba(const std::string& id = "SBA0001") {
    VrMbs m;
    m.id = id;
    m.type = 2;
    m.index = 3;
    m.margin = -0.5;
    m.amort_years = 25;
    m.annual_cap = 0;
    m.lifetime_cap = 0;
    return m;
}

// Class 5 ("Sequential"): average life and a payment window.
inline VrMbs sequential(const std::string& id = "SEQ0001") {
    VrMbs m;
    m.id = id;
    m.type = 3;
    m.index = 0;
    m.margin = 0;
    m.amort_years = 0;
    m.cpr = 0;
    m.average_life = 4.5;
    m.window[0] = 1, m.window[1] = 6, m.window[2] = 12, m.window[3] = 15;
    m.reset[0] = 0, m.reset[1] = 0;
    m.annual_cap = 0;
    m.lifetime_cap = 9;
    return m;
}

// Class 6 ("Inverse CMO-PT"): index, margin, CPR, window, lifetime cap.
inline VrMbs inverse_cmo_pt(const std::string& id = "INV0001") {
    VrMbs m;
    m.id = id;
    m.type = 9;
    m.index = 4;
    m.margin = 7.5;
    m.amort_years = 0;
    m.cpr = 15;
    m.window[0] = 1, m.window[1] = 6, m.window[2] = 12, m.window[3] = 20;
    m.reset[0] = 0, m.reset[1] = 0;
    m.rsf = "-2.5";
    m.floor = "0.5";
    m.coupon = "8";
    m.annual_cap = 0;
    m.lifetime_cap = 25;
    return m;
}

}  // namespace tessaly::alm::test_rig
