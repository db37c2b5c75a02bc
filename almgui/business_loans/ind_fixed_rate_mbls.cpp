#include "almgui/business_loans/ind_fixed_rate_mbls.h"

#include <memory>

#include "almgui/business_loans/business_loan_checks.h"
#include "almgui/business_loans/business_loan_files.h"
#include "almgui/business_loans/business_loan_writer.h"
#include "almgui/business_loans/part1g_writer.h"
#include "almgui/holdings/holdings_writer.h"

namespace tessaly::alm {

namespace c = part1g_col;
namespace m = part1g_method;

TextList part1g_line_list;
TextList part1g_method_list;

GridScreenSpec part1g_spec() {
    GridScreenSpec s;
    s.form_name = "Ind_Fixed_Rate_MBLs";
    s.screen = Screen::Ind_Fixed_Rate_MBLs;
    s.caption = bank_edition ? "COMMERCIAL LOANS" : "PART 1:  MEMBER BUSINESS LOANS";
    s.section_label = "G. FIXED-RATE INDIVIDUAL MEMBER BUSINESS LOANS";
    s.bank_section_label = "G. FIXED-RATE INDIVIDUAL COMMERCIAL LOANS";
    s.note = "*Right-click on cell for description; right-click again to condense column.";
    s.part_title = "PART 1G - FIXED-RATE INDIVIDUAL MEMBER BUSINESS LOANS";
    s.bank_part_title = "PART 1G - FIXED-RATE INDIVIDUAL COMMERCIAL LOANS";
    s.draft_question = "Part 1G input has errors or is incomplete.";
    s.data_file = "ifrmbls.dat";
    s.sheet_file = "ifrmbls.ss2";
    s.max_rows = 5000;
    s.too_many_rows_message = "Number of loans must be <= 5000.";
    s.clear_all_question = "Are you sure you want to delete ALL entries in this screen?";
    s.header_height = 40;
    s.layout = GridLayout{.fit = {.extra_height = 2700, .screen_width_margin = 500, .screen_height_margin = 2000},
                          .buttons_above_bottom = 1700,
                          .note_below_buttons = 600,
                          .note_under = ButtonRole::AddRow};
    s.maturity_reminder = matured_loans_reminder;
    s.import_part = import::ImportPart::P1G;
    s.import_reminder =
        "Imported MBL updates are available, select the \"Update with Imported Data\" button in the next screen.";
    using K = CellKind;
    using D = NewRowDefault;
    const D na = D::not_applicable();
    // The class of a row is its method's position; the method gives the row
    // its terms (a term that stays keeps its entry) and its $-per-100 figure.
    const std::vector<int> term_methods = {m::amortizing, m::balloon, m::line_of_credit, m::interest_only,
                                           m::io_balloon};
    const std::vector<ClassChange> entered_afresh = {{.does = ClassChange::Does::Reset,
                                                      .cell = D::of("00-00", grid::kRed)}};
    auto term = [&](const char* key, std::vector<std::string> header, std::vector<std::string> fields,
                    std::vector<int> methods, D new_row, std::vector<ClassChange> on_change) {
        return GridColumn{.key = key, .header = std::move(header), .width = 9, .kind = K::Term,
                          .term_rule = &typed_loan_term(), .new_row = std::move(new_row),
                          .fields = std::move(fields), .classes = std::move(methods), .shown_always = true,
                          .on_class_change = std::move(on_change)};
    };
    // A stored method 0 (none chosen) keeps its original term.
    std::vector<int> original_methods = term_methods;
    original_methods.insert(original_methods.begin(), 0);
    s.columns = {
        {.key = "loan_id", .header = {" ", " ", "Loan", "ID Number*"}, .width = 22, .kind = K::Text,
         .max_length = 24, .required = true, .fields = {"loan_id"}},
        {.key = "line", .header = {" ", " ", "Line", "No.*"}, .width = 24, .kind = K::List,
         .items = &part1g_line_list, .required = true, .fields = {"line"}, .first_line = part1g_first_line},
        {.key = "balance", .header = {" ", "Account", "Balance", "($000s)"}, .width = 9, .kind = K::Amount,
         .required = true, .fields = {"balance"}},
        {.key = "method", .header = {" ", "Method", "of", "Repayment"}, .width = 15, .kind = K::List,
         .items = &part1g_method_list, .required = true, .fields = {"method"}, .lowered_to_list = true},
        // Saved as the figure it shows; 0 in a row of another method.
        {.key = "per_100", .header = {" ", "$", "Per", "100"}, .width = 6, .kind = K::Percent, .new_row = na,
         .fields = {"per_100"}, .saves_shown = true, .classes = {m::per_100}, .shown_always = true,
         .on_class_change = {{.does = ClassChange::Does::Reset, .cell = D::empty()}}},
        {.key = "originated", .header = {"Loan", "Origination", "Date", "(mm-yy)"}, .width = 9,
         .kind = K::MonthYear, .month_year_rule = typed_loan_date(), .required = true,
         .fields = {"originated_month", "originated_year"}},
        term("original_term", {" Loan", "Original", "Term", "(yy-mm)"}, {"original_years", "original_months"},
             original_methods, D::of("20-00"),
             {{.does = ClassChange::Does::Keep, .cell = D::of("20-00", grid::kYellow)}}),
        term("io_term", {"Interest-", "Only", "Term", "(yy-mm)"}, {"io_years", "io_months"},
             {m::interest_only, m::io_balloon}, na, entered_afresh),
        term("balloon_term", {" ", "Balloon", "Term", "(yy-mm)"}, {"balloon_years", "balloon_months"},
             {m::balloon, m::io_balloon}, na, entered_afresh),
        {.key = "loan_rate", .header = {" ", "Loan", "Rate", "(%)"}, .width = 7, .kind = K::Rate,
         .required = true, .fields = {"loan_rate"}},
        // Emptied it is a factor of 0; outside 0..2 it is emptied, red.
        {.key = "rsf", .header = {" ", "Rate", "Sen.", "Factor"}, .width = 6, .kind = K::Factor,
         .bounds = Bounds{0, 2}, .new_row = D::of("0.5"), .fields = {"rsf"}},
        {.key = "prepayment", .header = {" ", "Prepay-", "ment", "Rate(%)"}, .width = 7, .kind = K::Percent,
         .new_row = D::of("0"), .fields = {"prepayment"}},
        // Both editions load the stored weight; the credit-union edition
        // shows it in a column of width 0 and saves 0.
        {.key = "risk_weight", .header = {" ", "Risk", "Weight", "(%)"}, .width = 0, .bank_width = 8,
         .kind = K::Percent, .required = true, .new_row = na, .bank_new_row = D::empty(),
         .fields = {"risk_weight"}, .bank_only = true},
        // Set on the rows an update with imported loans matched or added.
        {.key = "import_mark", .kind = K::Hidden, .new_row = D::of("0")},
        // The sort's working key, refilled before every sort.
        {.key = "position", .kind = K::Hidden, .new_row = D::of("0")},
    };
    s.first_hidden_col = c::import_mark;
    s.position_col = c::position;
    s.last_input_col = c::prepayment;
    s.bank_last_input_col = c::risk_weight;
    s.record_layout = &ifrmbls_layout();
    s.type_col = c::method;
    s.class_of_position = [](int position) { return position < 1 ? 0 : position; };
    s.class_of_text = [](const std::string& text) { return static_cast<int>(list_index(text, part1g_method_list)); };
    s.buttons = {
        {ButtonRole::Update, "Command7", "&Update with Imported Data", 2895},
        {ButtonRole::AddRow, "Command3", "&Add Row", 1400},
        {ButtonRole::Find, "Command6", "&Find Loan", 1200},
        {ButtonRole::DeleteRow, "Command4", "&Delete Row", 1400},
        {ButtonRole::ClearAll, "Command5", "&Clear All Rows", 1575},
        {ButtonRole::Save, "Command2", "&Save", 1200},
        {ButtonRole::Close, "Command1", "&Close", 1200},
    };
    return s;
}

IndFixedRateMbls::IndFixedRateMbls() : GridScreen(part1g_spec(), part1g_row_count) {}

IndFixedRateMbls* part1g_screen() {
    return static_cast<IndFixedRateMbls*>(grid_screen_of("Ind_Fixed_Rate_MBLs"));
}

ScreenModule part1g_module() {
    ScreenModule mod =
        grid_screen_module("Ind_Fixed_Rate_MBLs", [] { return std::make_unique<IndFixedRateMbls>(); });
    mod.writer = save_pt_1g;
    mod.print_writer = save_pt_1g_for_print;
    mod.part1 = Part1::G;
    mod.rebuild = rebuild_totals_pt_1g;
    mod.checks = {{CheckId::pt_1g, check_pt_1g}};
    return mod;
}

// ---- Loading ----------------------------------------------------------------------

void IndFixedRateMbls::D_set_list_values() {
    // Reread each time: the chart of accounts may have renamed a line.
    fill_loan_line_list(part1g_line_list, {22, 23, 24, 25});
    part1g_method_list = {"Amortizing Term", "Balloon",           "Line of Credit",
                          "Interest Only",   "Int. Only Balloon", "$ per 100"};
}

void IndFixedRateMbls::row_loaded(int r, const HoldingsRecord& record) {
    const IfrmblsRecord loan = ifrmbls_record(record);
    const int method = std::min<int>(loan.method, m::per_100);
    const Long elapsed = -months_from_statement(loan.originated.month, loan.originated.year);
    auto matured = [&](int col, const LoanTerm& term) {
        if (term.total_months() > elapsed) return;
        mark_matured(col, r);
        mark_matured(c::originated, r);
    };
    if (method < m::per_100) matured(c::original_term, loan.original_term);
    if (method == m::balloon || method == m::io_balloon) matured(c::balloon_term, loan.balloon_term);
    put_number(c::import_mark, r, 0);
    put_number(c::position, r, static_cast<Single>(r));
}

// ---- Cell-edit rules --------------------------------------------------------------

// Only "Amortizing Term" takes the red off an original term it keeps.
void IndFixedRateMbls::cross_field_rule(int col, int row) {
    if (col == c::method && list_index(grid().text(col, row), part1g_method_list) == m::amortizing)
        accept(c::original_term, row);
}

}  // namespace tessaly::alm
