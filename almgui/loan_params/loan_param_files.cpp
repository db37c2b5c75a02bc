#include "almgui/loan_params/loan_param_files.h"

#include <string_view>
#include <vector>

namespace tessaly::alm {
namespace {

// One value of a record in its file: the field and the format it is written
// in. The reader and the writer both go by this list.
struct Field {
    Integer LoanParams::*whole = nullptr;
    Single LoanParams::*decimal = nullptr;
    std::string LoanParams::*letter = nullptr;
    std::string_view format;
};

Field whole(Integer LoanParams::*f, std::string_view format = "#######0    ") { return {f, nullptr, nullptr, format}; }
Field decimal(Single LoanParams::*f, std::string_view format = "####0.00    ") { return {nullptr, f, nullptr, format}; }
// One letter and four blanks.
Field letter(std::string LoanParams::*f) { return {nullptr, nullptr, f, "    "}; }

using P = LoanParams;

const std::vector<Field>& frate_fields() {
    static const std::vector<Field> fields = {
        whole(&P::method),          decimal(&P::per_100, "#####0.00    "),
        whole(&P::term_years),      whole(&P::term_months),
        whole(&P::prepayment_selector), decimal(&P::prepayment_value),
        whole(&P::offered_month),   whole(&P::offered_year),
        whole(&P::balloon_years),   whole(&P::balloon_months),
        whole(&P::interest_only_years), whole(&P::interest_only_months),
        whole(&P::rate_sensitive),  whole(&P::non_rate_sensitive),
        whole(&P::non_maturing, "#######0  "), decimal(&P::risk_weight),
    };
    return fields;
}

const std::vector<Field>& vrate_fields() {
    static const std::vector<Field> fields = {
        whole(&P::method),          decimal(&P::per_100, "#####0.00    "),
        whole(&P::term_years),      whole(&P::term_months),
        whole(&P::prepayment_selector), decimal(&P::prepayment_value),
        whole(&P::offered_month),   whole(&P::offered_year),
        whole(&P::fixed_years),     whole(&P::fixed_months),
        whole(&P::balloon_years),   whole(&P::balloon_months),
        whole(&P::interest_only_years), whole(&P::interest_only_months),
        letter(&P::repricing_letter), whole(&P::repricing_month),
        whole(&P::repricing_years), whole(&P::repricing_months),
        whole(&P::seasonality_mode),
        whole(&P::rate_sensitive),  whole(&P::non_rate_sensitive),
        whole(&P::non_maturing, "#######0  "), decimal(&P::risk_weight),
    };
    return fields;
}

void read_record(rt::TextReader& in, const std::vector<Field>& fields, LoanParams& r) {
    for (const Field& f : fields) {
        if (f.whole) {
            r.*f.whole = in.input_integer();
        } else if (f.decimal) {
            r.*f.decimal = in.input_single();
        } else {
            // A text field ends at a blank only through its width: one
            // letter, after the blanks that end the value before it.
            std::string c = in.input_chars(1);
            while (c == " ") c = in.input_chars(1);
            r.*f.letter = c;
        }
    }
}

void write_record(rt::TextWriter& out, const std::vector<Field>& fields, const LoanParams& r) {
    for (const Field& f : fields) {
        if (f.whole)
            out.print(rt::format(r.*f.whole, f.format));
        else if (f.decimal)
            out.print(rt::format(r.*f.decimal, f.format));
        else
            out.print((r.*f.letter).substr(0, 1) + std::string(f.format));
    }
    out.end_line();
}

template <class File>
File read_file(rt::TextReader& in, const std::vector<Field>& fields) {
    File f{};
    for (size_t i = 1; i < f.size(); ++i) read_record(in, fields, f[i]);
    return f;
}

template <class File>
void write_file(rt::TextWriter& out, const std::vector<Field>& fields, const File& f) {
    for (size_t i = 1; i < f.size(); ++i) write_record(out, fields, f[i]);
}

}  // namespace

FrateFile read_frate(rt::TextReader& in) { return read_file<FrateFile>(in, frate_fields()); }
VrateFile read_vrate(rt::TextReader& in) { return read_file<VrateFile>(in, vrate_fields()); }
void write_frate(rt::TextWriter& out, const FrateFile& file) { write_file(out, frate_fields(), file); }
void write_vrate(rt::TextWriter& out, const VrateFile& file) { write_file(out, vrate_fields(), file); }

}  // namespace tessaly::alm
