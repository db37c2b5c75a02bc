/*
 * Describes the variable-rate loan grid to the shared LoanParamScreen class: its columns, term
 * limits, repayment methods, the cells each method uses, the file reader and writer, and the
 * checks across a line. The description is built once, on first use, and given to the screen by
 * the factory. The module and the functions at the end reach that screen through its window name,
 * and the writers act while it is open. Much of the table is tied together by position, so
 * columns, method names, method rows and check numbers must change together.
 */
#include "almgui/loan_params/variable_rate.h"

#include <algorithm>
#include <memory>

#include "almgui/loan_params/loan_param_checks.h"
#include "common/data_files.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

const char* const part7_closing_question =
    "Do you wish to save the changes in\nPART 7 - VARIABLE-RATE LOAN PARAMETERS\nbefore closing the screen?";

const std::vector<std::string>& repricing_basis_names() {
    // Item 0 is the anniversary and items 1 to 12 are January to December. The row checks read
    // repricing_month the same way: 0 is anniversary repricing, above 0 is calendar repricing.
    static const std::vector<std::string> items = {"Anniv.",   "Cal.-Jan", "Cal.-Feb", "Cal.-Mar", "Cal.-Apr",
                                                   "Cal.-May", "Cal.-Jun", "Cal.-Jul", "Cal.-Aug", "Cal.-Sep",
                                                   "Cal.-Oct", "Cal.-Nov", "Cal.-Dec"};
    return items;
}

const std::vector<std::string>& repricing_interval_names() {
    // Written as yy-mm, these are 1, 3, 6 and 12 months, the same four terms the row check accepts
    // for calendar repricing.
    static const std::vector<std::string> items = {"    00-01", "    00-03", "    00-06", "    01-00"};
    return items;
}

