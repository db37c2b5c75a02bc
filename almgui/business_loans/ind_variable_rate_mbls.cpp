#include "almgui/business_loans/ind_variable_rate_mbls.h"

#include <memory>

#include "almgui/business_loans/business_loan_checks.h"
#include "almgui/business_loans/business_loan_files.h"
#include "almgui/business_loans/business_loan_writer.h"
#include "almgui/business_loans/loan_import.h"
#include "almgui/business_loans/part1h_writer.h"
#include "almgui/business_loans/variable_rate_mbls.h"
#include "almgui/core/check_vocabulary.h"
#include "almgui/statement/line_data.h"

namespace tessaly::alm {

namespace c = part1h_col;
// The same eight methods as the portfolios of Part 1F.
namespace m = part1f_method;

// The frame both grids share finds these columns by their 1F numbers.
static_assert(c::method == part1f_col::method && c::prepayment == part1f_col::prepayment &&
              c::risk_weight == part1f_col::risk_weight && c::import_mark == part1f_col::sort_key &&
              c::position == part1f_col::position && c::annual_cap == part1f_col::annual_cap);

Integer part1h_row_count = 0;
TextList part1h_line_list;
TextList part1h_method_list;

GridScreenSpec part1h_spec() {
    GridScreenSpec s;
    s.form_name = "Ind_Variable_Rate_MBLs";
    s.screen = Screen::Ind_Variable_Rate_MBLs;
    s.caption = bank_edition ? "COMMERCIAL LOANS" : "PART 1:  MEMBER BUSINESS LOANS";
    s.section_label = "H. VARIABLE-RATE INDIVIDUAL MEMBER BUSINESS LOANS";
    s.bank_section_label = "H. VARIABLE-RATE INDIVIDUAL COMMERCIAL LOANS";
    s.part_title = "PART 1H - VARIABLE-RATE INDIVIDUAL MEMBER BUSINESS LOANS";
    s.bank_part_title = "PART 1H - VARIABLE-RATE INDIVIDUAL COMMERCIAL LOANS";
    s.draft_question = "Part 1H input has errors or is incomplete.";
    s.data_file = "ivrmbls.dat";
    s.sheet_file = "ivrmbls.ss2";
    s.max_rows = individual_loan_rows;
    s.too_many_rows_message = "Number of loans must be <= 5000.";
    set_variable_rate_loan_frame(s, {ButtonRole::Find, "Command6", "&Find Loan", 1200});
    s.buttons.insert(s.buttons.begin(), {ButtonRole::Update, "Command7", "&Update with Imported Data", 2895});
    using K = CellKind;
    using D = NewRowDefault;
    using Change = ClassChange;
    const D na = D::not_applicable();
    // A term column serves the methods given; a method change makes the
    // cells of the others not apply and, in its own, gives a term to enter
    // (red 00-00) - the original term keeps one it had.
    const Change enter_term{.does = Change::Does::Reset, .cell = D::of("00-00", grid::kRed)};
    auto term = [&](const char* key, std::vector<std::string> header, const char* field, std::vector<int> methods,
                    D new_row, Change change) {
        const std::string f = field;
        return GridColumn{.key = key, .header = std::move(header), .width = 9, .kind = K::Term,
                          .term_rule = &typed_loan_term_messages(), .new_row = std::move(new_row),
                          .fields = {f + "_years", f + "_months"}, .classes = std::move(methods),
                          .shown_always = true, .on_class_change = {std::move(change)}};
    };
    s.columns = {
        {.key = "loan_id", .header = {" ", " ", "Loan", "ID Number*"}, .width = 22, .kind = K::Text,
         .max_length = 24, .required = true, .fields = {"loan_id"}},
        {.key = "line", .header = {" ", " ", "Line", "No.*"}, .width = 24, .kind = K::List,
         .items = &part1h_line_list, .required = true, .fields = {"line"}, .item_lines = variable_rate_lines()},
        {.key = "balance", .header = {" ", "Account", "Balance", "($000s)"}, .width = 9, .kind = K::Amount,
         .required = true, .fields = {"balance"}},
        {.key = "method", .header = {" ", "Method", "of", "Repayment"}, .width = 17, .kind = K::List,
         .items = &part1h_method_list, .required = true, .fields = {"method"}, .lowered_to_list = true},
        {.key = "per_100", .header = {" ", "$", "Per", "100"}, .width = 6, .kind = K::Percent, .new_row = na,
         .fields = {"per_100"}, .saves_shown = true, .classes = {m::per_100}, .shown_always = true,
         .on_class_change = {{.does = Change::Does::Reset}}},
        {.key = "originated", .header = {"Loan", "Origination", "Date", "(mm-yy)"}, .width = 9,
         .kind = K::MonthYear,
         .month_year_rule = {.after_statement =
                                 "The Origination Date must be on or before the Financial Statement Date.",
                             .month = "The number of months must be between 1 and 12"},
         .required = true, .fields = {"originated_month", "originated_year"}},
        term("original_term", {"Loan ", "Original", "Term", "(yy-mm)"}, "original", {0, 1, 2, 3, 4, 5, 6, 7},
             D::of("20-00"), {.does = Change::Does::Keep, .cell = D::of("20-00", grid::kYellow)}),
        term("fixed_term", {"Fixed-", "Rate", "Term", "(yy-mm)"}, "fixed", {m::hybrid, m::hybrid_io, m::hybrid_io_balloon},
             na, enter_term),
        term("io_term", {"Interest-", "Only", "Term", "(yy-mm)"}, "io",
             {m::interest_only, m::hybrid_io, m::hybrid_io_balloon}, na, enter_term),
        term("balloon_term", {" ", "Balloon", "Term", "(yy-mm)"}, "balloon", {m::balloon, m::hybrid_io_balloon}, na,
             enter_term),
        {.key = "loan_rate", .header = {" ", "Loan", "Rate", "(%)"}, .width = 7, .kind = K::Rate, .required = true,
         .fields = {"loan_rate"}},
        {.key = "rsf", .header = {" ", "Rate", "Sen.", "Factor"}, .width = 6, .kind = K::Factor,
         .bounds = Bounds{0, 2}, .new_row = D::of("1"), .fields = {"rsf"}},
        {.key = "first_repricing", .header = {"1st", "Repricing", "Date", "(mm-yy)"}, .width = 9,
         .kind = K::MonthYear, .required = true, .fields = {"repricing_month", "repricing_year"}},
        {.key = "interval", .header = {" ", "Repricing", "Interval", "(yy-mm)"}, .width = 8, .kind = K::Term,
         .term_rule = &repricing_interval_messages(), .required = true,
         .fields = {"interval_years", "interval_months"}},
    };
    for (GridColumn& gc : variable_rate_cap_columns({" ", "Annual", "Cap", "(%)"})) s.columns.push_back(std::move(gc));
    s.columns[c::import_mark - 1].key = "import_mark";
    s.record_layout = &ivrmbls_layout();
    // The method's cells change by the columns' methods.
    s.class_of_text = [](const std::string& text) { return static_cast<int>(list_index(text, part1h_method_list)); };
    s.import_part = import::ImportPart::P1H;
    s.import_reminder =
        "Imported MBL updates are available, select the \"Update with Imported Data\" button in the next screen.";
    return s;
}

IndVariableRateMbls::IndVariableRateMbls() : GridScreen(part1h_spec(), part1h_row_count) {
    // Offered only while staged loans wait; the opening's check enables it.
    button(ButtonRole::Update).set_enabled(false);
    button(ButtonRole::Update).on_click = [this] {
        if (is_open()) update_part1h_with_imported_data(*this);
    };
}

IndVariableRateMbls* part1h_screen() {
    return static_cast<IndVariableRateMbls*>(grid_screen_of("Ind_Variable_Rate_MBLs"));
}

ScreenModule part1h_module() {
    ScreenModule mod =
        grid_screen_module("Ind_Variable_Rate_MBLs", [] { return std::make_unique<IndVariableRateMbls>(); });
    mod.writer = save_pt_1h;
    mod.print_writer = save_pt_1h_for_print;
    mod.part1 = Part1::H;
    mod.rebuild = rebuild_totals_pt_1h;
    mod.checks = {{CheckId::pt_1h, check_pt_1h}};
    return mod;
}

// ---- Loading ----------------------------------------------------------------------

void IndVariableRateMbls::D_set_list_values() {
    read_finance_titles();
    part1h_line_list = variable_rate_line_items();
    part1h_method_list = variable_rate_method_names();
    // Every opening judges its own loans (a draft sheet loads none).
    matured_ = false;
}

void IndVariableRateMbls::row_loaded(int r, const HoldingsRecord& record) {
    const IvrmblsRecord loan = ivrmbls_record(record);
    const Long elapsed = months_before_statement(loan.originated.month, loan.originated.year);
    const int method = std::min<int>(loan.method, m::per_100);
    auto matured = [&](int term_col) {
        mark_red(term_col, r);
        mark_red(c::originated, r);
        matured_ = true;
    };
    if (method >= m::amortizing && method < m::per_100 && loan.original_term.total_months() <= elapsed)
        matured(c::original_term);
    if ((method == m::balloon || method == m::hybrid_io_balloon) && loan.balloon_term.total_months() <= elapsed)
        matured(c::balloon_term);
    put_number(c::import_mark, r, 0);
    put_number(c::position, r, static_cast<Single>(r));
}

void IndVariableRateMbls::after_load() {
    if (matured_) show_reminder(matured_loans_reminder);
}

}  // namespace tessaly::alm
