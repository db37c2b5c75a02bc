#include "almgui/mbs_borrowed/variable_rate_mbs.h"

#include <algorithm>
#include <memory>

#include "almgui/holdings/holdings_screen.h"
#include "almgui/mbs_borrowed/mbs_checks.h"
#include "almgui/mbs_borrowed/mbs_import.h"
#include "almgui/mbs_borrowed/mbs_types.h"
#include "almgui/mbs_borrowed/part1d_writer.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

namespace p1d = part1d_col;


namespace {

// The cells' own bounds, as the grid keeps them.
const FloatFormat rsf_format{2, "-19", "19"};
const FloatFormat cpr_format{1, "0", "100"};
const FloatFormat margin_format{2, "0", "100"};
const FloatFormat sba_margin_format{2, "-100", "100"};
const FloatFormat average_life_format{1, "0", "60"};
const FloatFormat cap_format{2, "0", "999999"};

constexpr const char* kResetRefused = "The Initial or Next Reset Date is not correct.";

}  // namespace

GridScreenSpec part1d_spec() {
    GridScreenSpec s = holdings_spec(
        {.form_name = "Variable_Rate_MBS", .screen = Screen::Variable_Rate_MBS, .part = "1D", .file_stem = "vrmbs"});
    s.caption = "PART 1:  INVESTMENTS";
    s.section_label = "D. VARIABLE-RATE MBS && CMOs";
    s.bank_section_label = "D. VARIABLE-RATE MBS && ABS";
    s.part_title = "PART 1D - VARIABLE-RATE MORTGAGE-BACKED SECURITIES";
    s.max_rows = part1d_max_rows;
    s.header_height = 50;
    using K = CellKind;
    using D = NewRowDefault;
    using CC = ClassChange;
    const D na = D::not_applicable();
    // A type change fills or clears the cells of the new class in column
    // order. A cell kept "if it did not apply" keeps what the user entered
    // under the old type; the others start again, most of them empty and
    // red, to be entered. A cleared type is class 7, which no stored type
    // has: a row without type is to be entered as one of every class.
    const std::vector<int> every_class = {0, 1, 2, 3, 4, 5, 6, 7};
    const CC keep = {.does = CC::Does::Keep};
    s.columns = {
        id_column({" ", " ", "ID No.", "or", "CUSIP*"}, 6),
        issuer_column({" ", " ", " ", " ", "Issuer*"}, 22, 6),
        // A line this screen does not feed would total on no statement line:
        // it must be chosen again before the rows can be saved.
        line_column({" ", " ", " ", "Line", "No.*"}, &mbs_tables().vr_mbs_line_list, part1d_first_line, 5,
                    RedWithoutItem::Always),
        {.key = "face", .header = {" ", " ", "Face", "Value", "($000s)"}, .width = 9, .kind = K::Amount,
         .required = true, .new_row = D::of("0"), .fields = {"par"}},
        {.key = "book", .header = {" ", " ", "Book", "Value", "($000s)"}, .width = 9, .kind = K::Amount,
         .required = true, .fields = {"book"}},
        {.key = "maturity", .header = {" ", " ", "Maturity", "Date", "(mm-dd-yy)"}, .width = 9, .kind = K::Date,
         .required = true, .maturity = true, .fields = {"maturity_month", "maturity_day", "maturity_year"}},
        {.key = "coupon", .header = {" ", " ", " ", "Coupon", "  (%)"}, .width = 7, .kind = K::Rate,
         .required = true, .fields = {"coupon"}},
        {.key = "yield", .header = {" ", " ", "Book", "Yield", " (%)"}, .width = 7, .kind = K::Rate,
         .required = true, .fields = {"yield"}},
        // The cell takes -19 to 19; the column's rule empties anything above 4.
        // A type change starts it again: 1.00, or to be entered as a
        // negative number for an inverse CMO.
        {.key = "rsf", .header = {" ", " ", "Rate", "Sen.", "Factor"}, .width = 6, .kind = K::Float,
         .float_format = rsf_format, .required = true, .bounds = Bounds{-19, 4},
         .new_row = D::of("1", grid::kYellow), .fields = {"rsf"}, .classes = every_class, .shown_always = true,
         .on_class_change = {{.classes = {3, 6}}, {.cell = D::of("1", grid::kYellow)}}},
        {.key = "type", .header = {" ", " ", " ", "MBS & CMO", "Type"}, .width = 15, .kind = K::List,
         .items = &mbs_tables().vr_mbs_type_list, .max_drop = 16, .required = true, .fields = {"type"},
         .lowered_to_list = true},
        // An index number outside the list (none stored, or one this program
        // never writes) must be chosen again.
        {.key = "index", .header = {" ", " ", " ", " ", "Index"}, .width = 15, .kind = K::List,
         .items = &mbs_tables().vr_mbs_index_list, .max_drop = 14, .required = true, .new_row = na, .fields = {"index"},
         .red_without_item = RedWithoutItem::Always, .saves_position = true, .classes = {1, 3, 4, 6},
         // "Prime Rate" for an SBA pool, "1mo LIBOR" for the inverse CMOs.
         .on_class_change = {{.classes = {1}},
                             {.cell = D::of("3", grid::kYellow), .classes = {4}},
                             {.cell = D::of("4", grid::kYellow)}}},
        // The figures are saved as the cells show them.
        {.key = "margin", .header = {" ", " ", "Coupon", "Margin", "(%)"}, .width = 7, .kind = K::Float,
         .float_format = margin_format, .class_format = std::pair{4, sba_margin_format}, .required = true,
         .new_row = na, .fields = {"margin"}, .missing_99 = true, .saves_shown = true, .classes = {1, 3, 4, 6}},
        {.key = "amort_term", .header = {" ", " ", "Amort", "Term", "(yy-mm)"}, .width = 9, .kind = K::Term,
         .term_rule = &mbs_typed_term, .required = true, .fields = {"amort_years", "amort_months"},
         .classes = {1, 4},
         .on_class_change = {{.cell = D::of("30-00", grid::kYellow), .classes = {1}},
                             {.cell = D::of("25-00", grid::kYellow)}}},
        {.key = "cpr", .header = {" ", " ", " ", "CPR", "(%)"}, .width = 9, .kind = K::Float,
         .float_format = cpr_format, .required = true, .new_row = D::of("10"), .fields = {"cpr"},
         .saves_shown = true, .classes = {1, 2, 4, 6}, .shown_untyped = true,
         .on_class_change = {{.does = CC::Does::Keep, .cell = D::of("10", grid::kYellow)}}},
        {.key = "average_life", .header = {" ", " ", "Average", "Life", "(Yrs)"}, .width = 8, .kind = K::Float,
         .float_format = average_life_format, .required = true, .new_row = na, .fields = {"average_life"},
         .missing_99 = true, .saves_shown = true, .classes = {3, 5, 7}, .shown_untyped = true,
         .on_class_change = {keep}},
        {.key = "window", .header = {" ", " ", "CMO", "Payment Window", "(mm-yy) to (mm-yy)"}, .width = 14,
         .kind = K::Window, .window_rule = &mbs_typed_window, .required = true, .new_row = na,
         .fields = {"window_begin_month", "window_begin_year", "window_end_month", "window_end_year"},
         .classes = {2, 3, 5, 6, 7}, .shown_untyped = true,
         // A CMO-PT keeps only a window that passed its rule.
         .on_class_change = {{.does = CC::Does::KeepTaken, .classes = {2}}, keep}},
        // Shown again as two two-digit numbers when typed, so never blank.
        {.key = "repricing", .header = {" ", " ", "Repricing", "Interval", "(yy-mm)"}, .width = 8,
         .kind = K::Term, .new_row = D::of("", grid::kRed), .fields = {"repricing_years", "repricing_months"}},
        {.key = "reset", .header = {"Initial", "or Next", "Reset", "Date", "(mm-yy)"}, .width = 8,
         .kind = K::MonthYear, .month_year_rule = {.month = kResetRefused, .no_year = kResetRefused, .keeps_focus = true},
         .required = true, .new_row = na, .fields = {"reset_month", "reset_year"}, .classes = {1, 4},
         .shown_untyped = true, .on_class_change = {keep}},
        // Asked for again for a regular CMO and a cleared type.
        {.key = "floor", .header = {" ", " ", " ", "Floor", "(%)"}, .width = 7, .kind = K::Percent,
         .required = true, .fields = {"floor"}, .classes = every_class, .shown_always = true,
         .on_class_change = {{.classes = {5, 7}}, keep}},
        {.key = "annual_cap", .header = {" ", " ", "Annual", "Cap", "(%)"}, .width = 6, .kind = K::Float,
         .float_format = cap_format, .required = true, .new_row = na, .fields = {"annual_cap"},
         .saves_shown = true, .classes = {1}},
        // Every row but an SBA pool's, a row without type too.
        {.key = "lifetime_cap", .header = {" ", "", "Lifetime", "Cap", "(%)"}, .width = 7, .kind = K::Float,
         .float_format = cap_format, .required = true, .fields = {"lifetime_cap"}, .saves_shown = true,
         .classes = {0, 1, 2, 3, 5, 6, 7}, .shown_untyped = true, .on_class_change = {keep}},
    };
    end_holdings_columns(s, {.risk_header = {" ", "Risk", "Weight", "(%)"},
                             .bank_new_row = D::of("0", grid::kRed),
                             .record_flag = true});
    s.edit_on_click_col = p1d::window;
    s.drop_zero_after_negative_zero = true;
    s.record_layout = &vrmbs_layout();
    s.type_col = p1d::type;
    s.class_of_position = [](int position) { return class_of_vr_mbs_index(static_cast<Integer>(position)); };
    s.class_of_text = [](const std::string& text) { return classify_vr_mbs_type(text); };
    s.class_of_no_type = 7;
    s.buttons = holdings_buttons("&Find ID", 1200, true);
    s.import_part = import::ImportPart::P1D;
    return s;
}

