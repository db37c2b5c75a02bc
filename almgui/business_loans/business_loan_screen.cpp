/*
 * Builds the descriptors from which the business-loan grids are made, and holds the row counts and
 * lists of two of them. business_loan_spec gives the frame its texts and the two functions that
 * turn a repayment method into a row's class; the column builders then name the classes they apply
 * to. Each builder returns a fresh value, so a caller may adjust its copy, as loan_id and
 * original_term do with the columns they start from.
 */
#include "almgui/business_loans/business_loan_screen.h"

#include <utility>

#include "platform/runtime/numbers.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

// Constructed at the first call, so it can be used while other static objects are still being
// initialized.
BusinessLoanTables& business_loan_tables() {
    static BusinessLoanTables tables;
    return tables;
}

namespace {
// The reset assigns into the same object, so a pointer to one of its lists stays valid and then
// sees the fresh list.
const bool tables_reset_registered =
    rt::register_state_reset("business-loan tables", [] { business_loan_tables() = BusinessLoanTables{}; });
}  // namespace

using K = CellKind;
using D = NewRowDefault;
using CC = ClassChange;

const TermMessages business_loan_term{.over_60_years = "The Term must be <=  " + rt::format(Long(60), "00") + " years.",
                                      .zero = "The Term must be > 0.",
                                      .months = "The number of months must be < 12"};

// The class functions keep the `methods` pointer, not a copy: the list must outlive the
// descriptor, and items filled in later are seen. The caption is settled here, from bank_edition
// as it stands at the call.
GridScreenSpec business_loan_spec(const HoldingsScreenName& name, const std::string& bank_caption,
                                  const TextList* methods) {
    GridScreenSpec s = holdings_spec(name);
    s.caption = bank_edition ? bank_caption : "PART 1:  MEMBER BUSINESS LOANS";
    s.note = condense_note;
    s.too_many_rows_message = "Number of loans must be <= 1000.";
    s.type_col = business_loan_method_col;
    // List positions count from 1 and serve as the class unchanged: position 3 is class 3, while
    // -1 and 0 both give 0, no method.
    s.class_of_position = [](int position) { return position < 1 ? 0 : position; };
    s.class_of_text = [methods](const std::string& text) { return list_index(text, *methods); };
    return s;
}

namespace business_loan_column {

GridColumn loan_type(std::vector<std::string> header) {
    return {.key = "loan_type", .header = std::move(header), .width = 22, .toggle_above = 10, .toggle_narrow = 7,
            .toggle_wide = 22, .kind = K::Text, .max_length = 24, .required = true, .fields = {"loan_type"}};
}

// Key and fields are both replaced, since loan_type sets each to its own name.
GridColumn loan_id(std::vector<std::string> narrow_header) {
    GridColumn gc = loan_type({" ", " ", "Loan", "ID Number*"});
    gc.key = "loan_id";
    gc.fields = {"loan_id"};
    gc.narrow_header = std::move(narrow_header);
    return gc;
}

GridColumn line(const TextList* items, int first_line, std::vector<int> item_lines) {
    return {.key = "line", .header = {" ", " ", "Line", "No.*"}, .width = 24, .toggle_above = 20, .toggle_narrow = 7,
            .toggle_wide = 24, .kind = K::List, .items = items, .required = true, .fields = {"line"},
            .first_line = first_line, .item_lines = std::move(item_lines)};
}

GridColumn balance() {
    return {.key = "balance", .header = {" ", "Account", "Balance", "($000s)"}, .width = 9, .kind = K::Amount,
            .required = true, .fields = {"balance"}};
}

// Must stand at business_loan_method_col in its grid, where the frame looks for the class.
GridColumn method(double width, const TextList* methods) {
    return {.key = "method", .header = {" ", "Method", "of", "Repayment"}, .width = width, .kind = K::List,
            .items = methods, .required = true, .fields = {"method"}, .lowered_to_list = true};
}

// Every class-dependent column is shown whatever methods the rows have.
GridColumn per_100(int per_100_method) {
    return {.key = "per_100", .header = {" ", "$", "Per", "100"}, .width = 6, .kind = K::Percent,
            .new_row = D::not_applicable(), .fields = {"per_100"}, .saves_shown = true, .classes = {per_100_method},
            .shown_always = true};
}

// The mask alone would admit 99 years or 99 months, so business_loan_term supplies the refusals.
// `fields` takes the years' name before the months'.
GridColumn term(std::string key, std::vector<std::string> header, std::vector<std::string> fields,
                std::vector<int> methods) {
    return {.key = std::move(key), .header = std::move(header), .width = 9, .kind = K::Picture, .mask = "99-99",
            .term_rule = &business_loan_term, .new_row = D::not_applicable(), .fields = std::move(fields),
            .classes = std::move(methods), .shown_always = true,
            .on_class_change = {{.cell = D::of("00-00", grid::kRed)}}};
}

// Both overrides are needed: term alone would start a new row as not applicable and turn a 15-00
// into a red 00-00 at a method change.
GridColumn original_term(std::vector<std::string> header, std::vector<int> methods) {
    GridColumn gc = term("original_term", std::move(header), {"original_years", "original_months"}, std::move(methods));
    gc.new_row = D::of("20-00");
    gc.on_class_change = {{.does = CC::Does::Keep, .cell = D::of("20-00", grid::kYellow)}};
    return gc;
}

GridColumn rsf(const char* new_row_value) {
    return {.key = "rsf", .header = {" ", "Rate", "Sen.", "Factor"}, .width = 6, .kind = K::Factor,
            .bounds = Bounds{0, 2}, .new_row = D::of(new_row_value), .fields = {"rsf"}};
}

// The refusal speaks of the Origination Date whatever header is passed.
GridColumn first_offered(std::string key, std::vector<std::string> header, std::vector<std::string> fields) {
    return {.key = std::move(key), .header = std::move(header), .width = 9, .kind = K::MonthYear,
            .month_year_rule = {.after_statement =
                                    "The Origination Date must be on or before the Financial Statement Date.",
                                .month = "The number of months must be between 1 and 12"},
            .required = true, .fields = std::move(fields)};
}

GridColumn rate(std::string key, std::vector<std::string> header, CellKind kind, const char* new_row_value) {
    // Copied before `key` is moved from, because the same name, such as "floor", also serves as
    // the field.
    std::string field = key;
    return {.key = std::move(key), .header = std::move(header), .width = 7, .kind = kind,
            .new_row = D::of(new_row_value), .fields = {std::move(field)}};
}

}  // namespace business_loan_column

}  // namespace tessaly::alm
