/*
 * Describes the fixed-rate bond grid and ties it to its file, its step-up table and the
 * imported-data update. The constructor hands the column description and a set of schedule
 * callbacks to the base screen, which then calls back here when lists are filled, a row is loaded,
 * a cell changes or a grid button is pressed. The list texts, the step schedules and the bond
 * chosen for the step-up table are kept outside the class, so the writer and the step-up table
 * work on the same data. The module at the end registers the save, rebuild, check and close
 * functions under the screen's name.
 */
#include "almgui/bonds/fixed_rate_bonds.h"

#include <memory>

#include "almgui/bonds/holdings_checks.h"
#include "almgui/bonds/part1a_import.h"
#include "almgui/bonds/part1a_writer.h"
#include "almgui/bonds/stepup.h"
#include "almgui/holdings/holdings_screen.h"
#include "almgui/core/messages.h"
#include "almgui/core/screen_registry.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {

namespace c = part1a_col;


// The column entries hold pointers to the item lists, not their contents. The lists can therefore
// be filled later by D_set_list_values, but they must stay at the same addresses.
GridScreenSpec part1a_spec() {
    // The clear-all question, header row and layout are the frame's own.
    GridScreenSpec s = holdings_spec(
        {.form_name = "Fixed_Rate_Bonds", .screen = Screen::Fixed_Rate_Bonds, .part = "1A", .file_stem = "frbonds"});
    s.clear_all_question = GridScreenSpec{}.clear_all_question;
    s.header_height = GridScreenSpec{}.header_height;
    s.layout = GridLayout{};
    s.caption = "PART 1:  INVESTMENTS";
    s.section_label = "A. FIXED-RATE BONDS && CDs";
    s.bank_section_label = "A. FIXED-RATE BONDS";
    s.part_title = "PART 1A - FIXED-RATE BONDS & CDs";
    s.max_rows = part1a_max_rows;
    using K = CellKind;
    using D = NewRowDefault;
    // The call columns apply to a callable bond, by its type of call: a
    // first call date up to type 10 (and before a type is chosen), a step
    // table from type 6, still to be defined when the type changes.
    std::vector<int> up_to_10;
    // Type 3 is only in this list and so has just the date, type 8 is in both lists and has date
    // and step table, and type 12 has just the step table.
    for (int k = 0; k <= 10; ++k) up_to_10.push_back(k);
    // The order here must match the numbers in part1a_col, counted from 1: id is column 1 and
    // record_flag column 17. A column added or moved in one place only would make the writer read
    // the wrong cells.
    s.columns = {
        id_column({"ID No.", "or", "CUSIP*"}, 7),
        issuer_column({" ", " ", "Issuer*"}, 24, 7),
        line_column({" ", "Line", "No.*"}, &bond_tables().part1a_line_list, 48, 5),
        {.key = "par", .header = {"Par", "Value", "($000s)"}, .width = 8, .kind = K::Amount, .required = true,
         .new_row = D::of("0"), .fields = {"par"}},
        {.key = "book", .header = {"Book", "Value", "($000s)"}, .width = 8, .kind = K::Amount, .required = true,
         .fields = {"book"}},
        {.key = "maturity", .header = {"Maturity ", "Date", "(mm-dd-yy)"}, .width = 9, .kind = K::Date,
         .required = true, .maturity = true, .fields = {"maturity_month", "maturity_day", "maturity_year"}},
        {.key = "coupon", .header = {" ", "Coupon", "  (%)"}, .width = 8, .kind = K::Rate, .required = true,
         .fields = {"coupon"}},
        {.key = "yield", .header = {" ", "Yield", " (%)"}, .width = 8, .kind = K::Rate, .required = true,
         .fields = {"yield"}},
        {.key = "interest_paid", .header = {"Inter- ", "est", "Paid*"}, .width = 5, .toggle_above = 15,
         .toggle_narrow = 5, .toggle_wide = 16, .kind = K::List, .items = &interest_paid_list, .required = true,
         .fields = {"interest_paid"}},
        {.key = "rsf", .header = {"Rate", "Sen.", "Factor"}, .width = 8, .kind = K::Factor, .required = true,
         .bounds = Bounds{-2, 2}, .new_row = D::of("1", grid::kYellow), .fields = {"rsf"}},
        // Stored 1 for "Y", 0 for "N".
        {.key = "callable", .header = {"Call-", "able", "(Y/N)"}, .width = 5, .kind = K::List,
         .items = &bond_tables().yes_no_list, .required = true, .fields = {"callable"}, .stored_values = {1, 0},
         .stored_none = 2},
        {.key = "call_type", .header = {"Type", " of ", "Call"}, .width = 22, .kind = K::List,
         .items = &bond_tables().call_type_list, .max_drop = 12, .required = true, .new_row = D::not_applicable(),
         .fields = {"call_type"}, .lowered_to_list = true, .gate = "callable", .gate_items = {1}},
        {.key = "first_call", .header = {"First Call", "Date", "(mm-dd-yy)"}, .width = 9, .kind = K::Date,
         .required = true, .new_row = D::not_applicable(), .fields = {"call_month", "call_day", "call_year"},
         .classes = up_to_10, .shown_always = true, .gate = "callable", .gate_items = {1}},
        {.key = "step_table", .header = {"Define", "Step", "Table"}, .width = 7, .kind = K::Button,
         .new_row = D::not_applicable(), .classes = {6, 7, 8, 9, 10, 11, 12}, .shown_always = true,
         .gate = "callable", .gate_items = {1}, .on_class_change = {{.cell = D::of("NO", grid::kRed)}}},
        {.key = "risk_weight", .header = {"Risk", "Weight", "(%)"}, .width = 0, .bank_width = 8,
         .kind = K::Percent, .required = true, .new_row = D::not_applicable(), .bank_new_row = D::empty(),
         .fields = {"risk_weight"}, .bank_only = true},
        {.key = "position", .kind = K::Hidden, .new_row = D::of("0")},
        {.key = "record_flag", .kind = K::Text, .max_length = 1, .new_row = D::of(" "), .fields = {"flag"}},
    };
    // The names in the columns' fields entries are looked up in this layout, and the file reader
    // asks for the same names, so a field is renamed in all of these places together.
    s.record_layout = &frbonds_layout();
    s.type_col = c::call_type;
    // A negative list position counts as class 0, the same class as a row with no type, for which
    // the first call date applies and the step table does not.
    s.class_of_position = [](int position) { return std::max(position, 0); };
    s.class_of_text = [](const std::string& text) { return list_index(text, bond_tables().call_type_list); };
    s.class_of_no_type = 0;
    s.first_hidden_col = c::position;
    s.position_col = c::position;
    // Step table is column 14 and risk weight column 15, so input ends one column later in the
    // bank edition, where risk weight has a width.
    s.last_input_col = c::step_table;
    s.bank_last_input_col = c::risk_weight;
    s.buttons = bond_buttons(GridButton{ButtonRole::Update, "Command6", "Update with Imported Data", 2400}, "Command7");
    s.import_part = import::ImportPart::P1A;
    return s;
}

