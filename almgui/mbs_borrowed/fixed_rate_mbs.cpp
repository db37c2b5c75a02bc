/*
 * Sets up the Part 1B grid and the edit rules that tie one of its cells to another. A security
 * type is first mapped to a class from 1 to 5, and it is the class that decides which of columns
 * 11 to 17 a row uses and what their cells start with. The spec carries that mapping, the columns
 * and the rules for typed dates and terms, and the constructor passes it to the shared frame along
 * with an import handler. After an edit, cross_field_rule adjusts or checks cells of the same row.
 */
#include "almgui/mbs_borrowed/fixed_rate_mbs.h"

#include <algorithm>
#include <memory>

#include "almgui/holdings/holdings_screen.h"
#include "almgui/mbs_borrowed/mbs_checks.h"
#include "almgui/mbs_borrowed/mbs_import.h"
#include "almgui/mbs_borrowed/mbs_types.h"
#include "almgui/mbs_borrowed/part1b_writer.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

namespace c = part1b_col;


namespace {

constexpr const char* kEmptyMonthYear = "  -  ";
// Two empty month-year masks joined by " to ", in the layout the column header shows: (mm-yy) to
// (mm-yy).
constexpr const char* kEmptyWindow = "  -   to   -  ";
constexpr const char* kMonthOfYear = "The number of months must be between 1 and 12";

}  // namespace

