#include "almgui/business_loans/variable_rate_mbls.h"

#include <memory>

#include "almgui/business_loans/business_loan_checks.h"
#include "almgui/business_loans/business_loan_files.h"
#include "almgui/business_loans/part1f_writer.h"
#include "almgui/holdings/row_rules.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

namespace fc = part1f_col;
namespace fm = part1f_method;

Integer part1f_row_count = 0;
TextList part1f_line_list;
TextList part1f_method_list;
TextList part1f_repricing_basis_list;
TextList part1f_repricing_interval_list;

namespace {

const std::vector<int> kLines = {37, 38, 39, 40, 44};

bool uses(std::initializer_list<int> methods, int method) {
    for (int k : methods)
        if (k == method) return true;
    return false;
}

}  // namespace

GridScreenSpec part1f_spec() {
    GridScreenSpec s;
    s.form_name = "Variable_Rate_MBLs";
    s.screen = Screen::Variable_Rate_MBLs;
    s.caption = bank_edition ? "BUSINESS LOANS" : "PART 1:  MEMBER BUSINESS LOANS";
    s.section_label = "F. VARIABLE-RATE MEMBER BUSINESS LOAN PORTFOLIOS";
    s.bank_section_label = "F. VARIABLE-RATE COMMERCIAL LOANS";
    s.note = "*Right-click on cell for description; right-click again to condense column.";
    s.part_title = "PART 1F - VARIABLE-RATE MEMBER BUSINESS LOANS";
    s.draft_question = "Part 1F input has errors or is incomplete.";
    s.data_file = "vrmbls.dat";
    s.sheet_file = "vrmbls.ss2";
    s.max_rows = 1000;
    s.too_many_rows_message = "Number of loans must be <= 1000.";
    s.clear_all_question = "Are you sure you want to delete ALL entries in this screen?";
    s.header_height = 40;
    s.layout = GridLayout{.fit = {.extra_height = 2700, .screen_width_margin = 500, .screen_height_margin = 2000},
                          .buttons_above_bottom = 1700,
                          .note_below_buttons = 600,
                          .note_under = ButtonRole::AddRow};
    using K = CellKind;
    using D = NewRowDefault;
    const D na = D::not_applicable();
    auto term = [&](const char* key, std::vector<std::string> header, std::vector<std::string> fields,
                    std::vector<int> methods, D new_row) {
        return GridColumn{.key = key, .header = std::move(header), .width = 9, .kind = K::Picture, .mask = "99-99",
                          .new_row = std::move(new_row), .fields = std::move(fields),
                          .classes = std::move(methods)};
    };
    auto rate = [&](const char* key, std::vector<std::string> header, K kind, const char* value) {
        return GridColumn{.key = key, .header = std::move(header), .width = 7, .kind = kind,
                          .new_row = D::of(value), .fields = {key}};
    };
    s.columns = {
        {.key = "loan_type", .header = {" ", " ", "Loan", "Type*"}, .width = 22, .kind = K::Text, .max_length = 24,
         .required = true, .fields = {"loan_type"}},
        {.key = "line", .header = {" ", " ", "Line", "No.*"}, .width = 24, .kind = K::List,
         .items = &part1f_line_list, .required = true, .fields = {"line"}, .item_lines = kLines},
        {.key = "balance", .header = {" ", "Account", "Balance", "($000s)"}, .width = 9, .kind = K::Amount,
         .required = true, .fields = {"balance"}},
        {.key = "method", .header = {" ", "Method", "of", "Repayment"}, .width = 17, .kind = K::List,
         .items = &part1f_method_list, .required = true, .fields = {"method"}, .lowered_to_list = true},
        {.key = "per_100", .header = {" ", "$", "Per", "100"}, .width = 6, .kind = K::Percent, .new_row = na,
         .fields = {"per_100"}, .saves_shown = true, .classes = {fm::per_100}},
        term("original_term", {" ", "Original", "Term", "(yy-mm)"}, {"original_years", "original_months"},
             {0, 1, 2, 3, 4, 5, 6, 7}, D::of("20-00")),
        term("fixed_term", {"Fixed-", "Rate", "Term", "(yy-mm)"}, {"fixed_years", "fixed_months"},
             {fm::hybrid, fm::hybrid_io, fm::hybrid_io_balloon}, na),
        term("io_term", {" ", "Interest", "Only Term", "(yy-mm)"}, {"io_years", "io_months"},
             {fm::interest_only, fm::hybrid_io, fm::hybrid_io_balloon}, na),
        term("balloon_term", {" ", "Balloon", "Term", "(yy-mm)"}, {"balloon_years", "balloon_months"},
             {fm::balloon, fm::hybrid_io_balloon}, na),
        {.key = "yield", .header = {" ", " ", "Average", "Yield(%)"}, .width = 7, .kind = K::Rate, .required = true,
         .fields = {"yield"}},
        {.key = "rsf", .header = {" ", "Rate", "Sen.", "Factor"}, .width = 6, .kind = K::Factor,
         .bounds = Bounds{0, 2}, .new_row = D::of("1"), .fields = {"rsf"}},
        {.key = "first_offered", .header = {"Date", "First", "Offered", "(mm-yy)"}, .width = 9, .kind = K::Picture,
         .mask = "99-99", .required = true, .fields = {"offered_month", "offered_year"}},
        // The basis and the interval hold two fields each, written as the
        // basis says: the screen loads them and the writer saves them.
        {.key = "basis", .header = {"Anniv. or", "Calendar", "Repricing", "w/1st Mo"}, .width = 9, .kind = K::List,
         .items = &part1f_repricing_basis_list, .required = true},
        {.key = "interval", .header = {" ", "Repricing", "Interval", "(yy-mm)"}, .width = 8, .kind = K::Picture,
         .mask = "99-99", .new_row = na},
        rate("annual_cap", {" ", " ", "Annual", "Cap(%)"}, K::Percent, "2"),
        rate("lifetime_rate", {" ", "Maximum", "Lifetime", "Rate(%)"}, K::Percent, "18"),
        rate("floor", {" ", " ", "Floor", "(%)"}, K::Rate, "0"),
        rate("prepayment", {" ", "Prepay-", "ment", "Rate(%)"}, K::Percent, "0"),
        {.key = "risk_weight", .header = {" ", "Risk", "Weight", "(%)"}, .width = 0, .bank_width = 8,
         .kind = K::Percent, .required = true, .new_row = na, .bank_new_row = D::empty(),
         .fields = {"risk_weight"}, .bank_only = true},
        {.key = "sort_key", .kind = K::Hidden, .new_row = D::of("0")},
        {.key = "position", .kind = K::Hidden, .new_row = D::of("0")},
    };
    s.first_hidden_col = fc::sort_key;
    s.position_col = fc::position;
    s.last_input_col = fc::prepayment;
    s.bank_last_input_col = fc::risk_weight;
    s.record_layout = &vrmbls_layout();
    s.type_col = fc::method;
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

VariableRateMbls::VariableRateMbls() : GridScreen(part1f_spec(), part1f_row_count) {}

VariableRateMbls* part1f_screen() {
    return static_cast<VariableRateMbls*>(grid_screen_of("Variable_Rate_MBLs"));
}

ScreenModule part1f_module() {
    ScreenModule mod =
        grid_screen_module("Variable_Rate_MBLs", [] { return std::make_unique<VariableRateMbls>(); });
    mod.writer = save_pt_1f;
    mod.print_writer = save_pt_1f_for_print;
    mod.part1 = Part1::F;
    mod.rebuild = rebuild_totals_pt_1f;
    mod.checks = {{CheckId::pt_1f, check_pt_1f}};
    return mod;
}

// ---- Cell makers ------------------------------------------------------------------

void VariableRateMbls::set_cell_to_term(int col, int row, Long first, Long second) {
    set_cell_to_picture(grid(), col, row, "99-99",
                        common::format_pair_00(static_cast<Integer>(first), static_cast<Integer>(second)));
    grid().set_back_color(col, row, grid::kWhite);
    grid().set_fore_color(col, row, grid::kBlack);
}

void VariableRateMbls::set_cell_to_repricing_basis_list(int row, Integer basis, Integer month) {
    put_item(fc::basis, row, basis == 1 ? 1 : basis > 0 ? month + 1 : 0);
}

void VariableRateMbls::set_cell_to_repricing_interval_list(int row, int item) {
    set_cell_to_list(grid(), fc::interval, row, part1f_repricing_interval_list, item);
    grid().set_back_color(fc::interval, row, grid::kWhite);
    grid().set_fore_color(fc::interval, row, grid::kBlack);
}

// ---- Loading ----------------------------------------------------------------------

void VariableRateMbls::D_set_list_values() {
    read_finance_titles();
    part1f_line_list.clear();
    for (int n : kLines) part1f_line_list.push_back(std::to_string(n) + "  *" + finance_title[static_cast<size_t>(n)]);
    part1f_method_list = {"Amortizing Term", "Balloon", "Line of Credit",       "Interest Only",
                          "Hybrid",          "Hybrid Int. Only", "Hyb Int Only Balloon", "$ per 100"};
    part1f_repricing_basis_list = {"Anniv.",   "Cal.-Jan", "Cal.-Feb", "Cal.-Mar", "Cal.-Apr",
                                   "Cal.-May", "Cal.-Jun", "Cal.-Jul", "Cal.-Aug", "Cal.-Sep",
                                   "Cal.-Oct", "Cal.-Nov", "Cal.-Dec"};
    part1f_repricing_interval_list = {"   00-01", "   00-03", "   00-06", "   01-00"};
}

void VariableRateMbls::row_loaded(int r, const HoldingsRecord& record) {
    const VrmblsRecord loan = vrmbls_record(record);
    set_cell_to_repricing_basis_list(r, loan.repricing_basis, loan.repricing_month);
    if (loan.repricing_basis == 1) {
        set_cell_to_term(fc::interval, r, loan.repricing_interval.years, loan.repricing_interval.months);
    } else {
        // Any month count but 1, 3 and 6 shows the yearly interval.
        const Integer months = loan.repricing_interval.months;
        set_cell_to_repricing_interval_list(r, months == 1 ? 1 : months == 3 ? 2 : months == 6 ? 3 : 4);
    }
    put_number(fc::sort_key, r, 0);
    put_number(fc::position, r, static_cast<Single>(r));
}

// ---- Cell-edit rules --------------------------------------------------------------

void VariableRateMbls::method_changed(int row) {
    const int method = list_index(grid().text(fc::method, row), part1f_method_list);
    if (method == 0) return;
    if (method == fm::per_100) {
        put_number(fc::per_100, row, std::nullopt);
        mark_red(fc::per_100, row);
        for (int col : {fc::original_term, fc::fixed_term, fc::io_term, fc::balloon_term}) put_not_applicable(col, row);
        return;
    }
    put_not_applicable(fc::per_100, row);
    // The original term survives a change between term methods; every other
    // term the new method uses is entered afresh.
    if (grid().back_color(fc::original_term, row) == grid::kDarkGrey) {
        set_cell_to_term(fc::original_term, row, 20, 0);
        accept(fc::original_term, row);
    }
    const struct {
        int col;
        std::initializer_list<int> methods;
    } terms[] = {
        {fc::fixed_term, {fm::hybrid, fm::hybrid_io, fm::hybrid_io_balloon}},
        {fc::io_term, {fm::interest_only, fm::hybrid_io, fm::hybrid_io_balloon}},
        {fc::balloon_term, {fm::balloon, fm::hybrid_io_balloon}},
    };
    for (const auto& t : terms) {
        if (uses(t.methods, method)) {
            set_cell_to_term(t.col, row, 0, 0);
            mark_red(t.col, row);
        } else {
            put_not_applicable(t.col, row);
        }
    }
}

// A new interval must be entered after every change of the basis.
void VariableRateMbls::basis_changed(int row) {
    if (list_index(grid().text(fc::basis, row), part1f_repricing_basis_list) == 1) {
        set_cell_to_term(fc::interval, row, 0, 0);
        grid().set_text(fc::interval, row, "  -  ");
    } else {
        set_cell_to_repricing_interval_list(row, 0);
    }
    mark_red(fc::interval, row);
}

void VariableRateMbls::interval_changed(int row) {
    if (grid().text(fc::basis, row) != "Anniv.") {
        accept(fc::interval, row);
        return;
    }
    const Term t = term_of_text(grid().text(fc::interval, row));
    if (t.years > 30 || (t.years == 30 && t.months > 0))
        remind(fc::interval, row, "The Repricing Term must be <= 30 years.");
    else if (t.years == 0 && t.months == 0)
        remind(fc::interval, row, "The repricing term must be > 0.");
    else if (t.months > 11)
        remind(fc::interval, row, "The number of months must be < 12");
    else
        accept(fc::interval, row);
}

void VariableRateMbls::cross_field_rule(int col, int row) {
    const std::string text = grid().text(col, row);
    switch (col) {
        case fc::method: method_changed(row); break;
        case fc::original_term:
        case fc::fixed_term:
        case fc::io_term:
        case fc::balloon_term:
            if (const RuleMessage refused =
                    check_term(term_of_text(text), {.over_60_years = "The Term must be <=  " +
                                                                     rt::format(Long(60), "00") + " years.",
                                                    .zero = "The Term must be > 0.",
                                                    .months = "The number of months must be < 12"}))
                remind(col, row, *refused);
            break;
        case fc::first_offered: {
            const MonthYear date = month_year_of_text(text);
            if (date.key() > statement_date_key)
                remind(col, row, "The Origination Date must be on or before the Financial Statement Date.");
            else if (const RuleMessage refused =
                         check_month(date.month, "The number of months must be between 1 and 12"))
                remind(col, row, *refused);
            break;
        }
        case fc::basis: basis_changed(row); break;
        case fc::interval: interval_changed(row); break;
        default: break;
    }
}

}  // namespace tessaly::alm
