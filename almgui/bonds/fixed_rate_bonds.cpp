#include "almgui/bonds/fixed_rate_bonds.h"

#include <memory>

#include "almgui/bonds/stepup_table.h"
#include "almgui/core/messages.h"
#include "almgui/core/screen_registry.h"
#include "almgui/import/update_status.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {

namespace c = part1a_col;

namespace {

FixedRateBonds* current_screen = nullptr;

// Trims blanks for the required-text rules.
bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

GridScreenSpec part1a_spec() {
    GridScreenSpec s;
    s.form_name = "Fixed_Rate_Bonds";
    s.screen = Screen::Fixed_Rate_Bonds;
    s.caption = "PART 1:  INVESTMENTS";
    s.section_label = "A. FIXED-RATE BONDS && CDs";
    s.bank_section_label = "A. FIXED-RATE BONDS";
    s.note = "*Right-click on cell for description; right-click again on cell to condense column.";
    s.part_title = "PART 1A - FIXED-RATE BONDS & CDs";
    s.draft_question = "Part 1A input has errors or is incomplete.";
    s.data_file = "frbonds.dat";
    s.sheet_file = "frbonds.ss2";
    s.max_rows = part1a_max_rows;
    s.too_many_rows_message = "Number of bonds must be <= 1000.";
    s.columns = {
        {"id", {"ID No.", "or", "CUSIP*"}, 16, -1, 10, 7, 16},
        {"issuer", {" ", " ", "Issuer*"}, 24, -1, 20, 7, 24},
        {"line", {" ", "Line", "No.*"}, 24, -1, 23, 5, 24},
        {"par", {"Par", "Value", "($000s)"}, 8},
        {"book", {"Book", "Value", "($000s)"}, 8},
        {"maturity", {"Maturity ", "Date", "(mm-dd-yy)"}, 9},
        {"coupon", {" ", "Coupon", "  (%)"}, 8},
        {"yield", {" ", "Yield", " (%)"}, 8},
        {"interest_paid", {"Inter- ", "est", "Paid*"}, 5, -1, 15, 5, 16},
        {"rsf", {"Rate", "Sen.", "Factor"}, 8},
        {"callable", {"Call-", "able", "(Y/N)"}, 5},
        {"call_type", {"Type", " of ", "Call"}, 22},
        {"first_call", {"First Call", "Date", "(mm-dd-yy)"}, 9},
        {"step_table", {"Define", "Step", "Table"}, 7},
        {"risk_weight", {"Risk", "Weight", "(%)"}, 0, 8},
        {"position", {}, 0},
        {"record_flag", {}, 0},
    };
    s.first_hidden_col = c::position;
    s.position_col = c::position;
    s.maturity_col = c::maturity;
    s.last_input_col = c::step_table;
    s.bank_last_input_col = c::risk_weight;
    s.buttons = {
        {ButtonRole::Update, "Command6", "Update with Imported Data", 2400},
        {ButtonRole::AddRow, "Command3", "&Add Row"},
        {ButtonRole::Find, "Command7", "&Find ID"},
        {ButtonRole::DeleteRow, "Command4", "&Delete Row"},
        {ButtonRole::ClearAll, "Command5", "&Clear All Rows", 1455},
        {ButtonRole::Save, "Command2", "&Save"},
        {ButtonRole::Close, "Command1", "&Close"},
    };
    return s;
}

FixedRateBonds::FixedRateBonds() : GridScreen(part1a_spec(), part1a_row_count) {
    // The import update is offered only when staged rows wait; its check
    // enables the button.
    button(ButtonRole::Update).set_enabled(false);
    current_screen = this;
}

FixedRateBonds::~FixedRateBonds() {
    close_stepup_table();
    if (current_screen == this) current_screen = nullptr;
}

FixedRateBonds* part1a_screen() { return current_screen; }

FixedRateBonds& fixed_rate_bonds() {
    static std::unique_ptr<FixedRateBonds> screen;
    if (!screen) screen = std::make_unique<FixedRateBonds>();
    return *screen;
}

void open_fixed_rate_bonds() { fixed_rate_bonds().open(); }

ScreenModule part1a_module() {
    ScreenModule m;
    m.window = "Fixed_Rate_Bonds";
    m.open = open_fixed_rate_bonds;
    // The step-up table goes first: it hands its edits to the bond screen.
    m.closers = {
        {CloseSlot::stepup(), ScreenCloser{[] { return stepup_open; },
                                           [] {
                                               close_stepup_table();
                                               return CloseResult::Closed;
                                           }}},
        {CloseSlot::of(Screen::Fixed_Rate_Bonds),
         ScreenCloser{{}, [] { return current_screen ? close_form(current_screen->form()) : CloseResult::Closed; }}},
    };
    return m;
}

// ---- Combo makers -------------------------------------------------------------

void FixedRateBonds::set_cell_to_line_list(int row, Long line) {
    set_cell_to_list(grid(), c::line, row, part1a_line_list, line >= 48 && line <= 54 ? line - 47 : 0);
}

void FixedRateBonds::set_cell_to_interest_paid_list(int row, Long item) {
    set_cell_to_list(grid(), c::interest_paid, row, interest_paid_list, item);
}

void FixedRateBonds::set_cell_to_yes_no_list(int row, Long value) {
    set_cell_to_list(grid(), c::callable, row, yes_no_list, value == 1 ? 1 : value == 0 ? 2 : 0);
    grid().set_back_color(c::callable, row, grid::kWhite);
}

void FixedRateBonds::set_cell_to_call_type_list(int row, Long& item) {
    if (item > 12) item = 12;
    set_cell_to_list(grid(), c::call_type, row, call_type_list, item);
    grid().update(c::call_type, row, [](grid::Cell& cell) {
        cell.set_max_drop(12);
        cell.fore_color = grid::kBlack;
    });
}

// ---- Loading ------------------------------------------------------------------

GridScreen::FileHead FixedRateBonds::read_data_file(rt::TextReader& in) {
    Part1aFile f = read_frbonds(in);
    records_ = std::move(f.records);
    return FileHead{f.validity, f.row_count};
}

void FixedRateBonds::D_set_list_values() {
    read_finance_titles();
    part1a_line_list.clear();
    for (int n = 48; n <= 54; ++n) part1a_line_list.push_back(std::to_string(n) + "   " + finance_title[n]);
    interest_paid_list = interest_paid_items();
    yes_no_list = {"Y", "N"};
    call_type_list = call_type_items();
}

void FixedRateBonds::E_set_data_fields() {
    grid::Sheet& g = grid();
    const int rows = std::min<int>(row_count(), static_cast<int>(records_.size()));
    for (int r = 1; r <= rows; ++r) {
        const Part1aRecord& rec = records_[static_cast<size_t>(r - 1)];
        set_cell_to_text(g, c::record_flag, r, 1, rec.flag);
        set_cell_to_text(g, c::id, r, 12, rec.id);
        set_cell_to_text(g, c::issuer, r, 25, rec.issuer);
        set_cell_to_line_list(r, rec.line);
        set_cell_to_amount(g, c::par, r, rec.par);
        set_cell_to_amount(g, c::book, r, rec.book);
        set_date(c::maturity, r, rec.maturity_month, rec.maturity_day, rec.maturity_year);
        set_cell_to_rate(g, c::coupon, r, rec.coupon);
        set_cell_to_rate(g, c::yield, r, rec.yield);
        set_cell_to_interest_paid_list(r, rec.interest_paid);
        set_cell_to_rsf(g, c::rsf, r, rec.rsf);
        set_cell_to_yes_no_list(r, rec.callable);
        Long type = rec.call_type;
        const bool callable = rec.callable == 1;
        if (callable)
            set_cell_to_call_type_list(r, type);
        else
            set_cell_to_not_applicable(g, c::call_type, r);
        if (callable && type <= 10)
            set_date(c::first_call, r, rec.call_month, rec.call_day, rec.call_year);
        else
            set_cell_to_not_applicable(g, c::first_call, r);
        if (callable && type >= 6)
            set_cell_to_button(g, c::step_table, r);
        else
            set_cell_to_not_applicable(g, c::step_table, r);
        set_cell_to_percent(g, c::risk_weight, r, rec.risk_weight);
        set_cell_to_index(g, c::position, r, r);
        schedule_of_row(r) = StepSchedule{};
        if (rec.has_step_lines()) schedule_of_row(r) = rec.steps;
    }
    records_.clear();
}

void FixedRateBonds::set_new_row_to_default() {
    grid::Sheet& g = grid();
    const int r = row_count();
    set_cell_to_text(g, c::id, r, 12, "");
    mark_red(c::id, r);
    set_cell_to_text(g, c::issuer, r, 24, "");
    mark_red(c::issuer, r);
    set_cell_to_line_list(r, 0);
    mark_red(c::line, r);
    set_cell_to_amount(g, c::par, r, 0.0f);
    set_cell_to_amount(g, c::book, r, std::nullopt);
    mark_red(c::book, r);
    set_cell_to_date(g, c::maturity, r, 0, 0, 0);
    mark_red(c::maturity, r);
    set_cell_to_rate(g, c::coupon, r, std::nullopt);
    mark_red(c::coupon, r);
    set_cell_to_rate(g, c::yield, r, std::nullopt);
    mark_red(c::yield, r);
    set_cell_to_interest_paid_list(r, 0);
    mark_red(c::interest_paid, r);
    set_cell_to_rsf(g, c::rsf, r, 1.0f);
    accept(c::rsf, r);
    set_cell_to_yes_no_list(r, -1);
    mark_red(c::callable, r);
    set_cell_to_not_applicable(g, c::call_type, r);
    set_cell_to_not_applicable(g, c::first_call, r);
    set_cell_to_not_applicable(g, c::step_table, r);
    if (bank_edition) {
        set_cell_to_percent(g, c::risk_weight, r, std::nullopt);
        mark_red(c::risk_weight, r);
    } else {
        set_cell_to_not_applicable(g, c::risk_weight, r);
    }
    set_cell_to_index(g, c::position, r, 0);
    set_cell_to_text(g, c::record_flag, r, 1, " ");
    schedule_of_row(r) = StepSchedule{};
}

// ---- Cell rules -----------------------------------------------------------------

void FixedRateBonds::cell_rule(int col, int row) {
    grid::Sheet& g = grid();
    // An emptied number cell is a missing value, never a zero: it stays red
    // until it is entered again.
    auto number_entered = [&](int cc) {
        if (g.cell(cc, row).is_empty()) {
            mark_red(cc, row);
            return false;
        }
        return true;
    };
    switch (col) {
        case c::id:
        case c::issuer:
            if (blank(g.text(col, row)))
                mark_red(col, row);
            else
                accept(col, row);
            break;
        case c::par:
            if (number_entered(col)) accept(col, row);
            mark_red(c::book, row);
            break;
        case c::book:
        case c::coupon:
        case c::yield:
        case c::risk_weight:
            if (number_entered(col)) accept(col, row);
            break;
        case c::maturity:
            if (date_key(g.text(col, row)) > statement_date_key)
                accept(col, row);
            else
                remind(col, row, "The Maturity Date must be after the Financial Statement Date.");
            break;
        case c::rsf: {
            if (!number_entered(col)) break;
            const double v = g.number(col, row);
            if (v >= -2 && v <= 2) {
                accept(col, row);
            } else {
                g.update(col, row, [](grid::Cell& cell) { cell.set_text(""); });
                mark_red(col, row);
                forms::beep();
            }
            break;
        }
        case c::callable:
            accept(col, row);
            if (g.text(col, row) == "Y") {
                Long none = 0;
                set_cell_to_call_type_list(row, none);
                mark_red(c::call_type, row);
                set_cell_to_date(g, c::first_call, row, 0, 0, 0);
                mark_red(c::first_call, row);
                set_cell_to_not_applicable(g, c::step_table, row);
            } else {
                set_cell_to_not_applicable(g, c::call_type, row);
                set_cell_to_not_applicable(g, c::first_call, row);
                set_cell_to_not_applicable(g, c::step_table, row);
            }
            break;
        case c::call_type: {
            accept(col, row);
            const int k = list_index(g.text(col, row), call_type_list);
            if (k >= 6) {
                if (k <= 10) {
                    set_cell_to_date(g, c::first_call, row, 0, 0, 0);
                    mark_red(c::first_call, row);
                } else {
                    set_cell_to_not_applicable(g, c::first_call, row);
                }
                set_cell_to_button(g, c::step_table, row, "NO", grid::kRed);
                schedule_of_row(row).count = 0;
            } else {
                set_cell_to_date(g, c::first_call, row, 0, 0, 0);
                mark_red(c::first_call, row);
                set_cell_to_not_applicable(g, c::step_table, row);
            }
            break;
        }
        case c::first_call:
            if (date_key(g.text(col, row)) <= date_key(g.text(c::maturity, row)))
                accept(col, row);
            else
                remind(col, row, "The First Call Date must be before or the same as the Maturity Date.");
            break;
        case c::line:
        case c::interest_paid: accept(col, row); break;
        default: break;
    }
}

void FixedRateBonds::button_action(int col, int row) {
    if (col != c::step_table || row < 1 || row > row_count()) return;
    stepup_row = static_cast<Integer>(row);
    stepup_bond_kind = list_index(grid().text(c::call_type, row), call_type_list);
    stepup_bond_id = grid().text(c::id, row);
    open_stepup_table(*this);
}

// ---- Save, rows and the draft ------------------------------------------------------

void FixedRateBonds::rows_reordered(const std::vector<int>& old_row_of) {
    std::vector<StepSchedule> before(old_row_of.size());
    for (size_t i = 1; i < old_row_of.size(); ++i) before[i] = schedule_of_row(static_cast<int>(i));
    for (size_t i = 1; i < old_row_of.size(); ++i) schedule_of_row(static_cast<int>(i)) = before[old_row_of[i]];
}

void FixedRateBonds::row_deleted(int row) {
    for (int p = row; p <= row_count(); ++p) schedule_of_row(p) = schedule_of_row(p + 1);
}

void FixedRateBonds::write_draft_extra(rt::SaveUnit& unit) {
    rt::TextWriter& out = unit.add(common::open_data_file_out("stepup.ss2"));
    for (int r = 1; r <= row_count(); ++r) {
        const StepSchedule& s = schedule_of_row(r);
        out.print(s.count).end_line();
        for (int k = 1; k <= stepup_max_steps; ++k) {
            out.print(s.month[k]).zone().print(" ");
            out.print(s.day[k]).zone().print(" ");
            out.print(s.year[k]).zone().print(" ");
            out.print(s.coupon[k]).zone().print(" ");
            out.print(s.yield[k]).end_line();
        }
    }
}

void FixedRateBonds::read_draft_extra() {
    rt::TextReader in = common::open_data_file_in("stepup.ss2");
    std::vector<StepSchedule> read(static_cast<size_t>(row_count()) + 1);
    for (int r = 1; r <= row_count(); ++r) {
        StepSchedule& s = read[static_cast<size_t>(r)];
        s.count = in.input_integer();
        if (s.count < 0 || s.count > stepup_max_steps)
            throw rt::RuntimeError(rt::err::type_mismatch, "stepup.ss2: step count of row " + std::to_string(r));
        for (int k = 1; k <= stepup_max_steps; ++k) {
            s.month[k] = in.input_integer();
            s.day[k] = in.input_integer();
            s.year[k] = in.input_integer();
            s.coupon[k] = in.input_single();
            s.yield[k] = in.input_single();
        }
    }
    for (int r = 1; r <= row_count(); ++r) schedule_of_row(r) = read[static_cast<size_t>(r)];
}

void FixedRateBonds::reset_update_status() {
    try {
        import::reset_part1a_update_status();
    } catch (const rt::RuntimeError& e) {
        tell(std::string("Part1A_update_status.dat could not be written:\n") + e.what());
    }
}

bool FixedRateBonds::close_dependents() {
    close_stepup_table();
    return true;
}

}  // namespace tessaly::alm