namespace {

constexpr const char* kVrateWindow = "Variable_rate";
using P = LoanParams;
using O = OnMethod;
// Short names that keep the method table below readable as a grid.
constexpr O Off = O::Off, New = O::KeepOrNew, Reset = O::Reset;

const char* const kMonthsText = "The Number of months must be less than 12.";

// Builds a rule with a limit of 60 years, which also goes into the message: the original term's
// text ends in "limited to 60 years." The number stands twice in the line below, so a new limit
// has to be set in both places.
TermRule sixty_years(const char* limit, const char* zero) {
    return {60, std::string(limit) + rt::format(Integer{60}, "00") + " years.", kMonthsText, zero};
}

const TermRule& original_rule() {
    static const TermRule r = sixty_years("The Original Term is limited to ", "The Original Term is must be non-zero.");
    return r;
}
const TermRule& fixed_rule() {
    static const TermRule r =
        sixty_years("The Fixed Rate Term is limited to ", "The Fixed Rate Term must be non-zero.");
    return r;
}
const TermRule& balloon_rule() {
    static const TermRule r = sixty_years("The Balloon or Interest Only Term is limited to ",
                                          "The Balloon or Interest Only Term must be non-zero.");
    return r;
}
const TermRule& interest_only_rule() {
    static const TermRule r =
        sixty_years("The Interest Only Term is limited to ", "The Interest Only Term must be non-zero.");
    return r;
}
// The focus stays where it is after its message.
const TermRule& repricing_rule() {
    static const TermRule r{30, "The Repricing Term is limited to 30 years.", kMonthsText,
                            "The Number of months must be greater than 0.", false};
    return r;
}

// Lines 27-36 carry the convexity asterisk.
std::string vrate_label_of(int line) {
    return "  " + rt::format(static_cast<Integer>(line), "00") + (line <= 36 ? "   *" : "    ") +
           finance_title[static_cast<size_t>(line)];
}

bool vrate_is_one_of(Integer method, std::initializer_list<int> methods) {
    // Method numbers count from 1, in the order of the method names in the spec.
    return std::find(methods.begin(), methods.end(), method) != methods.end();
}

LoanParamSpec build_vrate_spec() {
    LoanParamSpec s;
    s.form = kVrateWindow;
    s.id = Screen::Variable_rate;
    s.caption = "Part 7:  VARIABLE-RATE LOAN PARAMETERS";
    s.data_file = "vrate.dat";
    s.first_line = 27;
    s.rows = vrate_record_count;
    LoanColumn basis{LoanCell::RepricingBasis, {"Anniv. or", "Calendar", "with 1st", "Repr Mo"}, 9};
    // The column keeps the address of the list, which is static and so outlives the spec. The term
    // rules are passed by address in the same way.
    basis.items = &repricing_basis_names();
    LoanColumn repricing{LoanCell::RepricingTerm, {" ", "Repricing", "Term", "(yy-mm)"}, 9, &P::repricing_years,
                         &P::repricing_months, &repricing_rule()};
    repricing.items = &repricing_interval_names();
    // The two member pointers follow the order in the heading: years then months for the yy-mm
    // terms, but month then year for the mm-yy offered date. Swapping a pair would still compile,
    // since the members are named by position alone.
    s.columns = {
        {LoanCell::Label, {" ", " ", "Line No. &", "Loan Type"}, 25},
        {LoanCell::Balance, {" ", " ", "Account", "Balance"}, 8},
        {LoanCell::Method, {" ", " ", "Method of", "Repayment"}, 20},
        {LoanCell::Per100, {" ", "$", "Per", "100"}, 5},
        {LoanCell::Term, {" ", "Original", "Term", "(yy-mm)"}, 9, &P::term_years, &P::term_months, &original_rule()},
        {LoanCell::Prepayment, {" ", "Prepayment", "Mode", "or Rate**"}, 9, nullptr, nullptr, nullptr, 18},
        {LoanCell::Offered, {"Date", "First", "Offered", "(mm-yy)"}, 7, &P::offered_month, &P::offered_year},
        {LoanCell::Term, {"Fixed", "Rate", "Term", "(yy-mm)"}, 8, &P::fixed_years, &P::fixed_months, &fixed_rule()},
        {LoanCell::Term, {" ", "Balloon", "Term", "(yy-mm)"}, 8, &P::balloon_years, &P::balloon_months,
         &balloon_rule()},
        {LoanCell::Term, {"Interest", "Only", "Term", "(yy-mm)"}, 8, &P::interest_only_years, &P::interest_only_months,
         &interest_only_rule()},
        basis,
        repricing,
        {LoanCell::Seasonality, {"Seasonality", "Mode for", "Anniversary", "Repricing**"}, 9, nullptr, nullptr,
         nullptr, 24},
        {LoanCell::NonMaturing, {" ", "Non", "Matur-", "ing"}, 6},
        {LoanCell::RiskWeight, {" ", "Risk", "Weight", "(%)"}, 8, nullptr, nullptr, nullptr, 0, true},
    };
    // This order numbers the methods from 1, and other parts of the spec rely on it: Rate
    // Sensitive is the eighth name, the rows of on_method follow the same sequence, and the row
    // checks name methods by number. Balloon, for example, is in use in rows 3 and 7, the two
    // methods its check lists. Inserting a name in the middle shifts all of these.
    s.methods = {"Monthly",       "$ Per 100 =",          "Balloon",
                 "Interest Only", "Hybrid",               "Hybrid Interest Only",
                 "Hybrid Interest Only Ball", "Rate Sensitive", "Non-Rate Sensitive"};
    s.rate_sensitive_method = 8;
    //             $/100  orig   prepay offered fixed balloon i-only basis repricing seasonality
    s.on_method = {
        {Off, Reset, New, New, Off, Off, Off, New, New, New},  // Monthly
        {Reset, Off, New, New, Off, Off, Off, New, New, New},  // $ Per 100 =
        {Off, New, New, New, Off, New, Off, New, New, New},    // Balloon
        {Off, New, New, New, Off, Off, New, New, New, New},    // Interest Only
        {Off, New, New, New, New, Off, Off, New, New, New},    // Hybrid
        {Off, New, New, New, New, Off, New, New, New, New},    // Hybrid Interest Only
        {Off, New, New, New, New, New, New, New, New, New},    // Hybrid Interest Only Ball
        {Off, Off, Off, Off, Off, Off, Off, Off, Off, Off},    // Rate Sensitive
        {Off, Off, Off, Off, Off, Off, Off, Off, Off, Off},    // Non-Rate Sensitive
    };
    s.label = vrate_label_of;
    // The month beside an "A" is not used: anniversary repricing.
    s.clamp_loaded = [](int, LoanParams& p) {
        // The row checks tell the two bases apart by this month alone. A line read as "A" with
        // month 4 would otherwise be held to the calendar terms and would skip the anniversary
        // checks.
        if (p.repricing_letter == "A") p.repricing_month = 0;
    };
    // The file type has a fixed number of records, while the screen works on a vector, so the
    // records are copied across.
    s.read = [](rt::TextReader& in) {
        const VrateFile f = read_vrate(in);
        return std::vector<LoanParams>(f.begin(), f.end());
    };
    s.write = [](rt::TextWriter& out, const std::vector<LoanParams>& lines) {
        VrateFile f{};
        // The count comes from the file record, not from the vector, so lines must hold at least
        // f.size() entries; copy_n does not look at the vector's length.
        std::copy_n(lines.begin(), f.size(), f.begin());
        write_vrate(out, f);
    };
    // These helpers are captured by value in the checks below, because the checks are stored in
    // the spec and run after this function has returned. A capture by reference would dangle.
    const auto original = [](const P& p) { return months_of(p.term_years, p.term_months); };
    const auto repricing_term = [](const P& p) { return months_of(p.repricing_years, p.repricing_months); };
    const auto anniversary = [](const P& p) { return p.repricing_month == 0; };
    // Each entry holds a test of whether the check applies, a test that is true when the line is
    // wrong, and the message. Terms are compared in months. With an original term of 120 months, a
    // fixed term of 120 passes because it may be equal, while a balloon or interest-only term of
    // 120 is refused and 119 passes. Method 7 is subject to all three of these comparisons.
    s.row_checks = {
        {[](const P&) { return true; }, offered_after_statement, offered_after_report_date_text},
        {[](const P& p) { return p.repricing_month > 0; },
         [=](const P& p) {
             // A term of 0 fails here too, so calendar repricing needs no separate test for zero.
             const int t = repricing_term(p);
             return t != 1 && t != 3 && t != 6 && t != 12;
         },
         "The repricing term for Calendar repricing must be 1, 3, 6, or 12 months"},
        {anniversary, [=](const P& p) { return repricing_term(p) == 0; },
         "The repricing term for Anniversary Repricing must be > 0"},
        {anniversary, [](const P& p) { return p.seasonality_mode == 0; },
         "A Seasonality Mode must be defined for Anniversary Repricing"},
        {[](const P& p) { return vrate_is_one_of(p.method, {5, 6, 7}); },
         [=](const P& p) { return months_of(p.fixed_years, p.fixed_months) > original(p); },
         "The Original Term Must be greater than or equal to the Fixed Rate Term."},
        {[](const P& p) { return vrate_is_one_of(p.method, {3, 7}); },
         [=](const P& p) { return months_of(p.balloon_years, p.balloon_months) >= original(p); },
         "The Original Term Must be greater than the Balloon Term."},
        {[](const P& p) { return vrate_is_one_of(p.method, {4, 6, 7}); },
         [=](const P& p) { return months_of(p.interest_only_years, p.interest_only_months) >= original(p); },
         "The Original Term Must be greater than the Interest Only Term."},
    };
    s.fit = loan_param_fit(2400, 2400);
    s.header_right_click_moves = true;
    s.note = "**Right-click on cell for description; right-click on cell again to condense column.";
    s.closing_question = part7_closing_question;
    s.red_cells_heading = "In PART 7 - PARAMETERS FOR VARIABLE-RATE LOANS";
    s.line_prefix = "Part 7: Line ";
    return s;
}

std::unique_ptr<GridBase> make_vrate_screen() { return std::make_unique<LoanParamScreen>(variable_rate_spec()); }

LoanParamScreen* open_vrate_screen() {
    LoanParamScreen* s = variable_rate_screen();
    // A screen that was closed can still be found by name, so being open is a separate condition.
    return s && s->is_open() ? s : nullptr;
}

}  // namespace

