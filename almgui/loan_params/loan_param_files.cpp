#include "almgui/loan_params/loan_param_files.h"

#include <algorithm>
#include <string_view>

#include "platform/runtime/errors.h"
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
    using Span = rt::TextReader::Span;
    // One line per record, exactly its fields: a damaged record is refused
    // rather than read on into the next line's values.
    for (const Field& f : fields) {
        if (f.whole) {
            r.*f.whole = in.integer_strict(Span::Line);
        } else if (f.decimal) {
            r.*f.decimal = in.single_strict(Span::Line);
        } else {
            // A text field ends at a blank only through its width: one
            // letter, after the blanks that end the value before it.
            std::string c = in.chars_strict(1);
            while (c == " " || c == "\t") c = in.chars_strict(1);
            r.*f.letter = c;
            // The letter stands alone: what follows it is the next field.
            if (!in.eof()) {
                const std::string after = in.chars_strict(1);
                if (after != " " && after != "\t")
                    in.refuse(rt::err::type_mismatch, "\"" + rt::quote_for_message(c + after) +
                                                          "\" is not a repricing letter");
            }
        }
    }
    in.end_of_line_strict();
}

// A small negative that the field's decimals round to nothing is written as
// 0: "-0.00" reads back as 0 and the next save would write "0.00", so two
// saves of the same figures would give two files.
std::string decimal_text(Single value, std::string_view format) {
    std::string text = rt::format(value, format);
    if (value < 0 && rt::val(text) == 0) text = rt::format(Single{0}, format);
    return text;
}

void write_record(rt::TextWriter& out, const std::vector<Field>& fields, const LoanParams& r) {
    for (const Field& f : fields) {
        if (f.whole)
            out.print(rt::format(r.*f.whole, f.format));
        else if (f.decimal)
            out.print(decimal_text(r.*f.decimal, f.format));
        else
            out.print((r.*f.letter).substr(0, 1) + std::string(f.format));
    }
    out.end_line();
}

template <class File>
File read_file(rt::TextReader& in, const std::vector<Field>& fields) {
    File f{};
    for (size_t i = 1; i < f.size(); ++i) read_record(in, fields, f[i]);
    // A longer file is not this layout either.
    in.end_of_file_strict();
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

ModeValues read_mode_file(rt::TextReader& in) {
    // The values are separated by any run of blanks, commas or line ends,
    // so a comma counts as a blank here (a run of them is no empty field);
    // every byte keeps its place, so an error still names the right line.
    std::string text = in.rest();
    std::replace(text.begin(), text.end(), ',', ' ');
    rt::TextReader values_in = rt::TextReader::from_bytes(std::move(text), in.name());
    ModeValues values{};
    for (int mode = 1; mode <= mode_count; ++mode)
        for (Single& v : values[static_cast<size_t>(mode)]) v = values_in.single_strict();
    values_in.end_of_file_strict();
    return values;
}

std::string mode_value_text(Single value) {
    std::string text = rt::format(value, "##0.0");
    if (static_cast<Single>(rt::val(text)) == value) return text;
    text = rt::cstr(value);
    if (static_cast<Single>(rt::val(text)) == value) return text;
    // Seven digits do not hold every Single (a file may store more): written
    // in seven the figure would change at each save, so it keeps them all.
    return rt::cstr(static_cast<double>(value));
}

void write_mode_file(rt::TextWriter& out, const ModeValues& values) {
    for (int mode = 1; mode <= mode_count; ++mode) {
        for (Single v : values[static_cast<size_t>(mode)]) out.print(mode_value_text(v) + "    ");
        out.end_line();
    }
}

}  // namespace tessaly::alm
