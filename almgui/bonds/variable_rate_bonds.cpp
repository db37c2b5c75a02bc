/*
 * Defines the Part 1C bond screen: a table of columns in which a row's investment type decides
 * which cells apply, and the hooks that fill the lists, load the rows, react to edits and prepare
 * a sort. Each row also carries a cap schedule, which the base class moves with its row and which
 * the cap table dialog edits. Columns needed only by types above 3 are hidden while no row has
 * such a type; that choice is made after loading and again after each cell change. The module
 * entry ties the screen to its writers, rebuild, checks and closing order.
 */
#include "almgui/bonds/variable_rate_bonds.h"

#include <algorithm>
#include <memory>

#include "almgui/bonds/holdings_checks.h"
#include "almgui/holdings/holdings_screen.h"
#include "almgui/holdings/investment_import.h"
#include "almgui/bonds/part1c_writer.h"
#include "almgui/bonds/vr_life_cap.h"
#include "almgui/core/messages.h"
#include "almgui/core/screen_registry.h"
#include "almgui/import/update_status.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {

namespace p1c = part1c_col;

GridScreenSpec part1c_spec() {
    GridScreenSpec s = holdings_spec({.form_name = "Variable_Rate_Bonds",
                                      .screen = Screen::Variable_Rate_Bonds,
                                      .part = "1C",
                                      .file_stem = "vrbonds"});
    s.caption = "PART 1:  INVESTMENTS";
    s.section_label = "C. VARIABLE-RATE OVERNIGHT, BONDS , CDs,  Fixed to Float  && Float to Fixed";
    s.bank_section_label = "C. VARIABLE-RATE OVERNIGHT, BONDS";
    s.part_title = "PART 1C - VARIABLE-RATE OVERNIGHT, BONDS & CDs";
    s.max_rows = part1c_max_rows;
    s.layout.fit.extra_height = 2500;
    s.layout.buttons_above_bottom = 1600;
    using K = CellKind;
    using D = NewRowDefault;
    using CC = ClassChange;
    // For the columns that depend on a type: a new row has none chosen yet, so these cells start
    // as not applicable.
    const D na = D::not_applicable();
    // Columns 8-24 apply by the row's investment type. A type change
    // empties its cells red, to be entered; the rates keep what they held,
    // and come in at 0, red, where they did not apply.
    const std::vector<int> fancy = {4, 5, 6, 7}, ranges = {6, 7}, capped = {4, 5, 7};
    // A change from type 2 to type 4 keeps coupon and yield, since both types are among their
    // classes 1-6. A change from type 7, which is not, to type 2 brings them in as a red 0.
    const std::vector<CC> rate_kept = {{.does = CC::Does::Keep, .cell = D::of("0", grid::kRed)}};
    // The order of the entries is the grid's column order, counted from 1, and has to agree with
    // the part1c_col constants by which the rest of the code addresses cells: coupon is the eighth
    // entry, flip the fourteenth. The lists are given by address and filled later by
    // D_set_list_values. Call type and first call date depend on two things, the type and the
    // gate: callable must stand on its first item, Y.
    s.columns = {
        id_column({"", "ID No.", "or", "CUSIP*"}, 7),
        issuer_column({"", " ", " ", "Issuer*"}, 24, 7),
        line_column({"", " ", "Line", "No.*"}, &bond_tables().part1c_line_list, 59, 5),
        {.key = "par", .header = {"", "Par", "Value", "($000s)"}, .width = 9, .kind = K::Amount, .required = true,
         .new_row = D::of("0"), .fields = {"par"}},
        {.key = "book", .header = {"", "Book", "Value", "($000s)"}, .width = 9, .kind = K::Amount,
         .required = true, .new_row = D::of("0"), .fields = {"book"}},
        {.key = "type", .header = {"", "", "Investment", "Type"}, .width = 13, .kind = K::List,
         .items = &bond_tables().investment_type_list, .max_drop = 7, .required = true, .fields = {"type"},
         .lowered_to_list = true},
        {.key = "maturity", .header = {"", "Maturity", "Date", "(mm-dd-yy)"}, .width = 9, .kind = K::Date,
         .required = true, .maturity = true, .fields = {"maturity_month", "maturity_day", "maturity_year"}},
        {.key = "coupon", .header = {"", " ", "Coupon", "  (%)"}, .width = 7, .kind = K::Percent, .required = true,
         .fields = {"coupon"}, .saves_shown = true, .classes = {1, 2, 3, 4, 5, 6}, .shown_always = true,
         .on_class_change = rate_kept},
        {.key = "yield", .header = {"", "Book", "Yield", " (%)"}, .width = 7, .kind = K::Percent, .required = true,
         .fields = {"yield"}, .saves_shown = true, .classes = {1, 2, 3, 4, 5, 6}, .shown_always = true,
         .on_class_change = rate_kept},
        {.key = "interest_paid", .header = {"", "Inter-", "est", "Paid*"}, .width = 5, .toggle_above = 17,
         .toggle_narrow = 5, .toggle_wide = 18, .kind = K::List, .items = &interest_paid_list, .required = true,
         .fields = {"interest_paid"}},
        {.key = "rsf", .header = {"", "Rate", "Sen.", "Factor"}, .width = 8, .kind = K::Factor, .required = true,
         .bounds = Bounds{-2, 2}, .new_row = D::of("1"), .fields = {"rsf"}},
        {.key = "repricing", .header = {"", "Repric-", "ing", "Freq.*"}, .width = 6, .toggle_above = 14,
         .toggle_narrow = 6, .toggle_wide = 18, .kind = K::List, .items = &bond_tables().part1c_repricing_list,
         .required = true, .fields = {"repricing"}, .classes = {1, 2, 3}, .shown_always = true},
        {.key = "libor_type", .header = {"", "", "LIBOR", "Type"}, .width = 8, .kind = K::List,
         .items = &bond_tables().libor_type_list, .required = true, .new_row = na, .fields = {"libor_type"},
         .lowered_to_list = true, .classes = fancy, .shown_always = true},
        {.key = "flip", .header = {"", "Flip", "Date", "(mm-dd-yy)"}, .width = 10, .kind = K::Date,
         .required = true, .new_row = na, .fields = {"flip_month", "flip_day", "flip_year"},
         .classes = {4, 5}, .shown_always = true},
        {.key = "range_min", .header = {"LIBOR", "Range", "Min", "(%)"}, .width = 8, .kind = K::Percent,
         .required = true, .new_row = na, .fields = {"range_min"}, .saves_shown = true,
         .classes = ranges, .shown_always = true},
        {.key = "range_max", .header = {"LIBOR", "Range", "Max", "(%)"}, .width = 8, .kind = K::Percent,
         .required = true, .new_row = na, .fields = {"range_max"}, .saves_shown = true,
         .classes = ranges, .shown_always = true},
        {.key = "coupon_margin", .header = {"", "Coupon", "Margin", "(%)"}, .width = 6, .kind = K::Percent,
         .required = true, .new_row = na, .fields = {"coupon_margin"}, .saves_shown = true,
         .classes = capped, .shown_always = true},
        {.key = "effective_margin", .header = {"", "Effective", "Margin", "(%)"}, .width = 8, .kind = K::Percent,
         .required = true, .new_row = na, .fields = {"effective_margin"}, .saves_shown = true,
         .classes = capped, .shown_always = true},
        {.key = "out_of_range_coupon", .header = {"Out of Range", "Coupon", "(%)"}, .width = 8,
         .kind = K::Percent, .required = true, .new_row = na, .fields = {"out_of_range_coupon"},
         .saves_shown = true, .classes = ranges, .shown_always = true},
        {.key = "out_of_range_yield", .header = {"Out of Range", "Yield", "(%)"}, .width = 8, .kind = K::Percent,
         .required = true, .new_row = na, .fields = {"out_of_range_yield"}, .saves_shown = true,
         .classes = ranges, .shown_always = true},
        // A new cap table is still to be defined.
        {.key = "cap_table", .header = {"", "Define", "Cap", "Table"}, .width = 8, .kind = K::Button,
         .new_row = na, .classes = capped, .shown_always = true,
         .on_class_change = {{.cell = D::of("NO", grid::kRed)}}},
        {.key = "callable", .header = {"", "", "Callable", "(Y/N)"}, .width = 8, .kind = K::List,
         .items = &bond_tables().yes_no_list, .required = true, .new_row = na, .fields = {"callable"},
         .classes = fancy, .shown_always = true},
        {.key = "call_type", .header = {"", "Type", "of", "Call"}, .width = 11, .kind = K::List,
         .items = &bond_tables().part1c_call_type_list, .required = true, .new_row = na, .fields = {"call_type"},
         .lowered_to_list = true, .classes = fancy, .shown_always = true, .gate = "callable", .gate_items = {1}},
        {.key = "first_call", .header = {"", "First", "Call Date", "(mm-dd-yy)"}, .width = 10, .kind = K::Date,
         .required = true, .new_row = na, .fields = {"call_month", "call_day", "call_year"},
         .classes = fancy, .shown_always = true,
         .gate = "callable", .gate_items = {1}},
    };
    end_holdings_columns(s, {.risk_header = {"", "Risk", "Weight", "(%)"},
                             .bank_new_row = D::of("0", grid::kRed),
                             .record_flag = true});
    s.record_layout = &vrbonds_layout();
    s.type_col = p1c::type;
    // The class of a row is simply the position of its type in the investment type list. The class
    // numbers in the columns above are therefore list positions, and reordering that list would
    // change which cells apply to which type.
    s.class_of_position = [](int position) { return position; };
    s.class_of_text = [](const std::string& text) { return list_index(text, bond_tables().investment_type_list); };
    s.buttons = bond_buttons(GridButton{ButtonRole::Update, "Command7", "&Update with Imported Data", 2400}, "Command6");
    s.import_part = import::ImportPart::P1C;
    return s;
}

