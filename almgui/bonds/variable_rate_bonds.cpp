#include "almgui/bonds/variable_rate_bonds.h"

#include <algorithm>
#include <memory>

#include "almgui/bonds/holdings_checks.h"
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

namespace c = part1c_col;

GridScreenSpec part1c_spec() {
    GridScreenSpec s;
    s.form_name = "Variable_Rate_Bonds";
    s.screen = Screen::Variable_Rate_Bonds;
    s.caption = "PART 1:  INVESTMENTS";
    s.section_label = "C. VARIABLE-RATE OVERNIGHT, BONDS , CDs,  Fixed to Float  && Float to Fixed";
    s.bank_section_label = "C. VARIABLE-RATE OVERNIGHT, BONDS";
    s.note = "*Right-click on cell for description; right-click again on cell to condense column.";
    s.part_title = "PART 1C - VARIABLE-RATE OVERNIGHT, BONDS & CDs";
    s.draft_question = "Part 1C input has errors or is incomplete.";
    s.data_file = "vrbonds.dat";
    s.sheet_file = "vrbonds.ss2";
    s.max_rows = part1c_max_rows;
    s.too_many_rows_message = "Number of bonds must be <= 1000.";
    s.clear_all_question = "Are you sure you want to delete ALL entries in this screen?";
    s.header_height = 40;
    s.layout = GridLayout{.fit = {.extra_height = 2500, .screen_width_margin = 500, .screen_height_margin = 2000},
                          .buttons_above_bottom = 1600,
                          .note_below_buttons = 600,
                          .note_under = ButtonRole::AddRow};
    using K = CellKind;
    using D = NewRowDefault;
    const D na = D::not_applicable();
    s.columns = {
        {.key = "id", .header = {"", "ID No.", "or", "CUSIP*"}, .width = 16, .toggle_above = 10, .toggle_narrow = 7,
         .toggle_wide = 16, .kind = K::Text, .max_length = 12, .required = true},
        {.key = "issuer", .header = {"", " ", " ", "Issuer*"}, .width = 24, .toggle_above = 20, .toggle_narrow = 7,
         .toggle_wide = 24, .kind = K::Text, .max_length = 25, .new_row_length = 24, .required = true},
        {.key = "line", .header = {"", " ", "Line", "No.*"}, .width = 24, .toggle_above = 23, .toggle_narrow = 5,
         .toggle_wide = 24, .kind = K::List, .items = &part1c_line_list, .required = true},
        {.key = "par", .header = {"", "Par", "Value", "($000s)"}, .width = 9, .kind = K::Amount, .required = true,
         .new_row = D::of("0")},
        {.key = "book", .header = {"", "Book", "Value", "($000s)"}, .width = 9, .kind = K::Amount,
         .required = true, .new_row = D::of("0")},
        {.key = "type", .header = {"", "", "Investment", "Type"}, .width = 13, .kind = K::List,
         .items = &investment_type_list, .max_drop = 7, .required = true},
        {.key = "maturity", .header = {"", "Maturity", "Date", "(mm-dd-yy)"}, .width = 9, .kind = K::Date,
         .required = true, .maturity = true},
        {.key = "coupon", .header = {"", " ", "Coupon", "  (%)"}, .width = 7, .kind = K::Percent, .required = true},
        {.key = "yield", .header = {"", "Book", "Yield", " (%)"}, .width = 7, .kind = K::Percent, .required = true},
        {.key = "interest_paid", .header = {"", "Inter-", "est", "Paid*"}, .width = 5, .toggle_above = 17,
         .toggle_narrow = 5, .toggle_wide = 18, .kind = K::List, .items = &interest_paid_list, .required = true},
        {.key = "rsf", .header = {"", "Rate", "Sen.", "Factor"}, .width = 8, .kind = K::Factor, .required = true,
         .bounds = Bounds{-2, 2}, .new_row = D::of("1")},
        {.key = "repricing", .header = {"", "Repric-", "ing", "Freq.*"}, .width = 6, .toggle_above = 14,
         .toggle_narrow = 6, .toggle_wide = 18, .kind = K::List, .items = &part1c_repricing_list,
         .required = true},
        {.key = "libor_type", .header = {"", "", "LIBOR", "Type"}, .width = 8, .kind = K::List,
         .items = &libor_type_list, .required = true, .new_row = na},
        {.key = "flip", .header = {"", "Flip", "Date", "(mm-dd-yy)"}, .width = 10, .kind = K::Date,
         .required = true, .new_row = na},
        {.key = "range_min", .header = {"LIBOR", "Range", "Min", "(%)"}, .width = 8, .kind = K::Percent,
         .required = true, .new_row = na},
        {.key = "range_max", .header = {"LIBOR", "Range", "Max", "(%)"}, .width = 8, .kind = K::Percent,
         .required = true, .new_row = na},
        {.key = "coupon_margin", .header = {"", "Coupon", "Margin", "(%)"}, .width = 6, .kind = K::Percent,
         .required = true, .new_row = na},
        {.key = "effective_margin", .header = {"", "Effective", "Margin", "(%)"}, .width = 8, .kind = K::Percent,
         .required = true, .new_row = na},
        {.key = "out_of_range_coupon", .header = {"Out of Range", "Coupon", "(%)"}, .width = 8,
         .kind = K::Percent, .required = true, .new_row = na},
        {.key = "out_of_range_yield", .header = {"Out of Range", "Yield", "(%)"}, .width = 8, .kind = K::Percent,
         .required = true, .new_row = na},
        {.key = "cap_table", .header = {"", "Define", "Cap", "Table"}, .width = 8, .kind = K::Button,
         .new_row = na},
        {.key = "callable", .header = {"", "", "Callable", "(Y/N)"}, .width = 8, .kind = K::List,
         .items = &yes_no_list, .required = true, .new_row = na},
        {.key = "call_type", .header = {"", "Type", "of", "Call"}, .width = 11, .kind = K::List,
         .items = &part1c_call_type_list, .required = true, .new_row = na},
        {.key = "first_call", .header = {"", "First", "Call Date", "(mm-dd-yy)"}, .width = 10, .kind = K::Date,
         .required = true, .new_row = na},
        {.key = "risk_weight", .header = {"", "Risk", "Weight", "(%)"}, .width = 0, .bank_width = 8,
         .kind = K::Percent, .required = true, .new_row = na, .bank_new_row = D::of("0", grid::kRed)},
        {.key = "sort_key", .kind = K::Hidden, .new_row = D::of("0")},
        {.key = "position", .kind = K::Hidden, .new_row = D::of("0")},
        {.key = "record_flag", .kind = K::Text, .max_length = 1, .new_row = D::of(" ")},
    };
    s.first_hidden_col = c::sort_key;
    s.position_col = c::position;
    s.last_input_col = c::first_call;
    s.bank_last_input_col = c::risk_weight;
    s.buttons = {
        {ButtonRole::Update, "Command7", "&Update with Imported Data", 2400},
        {ButtonRole::AddRow, "Command3", "&Add Row"},
        {ButtonRole::Find, "Command6", "&Find ID"},
        {ButtonRole::DeleteRow, "Command4", "&Delete Row"},
        {ButtonRole::ClearAll, "Command5", "&Clear All Rows", 1455},
        {ButtonRole::Save, "Command2", "&Save"},
        {ButtonRole::Close, "Command1", "&Close"},
    };
    s.import_part = import::ImportPart::P1C;
    return s;
}

