#pragma once
// What the restores of version 6 and version 7 backups write in place of the
// files whose layouts changed after those versions. A version 6 file becomes
// its version 7 layout (and, for Parts 1A and 1D, the layout of data version
// 910 at once); a version 7 file becomes its version 8 layout, which the
// version 8 conversions (restore_conversions.h) take on to 910.
//
// Each takes the whole old file and gives the whole new one, every line
// ending with CR LF. An old file that does not hold the values its layout
// needs, record by record, throws RestoreConversionError naming the file and
// gives nothing: no restore ever writes a file cut short.
#include <string>
#include <string_view>

#include "almgui/backup/restore_conversions.h"

namespace tessaly::alm {

// ---- Restore Scenario from Ver 6.x ------------------------------------------------------
namespace ver62 {

// Part 1A, frbonds.dat: type of call 6 written as 10; the step table of a
// callable bond of that type follows its record.
std::string Restore_Pt_1a(std::string_view frbonds_dat);
// The same for the data of today, which the restore takes on to: there every
// callable bond with a type of call above 5 has a step table. Version 6 wrote
// one only for type 6, so a callable bond of another such type (7 and up) is
// given an empty one, which its Part 1A row then asks the user to define;
// the record itself is as Restore_Pt_1a writes it.
std::string Restore_Pt_1a_with_later_step_tables(std::string_view frbonds_dat);
// Parts 1B and 1C: every value as read, in the spacing of version 7.
std::string Restore_Pt_1b(std::string_view frmbs_dat);
std::string Restore_Pt_1c(std::string_view vrbonds_dat);
// Part 1D, vrmbs.dat: a floor of 0.00, and a lifetime cap of 18.00 for
// every type but 1.
std::string Restore_Pt_1d(std::string_view vrmbs_dat);

// shock.dat: 7 lines become 13.
std::string Restore_Pt_5a(std::string_view shock_dat);
// fmvinc.dat: 88 records of 7 values become records of 9.
std::string Restore_Pt_5c(std::string_view fmvinc_dat);
// vrate.dat: four zeros after the eighth value of each of the 18 records.
std::string Restore_Pt_7(std::string_view vrate_dat);
// armcap.dat: six blocks of four lines become ten.
std::string Restore_Pt_10a(std::string_view armcap_dat);
// decay.dat: 8 quarters become 32 and the average decay rates are computed
// again.
std::string Restore_Pt_12a(std::string_view decay_dat);
// value.dat: 14 records of 9 values become records of 5.
std::string Restore_Pt_12b(std::string_view value_dat);
// The business-loan files version 6 did not have.
std::string Restore_Fixed_Rate_MBLs();
std::string Restore_Variable_Rate_MBLs();
std::string Restore_MBLs_Switches();

// The chart of accounts with its seven fixed total lines; the version 7
// restore calls it.
std::string Restore_Finance_titles(std::string_view financex_ttl);

// The question asked for a holdings file saved with red cells.
std::string red_cells_question(const std::string& part);

}  // namespace ver62

// ---- Restore Ver 7x Scenario ------------------------------------------------------------
namespace ver7x {

// frmbs.dat: type codes above 2 raised by one, the prepay-protect end date 9, 9.
std::string Restore_Pt_1b(std::string_view frmbs_dat);
// vrmbls.dat: an annual cap of 5.00 before the lifetime rate.
std::string Restore_Pt_1f(std::string_view vrmbls_dat);
// feeexptp.dat, written anew.
std::string Restore_Pt_5b();
// fmvinc.dat: the floor of lines 63 to 76 set to 0.
std::string Restore_Pt_5c(std::string_view fmvinc_dat);
// armcap.dat: 10 blocks become 18.
std::string Restore_Pt_10a(std::string_view armcap_dat);

}  // namespace ver7x

}  // namespace tessaly::alm