GridScreenSpec part1b_spec() {
    GridScreenSpec s = holdings_spec(
        {.form_name = "Fixed_Rate_MBS", .screen = Screen::Fixed_Rate_MBS, .part = "1B", .file_stem = "frmbs"});
    s.caption = "PART 1:  INVESTMENTS";
    s.section_label = "B. FIXED-RATE MBS && CMOs";
    s.bank_section_label = "B. FIXED-RATE MBS && ABS";
    s.note = condense_note;
    s.part_title = "PART 1B - FIXED-RATE MORTGAGE BACKED SECURITIES";
    s.layout.fit.screen_height_margin = 2500;
    using K = CellKind;
    using D = NewRowDefault;
    const D na = D::not_applicable();
    // Columns 11-17 apply by the row's class: a new row gets them when its
    // type is picked. A cell to be entered keeps what a type of the same
    // columns left in it, or shows its empty mask in red.
    using CC = ClassChange;
    const CC keep_or_empty = {.does = CC::Does::Keep};
    // Fills in what these columns share: each is required where it applies and starts as not
    // applicable in a new row. The CPR and average life columns are written out in full instead,
    // because they need a number format and saves_shown.
    auto by_class = [&](const char* key, std::vector<std::string> header, double width, CellKind kind,
                        std::vector<std::string> fields, std::vector<int> classes, bool shown_untyped,
                        std::vector<ClassChange> on_class_change) {
        return GridColumn{.key = key, .header = std::move(header), .width = width, .kind = kind, .required = true,
                          .new_row = na, .fields = std::move(fields), .classes = std::move(classes),
                          .shown_untyped = shown_untyped, .on_class_change = std::move(on_class_change)};
    };
    // Takes a finished column, lets the caller set a member that by_class has no argument for, and
    // returns it, so the column can still be written in its place in the list.
    auto with = [](GridColumn gc, auto&& set) {
        set(gc);
        return gc;
    };
    // No Keep here, unlike the origination date. Origination is shared by classes 2 and 3, so a
    // date can carry over between them; the two end dates using this belong to class 3 alone and
    // start empty and red.
    const std::vector<CC> empty_month_year = {{.cell = D::of(kEmptyMonthYear, grid::kRed)}};
    // A column's place in the list is its part1b_col number: "id" is 1, "type" 10 and
    // "protect_end" 17. The writer, the print copy and the rules below all rely on these numbers.
    s.columns = {
        id_column({" ", "ID No.", "or", "CUSIP*"}, 7),
        issuer_column({" ", " ", " ", "Issuer*"}, 22, 7),
        line_column({" ", " ", "Line", "No.*"}, &mbs_tables().fr_mbs_line_list, part1b_first_line, 5),
        // An emptied face value is no zero: it stays red until entered.
        {.key = "par", .header = {" ", "Face", "Value", "($000s)"}, .width = 9, .kind = K::Amount,
         .required = true, .new_row = D::of("0"), .fields = {"par"}},
        {.key = "book", .header = {" ", "Book", "Value", "($000s)"}, .width = 9, .kind = K::Amount,
         .required = true, .fields = {"book"}},
        {.key = "maturity", .header = {" ", "Maturity", "Date", "(mm-dd-yy)"}, .width = 9, .kind = K::Date,
         .required = true, .maturity = true, .fields = {"maturity_month", "maturity_day", "maturity_year"}},
        {.key = "coupon", .header = {" ", " ", "Coupon", "  (%)"}, .width = 7, .kind = K::Percent,
         .required = true, .fields = {"coupon"}},
        {.key = "yield", .header = {" ", "Book", "Yield", " (%)"}, .width = 7, .kind = K::Percent,
         .required = true, .fields = {"yield"}},
        {.key = "rsf", .header = {" ", "Rate", "Sen.", "Factor"}, .width = 6, .kind = K::Factor, .required = true,
         .bounds = Bounds{-2, 2}, .new_row = D::of("1", grid::kYellow), .fields = {"rsf"}},
        {.key = "type", .header = {" ", " ", "MBS & CMO", "Type"}, .width = 15, .kind = K::List,
         .items = &mbs_tables().fr_mbs_type_list, .max_drop = 14, .required = true, .fields = {"type"},
         .lowered_to_list = true},
        // A pass-through starts at 30 years.
        with(by_class("term", {" ", "Original", "Term", "(yy-mm)"}, 6, K::Term, {"term_years", "term_months"},
                      {1, 2, 3}, false,
                      {{.cell = D::empty(), .classes = {1}}, {.cell = D::of("30-00", grid::kYellow)}}),
             [](GridColumn& gc) { gc.term_rule = &mbs_typed_term; }),
        // The CPR and the average life are saved as the tenths they show.
        {.key = "cpr", .header = {" ", " ", "CPR", "(%)"}, .width = 8, .kind = K::Float,
         .float_format = {1, "0", "100"}, .required = true, .new_row = na, .fields = {"cpr"},
         .saves_shown = true, .classes = {1, 2, 3, 5}, .shown_untyped = true,
         .on_class_change = {{.does = CC::Does::Keep, .cell = D::of("10", grid::kYellow)}}},
        {.key = "average_life", .header = {" ", "Avg ", "Life", "Yrs"}, .width = 6, .kind = K::Float,
         .float_format = {1, ".1", "60"}, .required = true, .new_row = na, .fields = {"average_life"},
         .missing_99 = true, .saves_shown = true, .classes = {4}, .shown_untyped = true,
         .on_class_change = {keep_or_empty}},
        with(by_class("window", {" ", "CMO", "Payment Window", "(mm-yy) to (mm-yy)"}, 14, K::Window,
                      {"window_begin_month", "window_begin_year", "window_end_month", "window_end_year"}, {4, 5},
                      true, {{.does = CC::Does::Keep, .cell = D::of(kEmptyWindow, grid::kRed)}}),
             [](GridColumn& gc) { gc.window_rule = &mbs_typed_window; }),
        with(by_class("origination", {"Bond ", "Origination", "Date", "(mm-yy)"}, 9, K::MonthYear,
                      {"origination_month", "origination_year"}, {2, 3}, true, {keep_or_empty}),
             [](GridColumn& gc) {
                 // Only the origination date is held to the statement date. The two end dates set
                 // just the month message, as they may well lie in the future.
                 gc.month_year_rule = {
                     .after_statement =
                         "The Bond Origination Date must be on or before the Financial Statement Date.",
                     .month = kMonthOfYear};
             }),
        with(by_class("io_end", {"Interest", "Only", "End Date", "(mm-yy)"}, 9, K::MonthYear,
                      {"io_end_month", "io_end_year"}, {3}, false, empty_month_year),
             [](GridColumn& gc) { gc.month_year_rule.month = kMonthOfYear; }),
        with(by_class("protect_end", {"Prepay", "Protect", "End Date", "(mm-yy)"}, 9, K::MonthYear,
                      {"protect_end_month", "protect_end_year"}, {3}, false, empty_month_year),
             [](GridColumn& gc) { gc.month_year_rule.month = kMonthOfYear; }),
    };
    // Has to follow the assignment to s.columns, which would otherwise discard what this adds. The
    // list above ends at 17, and the risk weight and the columns after it, 18 to 21, come from
    // here.
    end_holdings_columns(s, {.risk_header = {" ", "Risk", "Weight", "(%)"}, .record_flag = true});
    s.edit_on_click_col = c::window;
    // check_pt_1b reads the saved file through this same layout and looks its fields up by name.
    s.record_layout = &frmbs_layout();
    s.type_col = c::type;
    // A position in the type list is not a class, since several types can share one. The number
    // from the file and the text of a cell each have their own mapping, and the two must agree, or
    // a row would change its columns between loading and editing. check_pt_1b maps the saved
    // position with the same function.
    s.class_of_position = [](int position) { return class_of_fr_mbs_index(static_cast<Integer>(position)); };
    s.class_of_text = [](const std::string& text) { return classify_fr_mbs_type(text); };
    // A type cleared to blank takes the columns of a CMO tranche.
    s.class_of_no_type = 4;
    s.import_part = import::ImportPart::P1B;
    s.buttons = holdings_buttons("&Find ID", 1200, true);
    return s;
}

