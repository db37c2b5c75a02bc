/*
 * Turns holdings rows into lines of text and back, with one table of fields steering both
 * directions. A file is read head first; its validity and row count decide whether records follow
 * and how many. Each record is then read or written by walking the layout in order, so item i of a
 * record belongs to field i of the layout and the order of the entries is the file format itself.
 * The layouts at the end are built on first use and shared by reference, and holdings_field turns
 * a field name into the position that serves both layout and record.
 */
#include "almgui/holdings/holdings_file.h"

#include <cmath>
#include <stdexcept>

#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {

using Kind = HoldingsField::Kind;

// The row count is checked here because read_holdings_file sizes its vector and its loop by it.
// Both ends are allowed: with max_rows 1000, counts 0 and 1000 pass while -1 and 1001 are refused.
HoldingsHead read_holdings_head(rt::TextReader& in, int max_rows) {
    using Span = rt::TextReader::Span;
    HoldingsHead h;
    // Line by line: a file of one line of text, or of random bytes, is a
    // damaged file, never an empty grid.
    // 0 or 1 only: another number is a damaged file, never a draft whose
    // records are taken as kept elsewhere (older versions' files come
    // through their upgrade, which reads its own heads).
    h.validity = in.integer_strict(Span::Line);
    if (h.validity != 0 && h.validity != 1)
        in.refuse(rt::err::type_mismatch, "validity " + std::to_string(h.validity) + " is neither 0 nor 1");
    // Taking the line end here keeps a second value on the validity line from being read as the
    // row count.
    in.end_of_line_strict();
    h.row_count = in.integer_strict(Span::Line);
    if (h.row_count < 0 || h.row_count > max_rows)
        in.refuse(rt::err::type_mismatch, "row count " + std::to_string(h.row_count) + " is outside 0 to " +
                                              std::to_string(max_rows));
    in.end_of_line_strict();
    return h;
}

// The count is written for a draft too, although no records follow it. With "0" the caller must
// write exactly `rows` records afterwards, since the reader takes that many and no fewer.
void write_holdings_head(rt::TextWriter& out, bool draft, int rows) {
    out.write_line(draft ? "1" : "0");
    out.print(static_cast<Integer>(rows)).end_line();
}

// Appends one item per field in layout order, which write_holdings_record and HoldingsFields rely
// on when they pair items with fields by position.
HoldingsRecord read_holdings_record(rt::TextReader& in, const HoldingsLayout& layout) {
    using Span = rt::TextReader::Span;
    HoldingsRecord r;
    r.items.reserve(layout.size());
    // One record is one line of exactly its layout's fields: a short record
    // never borrows the next one's fields.
    for (const HoldingsField& f : layout) {
        HoldingsItem item;
        // Each number is parsed within the range of its own kind and then kept as a double. A
        // double holds 16-bit, 32-bit and single-precision values exactly, so the writer's casts
        // give back the value that was read.
        switch (f.kind) {
            case Kind::Chars:
                item.text = in.chars_strict(f.width);
                // Blanks inside a text belong to it, so only its width tells where it ends. For a
                // text of width 12 the thirteenth character must be the blank; a line shifted by a
                // character is caught here before its numbers are misread.
                if (in.chars_strict(1) != " ")
                    in.refuse(rt::err::type_mismatch, "the text field " + f.name + " is not followed by a blank");
                break;
            case Kind::Integer: item.number = in.integer_strict(Span::Line); break;
            case Kind::Long: item.number = in.long_strict(Span::Line); break;
            case Kind::Single: item.number = in.single_strict(Span::Line); break;
            // The text as stored too, so that the record is written back the same.
            case Kind::ValueText:
                item.number = in.single_strict(Span::Line, &item.text);
                // A fraction and a value out of range are both refused as an overflow: 12 passes,
                // 12.5 fails because trunc gives 12, and 40000 fails because it is above 32767.
                if (f.whole_text && (item.number != std::trunc(item.number) || item.number < -32768 ||
                                     item.number > 32767))
                    in.refuse(rt::err::overflow,
                              "\"" + rt::quote_for_message(item.text) + "\" does not fit the whole-number field " + f.name);
                break;
            case Kind::Double: item.number = in.double_strict(Span::Line); break;
        }
        r.items.push_back(std::move(item));
    }
    // A line with more fields than the layout is refused here, so the next record starts at its
    // own line.
    in.end_of_line_strict();
    return r;
}