VariableRateMbs::VariableRateMbs() : GridScreen(part1d_spec(), mbs_tables().part1d_row_count) {
    on_update([this] { import_update(*this); });
}

VariableRateMbs* part1d_screen() { return static_cast<VariableRateMbs*>(grid_screen_of("Variable_Rate_MBS")); }

ScreenModule part1d_module() {
    return holdings_module<VariableRateMbs>("Variable_Rate_MBS", {.writer = save_pt_1d,
                                                                  .print_writer = save_pt_1d_for_print,
                                                                  .part1 = Part1::D,
                                                                  .rebuild = rebuild_totals_pt_1d,
                                                                  .checks = {{CheckId::pt_1d, check_pt_1d}},
        .rebuild_sources = read_sources_pt_1d});
}

ColumnWidths vr_mbs_class_widths(const grid::Sheet& g) { return class_widths_of(part1d_spec(), g); }

// ---- Loading -------------------------------------------------------------------------

void VariableRateMbs::D_set_list_values() {
    // The two user-named indexes go into the index list under their names of
    // today; the stored number is the position, so a renamed index keeps its
    // rows. A scenario without index.dat has no names yet.
    if (common::data_file_exists("index.dat")) {
        read_other_index_names();
    } else {
        other_index_name_1.clear();
        other_index_name_2.clear();
    }
    mbs_tables().vr_mbs_line_list = statement_line_items(part1d_first_line, part1d_last_line);
    mbs_tables().vr_mbs_type_list = vr_mbs_type_names();
    mbs_tables().vr_mbs_index_list = {"1 year Treasury", "1 year LIBOR", "Prime Rate",      "1mo LIBOR",         "6mo LIBOR",
                         "3mo LIBOR",       "5 year Treasury", "3 year Treasury", other_index_name_1, other_index_name_2};
}