namespace {

InvestmentImport part1c_import(VariableRateBonds& screen) {
    InvestmentImport how{import::ImportPart::P1C, import::InvestPart::Part1C, c::id, c::issuer, c::par, c::book,
                         c::maturity, c::coupon, c::yield};
    // Every matched row takes the imported rates, a Range Bond II too, and
    // they come in with three decimals where the screen's own have two.
    how.put_rate = [&screen](int col, int row, Single v) { set_cell_to_rate(screen.grid(), col, row, v); };
    return how;
}

}  // namespace

VariableRateBonds::VariableRateBonds() : GridScreen(part1c_spec(), part1c_row_count) {
    button(ButtonRole::Update).set_enabled(false);
    button(ButtonRole::Update).on_click = [this] {
        if (is_open()) merge_imported_investments(*this, part1c_import(*this));
    };
}

VariableRateBonds::~VariableRateBonds() { drop_cap_table(*this); }

VariableRateBonds* part1c_screen() { return static_cast<VariableRateBonds*>(grid_screen_of("Variable_Rate_Bonds")); }

ScreenModule part1c_module() {
    ScreenModule m =
        grid_screen_module("Variable_Rate_Bonds", [] { return std::make_unique<VariableRateBonds>(); });
    m.checks = {{CheckId::pt_1c, check_pt_1c}};
    // The cap table goes first: it hands its edits to the bond screen.
    m.closers.insert(m.closers.begin(),
                     {CloseSlot::life_cap(), ScreenCloser{[] { return cap_table_open; }, close_cap_table}});
    m.writer = save_pt_1c;
    m.print_writer = save_pt_1c_for_print;
    m.part1 = Part1::C;
    m.rebuild = rebuild_totals_pt_1c;
    // Print Data on the cap table prints the schedule it shows.
    m.install = [] {
        register_print_writer("VRLifeCap",
                              [](const std::string& file_name, Integer&) { save_vrlifecap_for_print(file_name); });
    };
    return m;
}

