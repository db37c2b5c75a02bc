#pragma once
// The frame of the two loan-parameter grids (fixed-rate and variable-rate
// loans): one fixed row per statement loan line, a descriptor of its
// columns, methods and rules, and the generic code that builds the rows from
// the records, applies a method's columns, corrects terms and dates in place,
// walks the keys, widens the long-name columns and reads the grid back into
// the records for the two writers (the file and the print copy).
//
// A corrected term or date cell stays red: rewriting its text from code is no
// edit and raises no Change, so the user has to enter it again before the
// screen saves (the writers refuse red cells).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "almgui/core/grid_base.h"
#include "almgui/loan_params/loan_param_files.h"
#include "almgui/param_frame/param_frame.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"

namespace tessaly::alm {

// What a column holds where it applies.
enum class LoanCell {
    Label,           // the line label, static
    Balance,         // the statement amount, locked
    Method,          // list of the screen's methods
    Per100,          // $ per 100, 1 decimal, 0.1-100
    Term,            // "99-99": two fields of the record (years-months, or month-year for the date)
    Offered,         // "99-99": date first offered, month and two-digit year
    Prepayment,      // mode list or rate, by the line's prepayment kind
    RepricingBasis,  // "Anniv." or a calendar month
    RepricingTerm,   // anniversary: a term; calendar: a list of intervals
    Seasonality,     // list of the seasonality modes (anniversary repricing)
    NonMaturing,     // check box
    RiskWeight,      // 2 decimals, 0-100; the bank edition's column
};

// What a change of method does to a cell of columns 4 onwards.
enum class OnMethod {
    Off,        // not applicable, whatever it held
    KeepOrNew,  // a cell that did not apply is built empty and red; one that did keeps value and colour
    Reset,      // built empty and red, whatever it held
};

// The rules of a term cell, checked after an edit: the first that fails
// corrects the cell and says so.
struct TermRule {
    int max_years = 60;
    std::string limit_text;   // years above the limit, or at it with months
    std::string months_text;  // months above 11
    std::string zero_text;    // a term of nothing
    bool focus_grid = true;   // the grid takes the focus after the message
};

struct LoanColumn {
    LoanCell kind = LoanCell::Label;
    std::array<const char*, 4> header{};
    double width = 0;
    // A term: the record's two fields and its rules.
    Integer LoanParams::*first = nullptr;
    Integer LoanParams::*second = nullptr;
    const TermRule* rule = nullptr;
    // A right click on a data cell toggles the column between this and its
    // width (0: the column does not widen).
    double wide_width = 0;
    // Hidden (width 0) in the credit-union edition.
    bool bank_only = false;
    // A list column: its items (the repricing bases and intervals).
    const std::vector<std::string>* items = nullptr;
};

// A check of one line before the file is written; the line's checks all run
// and each that fails has its box.
struct LoanRowCheck {
    // Whether it applies to the line, by its stored method and repricing.
    std::function<bool(const LoanParams&)> applies;
    std::function<bool(const LoanParams&)> fails;
    const char* text;
};

struct LoanParamSpec {
    const char* form;
    Screen id;
    const char* caption;
    const char* data_file;  // the file Save writes
    int first_line;         // the statement line of row 1
    int rows;
    std::vector<LoanColumn> columns;  // columns 1..n
    std::vector<std::string> methods;  // items 1..n of the method list
    // The method shown as "Rate Sensitive"; the next one is "Non-Rate
    // Sensitive". Neither is stored as a method: each sets its own flag.
    int rate_sensitive_method;
    // Per method 1..n, per column from 4 on: what a change to the method
    // does; a cell whose action is Off does not apply to the method.
    std::vector<std::vector<OnMethod>> on_method;
    std::function<std::string(int line)> label;
    std::function<void(int row, LoanParams&)> clamp_loaded;  // may be empty
    std::function<std::vector<LoanParams>(rt::TextReader&)> read;
    std::function<void(rt::TextWriter&, const std::vector<LoanParams>&)> write;
    std::vector<LoanRowCheck> row_checks;
    WindowFit fit;
    // A right click on the header of a widening column moves the active
    // cell there (without widening it).
    bool header_right_click_moves = false;
    const char* note;
    const char* closing_question;
    const char* red_cells_heading;  // "In PART 6 - PARAMETERS FOR FIXED-RATE LOANS"
    const char* line_prefix;        // "Part 6: Line "
};

// A term as one count of months.
inline int months_of(Integer years, Integer months) { return years * 12 + months; }
// The first row check of both screens: the date first offered (its year
// widened) after the statement's month.
bool offered_after_statement(const LoanParams& p);
extern const char* const offered_after_report_date_text;

// The date rules of a date-first-offered cell.
extern const char* const offered_month_low_text;
extern const char* const offered_month_high_text;
extern const char* const offered_after_statement_text;
// The row checks' box: prefix, the line's label, the text, "Data not saved.".
std::string row_check_box_text(const LoanParamSpec& spec, const std::string& label, const char* text);

// Corrects a term as a term cell's rules say: years and months in, the
// message of the first rule that fails out (empty when all pass).
std::string correct_term(const TermRule& rule, Long& years, Long& months);
// Corrects a date first offered (month, four-digit year) against the
// statement's month and year: the message of the first rule that fails.
std::string correct_offered(Long& month, Long& year, Long statement_m, Long statement_y);

// The cell kinds of a column as the screen builds them (empty values).
enum class LoanButton { Save, Close };

class LoanParamScreen : public ParamFrame {
public:
    explicit LoanParamScreen(const LoanParamSpec& spec);
    ~LoanParamScreen() override;