int VariableRateMbs::sort_key_col(int col) {
    return pay_window_sort_col(grid(), row_count(), col, p1d::window, p1d::sort_key);
}

// ---- Cell-edit rules ----------------------------------------------------------------------

void VariableRateMbs::cross_field_rule(int col, int row) {
    grid::Sheet& g = grid();
    switch (col) {
        case p1d::face:
            // A new face value asks for its book value again.
            mark_red(p1d::book, row);
            break;
        case p1d::rsf: rsf_rule(row); break;
        case p1d::average_life:
            if (g.cell(col, row).is_empty()) break;
            if (const RuleMessage refused = check_average_life(rt::csng(g.number(col, row)), mbs_typed_average_life))
                remind(col, row, *refused);
            break;
        case p1d::annual_cap: cap_rule(col, row, "The Annual Cap must be > 0."); break;
        case p1d::lifetime_cap: cap_rule(col, row, "The Maximum Lifetime Rate must be > 0."); break;
        default: break;
    }
}

// Out of -19..4 the column's own bounds have emptied the cell already.
void VariableRateMbs::rsf_rule(int row) {
    grid::Sheet& g = grid();
    if (g.cell(p1d::rsf, row).is_empty() || g.number(p1d::rsf, row) < 0) return;
    const int k = class_of_row(row);
    if (k != 3 && k != 6) return;
    g.update(p1d::rsf, row, [](grid::Cell& cell) { cell.set_text(""); });
    mark_red(p1d::rsf, row);
    forms::beep();
    show_reminder(k == 3 ? "The Rate Sensitivity Factor must be less than zero for inverse CMOs."
                         : "The Rate Sensitivity Factor must be less than zero for inverse CMO-PTs.");
}

// An emptied cap has no value to judge: the column has made it red already.
void VariableRateMbs::cap_rule(int col, int row, const char* message) {
    if (grid().cell(col, row).is_empty()) return;
    if (grid().number(col, row) > 0)
        accept(col, row);
    else
        remind(col, row, message, true);
}

}  // namespace tessaly::alm