// The callbacks tell the base screen where a row's schedule is kept, whether a record carries one,
// and whether the step-up table could be closed.
FixedRateBonds::FixedRateBonds()
    : ScheduledBondScreen(part1a_spec(), bond_tables().part1a_row_count,
                          {.of_row = schedule_of_row,
                           .entry = "step",
                           .draft_file = "stepup.ss2",
                           .in_record =
                               [](const HoldingsRecord& record) {
                                   const HoldingsLayout& layout = frbonds_layout();
                                   auto number = [&](const char* name) {
                                       return record.items[holdings_field(layout, name)].number;
                                   };
                                   // This must stay the same test as Part1aRecord::has_step_lines.
                                   // If the two differed, step lines would be taken for the next
                                   // bond's record, or a record for step lines.
                                   return number("callable") == 1 && number("call_type") >= 6;
                               },
                           .editor_closed = [] { return !stepup_open || close_stepup() == CloseResult::Closed; }}) {
    on_update([this] { update_part1a_with_imported_data(*this); });
}

// The step-up table is opened with a reference to this screen, so it is dropped here, while the
// screen's members still exist.
FixedRateBonds::~FixedRateBonds() { drop_stepup(*this); }

// The cast is not checked at run time, so the name "Fixed_Rate_Bonds" must be registered for this
// class alone. A null result stays null, and callers that dereference it need the screen to be
// built.
FixedRateBonds* part1a_screen() { return static_cast<FixedRateBonds*>(grid_screen_of("Fixed_Rate_Bonds")); }