const LoanParamSpec& variable_rate_spec() {
    // Building inside the function delays the work until the first call; later callers get a
    // reference to the same object.
    static const LoanParamSpec spec = build_vrate_spec();
    return spec;
}

LoanParamScreen* variable_rate_screen() { return dynamic_cast<LoanParamScreen*>(program_grid_of(kVrateWindow)); }
// Uses the same name and factory as the module, so both routes lead to the same kind of screen.
void open_variable_rate() { open_program_grid(kVrateWindow, make_vrate_screen); }
void destroy_variable_rate() { destroy_program_grid(kVrateWindow); }

void save_pt_7(const std::string& file_name, Integer& status) {
    // With the screen closed the status is left untouched, so the caller must set it beforehand.
    if (LoanParamScreen* s = open_vrate_screen()) s->save_to(file_name, status);
}

void save_pt_7_for_print(const std::string& file_name, Integer& status) {
    if (LoanParamScreen* s = open_vrate_screen()) s->print_to(file_name, status);
}

ScreenModule variable_rate_module() {
    ScreenModule m = grid_base_module(kVrateWindow, make_vrate_screen);
    // Both writers report through the status, so they fit the module directly; they differ in
    // calling save_to or print_to on the screen.
    m.writer = save_pt_7;
    m.print_writer = save_pt_7_for_print;
    m.checks = {{CheckId::pt_7, check_pt_7}};
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// Registration is a side effect of initializing this constant, which happens once as the program's
// statics are set up.
const bool variable_rate_reset_registered = rt::register_state_reset("variable rate", [] { destroy_variable_rate(); });
}  // namespace

}  // namespace tessaly::alm
