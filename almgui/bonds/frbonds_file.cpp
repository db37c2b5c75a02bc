#include "almgui/bonds/frbonds_file.h"

#include "almgui/holdings/holdings_file.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {
namespace {

Part1aRecord read_record(rt::TextReader& in, int row) {
    Part1aRecord r;
    r.flag = in.input_chars(1);
    in.input_chars(1);
    r.id = in.input_chars(12);
    in.input_chars(1);
    r.issuer = in.input_chars(25);
    r.line = in.input_integer();
    r.par = in.input_single();
    r.book = in.input_single();
    r.maturity_month = in.input_integer();
    r.maturity_day = in.input_integer();
    r.maturity_year = in.input_integer();
    r.coupon = in.input_single();
    r.yield = in.input_single();
    r.interest_paid = in.input_integer();
    r.rsf = in.input_single();
    r.callable = in.input_integer();
    r.call_type = in.input_integer();
    r.call_month = in.input_integer();
    r.call_day = in.input_integer();
    r.call_year = in.input_integer();
    r.risk_weight = in.input_single();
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
