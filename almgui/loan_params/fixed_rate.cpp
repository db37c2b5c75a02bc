/*
 * Describes the Part 6 screen as data and registers it with the program. build_spec gathers the
 * columns, the method table, the file reader and writer and the row checks into one LoanParamSpec,
 * and LoanParamScreen supplies all the behaviour from it. fixed_rate_spec builds that description
 * once, and make_screen hands it to each new screen. The program finds the screen under kWindow,
 * so opening, saving, printing and destroying all go through that name. The two writers act only
 * on a screen that is open.
 */
#include "almgui/loan_params/fixed_rate.h"

#include <algorithm>
#include <memory>

#include "almgui/loan_params/loan_param_checks.h"
#include "common/data_files.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

const char* const part6_closing_question =
    "Do you wish to save the changes in\nPART 6 - FIXED-RATE LOAN PARAMETERS\nbefore closing the screen?";

namespace {

constexpr const char* kWindow = "Fixed_rate";
using P = LoanParams;
using O = OnMethod;

// The 60 in the text is separate from the 60 that starts each TermRule below, so the two have to
// change together. The result ends in "60 years.".
std::string limited_to(const char* what) { return std::string(what) + rt::format(Integer{60}, "00") + " years."; }

// The rule is a function static because the column description keeps its address, which must stay
// valid as long as the spec does.
const TermRule& original_term_rule() {
    static const TermRule rule{60, limited_to("The Original Term is limited to "),
                               "The Number of months must be less than 12.", "The Original Term must be non-zero."};
    return rule;
}

const TermRule& balloon_or_io_rule() {
    static const TermRule rule{60, limited_to("The Balloon or Interest Only Term is limited to "),
                               "The Number of months must be less than 12.",
                               "The Balloon or Interest Only Term must be non-zero."};
    return rule;
}

// A term the cells can show: no negatives, at most 11 months, at most 60
// years and never nothing.
void clamp_term(Integer& years, Integer& months) {
    years = std::max<Integer>(years, 0);
    months = std::clamp<Integer>(months, 0, 11);
    // 60 years are 720 months, so 60-00 stays and 60-01 falls back to 60-00. The months were cut
    // to 11 before this, so a stored 59-15 is 59-11 here, 719 months, and passes.
    if (months_of(years, months) > 720) {
        years = 60;
        months = 0;
    } else if (months_of(years, months) == 0) {
        // An empty term opens as 00-01, the same value correct_term gives when the user types
        // 00-00.
        years = 0;
        months = 1;
    }
}

// load_screen calls this for editable rows before it builds their cells. It changes the record
// itself, so a clamped value is what the next save writes.
void clamp_loaded(int row, LoanParams& p) {
    // Only the five real repayment methods are stored here. The two sensitivity methods live in
    // their own flags, and shown_method turns those into items 6 and 7.
    p.method = std::clamp<Integer>(p.method, 1, 5);
    // The cell's own limits: a stored 75 opens as 75.
    p.per_100 = std::clamp(p.per_100, 0.1f, 100.0f);
    clamp_term(p.term_years, p.term_months);
    clamp_term(p.balloon_years, p.balloon_months);
    clamp_term(p.interest_only_years, p.interest_only_months);
    // Lines 2-16 prepay by a mode, lines 17-25 at a rate.
    if (row <= 15) {
        p.prepayment_selector = 2;
        p.prepayment_value = std::clamp(p.prepayment_value, 1.0f, 24.0f);
    } else {
        p.prepayment_selector = 1;
    }
    p.offered_year = std::max<Integer>(p.offered_year, 0);
    p.offered_month = std::clamp<Integer>(p.offered_month, 1, 12);
}

// The mortgage lines 7-16 carry the asterisk of their convexity.
std::string label_of(int line) {
    // One-digit line numbers get two leading blanks to line up with the others. finance_title has
    // to be loaded before this runs, which load_screen sees to.
    const std::string number = line < 10 ? "  " + std::to_string(line) : std::to_string(line);
    const bool mortgage = line >= 7 && line <= 16;
    return number + (mortgage ? "   *" : "    ") + finance_title[static_cast<size_t>(line)];
}

bool is_one_of(Integer method, std::initializer_list<int> methods) {
    return std::find(methods.begin(), methods.end(), method) != methods.end();
}

// Row r of this spec is statement line r + 1, in the record order of frate.dat.
LoanParamSpec build_spec() {
    LoanParamSpec s;
    s.form = kWindow;
    s.id = Screen::Fixed_rate;
    s.caption = "PART 6:  FIXED-RATE LOAN PARAMETERS";
    s.data_file = "frate.dat";
    s.first_line = 2;
    s.rows = frate_record_count;
    LoanColumn term{LoanCell::Term, {" ", "Original", "Term", "(yy-mm)"}, 9, &P::term_years, &P::term_months,
                    &original_term_rule()};
    // The order of the columns is fixed by other code: the screen expects the method in column 3
    // and starts the method table at column 4. A term names its years field first, while the
    // offered date names its month first, because that is the order the cell shows.
    s.columns = {
        {LoanCell::Label, {" ", " ", "Line No. &", "Loan Type"}, 25},
        {LoanCell::Balance, {" ", " ", "Account", "Balance"}, 8},
        {LoanCell::Method, {" ", " ", "Method of", "Repayment"}, 17},
        {LoanCell::Per100, {" ", "$", "Per", "100"}, 5},
        term,
        {LoanCell::Prepayment, {" ", "Prepayment", "Mode", "or Rate**"}, 9, nullptr, nullptr, nullptr, 18},
        {LoanCell::Offered, {"Date", "First", "Offered", "(mm-yy)"}, 7, &P::offered_month, &P::offered_year},
        {LoanCell::Term, {" ", "Balloon", "Term", "(yy-mm)"}, 8, &P::balloon_years, &P::balloon_months,
         &balloon_or_io_rule()},
        {LoanCell::Term, {"Interest", "Only", "Term", "(yy-mm)"}, 8, &P::interest_only_years, &P::interest_only_months,
         &balloon_or_io_rule()},
        {LoanCell::NonMaturing, {" ", "Non", "Matur-", "ing"}, 6},
        {LoanCell::RiskWeight, {" ", "Risk", "Weight", "(%)"}, 8, nullptr, nullptr, nullptr, 0, true},
    };
    // The position in this list, counted from 1, is the number stored in the file and tested by
    // the row checks, so reordering it would change what saved files mean.
    s.methods = {"Monthly",       "$ Per 100 =",    "Balloon",           "Interest Only",
                 "Interest Only Balloon", "Rate Sensitive", "Non-Rate Sensitive"};
    // The non-rate-sensitive item must follow directly, since the screen takes it as this number
    // plus one. In the table below each row is a method and its six entries are columns 4 to 9;
    // the two columns after those are shown for every method.
    s.rate_sensitive_method = 6;
    //              $/100      orig          prepay        offered       balloon    interest only
    s.on_method = {
        {O::Off, O::KeepOrNew, O::KeepOrNew, O::KeepOrNew, O::Off, O::Off},      // Monthly
        {O::Reset, O::Off, O::KeepOrNew, O::KeepOrNew, O::Off, O::Off},          // $ Per 100 =
        {O::Off, O::KeepOrNew, O::KeepOrNew, O::KeepOrNew, O::Reset, O::Off},    // Balloon
        {O::Off, O::KeepOrNew, O::KeepOrNew, O::KeepOrNew, O::Off, O::Reset},    // Interest Only
        {O::Off, O::KeepOrNew, O::KeepOrNew, O::KeepOrNew, O::Reset, O::Reset},  // Interest Only Balloon
        {O::Off, O::Off, O::Off, O::Off, O::Off, O::Off},                        // Rate Sensitive
        {O::Off, O::Off, O::Off, O::Off, O::Off, O::Off},                        // Non-Rate Sensitive
    };
    s.label = label_of;
    s.clamp_loaded = clamp_loaded;
    // Element 0 is an unused placeholder that is copied along, so that the index in the vector is
    // the row number on the screen.
    s.read = [](rt::TextReader& in) {
        const FrateFile f = read_frate(in);
        return std::vector<LoanParams>(f.begin(), f.end());
    };
    // Copies 25 elements, so the vector must still have the length that read gave it.
    s.write = [](rt::TextWriter& out, const std::vector<LoanParams>& lines) {
        FrateFile f{};
        std::copy_n(lines.begin(), f.size(), f.begin());
        write_frate(out, f);
    };
    // The checks below outlive this function, so they capture these helpers by value.
    const auto original = [](const P& p) { return months_of(p.term_years, p.term_months); };
    const auto balloon = [](const P& p) { return months_of(p.balloon_years, p.balloon_months); };
    const auto interest_only = [](const P& p) { return months_of(p.interest_only_years, p.interest_only_months); };
    // Each check pairs the methods it concerns with a test that is true on failure. Equal terms
    // fail too: an interest only balloon with 360 months for both the original and the balloon
    // term is refused.
    s.row_checks = {
        {[](const P& p) { return is_one_of(p.method, {1, 2, 3, 4, 5}); }, offered_after_statement,
         offered_after_report_date_text},
        {[](const P& p) { return is_one_of(p.method, {3, 5}); },
         [=](const P& p) { return balloon(p) >= original(p); }, "The Original Term Must be greater than the Balloon Term."},
        {[](const P& p) { return is_one_of(p.method, {4, 5}); },
         [=](const P& p) { return interest_only(p) >= original(p); },
         "The Original Term Must be greater than the Interest Only Term."},
        {[](const P& p) { return p.method == 5; }, [=](const P& p) { return interest_only(p) >= balloon(p); },
         "The Balloon Term Must be greater than the Interest Only Term."},
    };
    s.fit = loan_param_fit(2000, 2000);
    s.note = "**Right-click on cell for description; right-click again on cell to condense column.";
    s.closing_question = part6_closing_question;
    s.red_cells_heading = "In PART 6 - PARAMETERS FOR FIXED-RATE LOANS";
    s.line_prefix = "Part 6: Line ";
    return s;
}

std::unique_ptr<GridBase> make_screen() { return std::make_unique<LoanParamScreen>(fixed_rate_spec()); }

// A screen that was never opened and one that is closed both give nullptr, and the writers then
// leave the file and the status untouched.
LoanParamScreen* open_screen() {
    LoanParamScreen* s = fixed_rate_screen();
    return s && s->is_open() ? s : nullptr;
}

}  // namespace