ScreenModule part1a_module() {
    ScreenModule m = holdings_module<FixedRateBonds>("Fixed_Rate_Bonds", {.writer = save_pt_1a,
                                                                        .print_writer = save_pt_1a_for_print,
                                                                        .part1 = Part1::A,
                                                                        .rebuild = rebuild_totals_pt_1a,
                                                                        .checks = {{CheckId::pt_1a, check_pt_1a}},
        .rebuild_sources = read_sources_pt_1a});
    // The step-up table goes first: it hands its edits to the bond screen.
    m.closers.insert(m.closers.begin(), {CloseSlot::stepup(), ScreenCloser{[] { return stepup_open; }, close_stepup}});
    // Print Data on the step-up table prints the schedule it shows.
    m.install = [] {
        register_print_writer("Stepup",
                              [](const std::string& file_name, Integer&) { save_stepup_for_print(file_name); });
    };
    return m;
}

// ---- Loading ------------------------------------------------------------------

void FixedRateBonds::D_set_list_values() {
    // The titles have to be read before the loop below copies them into the line items.
    read_finance_titles();
    bond_tables().part1a_line_list.clear();
    // Gives seven items, each starting with its line number, such as "48", three spaces and the
    // title. The list is cleared first because push_back would otherwise repeat the items on a
    // second call.
    for (int n = 48; n <= 54; ++n) bond_tables().part1a_line_list.push_back(std::to_string(n) + "   " + finance_title[n]);
    interest_paid_list = interest_paid_items();
    bond_tables().yes_no_list = {"Y", "N"};
    bond_tables().call_type_list = call_type_items();
}

// Puts the row's own number into the hidden position cell, which is 0 in a new row, and then takes
// over the steps read along with the record.
void FixedRateBonds::row_loaded(int r, const HoldingsRecord&) {
    put_number(c::position, r, static_cast<Single>(r));
    take_read_schedule(r, true);
}

// ---- Cross-field rules ------------------------------------------------------------

void FixedRateBonds::cross_field_rule(int col, int row) {
    // Runs for the edited cell and looks at other cells of the same row. A changed par value turns
    // the book value red, because the two belong together.
    grid::Sheet& g = grid();
    switch (col) {
        case c::par: mark_red(c::book, row); break;
        // A new step type starts without steps.
        case c::call_type:
            // Going from type 6 to type 7 also discards the steps. Going to type 3 leaves them in
            // memory, but they are not written, since the writer tests the type as well.
            if (list_index(g.text(col, row), bond_tables().call_type_list) >= 6) schedule_of_row(row).count = 0;
            break;
        case c::first_call:
            // Equal dates pass. This case runs on an edit of the call date and not of the
            // maturity, so the writer compares the two again on saving for types 1 to 5.
            if (date_key(g.text(col, row)) > date_key(g.text(c::maturity, row)))
                remind(col, row, "The First Call Date must be before or the same as the Maturity Date.");
            break;
        default: break;
    }
}

void FixedRateBonds::button_action(int col, int row) {
    // Ignores other columns, the header row and rows below the last bond, so the row number stored
    // next belongs to an existing holding.
    if (col != c::step_table || row < 1 || row > row_count()) return;
    // The row, call type and ID are shared with the step-up table and must be set before it opens,
    // so that it starts on this bond.
    bond_tables().stepup_row = static_cast<Integer>(row);
    stepup_bond_kind = list_index(grid().text(c::call_type, row), bond_tables().call_type_list);
    bond_tables().stepup_bond_id = grid().text(c::id, row);
    open_stepup(*this);
}

}  // namespace tessaly::alm
