#include "almgui/bonds/fixed_rate_bonds.h"

#include <memory>

#include "almgui/bonds/holdings_checks.h"
#include "almgui/bonds/part1a_import.h"
#include "almgui/bonds/part1a_writer.h"
#include "almgui/bonds/stepup.h"
#include "almgui/core/messages.h"
#include "almgui/core/screen_registry.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {

namespace c = part1a_col;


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
    using K = CellKind;
    using D = NewRowDefault;
    s.columns = {
        {.key = "id", .header = {"ID No.", "or", "CUSIP*"}, .width = 16, .toggle_above = 10, .toggle_narrow = 7,
         .toggle_wide = 16, .kind = K::Text, .max_length = 12, .required = true},
        {.key = "issuer", .header = {" ", " ", "Issuer*"}, .width = 24, .toggle_above = 20, .toggle_narrow = 7,
         .toggle_wide = 24, .kind = K::Text, .max_length = 25, .new_row_length = 24, .required = true},
        {.key = "line", .header = {" ", "Line", "No.*"}, .width = 24, .toggle_above = 23, .toggle_narrow = 5,
         .toggle_wide = 24, .kind = K::List, .items = &part1a_line_list, .required = true},
        {.key = "par", .header = {"Par", "Value", "($000s)"}, .width = 8, .kind = K::Amount, .required = true,
         .new_row = D::of("0")},
        {.key = "book", .header = {"Book", "Value", "($000s)"}, .width = 8, .kind = K::Amount, .required = true},
        {.key = "maturity", .header = {"Maturity ", "Date", "(mm-dd-yy)"}, .width = 9, .kind = K::Date,
         .required = true, .maturity = true},
        {.key = "coupon", .header = {" ", "Coupon", "  (%)"}, .width = 8, .kind = K::Rate, .required = true},
        {.key = "yield", .header = {" ", "Yield", " (%)"}, .width = 8, .kind = K::Rate, .required = true},
        {.key = "interest_paid", .header = {"Inter- ", "est", "Paid*"}, .width = 5, .toggle_above = 15,
         .toggle_narrow = 5, .toggle_wide = 16, .kind = K::List, .items = &interest_paid_list, .required = true},
        {.key = "rsf", .header = {"Rate", "Sen.", "Factor"}, .width = 8, .kind = K::Factor, .required = true,
         .bounds = Bounds{-2, 2}, .new_row = D::of("1", grid::kYellow)},
        {.key = "callable", .header = {"Call-", "able", "(Y/N)"}, .width = 5, .kind = K::List,
         .items = &yes_no_list, .required = true},
        {.key = "call_type", .header = {"Type", " of ", "Call"}, .width = 22, .kind = K::List,
         .items = &call_type_list, .max_drop = 12, .required = true, .new_row = D::not_applicable()},
        {.key = "first_call", .header = {"First Call", "Date", "(mm-dd-yy)"}, .width = 9, .kind = K::Date,
         .required = true, .new_row = D::not_applicable()},
        {.key = "step_table", .header = {"Define", "Step", "Table"}, .width = 7, .kind = K::Button,
         .new_row = D::not_applicable()},
        {.key = "risk_weight", .header = {"Risk", "Weight", "(%)"}, .width = 0, .bank_width = 8,
         .kind = K::Percent, .required = true, .new_row = D::not_applicable(), .bank_new_row = D::empty()},
        {.key = "position", .kind = K::Hidden, .new_row = D::of("0")},
        {.key = "record_flag", .kind = K::Text, .max_length = 1, .new_row = D::of(" ")},
    };
    s.first_hidden_col = c::position;
    s.position_col = c::position;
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
    s.import_part = import::ImportPart::P1A;
    return s;
}

FixedRateBonds::FixedRateBonds() : GridScreen(part1a_spec(), part1a_row_count) {
    // The import update is offered only when staged rows wait; the opening's
    // check enables the button.
    button(ButtonRole::Update).set_enabled(false);
    button(ButtonRole::Update).on_click = [this] {
        if (is_open()) update_part1a_with_imported_data(*this);
    };
}

FixedRateBonds::~FixedRateBonds() { drop_stepup(*this); }

FixedRateBonds* part1a_screen() { return static_cast<FixedRateBonds*>(grid_screen_of("Fixed_Rate_Bonds")); }

ScreenModule part1a_module() {
    ScreenModule m = grid_screen_module("Fixed_Rate_Bonds", [] { return std::make_unique<FixedRateBonds>(); });
    // The step-up table goes first: it hands its edits to the bond screen.
    m.closers.insert(m.closers.begin(), {CloseSlot::stepup(), ScreenCloser{[] { return stepup_open; }, close_stepup}});
    m.writer = save_pt_1a;
    m.print_writer = save_pt_1a_for_print;
    m.part1 = Part1::A;
    m.rebuild = rebuild_totals_pt_1a;
    m.checks = {{CheckId::pt_1a, check_pt_1a}};
    // Print Data on the step-up table prints the schedule it shows.
    m.install = [] {
        register_print_writer("Stepup",
                              [](const std::string& file_name, Integer&) { save_stepup_for_print(file_name); });
    };
    return m;
}

