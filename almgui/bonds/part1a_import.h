#pragma once
// "Update with Imported Data" of the Part 1A screen: the holdings a broker
// import staged in Part1AInvest.dat are merged into the grid by identifier
// (compared padded to 9 characters with leading zeros, letter case ignored).
// A holding already on the screen takes the imported par, book, maturity and
// - unless it steps - coupon and yield; any other becomes a new row; a
// holding the import lacks turns magenta. The merge is all or nothing: more
// than 1000 staged records, or more new rows than the grid has room for,
// leave the grid as it was.
namespace tessaly::alm {

class FixedRateBonds;

// The button's Click.
void update_part1a_with_imported_data(FixedRateBonds& screen);

}  // namespace tessaly::alm