const LoanParamSpec& fixed_rate_spec() {
    static const LoanParamSpec spec = build_spec();
    return spec;
}

LoanParamScreen* fixed_rate_screen() { return dynamic_cast<LoanParamScreen*>(program_grid_of(kWindow)); }
void open_fixed_rate() { open_program_grid(kWindow, make_screen); }
void destroy_fixed_rate() { destroy_program_grid(kWindow); }

void save_pt_6(const std::string& file_name, Integer& status) {
    if (LoanParamScreen* s = open_screen()) s->save_to(file_name, status);
}

void save_pt_6_for_print(const std::string& file_name, Integer& status) {
    if (LoanParamScreen* s = open_screen()) s->print_to(file_name, status);
}

// Starts from the common grid module and adds what is particular to Part 6. The check reads the
// staged file and not the screen, so it works while the screen is closed.
ScreenModule fixed_rate_module() {
    ScreenModule m = grid_base_module(kWindow, make_screen);
    m.writer = save_pt_6;
    m.print_writer = save_pt_6_for_print;
    m.checks = {{CheckId::pt_6, check_pt_6}};
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The constant exists for its initialiser, which registers the reset while the program starts.
const bool fixed_rate_reset_registered = rt::register_state_reset("fixed rate", [] { destroy_fixed_rate(); });
}  // namespace

}  // namespace tessaly::alm
