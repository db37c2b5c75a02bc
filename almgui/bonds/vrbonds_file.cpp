/*
 * Turns the Part 1C data file into typed records. The shared holdings reader walks the file and
 * calls the converter here for each record, which reads one record line by the common layout,
 * picks its values out by field name, and then takes the cap lines if the type has them.
 */
#include "almgui/bonds/vrbonds_file.h"

#include "almgui/holdings/holdings_file.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {
namespace {

// The record by the file's one layout, which the screen and its writer use
// too.
Part1cRecord read_part1c_record(rt::TextReader& in, int row) {
    // The field names below must be spelled as in this layout, since values are found by name and
    // not by position.
    const HoldingsLayout& layout = vrbonds_layout();
    const HoldingsRecord rec = read_holdings_record(in, layout);
    const HoldingsFields f{layout, rec};
    Part1cRecord r{.flag = f.text("flag"),
                   .id = f.text("id"),
                   .issuer = f.text("issuer"),
                   .line = f.integer("line"),
                   .par = f.single("par"),
                   .book = f.single("book"),
                   .type = f.integer("type"),
                   .maturity_month = f.integer("maturity_month"),
                   .maturity_day = f.integer("maturity_day"),
                   .maturity_year = f.integer("maturity_year"),
                   .coupon = f.number("coupon"),
                   .yield = f.number("yield"),
                   .interest_paid = f.integer("interest_paid"),
                   .rsf = f.single("rsf"),
                   .repricing = f.integer("repricing"),
                   .libor_type = f.integer("libor_type"),
                   .flip_month = f.integer("flip_month"),
                   .flip_day = f.integer("flip_day"),
                   .flip_year = f.integer("flip_year"),
                   .range_min = f.number("range_min"),
                   .range_max = f.number("range_max"),
                   .coupon_margin = f.number("coupon_margin"),
                   .effective_margin = f.number("effective_margin"),
                   .out_of_range_coupon = f.number("out_of_range_coupon"),
                   .out_of_range_yield = f.number("out_of_range_yield"),
                   .callable = f.integer("callable"),
                   .call_type = f.integer("call_type"),
                   .call_month = f.integer("call_month"),
                   .call_day = f.integer("call_day"),
                   .call_year = f.integer("call_year"),
                   .risk_weight = f.single("risk_weight"),
                   .caps = {}};
    // The type has to be set before this test. The cap lines must be consumed here, because the
    // reader would otherwise take them for the next record. For example, a type 4 record is
    // followed by cap lines that are read now, while a type 3 record leaves its caps empty and
    // reads nothing more.
    if (r.has_cap_lines()) r.caps = read_schedule_lines(in, "cap", row);
    return r;
}

}  // namespace

Part1cFile read_vrbonds(rt::TextReader& in) {
    // The row limit goes in with the converter, so the shared reader can hold the file's row count
    // against it.
    return read_holdings_file_of<Part1cFile>(in, part1c_max_rows, read_part1c_record);
}

}  // namespace tessaly::alm