namespace {

// Tells the shared import which grid columns take the imported values. put_rate keeps a reference
// to the screen, so the result must not be held longer than the screen lives.
InvestmentImport part1c_import(VariableRateBonds& screen) {
    InvestmentImport how{import::ImportPart::P1C, import::InvestPart::Part1C, p1c::id, p1c::issuer, p1c::par, p1c::book,
                         p1c::maturity, p1c::coupon, p1c::yield};
    // Every matched row takes the imported rates, a Range Bond II too, and
    // they come in with three decimals where the screen's own have two.
    how.put_rate = [&screen](int col, int row, Single v) { set_cell_to_rate(screen.grid(), col, row, v); };
    return how;
}

}  // namespace

// With no cap table open, editor_closed lets the screen go at once. An open table must report
// Closed; a cancelled prompt or a refused save keeps the bond screen open as well.
VariableRateBonds::VariableRateBonds()
    : ScheduledBondScreen(
          part1c_spec(), bond_tables().part1c_row_count,
          {.of_row = caps_of_row,
           .entry = "cap",
           .draft_file = "vrlifecap.ss2",
           .in_record =
               [](const HoldingsRecord& record) {
                   // Has to agree with the test by which the Part 1C writer adds cap lines after a
                   // record. If this said no for a type 5 record, its cap count and cap lines
                   // would be left in the stream and read as the next record. The type is taken
                   // from the record because the grid rows are filled only afterwards.
                   return type_has_caps(static_cast<int>(record.items[holdings_field(vrbonds_layout(), "type")].number));
               },
           .editor_closed = [] { return !cap_table_open || close_cap_table() == CloseResult::Closed; }}) {
    on_update([this] { merge_imported_investments(*this, part1c_import(*this)); });
}

