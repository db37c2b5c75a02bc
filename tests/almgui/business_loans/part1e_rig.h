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
#include "tests/support/test_support.h"

namespace tessaly::alm::part1e_rig {

inline std::string pad(std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
}

// financex.ttl: line n is titled "Line title n".
inline std::string finance_titles() {
    std::string out;
    for (int n = 1; n <= 119; ++n) {
        char num3[8];
        std::snprintf(num3, sizeof num3, "%3d", n);
        out += std::string(num3) + " " + pad("Line title " + std::to_string(n), 24) + " " +
               pad("Short " + std::to_string(n), 16) + " \r\n";
    }
    return out;
}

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

class Part1eRig : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        reset_program_state();
        clear_screen_modules();
        install_screen_module(part1e_module());
        program_folder = dir.path().string();
        scenario_folders[1] = "ALM01";
        current_scenario = 1;
        data_location = "alm";
        app_title = "CU/Tessaly";
        std::filesystem::create_directory(dir / "ALM01");
        scenario_file("almdates.dat", " 6 \r\n 15 \r\n 24 \r\n");
        scenario_file("financex.ttl", finance_titles());
        scenario_file("finance.dat", test_rig::finance_file());
        scenario_file("fmvinc.dat", test_rig::fmvinc_file());
        scenario_file("mbllines.dat", switches());
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        set_menu_enabler([](const std::string&, bool) {});
    }
    void TearDown() override {
        screen.reset();
        set_menu_enabler(nullptr);
        clear_screen_modules();
        reset_program_state();
        forms::app().reset();
    }

    void scenario_file(const std::string& name, const std::string& bytes) { dir.write("ALM01/" + name, bytes); }
    std::string scenario_bytes(const std::string& name) { return dir.read("ALM01/" + name); }
    bool scenario_has(const std::string& name) { return std::filesystem::exists(dir / "ALM01" / name); }

    FixedRateMbls& open(const std::vector<Loan>& rows) {
        scenario_file("frmbls.dat", frmbls(rows));
        return open_existing();
    }
    FixedRateMbls& open_existing() {
        screen.reset();
        screen = std::make_unique<FixedRateMbls>();
        screen->open();
        return *screen;
    }
    grid::Sheet& g() { return screen->grid(); }
    int bg(int col, int row) { return g().back_color(col, row); }
    int beeps() { return forms::app().beeps(); }

    test::TempDir dir;
    dialogs::ScriptedUser user;
    std::unique_ptr<FixedRateMbls> screen;
};

}  // namespace tessaly::alm::part1e_rig
