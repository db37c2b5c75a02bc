/*
 * Turns the saved bond file into typed records. The shared holdings reader walks the file up to
 * the row limit and calls read_record for each bond, which reads one line by the common layout,
 * picks the values by field name and then takes the step lines, if the bond has them.
 */
#include "almgui/bonds/frbonds_file.h"

#include "almgui/holdings/holdings_file.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {
namespace {

// The record by the file's one layout, which the screen and its writer use
// too.
Part1aRecord read_record(rt::TextReader& in, int row) {
    const HoldingsLayout& layout = frbonds_layout();
    const HoldingsRecord rec = read_holdings_record(in, layout);
    const HoldingsFields f{layout, rec};
    Part1aRecord r{.flag = f.text("flag"),
                   .id = f.text("id"),
                   .issuer = f.text("issuer"),
                   .line = f.integer("line"),
                   .par = f.single("par"),
                   .book = f.single("book"),
                   .maturity_month = f.integer("maturity_month"),
                   .maturity_day = f.integer("maturity_day"),
                   .maturity_year = f.integer("maturity_year"),
                   .coupon = f.single("coupon"),
                   .yield = f.single("yield"),
                   .interest_paid = f.integer("interest_paid"),
                   .rsf = f.single("rsf"),
                   .callable = f.integer("callable"),
                   .call_type = f.integer("call_type"),
                   .call_month = f.integer("call_month"),
                   .call_day = f.integer("call_day"),
                   .call_year = f.integer("call_year"),
                   .risk_weight = f.single("risk_weight"),
                   .steps = {}};
    // The reader now stands just behind the record line. The steps must be consumed here, or their
    // count would be read as the next bond's record.
    if (r.has_step_lines()) r.steps = read_schedule_lines(in, "step", row);
    return r;
}

}  // namespace

Part1aFile read_frbonds(rt::TextReader& in) {
    return read_holdings_file_of<Part1aFile>(in, part1a_max_rows, read_record);
}

}  // namespace tessaly::alm
