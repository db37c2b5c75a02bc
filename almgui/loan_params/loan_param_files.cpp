#include "almgui/loan_params/loan_param_files.h"

namespace tessaly::alm {
namespace {

void read_head(rt::TextReader& in, LoanParamsCommon& r) {
    r.method = in.input_integer();
    r.per_100 = in.input_single();
    r.term_years = in.input_integer();
    r.term_months = in.input_integer();
    r.prepayment_selector = in.input_integer();
    r.prepayment_value = in.input_single();
    r.offered_month = in.input_integer();
    r.offered_year = in.input_integer();
}

void read_tail(rt::TextReader& in, LoanParamsCommon& r) {
    r.rate_sensitive = in.input_integer();
    r.non_rate_sensitive = in.input_integer();
    r.non_maturing = in.input_integer();
    r.risk_weight = in.input_single();
}

}  // namespace

FrateFile read_frate(rt::TextReader& in) {
    FrateFile f{};
    for (int i = 1; i <= frate_record_count; ++i) {
        FrateRecord& r = f[static_cast<size_t>(i)];
        read_head(in, r);
        r.balloon_years = in.input_integer();
        r.balloon_months = in.input_integer();
        r.interest_only_years = in.input_integer();
        r.interest_only_months = in.input_integer();
        read_tail(in, r);
    }
    return f;
}

VrateFile read_vrate(rt::TextReader& in) {
    VrateFile f{};
    for (int i = 1; i <= vrate_record_count; ++i) {
        VrateRecord& r = f[static_cast<size_t>(i)];
        read_head(in, r);
        for (Integer& n : r.first_numbers) n = in.input_integer();
        // A text field ends at a blank only through its width: one letter.
        r.letter = in.input_chars(1);
        while (r.letter == " ") r.letter = in.input_chars(1);
        for (Integer& n : r.later_numbers) n = in.input_integer();
        read_tail(in, r);
    }
    return f;
}

}  // namespace tessaly::alm