// The cap table works on this screen as its owner, so it is dropped here, while the members and
// the base class still exist.
VariableRateBonds::~VariableRateBonds() { drop_cap_table(*this); }

// The name must be the one under which part1c_module registers the screen, or the cast would be
// wrong. A null result stays null, and the Part 1C writer dereferences it untested, so a save
// needs the screen to be loaded.
VariableRateBonds* part1c_screen() { return static_cast<VariableRateBonds*>(grid_screen_of("Variable_Rate_Bonds")); }

ScreenModule part1c_module() {
    ScreenModule m = holdings_module<VariableRateBonds>("Variable_Rate_Bonds",
                                                        {.writer = save_pt_1c,
                                                         .print_writer = save_pt_1c_for_print,
                                                         .part1 = Part1::C,
                                                         .rebuild = rebuild_totals_pt_1c,
                                                         .checks = {{CheckId::pt_1c, check_pt_1c}},
        .rebuild_sources = read_sources_pt_1c});
    // The cap table goes first: it hands its edits to the bond screen.
    m.closers.insert(m.closers.begin(),
                     {CloseSlot::life_cap(), ScreenCloser{[] { return cap_table_open; }, close_cap_table}});
    // Print Data on the cap table prints the schedule it shows.
    m.install = [] {
        // The cap table's print function reports no status, so the wrapper leaves the caller's
        // status as it was.
        register_print_writer("VRLifeCap",
                              [](const std::string& file_name, Integer&) { save_vrlifecap_for_print(file_name); });
    };
    return m;
}