// ---- Forms -------------------------------------------------------------------

int VariableRateBonds::type_of_row(int row) const {
    return list_index(const_cast<VariableRateBonds*>(this)->grid().text(c::type, row), investment_type_list);
}

bool VariableRateBonds::no_fancy_bonds() const {
    for (int r = 1; r <= row_count(); ++r)
        if (type_of_row(r) > 3) return false;
    return true;
}

void VariableRateBonds::set_to_long_form() {
    for (int col = c::first_long; col <= c::last_long; ++col) grid().set_col_width(col, column(col).width);
    B_Locate_Controls();
}

void VariableRateBonds::set_to_short_form() {
    for (int col = c::first_long; col <= c::last_long; ++col) grid().set_col_width(col, 0);
    const auto& h = column(c::coupon).header;
    grid().set_text(c::coupon, 0, h[0] + "\n" + h[1] + "\n" + h[2] + "\n" + h[3]);
    B_Locate_Controls();
}

void VariableRateBonds::choose_form() {
    if (no_fancy_bonds())
        set_to_short_form();
    else
        set_to_long_form();
}

bool VariableRateBonds::long_form() const {
    return const_cast<VariableRateBonds*>(this)->grid().col_width(c::first_long) > 0;
}

// ---- Loading ------------------------------------------------------------------

GridScreen::FileHead VariableRateBonds::read_data_file(rt::TextReader& in) {
    Part1cFile f = read_vrbonds(in);
    records_ = std::move(f.records);
    return FileHead{f.validity, f.row_count};
}

void VariableRateBonds::D_set_list_values() {
    read_finance_titles();
    part1c_line_list.clear();
    for (int n = 59; n <= 63; ++n) part1c_line_list.push_back(std::to_string(n) + "   " + finance_title[n]);
    investment_type_list = investment_type_items();
    interest_paid_list = interest_paid_items();
    part1c_repricing_list = part1c_repricing_items();
    libor_type_list = libor_type_items();
    part1c_call_type_list = part1c_call_type_items();
    yes_no_list = {"Y", "N"};
}

void VariableRateBonds::put_combo(int col, int row, int item, int highest) {
    put_item(col, row, std::min(item, highest));
}

