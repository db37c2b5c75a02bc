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
    if (r.has_step_lines()) r.steps = read_schedule_lines(in, "step", row);
    return r;
}

}  // namespace

Part1aFile read_frbonds(rt::TextReader& in) {
    Part1aFile f;
    const HoldingsHead head = read_holdings_head(in, part1a_max_rows);
    f.validity = head.validity;
    f.row_count = head.row_count;
    if (f.validity != 0) return f;
    f.records.reserve(static_cast<size_t>(f.row_count));
    for (int r = 1; r <= f.row_count; ++r) f.records.push_back(read_record(in, r));
    return f;
}

}  // namespace tessaly::alm