// ---- Forms -------------------------------------------------------------------

int VariableRateBonds::type_of_row(int row) const {
    // Reads the type back from the cell's text, so the investment type list must be filled before
    // this is asked. The const_cast is there because grid() is not const; the cell is only read.
    return list_index(const_cast<VariableRateBonds*>(this)->grid().text(p1c::type, row), bond_tables().investment_type_list);
}

// An empty grid counts as having none and takes the short form. Rows of types 1, 3 and 2 do too,
// while a single row of type 4 is enough for the long form.
bool VariableRateBonds::no_fancy_bonds() const {
    for (int r = 1; r <= row_count(); ++r)
        if (type_of_row(r) > 3) return false;
    return true;
}

void VariableRateBonds::set_to_long_form() {
    for (int col = p1c::first_long; col <= p1c::last_long; ++col) grid().set_col_width(col, column(col).width);
    B_Locate_Controls();
}

// Hides the long columns by giving them width 0. No cell is cleared, so whatever they hold shows
// again when the long form returns.
void VariableRateBonds::set_to_short_form() {
    for (int col = p1c::first_long; col <= p1c::last_long; ++col) grid().set_col_width(col, 0);
    // Takes exactly four heading parts. The coupon column must keep four, unlike the out-of-range
    // columns, which have three.
    const auto& h = column(p1c::coupon).header;
    grid().set_text(p1c::coupon, 0, h[0] + "\n" + h[1] + "\n" + h[2] + "\n" + h[3]);
    B_Locate_Controls();
}

void VariableRateBonds::choose_form() {
    if (no_fancy_bonds())
        set_to_short_form();
    else
        set_to_long_form();
}

bool VariableRateBonds::long_form() const {
    // The width of the first long column is the only record of which form is showing, so code that
    // sets it to 0 also switches the answer here.
    return const_cast<VariableRateBonds*>(this)->grid().col_width(p1c::first_long) > 0;
}

// ---- Loading ------------------------------------------------------------------