// Takes every line after the head as a record of `layout`. A file whose records are followed by
// schedule lines needs read_holdings_file_of with a reader that consumes those lines as well. A
// refused record throws out of the loop, so the caller never gets a partly filled file.
HoldingsFile read_holdings_file(rt::TextReader& in, const HoldingsLayout& layout, int max_rows) {
    HoldingsFile f;
    f.head = read_holdings_head(in, max_rows);
    // A draft keeps its row count while `records` stays empty, so loop over records.size() and not
    // over row_count.
    if (f.head.validity != 0) return f;
    f.records.reserve(static_cast<size_t>(f.head.row_count));
    for (int r = 1; r <= f.head.row_count; ++r) f.records.push_back(read_holdings_record(in, layout));
    return f;
}

// The sizes are compared before anything is printed, so a mismatched record leaves no half-written
// line.
void write_holdings_record(rt::TextWriter& out, const HoldingsLayout& layout, const HoldingsRecord& record) {
    if (record.items.size() != layout.size())
        throw std::logic_error("a record of " + std::to_string(record.items.size()) + " items for a layout of " +
                               std::to_string(layout.size()));
    for (size_t i = 0; i < layout.size(); ++i) {
        const HoldingsField& f = layout[i];
        const HoldingsItem& item = record.items[i];
        // The casts choose the print form of the field's kind, since every number is held as a
        // double.
        switch (f.kind) {
            case Kind::Chars: out.print(rt::fixed_width(item.text, static_cast<size_t>(f.width))); break;
            // Only the text is written. Changing the number of a ValueText item without its text
            // leaves the file as it was.
            case Kind::ValueText: out.print(item.text); break;
            case Kind::Integer: out.print(static_cast<Integer>(item.number)); break;
            case Kind::Long: out.print(static_cast<Long>(item.number)); break;
            case Kind::Single: out.print(static_cast<Single>(item.number)); break;
            case Kind::Double: out.print(item.number); break;
        }
        // The last field gets its blank too; the reader insists on one after each Chars field.
        out.print(" ");
    }
    out.end_line();
}

// Searches from the front and returns the first match, so names within a layout must be unique.
size_t holdings_field(const HoldingsLayout& layout, const std::string& name) {
    for (size_t i = 0; i < layout.size(); ++i)
        if (layout[i].name == name) return i;
    throw std::out_of_range("no holdings field " + name);
}

namespace {

using namespace layout_fields;

// The print copy differs only in the precision of two fields. Names and positions stay the same,
// so "cpr" is item 15, counted from 0, in both. `whole` fields take 32-bit numbers and `integer`
// fields 16-bit ones, so swapping the makers changes which values the reader accepts.
HoldingsLayout make_frmbs(bool print_copy) {
    return {
        chars("flag", 1),
        chars("id", 12),
        chars("issuer", 25),
        integer("line"),
        value_text("par"),
        value_text("book"),
        whole("maturity_month"),
        whole("maturity_day"),
        whole("maturity_year"),
        value_text("coupon"),
        value_text("yield"),
        value_text("rsf"),
        integer("type"),
        whole("term_years"),
        whole("term_months"),
        print_copy ? dbl("cpr") : single("cpr"),
        print_copy ? dbl("average_life") : single("average_life"),
        whole("window_begin_month"),
        whole("window_begin_year"),
        whole("window_end_month"),
        whole("window_end_year"),
        whole("origination_month"),
        whole("origination_year"),
        whole("io_end_month"),
        whole("io_end_year"),
        whole("protect_end_month"),
        whole("protect_end_year"),
        single("risk_weight"),
    };
}

// As a value text the flag is written at its full length and read back as a number; as a Chars
// field it is exactly one character. A file must therefore be read with the layout it was written
// with.
HoldingsLayout make_frbonds(bool print_copy) {
    return {
        // The print copy takes the flag cell whole.
        print_copy ? value_text("flag") : chars("flag", 1),
        chars("id", 12),
        chars("issuer", 25),
        integer("line"),
        value_text("par"),
        value_text("book"),
        integer("maturity_month"),
        integer("maturity_day"),
        integer("maturity_year"),
        value_text("coupon"),
        value_text("yield"),
        integer("interest_paid"),
        value_text("rsf"),
        integer("callable"),
        integer("call_type"),
        integer("call_month"),
        integer("call_day"),
        integer("call_year"),
        single("risk_weight"),
    };
}

}  // namespace

