#pragma once
// The switch screens of the other parameters, on the check-box switch grid:
// Part 10C `Allocation_of_shares` (alloc.dat), the distressed investments
// `FMVInvestSwitches` (fmvinvln.dat), the loan convexity switches
// `CONVEXSwitches` (convswch.dat) and the offer-rate switches `OfferRate`
// (offer.dat).
#include <string>

#include "almgui/param_frame/switch_grid.h"

namespace tessaly::alm {

const SwitchGridSpec& allocation_spec();
const SwitchGridSpec& distressed_spec();
const SwitchGridSpec& convexity_spec();
const SwitchGridSpec& offer_rate_spec();
ScreenModule allocation_module();
ScreenModule distressed_module();
ScreenModule convexity_module();
ScreenModule offer_rate_module();

// The writers: the open screen's ticks into the named file; nothing while it
// is not open.
void save_pt_10c(const std::string& file_name);
void save_fmv_invest_switches(const std::string& file_name);
void save_convex_switches(const std::string& file_name);
void save_offer_rate(const std::string& file_name);

// The offer rates of an offer-rate row's records (1 to 6) set to their
// market rates (rate mode 1) or yields, fmvinc.dat read whole first and
// replaced whole. False, with a message and the file untouched, when it
// cannot be read whole.
bool seed_offer_rates(int row);

}  // namespace tessaly::alm