void VariableRateBonds::fill_row(int r) {
    const Part1cRecord& rec = records_.at(static_cast<size_t>(r - 1));
    const int t = std::min<int>(rec.type, 7);
    const bool plain = t >= 1 && t <= 3;
    const bool fancy = t >= 4;
    const bool flips = t == 4 || t == 5;
    const bool ranges = t == 6 || t == 7;
    const bool capped = type_has_caps(t);
    auto number_or_na = [&](int col, bool applies, double v) {
        if (applies)
            put_number(col, r, static_cast<Single>(v));
        else
            put_not_applicable(col, r);
    };
    put_text(c::record_flag, r, rec.flag);
    put_text(c::id, r, rec.id);
    put_text(c::issuer, r, rec.issuer);
    put_item(c::line, r, rec.line >= 59 && rec.line <= 63 ? rec.line - 58 : 0);
    put_number(c::par, r, rec.par);
    put_number(c::book, r, rec.book);
    put_combo(c::type, r, rec.type, 7);
    put_date(c::maturity, r, rec.maturity_month, rec.maturity_day, rec.maturity_year);
    number_or_na(c::coupon, t >= 1 && t <= 6, rec.coupon);
    number_or_na(c::yield, t >= 1 && t <= 6, rec.yield);
    put_item(c::interest_paid, r, rec.interest_paid);
    put_number(c::rsf, r, rec.rsf);
    if (plain)
        put_item(c::repricing, r, rec.repricing);
    else
        put_not_applicable(c::repricing, r);
    if (fancy)
        put_combo(c::libor_type, r, rec.libor_type, 4);
    else
        put_not_applicable(c::libor_type, r);
    if (flips)
        put_date(c::flip, r, rec.flip_month, rec.flip_day, rec.flip_year);
    else
        put_not_applicable(c::flip, r);
    number_or_na(c::range_min, ranges, rec.range_min);
    number_or_na(c::range_max, ranges, rec.range_max);
    number_or_na(c::coupon_margin, capped, rec.coupon_margin);
    number_or_na(c::effective_margin, capped, rec.effective_margin);
    number_or_na(c::out_of_range_coupon, ranges, rec.out_of_range_coupon);
    number_or_na(c::out_of_range_yield, ranges, rec.out_of_range_yield);
    if (capped)
        put_button(c::cap_table, r);
    else
        put_not_applicable(c::cap_table, r);
    if (fancy)
        put_item(c::callable, r, rec.callable);
    else
        put_not_applicable(c::callable, r);
    if (fancy && rec.callable == 1) {
        put_combo(c::call_type, r, rec.call_type, 5);
        put_date(c::first_call, r, rec.call_month, rec.call_day, rec.call_year);
    } else {
        put_not_applicable(c::call_type, r);
        put_not_applicable(c::first_call, r);
    }
    put_number(c::risk_weight, r, rec.risk_weight);
    put_number(c::sort_key, r, 0);
    put_number(c::position, r, static_cast<Single>(r));
    caps_of_row(r) = capped ? rec.caps : CapSchedule{};
}

void VariableRateBonds::after_load() {
    records_.clear();
    choose_form();
}

void VariableRateBonds::new_row_added(int row) { caps_of_row(row) = CapSchedule{}; }

// ---- Cross-field rules ------------------------------------------------------------

void VariableRateBonds::open_rates(int row) {
    for (int col : {c::coupon, c::yield}) {
        if (grid().cell_type(col, row) != grid::CellType::StaticText) continue;
        put_number(col, row, 0);
        mark_red(col, row);
    }
}