void VariableRateBonds::D_set_list_values() {
    // The titles come first, because the line list below is put together from them.
    read_finance_titles();
    bond_tables().part1c_line_list.clear();
    for (int n = 59; n <= 63; ++n) bond_tables().part1c_line_list.push_back(std::to_string(n) + "   " + finance_title[n]);
    bond_tables().investment_type_list = investment_type_items();
    interest_paid_list = interest_paid_items();
    bond_tables().part1c_repricing_list = part1c_repricing_items();
    bond_tables().libor_type_list = libor_type_items();
    bond_tables().part1c_call_type_list = part1c_call_type_items();
    // Y must stay first. The columns gated by callable and the writer's first call check both take
    // item 1 to mean callable.
    bond_tables().yes_no_list = {"Y", "N"};
}

// Runs once the row's cells are filled, since the schedule is taken according to the type shown in
// the grid. The position column notes the order of loading; the sort key stays 0 until a sort by
// flip date fills it.
void VariableRateBonds::row_loaded(int r, const HoldingsRecord&) {
    put_number(p1c::sort_key, r, 0);
    put_number(p1c::position, r, static_cast<Single>(r));
    // A type lowered to 7 by the list is capped without cap lines in the file.
    take_read_schedule(r, type_has_caps(type_of_row(r)));
}

void VariableRateBonds::after_load() {
    // The base class lets go of the schedules read from the file here, so every row must have
    // taken its own by now. The form is chosen after that because it depends on the types of all
    // rows.
    ScheduledBondScreen::after_load();
    choose_form();
}

// ---- Cross-field rules ------------------------------------------------------------

void VariableRateBonds::cross_field_rule(int col, int row) {
    grid::Sheet& g = grid();
    switch (col) {
        // A changed par value puts the book value in doubt. Its cell turns red, and a save refuses
        // red cells until it has been dealt with.
        case p1c::par: mark_red(p1c::book, row); break;
        case p1c::type:
            // Any change to a capped type, even from 4 to 5, starts with no caps: with the count
            // at 0 the old entries no longer count. For a type without caps the schedule is left
            // alone, as the writer adds no cap lines for such a row.
            if (type_has_caps(type_of_row(row))) caps_of_row(row).count = 0;
            break;
        case p1c::flip:
        case p1c::first_call:
            // Only the date itself is tested here. Whether it lies past the maturity is checked at
            // the save, when both cells are settled.
            if (!is_valid_mm_dd_yy(g.text(col, row))) {
                mark_red(col, row);
                show_reminder(col == p1c::flip ? "The Flip Date is invalid." : "The First Call Date is invalid.");
                focus_grid();
            }
            break;
        default: break;
    }
    // Every change may have made the first or the last fancy row.
    choose_form();
}

void VariableRateBonds::button_action(int col, int row) {
    // Row 0 is the heading, and other button columns have no action here.
    if (col != p1c::cap_table || row < 1 || row > row_count()) return;
    // The row and its ID are handed over through bond_tables(), so both must be set before the
    // table opens; the call itself passes only the screen.
    bond_tables().cap_row = static_cast<Integer>(row);
    bond_tables().cap_bond_id = grid().text(p1c::id, row);
    open_cap_table(*this);
}

// ---- Sort ----------------------------------------------------------------------------

int VariableRateBonds::sort_key_col(int col) {
    // Returns the column to sort by. Other columns sort on their own cells, while flip dates sort
    // on a helper column filled here.
    if (col != p1c::flip) return col;
    // Flip dates sort by month: the day does not count, so dates of one
    // month keep their order, and rows without a flip date come first.
    grid::Sheet& g = grid();
    // The keys are worked out afresh for every sort, since dates, types and row order may have
    // changed since the last one.
    for (int r = 1; r <= row_count(); ++r) {
        // A static text cell is one where the flip date does not apply; its text is no date, so it
        // gets key 0 without being parsed.
        const Long key = g.cell_type(p1c::flip, r) == grid::CellType::StaticText ? 0 : month_key(g.text(p1c::flip, r));
        put_number(p1c::sort_key, r, static_cast<Single>(key));
    }
    return p1c::sort_key;
}

}  // namespace tessaly::alm
