#pragma once
// The conversions that bring the parameter, title, flag and chart-data files
// of a scenario from one data version's layout to the next. Each reads the old
// layout from `in` and writes the new one to `out`; none of them opens or
// names a file (the steps in upgrade.h do that). They check nothing: an input
// that ends early throws rt::RuntimeError 62 from the reader, and the step
// that called the conversion then leaves its files as they were.
//
// Texts copied from a line are copied as they are; numbers read from a file
// are written in the runtime's print form (" 5 ", "-.5 ").
#include <string>
#include <string_view>

#include "common/upgrade_step.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

// The new content of one file and a conversion of one existing file, as the
// shared step machinery takes them.
using common::Conversion;
using common::UpgradeWriter;

// ---- prepay.dat: the preset prepayment modes -------------------------------
// Lines 2-4, 8-10, 14-16 and 20-22 are replaced by the step's default speeds;
// the other twelve lines are copied; nothing after line 24 is kept.
void reset_prepay_speeds_930(rt::TextReader& in, UpgradeWriter& out);
void reset_prepay_speeds_1012(rt::TextReader& in, UpgradeWriter& out);
void reset_prepay_speeds_1014(rt::TextReader& in, UpgradeWriter& out);
void reset_prepay_speeds_1016(rt::TextReader& in, UpgradeWriter& out);

// ---- Income-simulation rate files ------------------------------------------
// shock.dat 20 -> 26 lines: six lines "00" after the first twenty.
void add_shock_lines_932(rt::TextReader& in, UpgradeWriter& out);
// shock.dat 26 -> 27 lines: "000" as line 24.
void insert_shock_line_936(rt::TextReader& in, UpgradeWriter& out);
// shock.dat 27 lines -> shock.dat of 19 and index.dat of 9 (old 2-5, 21-24, "000").
void split_shock_index(rt::TextReader& in, UpgradeWriter& shock, UpgradeWriter& index);
// index.dat 9 -> 11 lines: the two default index names in front.
void add_index_rate_names(rt::TextReader& in, UpgradeWriter& out);
// index.dat as it stands after a step from 920: default names, nine "000".
void write_index_rate_defaults(UpgradeWriter& out);
// fmvinc.dat: 88 records of ten values -> eleven, offer rate 0 as the second.
void add_offer_rate_field(rt::TextReader& in, UpgradeWriter& out);
// offer.dat: one switch "0" (931), six switches "0" (934).
void write_offer_switch_zero(UpgradeWriter& out);
void write_offer_switches_zero(UpgradeWriter& out);
// frmbsyld.dat: the default yield changes (932), the zero table (after 920).
void write_frmbsyld_defaults(UpgradeWriter& out);
void write_frmbsyld_zero_table(UpgradeWriter& out);
// feeexp2.dat: each of the four rows gets its first pair twice.
void widen_feeexp2_rows(rt::TextReader& in, UpgradeWriter& out);

// ---- Other parameter files -------------------------------------------------
// decay.dat: every quarterly row of 32 values gains 28 quarters of 0.
void extend_decay_quarters(rt::TextReader& in, UpgradeWriter& out);
// convswch.dat: five switches "0" (930); five read + four "00" (1025).
void write_convswch_zeros(UpgradeWriter& out);
void add_convexity_switches(rt::TextReader& in, UpgradeWriter& out);
// certwith.dat: the seven no-shock lines again for the positive shocks.
void duplicate_certwith_rates(rt::TextReader& in, UpgradeWriter& out);
// stress.dat: a second other-sources and other-uses row of zeros.
void add_stress_other_rows(rt::TextReader& in, UpgradeWriter& out);

// ---- Statement titles, business-loan staging files, chart data ----------------
// financex.ttl: lines 1-118 copied, line 119 the fixed total title.
void set_total_liabilities_title(rt::TextReader& in, UpgradeWriter& out);
// financex.ttl: line 85 the fixed share-draft title, the others copied.
void set_share_drafts_title(rt::TextReader& in, UpgradeWriter& out);
// Part1GMBLs.dat / Part1HMBLs.dat: an interest-only term of 0 years 0 months
// after the balloon term of every record, and a blank as the separator.
void widen_part1g_staging(rt::TextReader& in, UpgradeWriter& out);
void widen_part1h_staging(rt::TextReader& in, UpgradeWriter& out);
// pt1gttl.dat / pt1httl.dat: the default report titles.
void write_part1g_titles(UpgradeWriter& out);
void write_part1h_titles(UpgradeWriter& out);
// income.grf: a blank title line and the first six old lines.
void add_income_grf_title(rt::TextReader& in, UpgradeWriter& out);

}  // namespace tessaly::alm
