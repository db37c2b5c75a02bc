#include "almgui/business_loans/fixed_rate_mbls.h"

#include <memory>

#include "almgui/business_loans/business_loan_checks.h"
#include "almgui/business_loans/business_loan_files.h"
#include "almgui/business_loans/part1e_writer.h"
#include "almgui/holdings/row_rules.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

namespace c = part1e_col;
namespace m = part1e_method;

Integer part1e_row_count = 0;
TextList part1e_line_list;
TextList part1e_method_list;

namespace {

const TextList& method_names() {
    static const TextList names = {"Amortizing Term", "Balloon",        "Line of Credit",
                                   "Interest Only",   "IntOnlyBalloon", "$ per 100"};
    return names;
}

}  // namespace

GridScreenSpec part1e_spec() {
    GridScreenSpec s;
    s.form_name = "Fixed_Rate_MBLs";
    s.screen = Screen::Fixed_Rate_MBLs;
    s.caption = bank_edition ? "BUSINESS LOANS" : "PART 1:  MEMBER BUSINESS LOANS";
    s.section_label = "E. FIXED-RATE MEMBER BUSINESS LOAN PORTFOLIOS";
    s.bank_section_label = "E. FIXED-RATE COMMERCIAL LOAN PORTFOLIOS";
    s.note = "*Right-click on cell for description; right-click again to condense column.";
    s.part_title = "PART 1E - FIXED-RATE MEMBER BUSINESS LOANS";
    s.draft_question = "Part 1E input has errors or is incomplete.";
    s.data_file = "frmbls.dat";
    s.sheet_file = "frmbls.ss2";
    s.max_rows = 1000;
    s.too_many_rows_message = "Number of loans must be <= 1000.";
    s.clear_all_question = "Are you sure you want to delete ALL entries in this screen?";
    s.header_height = 40;
    s.layout = GridLayout{.fit = {.extra_height = 2700, .screen_width_margin = 500, .screen_height_margin = 2000},
                          .buttons_above_bottom = 1700,
                          .note_below_buttons = 600,
                          .note_under = std::nullopt,
                          .window_left_shift = -50};
    using K = CellKind;
    using D = NewRowDefault;
    const D na = D::not_applicable();
    // The term columns by the methods they serve; the class of a row is its
    // method's position (0 for none, which takes the original term only).
    auto term = [&](const char* key, std::vector<std::string> header, std::vector<std::string> fields,
                    std::vector<int> methods, D new_row) {
        return GridColumn{.key = key, .header = std::move(header), .width = 9, .kind = K::Picture, .mask = "99-99",
                          .new_row = std::move(new_row), .fields = std::move(fields),
                          .classes = std::move(methods)};
    };
    s.columns = {
        {.key = "loan_type", .header = {" ", " ", "Loan", "Type*"}, .width = 22, .kind = K::Text, .max_length = 24,
         .required = true, .fields = {"loan_type"}},
        {.key = "line", .header = {" ", " ", "Line", "No.*"}, .width = 24, .kind = K::List,
         .items = &part1e_line_list, .required = true, .fields = {"line"}, .first_line = part1e_first_line},
        {.key = "balance", .header = {" ", "Account", "Balance", "($000s)"}, .width = 9, .kind = K::Amount,
         .required = true, .fields = {"balance"}},
        {.key = "method", .header = {" ", "Method", "of", "Repayment"}, .width = 15, .kind = K::List,
         .items = &part1e_method_list, .required = true, .fields = {"method"}, .lowered_to_list = true},
        // Saved as the figure it shows; 0 in a row of another method.
        {.key = "per_100", .header = {" ", "$", "Per", "100"}, .width = 6, .kind = K::Percent, .new_row = na,
         .fields = {"per_100"}, .saves_shown = true, .classes = {m::per_100}},
        term("original_term", {" ", "Original", "Term", "(yy-mm)"}, {"original_years", "original_months"},
             {0, m::amortizing, m::balloon, m::line_of_credit, m::interest_only, m::io_balloon}, D::of("20-00")),
        term("io_term", {" ", "Interest", "Only Term", "(yy-mm)"}, {"io_years", "io_months"},
             {m::interest_only, m::io_balloon}, na),
        term("balloon_term", {" ", "Balloon", "Term", "(yy-mm)"}, {"balloon_years", "balloon_months"},
             {m::balloon, m::io_balloon}, na),
        {.key = "yield", .header = {" ", " ", "Average", "Yield(%)"}, .width = 7, .kind = K::Rate, .required = true,
         .fields = {"yield"}},
        // Emptied it is a factor of 0; outside 0..2 it is emptied, red.
        {.key = "rsf", .header = {" ", "Rate", "Sen.", "Factor"}, .width = 6, .kind = K::Factor,
         .bounds = Bounds{0, 2}, .new_row = D::of("0.5"), .fields = {"rsf"}},
        {.key = "first_offered", .header = {"Date", "First", "Offered", "(mm-yy)"}, .width = 9, .kind = K::Picture,
         .mask = "99-99", .required = true, .fields = {"offered_month", "offered_year"}},
        {.key = "prepayment", .header = {" ", "Prepay-", "ment", "Rate(%)"}, .width = 7, .kind = K::Percent,
         .new_row = D::of("0"), .fields = {"prepayment"}},
        // Both editions load the stored weight; the credit-union edition
        // shows it in a column of width 0 and saves 0.
        {.key = "risk_weight", .header = {" ", "Risk", "Weight", "(%)"}, .width = 0, .bank_width = 8,
         .kind = K::Percent, .required = true, .new_row = na, .bank_new_row = D::empty(),
         .fields = {"risk_weight"}, .bank_only = true},
        {.key = "sort_key", .kind = K::Hidden, .new_row = D::of("0")},
        {.key = "position", .kind = K::Hidden, .new_row = D::of("0")},
    };
    s.first_hidden_col = c::sort_key;
    s.position_col = c::position;
    s.last_input_col = c::prepayment;
    s.bank_last_input_col = c::risk_weight;
    s.record_layout = &frmbls_layout();
    s.type_col = c::method;
    s.class_of_position = [](int position) { return position < 1 ? 0 : position; };
    s.buttons = {
        {ButtonRole::AddRow, "Command3", "&Add Row", 1400},
        {ButtonRole::Find, "Command6", "&Find Loan Type", 1800},
        {ButtonRole::DeleteRow, "Command4", "&Delete Row", 1400},
        {ButtonRole::ClearAll, "Command5", "&Clear All Rows", 1575},
        {ButtonRole::Save, "Command2", "&Save", 1200},
        {ButtonRole::Close, "Command1", "&Close", 1200},
    };
    return s;
}