// ---- Combo makers -------------------------------------------------------------

void FixedRateBonds::set_cell_to_line_list(int row, Long line) {
    put_item(c::line, row, line >= 48 && line <= 54 ? line - 47 : 0);
}

void FixedRateBonds::set_cell_to_yes_no_list(int row, Long value) {
    put_item(c::callable, row, value == 1 ? 1 : value == 0 ? 2 : 0);
}

void FixedRateBonds::set_cell_to_call_type_list(int row, Long& item) {
    if (item > 12) item = 12;
    put_item(c::call_type, row, item);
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

void FixedRateBonds::fill_row(int r) {
    const Part1aRecord& rec = records_.at(static_cast<size_t>(r - 1));
    put_text(c::record_flag, r, rec.flag);
    put_text(c::id, r, rec.id);
    put_text(c::issuer, r, rec.issuer);
    set_cell_to_line_list(r, rec.line);
    put_number(c::par, r, rec.par);
    put_number(c::book, r, rec.book);
    put_date(c::maturity, r, rec.maturity_month, rec.maturity_day, rec.maturity_year);
    put_number(c::coupon, r, rec.coupon);
    put_number(c::yield, r, rec.yield);
    put_item(c::interest_paid, r, rec.interest_paid);
    put_number(c::rsf, r, rec.rsf);
    set_cell_to_yes_no_list(r, rec.callable);
    Long type = rec.call_type;
    const bool callable = rec.callable == 1;
    if (callable)
        set_cell_to_call_type_list(r, type);
    else
        put_not_applicable(c::call_type, r);
    if (callable && type <= 10)
        put_date(c::first_call, r, rec.call_month, rec.call_day, rec.call_year);
    else
        put_not_applicable(c::first_call, r);
    if (callable && type >= 6)
        put_button(c::step_table, r);
    else
        put_not_applicable(c::step_table, r);
    put_number(c::risk_weight, r, rec.risk_weight);
    put_number(c::position, r, static_cast<Single>(r));
    schedule_of_row(r) = rec.has_step_lines() ? rec.steps : StepSchedule{};
}

// The rows hold the records now; kept, the records of 1,000 bonds (each with
// room for its step schedule) would stay in the process beside the grid.
void FixedRateBonds::after_load() { records_ = std::vector<Part1aRecord>(); }

void FixedRateBonds::new_row_added(int row) { schedule_of_row(row) = StepSchedule{}; }

// ---- Cross-field rules ------------------------------------------------------------

void FixedRateBonds::cross_field_rule(int col, int row) {
    grid::Sheet& g = grid();
    switch (col) {
        case c::par: mark_red(c::book, row); break;
        case c::callable:
            if (g.text(col, row) == "Y") {
                put_missing(c::call_type, row);
                put_missing(c::first_call, row);
            } else {
                put_not_applicable(c::call_type, row);
                put_not_applicable(c::first_call, row);
            }
            put_not_applicable(c::step_table, row);
            break;
        case c::call_type: {
            const int k = list_index(g.text(col, row), call_type_list);
            if (k >= 6) {
                if (k <= 10)
                    put_missing(c::first_call, row);
                else
                    put_not_applicable(c::first_call, row);
                put_button(c::step_table, row, "NO", grid::kRed);
                schedule_of_row(row).count = 0;
            } else {
                put_missing(c::first_call, row);
                put_not_applicable(c::step_table, row);
            }
            break;
        }
        case c::first_call:
            if (date_key(g.text(col, row)) > date_key(g.text(c::maturity, row)))
                remind(col, row, "The First Call Date must be before or the same as the Maturity Date.");
            break;
        default: break;
    }
}

void FixedRateBonds::button_action(int col, int row) {
    if (col != c::step_table || row < 1 || row > row_count()) return;
    stepup_row = static_cast<Integer>(row);
    stepup_bond_kind = list_index(grid().text(c::call_type, row), call_type_list);
    stepup_bond_id = grid().text(c::id, row);
    open_stepup(*this);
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
    write_schedule_sheet(unit.add(common::open_data_file_out("stepup.ss2")),
                         std::span<const StepSchedule>(stepup_schedule).subspan(1, static_cast<size_t>(row_count())));
}

void FixedRateBonds::read_draft_extra() {
    rt::TextReader in = common::open_data_file_in("stepup.ss2");
    const std::vector<StepSchedule> read = read_schedule_sheet(in, row_count());
    for (int r = 1; r <= row_count(); ++r) schedule_of_row(r) = read[static_cast<size_t>(r - 1)];
}

bool FixedRateBonds::close_dependents() {
    // A step-up table that stays open (Cancel, or a refused save) keeps
    // this screen open too: its row must not go from under it.
    return !stepup_open || close_stepup() == CloseResult::Closed;
}

}  // namespace tessaly::alm