void VariableRateBonds::type_changed(int row) {
    const int t = type_of_row(row);
    if (t == vr_type::none) return;
    auto set = [&](std::initializer_list<int> cols, bool applies) {
        for (int col : cols) {
            if (applies)
                put_missing(col, row);
            else
                put_not_applicable(col, row);
        }
    };
    const bool plain = t <= 3;
    const bool flips = t == 4 || t == 5;
    const bool ranges = t == 6 || t == 7;
    const bool capped = type_has_caps(t);
    if (t == vr_type::range_bond_2) {
        put_not_applicable(c::coupon, row);
        put_not_applicable(c::yield, row);
    } else {
        open_rates(row);
    }
    set({c::repricing}, plain);
    set({c::libor_type, c::callable}, !plain);
    set({c::flip}, flips);
    set({c::range_min, c::range_max, c::out_of_range_coupon, c::out_of_range_yield}, ranges);
    set({c::coupon_margin, c::effective_margin}, capped);
    if (capped) {
        put_button(c::cap_table, row, "NO", grid::kRed);
        caps_of_row(row).count = 0;
    } else {
        put_not_applicable(c::cap_table, row);
    }
    set({c::call_type, c::first_call}, false);
}

void VariableRateBonds::cross_field_rule(int col, int row) {
    grid::Sheet& g = grid();
    switch (col) {
        case c::par: mark_red(c::book, row); break;
        case c::type: type_changed(row); break;
        case c::flip:
        case c::first_call:
            if (!is_valid_mm_dd_yy(g.text(col, row))) {
                mark_red(col, row);
                show_reminder(col == c::flip ? "The Flip Date is invalid." : "The First Call Date is invalid.");
                focus_grid();
            }
            break;
        case c::callable:
            if (g.text(col, row) == "Y") {
                put_missing(c::call_type, row);
                put_missing(c::first_call, row);
            } else {
                put_not_applicable(c::call_type, row);
                put_not_applicable(c::first_call, row);
            }
            break;
        default: break;
    }
    // Every change may have made the first or the last fancy row.
    choose_form();
}

void VariableRateBonds::button_action(int col, int row) {
    if (col != c::cap_table || row < 1 || row > row_count()) return;
    cap_row = static_cast<Integer>(row);
    cap_bond_id = grid().text(c::id, row);
    open_cap_table(*this);
}

// ---- Sort, rows and the draft ------------------------------------------------------

int VariableRateBonds::sort_key_col(int col) {
    if (col != c::flip) return col;
    // Flip dates sort by month: the day does not count, so dates of one
    // month keep their order, and rows without a flip date come first.
    grid::Sheet& g = grid();
    for (int r = 1; r <= row_count(); ++r) {
        const Long key = g.cell_type(c::flip, r) == grid::CellType::StaticText ? 0 : month_key(g.text(c::flip, r));
        put_number(c::sort_key, r, static_cast<Single>(key));
    }
    return c::sort_key;
}

void VariableRateBonds::rows_reordered(const std::vector<int>& old_row_of) {
    std::vector<CapSchedule> before(old_row_of.size());
    for (size_t i = 1; i < old_row_of.size(); ++i) before[i] = caps_of_row(static_cast<int>(i));
    for (size_t i = 1; i < old_row_of.size(); ++i) caps_of_row(static_cast<int>(i)) = before[old_row_of[i]];
}

void VariableRateBonds::row_deleted(int row) {
    for (int p = row; p <= row_count(); ++p) caps_of_row(p) = caps_of_row(p + 1);
}

void VariableRateBonds::write_draft_extra(rt::SaveUnit& unit) {
    write_schedule_sheet(unit.add(common::open_data_file_out("vrlifecap.ss2")),
                         std::span<const CapSchedule>(cap_schedule).subspan(1, static_cast<size_t>(row_count())));
}

void VariableRateBonds::read_draft_extra() {
    rt::TextReader in = common::open_data_file_in("vrlifecap.ss2");
    const std::vector<CapSchedule> read = read_schedule_sheet(in, row_count());
    for (int r = 1; r <= row_count(); ++r) caps_of_row(r) = read[static_cast<size_t>(r - 1)];
}

bool VariableRateBonds::close_dependents() {
    // A cap table that stays open (Cancel, or a refused save) keeps this
    // screen open too: its row must not go from under it.
    return !cap_table_open || close_cap_table() == CloseResult::Closed;
}

}  // namespace tessaly::alm
