#include "almgui/bonds/vrbonds_file.h"

#include "platform/runtime/errors.h"

namespace tessaly::alm {
namespace {

void read_date(rt::TextReader& in, Integer& month, Integer& day, Integer& year) {
    month = in.input_integer();
    day = in.input_integer();
    year = in.input_integer();
}

Part1cRecord read_record(rt::TextReader& in, int row) {
    Part1cRecord r;
    r.flag = in.input_chars(1);
    in.input_chars(1);
    r.id = in.input_chars(12);
    in.input_chars(1);
    r.issuer = in.input_chars(25);
    r.line = in.input_integer();
    r.par = in.input_single();
    r.book = in.input_single();
    r.type = in.input_integer();
    read_date(in, r.maturity_month, r.maturity_day, r.maturity_year);
    r.coupon = in.input_double();
    r.yield = in.input_double();
    r.interest_paid = in.input_integer();
    r.rsf = in.input_single();
    r.repricing = in.input_integer();
    r.libor_type = in.input_integer();
    read_date(in, r.flip_month, r.flip_day, r.flip_year);
    r.range_min = in.input_double();
    r.range_max = in.input_double();
    r.coupon_margin = in.input_double();
    r.effective_margin = in.input_double();
    r.out_of_range_coupon = in.input_double();
    r.out_of_range_yield = in.input_double();
    r.callable = in.input_integer();
    r.call_type = in.input_integer();
    read_date(in, r.call_month, r.call_day, r.call_year);
    r.risk_weight = in.input_single();
    if (r.has_cap_lines()) r.caps = read_schedule_lines(in, "cap", row);
    return r;
}

}  // namespace

Part1cFile read_vrbonds(rt::TextReader& in) {
    Part1cFile f;
    f.validity = in.input_integer();
    f.row_count = in.input_integer();
    if (f.row_count < 0 || f.row_count > part1c_max_rows)
        throw rt::RuntimeError(rt::err::type_mismatch, in.name() + ": row count " + std::to_string(f.row_count));
    if (f.validity != 0) return f;
    f.records.reserve(static_cast<size_t>(f.row_count));
    for (int r = 1; r <= f.row_count; ++r) f.records.push_back(read_record(in, r));
    return f;
}

}  // namespace tessaly::alm