FixedRateMbs::FixedRateMbs() : GridScreen(part1b_spec(), mbs_tables().part1b_row_count) {
    // The handler holds a plain pointer to this screen, so it is good only as long as the screen
    // exists.
    on_update([this] { import_update(*this); });
}

// The cast is unchecked and relies on part1b_module pairing this same name with FixedRateMbs. Null
// stays null.
FixedRateMbs* part1b_screen() { return static_cast<FixedRateMbs*>(grid_screen_of("Fixed_Rate_MBS")); }

// Besides the writers and the check that Part 2 also has, this module marks itself as section B of
// Part 1 and supplies two rebuild functions.
ScreenModule part1b_module() {
    return holdings_module<FixedRateMbs>("Fixed_Rate_MBS", {.writer = save_pt_1b,
                                                            .print_writer = save_pt_1b_for_print,
                                                            .part1 = Part1::B,
                                                            .rebuild = rebuild_totals_pt_1b,
                                                            .checks = {{CheckId::pt_1b, check_pt_1b}},
        .rebuild_sources = read_sources_pt_1b});
}

// Works from a freshly built spec and the sheet it is given, so it needs no open 1B screen.
ColumnWidths fr_mbs_class_widths(const grid::Sheet& g) { return class_widths_of(part1b_spec(), g); }

// ---- Loading ----------------------------------------------------------------------

void FixedRateMbs::D_set_list_values() {
    // Both lists are assigned in place, because the columns hold pointers to them.
    mbs_tables().fr_mbs_line_list = statement_line_items(part1b_first_line, part1b_last_line);
    mbs_tables().fr_mbs_type_list = fr_mbs_type_names();
}

void FixedRateMbs::row_loaded(int r, const HoldingsRecord&) {
    // The sort key starts as the row number, which records the order of loading. Unlike in Part 2,
    // the position column does not get the row number but 0.
    put_number(c::sort_key, r, static_cast<Single>(r));
    put_number(c::position, r, 0);
}

// A payment window is text that begins with the month, so sorted as text 01-10 would come before
// 12-05. The helper is therefore given the sort_key column as well as the window column.
int FixedRateMbs::sort_key_col(int col) { return pay_window_sort_col(grid(), row_count(), col, c::window, c::sort_key); }

// ---- Cell-edit rules --------------------------------------------------------------

void FixedRateMbs::cross_field_rule(int col, int row) {
    const std::string text = grid().text(col, row);
    switch (col) {
        // The book value belongs to the old face value, so changing the face value turns it red to
        // be looked at again.
        case c::par: mark_red(c::book, row); break;
        case c::type:
            // A pass-through's rate moves half as far.
            if (class_of_row(row) == 1) {
                // Replaces whatever factor the row had, including one typed by hand, whenever an
                // edit of the type leaves the row in class 1. Nothing sets it back: a row changed
                // from class 1 to another class keeps the 0.5 until someone edits it.
                put_number(c::rsf, row, 0.5f);
                accept(c::rsf, row);
            }
            break;
        case c::average_life:
            // The result holds a message only when the value is refused, so an accepted average
            // life passes without a word.
            if (const RuleMessage refused = check_average_life(rt::csng(rt::val(text)), mbs_typed_average_life))
                remind(col, row, *refused);
            break;
        default: break;
    }
}

}  // namespace tessaly::alm