// The static is built once and lives until the program ends, so a HoldingsFields may keep a
// reference to it.
const HoldingsLayout& frbonds_layout() {
    static const HoldingsLayout layout = make_frbonds(false);
    return layout;
}

const HoldingsLayout& frbonds_print_layout() {
    static const HoldingsLayout layout = make_frbonds(true);
    return layout;
}

// Coupon and yield are doubles here but value texts in the fixed-rate bonds, so after a read their
// value is in `number` and their `text` is empty.
const HoldingsLayout& vrbonds_layout() {
    static const HoldingsLayout layout = {
        chars("flag", 1),
        chars("id", 12),
        chars("issuer", 25),
        integer("line"),
        value_text("par"),
        value_text("book"),
        integer("type"),
        integer("maturity_month"),
        integer("maturity_day"),
        integer("maturity_year"),
        dbl("coupon"),
        dbl("yield"),
        integer("interest_paid"),
        value_text("rsf"),
        integer("repricing"),
        integer("libor_type"),
        integer("flip_month"),
        integer("flip_day"),
        integer("flip_year"),
        dbl("range_min"),
        dbl("range_max"),
        dbl("coupon_margin"),
        dbl("effective_margin"),
        dbl("out_of_range_coupon"),
        dbl("out_of_range_yield"),
        integer("callable"),
        integer("call_type"),
        integer("call_month"),
        integer("call_day"),
        integer("call_year"),
        single("risk_weight"),
    };
    return layout;
}

const HoldingsLayout& frmbs_layout() {
    static const HoldingsLayout layout = make_frmbs(false);
    return layout;
}

const HoldingsLayout& frmbs_print_layout() {
    static const HoldingsLayout layout = make_frmbs(true);
    return layout;
}

// Floor is a value text while the two caps are doubles, so code that changes a floor must set its
// text for the change to reach the file.
const HoldingsLayout& vrmbs_layout() {
    static const HoldingsLayout layout = {
        chars("flag", 1),
        chars("id", 12),
        chars("issuer", 25),
        integer("line"),
        value_text("par"),
        value_text("book"),
        whole("maturity_month"),
        whole("maturity_day"),
        whole("maturity_year"),
        value_text("coupon"),
        value_text("yield"),
        value_text("rsf"),
        integer("type"),
        integer("index"),
        dbl("margin"),
        whole("amort_years"),
        whole("amort_months"),
        dbl("cpr"),
        dbl("average_life"),
        whole("window_begin_month"),
        whole("window_begin_year"),
        whole("window_end_month"),
        whole("window_end_year"),
        whole("repricing_years"),
        whole("repricing_months"),
        whole("reset_month"),
        whole("reset_year"),
        value_text("floor"),
        dbl("annual_cap"),
        dbl("lifetime_cap"),
        single("risk_weight"),
    };
    return layout;
}

// Has neither a flag nor a risk weight. The ID is item 0 here but item 1 in the other layouts, so
// look fields up by name when code serves several files.
const HoldingsLayout& borrow_layout() {
    static const HoldingsLayout layout = {
        chars("id", 12),
        chars("issuer", 25),
        integer("line"),
        value_text("balance"),
        integer("maturity_month"),
        integer("maturity_day"),
        integer("maturity_year"),
        value_text("cost"),
        integer("interest_paid"),
        value_text("rsf"),
        integer("loan_type"),
        integer("amort_frequency"),
        integer("conversion_month"),
        integer("conversion_day"),
        integer("conversion_year"),
        value_text("strike"),
        integer("repricing"),
        integer("balloon_amort_years"),
        integer("balloon_amort_months"),
        integer("balloon_years"),
        integer("balloon_months"),
        dbl("prepay"),
    };
    return layout;
}

}  // namespace tessaly::alm
