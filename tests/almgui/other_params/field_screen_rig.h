#pragma once
// The parameter rig with the screens of fields and switches (10B, 11B, 11C,
// the supervisory test) and the Part 14B and 14C grids, each dropped before
// the program restarts or ends.
#include <string>

#include "almgui/other_params/capital_adjustments.h"
#include "almgui/other_params/certificate_withdrawal.h"
#include "almgui/other_params/nev_switches.h"
#include "almgui/other_params/valuation.h"
#include "tests/almgui/other_params/param_rig.h"

namespace tessaly::test_rig {

// certwith.dat: triggers 150 and 0, months 3 and 12, rates as the fixture gives them.
inline const char* const certwith_fixture =
    "150\r\n3\r\n1.25\r\n2\r\n.5\r\n0\r\n10\r\n0\r\n12\r\n4\r\n3.3\r\n100\r\n0\r\n7.75\r\n";

class FieldScreenRig : public ParamRig {
protected:
    void SetUp() override {
        ParamRig::SetUp();
        write_field_files();
    }
    void TearDown() override {
        destroy_field_screens();
        ParamRig::TearDown();
    }
    void restart_in(bool bank) {
        destroy_field_screens();
        restart_as(bank);
        write_field_files();
    }
    void write_field_files() const {
        dir.write("ALM01/certwith.dat", certwith_fixture);
        dir.write("ALM01/valuaton.dat", " 1 \r\n12.5\r\n3000\r\n.4\r\n\r\n\r\n");
        dir.write("ALM01/adjust.dat", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
        dir.write("suptest.ctl", "1\r\n");
    }
    static void destroy_field_screens() {
        alm::destroy_certificate_withdrawal();
        alm::destroy_nev_switches();
        alm::destroy_suptest();
        alm::destroy_program_grid("Valuation");
        alm::destroy_program_grid("AdjustCapital");
    }
    // The menu item, as the user picks it.
    void pick(const char* item_name) {
        EXPECT_TRUE(item(item_name).enabled() && item(item_name).visible()) << item_name;
        EXPECT_TRUE(item(item_name).user_click()) << item_name;
    }
    alm::CertificateWithdrawal& open_10b() {
        pick("enter_part10b");
        alm::CertificateWithdrawal* s = alm::open_certificate_withdrawal();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    alm::NevSwitchScreen& open_switch(alm::Screen id) {
        pick(id == alm::Screen::rsf_override ? "enter_part11b" : "enter_part11c");
        alm::NevSwitchScreen* s = alm::open_nev_switch(id);
        EXPECT_NE(s, nullptr);
        return *s;
    }
    alm::SupTestScreen& open_suptest() {
        pick("enter_NEV_suptest_flg");
        alm::SupTestScreen* s = alm::open_suptest();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    alm::ValuationScreen& open_14b() {
        return dynamic_cast<alm::ValuationScreen&>(open_by_menu("enter_part14b_bank", "Valuation"));
    }
};

}  // namespace tessaly::test_rig