    const LoanParamSpec& spec() const { return spec_; }
    forms::CommandButton& button(LoanButton which);
    forms::Label& note() { return *note_; }
    // The line table: records 1..rows as last loaded, saved or printed.
    const LoanParams& line(int row) const { return lines_.at(static_cast<size_t>(row)); }
    const std::string& line_text(int row) const { return labels_.at(static_cast<size_t>(row)); }
    // The method shown in a row (1..n; 0 for none).
    int shown_method(int row) const;

    // The writers. `save_to`: red cells refused, each row read and checked,
    // the first failing row's boxes, one beep, status -1 and nothing
    // written; `print_to`: red cells refused, no row checks. Both throw
    // rt::RuntimeError when the file cannot be written (the old file stays).
    void save_to(const std::string& file_name, Integer& status);
    void print_to(const std::string& file_name, Integer& status);
    // Save's writer is save_to.
    void write(const std::string& file_name, Integer& status) override { save_to(file_name, status); }

private:
    void load_screen() override;

    // Cells.
    const LoanColumn& column(int col) const { return spec_.columns.at(static_cast<size_t>(col - 1)); }
    int last_col() const;
    bool applies(int method, int col) const;
    OnMethod on_method(int method, int col) const;
    void build_row(int row);
    void build_cell(int col, int row, bool empty);
    void not_applicable(int col, int row);
    void term_cell(int col, int row, Long first, Long second);
    void list_cell(int col, int row, const std::vector<std::string>& items, int index);
    bool red_cell_found(const char* ending);
    void read_row(int row);
    bool row_passes(int row, Integer& status);
    void write_lines(const std::string& file_name);
    void place_controls();

    // Events.
    void on_change(int col, int row);
    void on_method_change(int row);
    void on_term_change(int col, int row);
    void on_offered_change(int col, int row);
    void on_repricing_basis_change(int col, int row);
    void on_repricing_term_change(int col, int row);
    // The repricing columns of a row: the basis, the term, the seasonality.
    int col_of(LoanCell kind) const;
    bool anniversary(int row) const;
    void reminder(const std::string& text, int col, int row, bool focus_grid);
    void on_click(int col, int row);
    void on_key_down(int& key);
    void on_key_press(int& key);
    void on_right_click(int click_type, int col, int row);
    void move_to(int col, int row);

    const LoanParamSpec& spec_;
    forms::Label* note_ = nullptr;
    std::vector<LoanParams> lines_;
    std::vector<std::string> labels_;
};

// The fit of the loan-parameter windows: 122.3 twips per width unit, the
// window 1000 wider and `extra_height` higher than its grid.
WindowFit loan_param_fit(int extra_height, int screen_height_margin);

}  // namespace tessaly::alm
