#pragma once
// The program's main window with every module installed (the statement rig),
// on a scenario that also holds the other-parameter files: the parameter
// screens as the user reaches them through the menus.
#include <gtest/gtest.h>

#include <string>

#include "almgui/core/grid_base.h"
#include "almgui/core/window_registry.h"
#include "almgui/other_params/decay_rates.h"
#include "almgui/other_params/nev_guidelines.h"
#include "almgui/other_params/nmd_decay_date.h"
#include "almgui/other_params/nmd_params.h"
#include "almgui/param_frame/param_frame.h"
#include "almgui/other_params/rate_column_screens.h"
#include "almgui/other_params/switch_screens.h"
#include "almgui/output/report_printing.h"
#include "platform/library/library.h"
#include "platform/print/printers.h"
#include "platform/print/recording_printer.h"
#include "tests/almgui/statement/statement_rig.h"

namespace tessaly::test_rig {

// almpolcy.dat of eight tests: shock, then the three guideline texts.
inline std::string almpolcy_file(const int (&shocks)[8], const std::string& hidden = "") {
    std::string out;
    for (int t = 0; t < 8; ++t)
        out += std::to_string(shocks[t]) + "\r\n" + std::to_string(5 + t) + "%\r\n" + hidden + "\r\nNONE\r\n";
    return out;
}
// decay.dat of fourteen accounts of zeros (the reader takes any blanks).
inline std::string zero_decay_file() {
    std::string row;
    for (int q = 0; q < 60; ++q) row += "0 ";
    std::string out;
    for (int a = 0; a < 14; ++a) {
        out += "0\r\n0\r\n";
        for (int k = 0; k < 6; ++k) out += row + "\r\n";
    }
    return out;
}
// value.dat: the model off and fourteen accounts of zeros.
inline std::string zero_value_file() {
    std::string out = "0\r\n";
    for (int a = 0; a < 14; ++a) out += "0 0 0 0 0\r\n";
    return out;
}
// fmvinc.dat whose record n holds the yield n / 10, RSFs .5 and -.5 and a lag of 1 year n mod 12 months.
inline std::string fmvinc_file() {
    std::string out;
    for (int n = 1; n <= 88; ++n)
        out += " " + std::to_string(n / 10.0).substr(0, 4) + "  0  1  0  0  0  0  .5 -.5  1  " + std::to_string(n % 12) +
               " \r\n";
    return out;
}
// nmddate.dat of the quarter ending December 31, 2005.
inline const char* const nmd_date_dec_2005 = " 12           31            05\r\n";

inline const int ascending_shocks[8] = {-300, -200, -100, 100, 200, 300, 400, 500};

// Print Data as a user has it: one printer, chosen when asked; the input
// report formatter a fake that a test gives its entries; the print settings
// at their plainest.
struct PrintDataParts {
    void set_up(const test::TempDir& dir) {
        print::RecordingPrinter::Options o;
        o.skip_blank_text = true;
        printer = std::make_shared<print::RecordingPrinter>("Desk Inkjet", o);
        print::printers().reset({printer});
        alm::set_printer_chooser(&chooser);
        library::set_loader(&formatter);
        dir.write("pageno.ctl", " 0 \r\n");
        dir.write("shading.ctl", " 0 \r\n");
        dir.write("rptprntr.ctl", " 0 \r\n");
        dir.write("fontname.ctl", "SansMono\r\n");
    }
    void tear_down() {
        library::set_loader(nullptr);
        alm::set_printer_chooser(nullptr);
        print::printers().clear();
    }
    std::shared_ptr<print::RecordingPrinter> printer;
    alm::ScriptedPrinterChooser chooser{std::string("Desk Inkjet")};
    library::FakeLoader formatter;
};

class ParamRig : public StatementRig {
protected:
    void SetUp() override {
        StatementRig::SetUp();
        write_parameter_files();
    }
    void TearDown() override {
        destroy_screens();
        StatementRig::TearDown();
    }
    void restart_as(bool bank) {
        destroy_screens();
        restart(bank);
        write_parameter_files();
    }
    void write_parameter_files() const {
        dir.write("ALM01/almpolcy.dat", almpolcy_file(ascending_shocks));
        dir.write("ALM01/taxrates.dat", "6\r\n21\r\n");
        dir.write("ALM01/decay.dat", zero_decay_file());
        dir.write("ALM01/nmddate.dat", nmd_date_dec_2005);
        dir.write("ALM01/value.dat", zero_value_file());
        dir.write("ALM01/fmvinc.dat", fmvinc_file());
        dir.write("ALM01/riskwgt.dat", "0\r\n100\r\n100\r\n100\r\n100\r\n100\r\n100\r\n100\r\n100\r\n");
        dir.write("ALM01/alloc.dat", repeat_line("1   0   0    ", 9));
        dir.write("ALM01/fmvinvln.dat", repeat_line("1   0    ", 19));
        dir.write("ALM01/convswch.dat", repeat_line(" 0 ", 9));
        dir.write("ALM01/offer.dat", repeat_line("0   ", 6));
    }
    static std::string repeat_line(const std::string& line, int n) {
        std::string out;
        for (int k = 0; k < n; ++k) out += line + "\r\n";
        return out;
    }
    static void destroy_screens() {
        alm::destroy_nmd_decay_date();
        for (const char* w : {"NEV_guidelines", "TaxRates", "RiskWgt", "DecayRates", "NonMaturingDepositParams",
                              "Allocation_of_shares", "FMVInvestSwitches", "CONVEXSwitches", "OfferRate"}) alm::destroy_program_grid(w);
    }
    std::string scenario(const std::string& name) const { return dir.read("ALM01/" + name); }

    // The screen its menu item opened.
    alm::ParamScreen& open_by_menu(const char* item_name, const char* window) {
        EXPECT_TRUE(item(item_name).enabled() && item(item_name).visible()) << item_name;
        EXPECT_TRUE(item(item_name).user_click()) << item_name;
        alm::ParamScreen* s = alm::open_param_screen(window);
        EXPECT_NE(s, nullptr) << window;
        return *s;
    }
    alm::NevGuidelinesScreen& open_11a() {
        return dynamic_cast<alm::NevGuidelinesScreen&>(open_by_menu("enter_part11a", "NEV_guidelines"));
    }
    alm::ParamScreen& open_14a() { return open_by_menu("enter_part14a_bank", "TaxRates"); }
    alm::ParamScreen& open_15() { return open_by_menu("enter_part15", "RiskWgt"); }
};

}  // namespace tessaly::test_rig