FixedRateMbls::FixedRateMbls() : GridScreen(part1e_spec(), part1e_row_count) {}

FixedRateMbls* part1e_screen() { return static_cast<FixedRateMbls*>(grid_screen_of("Fixed_Rate_MBLs")); }

ScreenModule part1e_module() {
    ScreenModule mod = grid_screen_module("Fixed_Rate_MBLs", [] { return std::make_unique<FixedRateMbls>(); });
    mod.writer = save_pt_1e;
    mod.print_writer = save_pt_1e_for_print;
    mod.part1 = Part1::E;
    mod.rebuild = rebuild_totals_pt_1e;
    mod.checks = {{CheckId::pt_1e, check_pt_1e}};
    return mod;
}

void FixedRateMbls::set_cell_to_term(int col, int row, Long first, Long second) {
    put_text(col, row, common::format_pair_00(static_cast<Integer>(first), static_cast<Integer>(second)));
    grid().set_back_color(col, row, grid::kWhite);
    grid().set_fore_color(col, row, grid::kBlack);
}

// ---- Loading ----------------------------------------------------------------------

void FixedRateMbls::D_set_list_values() {
    // Reread each time: the chart of accounts may have renamed a line.
    read_finance_titles();
    part1e_line_list.clear();
    for (int n = part1e_first_line; n <= part1e_last_line; ++n)
        part1e_line_list.push_back(std::to_string(n) + "  *" + finance_title[static_cast<size_t>(n)]);
    part1e_method_list = method_names();
}

void FixedRateMbls::row_loaded(int r, const HoldingsRecord&) {
    put_number(c::sort_key, r, 0);
    put_number(c::position, r, static_cast<Single>(r));
}

// ---- Cell-edit rules --------------------------------------------------------------

void FixedRateMbls::method_changed(int row) {
    const int method = list_index(grid().text(c::method, row), part1e_method_list);
    if (method == 0) return;
    auto na = [&](std::initializer_list<int> cols) {
        for (int col : cols) put_not_applicable(col, row);
    };
    // A term the new method needs afresh starts as a red 00-00.
    auto to_enter = [&](int col) {
        set_cell_to_term(col, row, 0, 0);
        mark_red(col, row);
    };
    if (method == m::per_100) {
        put_number(c::per_100, row, std::nullopt);
        mark_red(c::per_100, row);
        na({c::original_term, c::io_term, c::balloon_term});
        return;
    }
    na({c::per_100});
    // The original term survives a change between term methods.
    if (grid().back_color(c::original_term, row) == grid::kDarkGrey) {
        set_cell_to_term(c::original_term, row, 20, 0);
        accept(c::original_term, row);
    }
    if (method == m::interest_only || method == m::io_balloon)
        to_enter(c::io_term);
    else
        na({c::io_term});
    if (method == m::balloon || method == m::io_balloon)
        to_enter(c::balloon_term);
    else
        na({c::balloon_term});
}

void FixedRateMbls::cross_field_rule(int col, int row) {
    const std::string text = grid().text(col, row);
    switch (col) {
        case c::method: method_changed(row); break;
        case c::original_term:
        case c::io_term:
        case c::balloon_term:
            if (const RuleMessage refused =
                    check_term(term_of_text(text), {.over_60_years = "The Term must be <=  " +
                                                                     rt::format(Long(60), "00") + " years.",
                                                    .zero = "The Term must be > 0.",
                                                    .months = "The number of months must be < 12"}))
                remind(col, row, *refused);
            break;
        case c::first_offered: {
            const MonthYear date = month_year_of_text(text);
            if (date.key() > statement_date_key)
                remind(col, row, "The Origination Date must be on or before the Financial Statement Date.");
            else if (const RuleMessage refused =
                         check_month(date.month, "The number of months must be between 1 and 12"))
                remind(col, row, *refused);
            break;
        }
        default: break;
    }
}

}  // namespace tessaly::alm
