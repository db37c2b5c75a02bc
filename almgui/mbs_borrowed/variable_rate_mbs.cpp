#include "almgui/mbs_borrowed/variable_rate_mbs.h"

#include <algorithm>
#include <memory>

#include "almgui/mbs_borrowed/mbs_checks.h"
#include "almgui/mbs_borrowed/mbs_import.h"
#include "almgui/mbs_borrowed/mbs_types.h"
#include "almgui/mbs_borrowed/part1d_writer.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

namespace c = part1d_col;


namespace {

// The cells' own bounds, as the grid keeps them.
const FloatFormat rsf_format{2, "-19", "19"};
const FloatFormat cpr_format{1, "0", "100"};
const FloatFormat margin_format{2, "0", "100"};
const FloatFormat sba_margin_format{2, "-100", "100"};
const FloatFormat average_life_format{1, "0", "60"};
const FloatFormat cap_format{2, "0", "999999"};

// The value a loader marks as missing (the import writes it for a value
// the broker's file did not give).
constexpr double kMissing = -99;

// Characters `first` (1-based) to first + length - 1, blanks where the text
// is shorter: a masked cell shows blanks where nothing was typed.
std::string chars_at(const std::string& text, size_t first, size_t length) {
    std::string out = first - 1 < text.size() ? text.substr(first - 1, length) : std::string();
    out.resize(length, ' ');
    return out;
}

}  // namespace

GridScreenSpec part1d_spec() {
    GridScreenSpec s;
    s.form_name = "Variable_Rate_MBS";
    s.screen = Screen::Variable_Rate_MBS;
    s.caption = "PART 1:  INVESTMENTS";
    s.section_label = "D. VARIABLE-RATE MBS && CMOs";
    s.bank_section_label = "D. VARIABLE-RATE MBS && ABS";
    s.note = "*Right-click on cell for description; right-click again on cell to condense column.";
    s.part_title = "PART 1D - VARIABLE-RATE MORTGAGE-BACKED SECURITIES";
    s.draft_question = "Part 1D input has errors or is incomplete.";
    s.data_file = "vrmbs.dat";
    s.sheet_file = "vrmbs.ss2";
    s.max_rows = part1d_max_rows;
    s.too_many_rows_message = "Number of bonds must be <= 1000.";
    s.clear_all_question = "Are you sure you want to delete ALL entries in this screen?";
    s.header_height = 50;
    s.layout = GridLayout{.fit = {.extra_height = 2700, .screen_width_margin = 500, .screen_height_margin = 2000},
                          .buttons_above_bottom = 1700,
                          .note_below_buttons = 600,
                          .note_under = ButtonRole::AddRow};
    using K = CellKind;
    using D = NewRowDefault;
    const D na = D::not_applicable();
    s.columns = {
        {.key = "id", .header = {" ", " ", "ID No.", "or", "CUSIP*"}, .width = 16, .toggle_above = 10,
         .toggle_narrow = 6, .toggle_wide = 16, .kind = K::Text, .max_length = 12, .required = true},
        {.key = "issuer", .header = {" ", " ", " ", " ", "Issuer*"}, .width = 22, .toggle_above = 20,
         .toggle_narrow = 6, .toggle_wide = 24, .kind = K::Text, .max_length = 25, .new_row_length = 24,
         .required = true},
        {.key = "line", .header = {" ", " ", " ", "Line", "No.*"}, .width = 24, .toggle_above = 23,
         .toggle_narrow = 5, .toggle_wide = 24, .kind = K::List, .items = &mbs_tables().vr_mbs_line_list, .required = true},
        {.key = "face", .header = {" ", " ", "Face", "Value", "($000s)"}, .width = 9, .kind = K::Amount,
         .required = true, .new_row = D::of("0")},
        {.key = "book", .header = {" ", " ", "Book", "Value", "($000s)"}, .width = 9, .kind = K::Amount,
         .required = true},
        {.key = "maturity", .header = {" ", " ", "Maturity", "Date", "(mm-dd-yy)"}, .width = 9, .kind = K::Date,
         .required = true, .maturity = true},
        {.key = "coupon", .header = {" ", " ", " ", "Coupon", "  (%)"}, .width = 7, .kind = K::Rate,
         .required = true},
        {.key = "yield", .header = {" ", " ", "Book", "Yield", " (%)"}, .width = 7, .kind = K::Rate,
         .required = true},
        // The cell takes -19 to 19; the column's rule empties anything above 4.
        {.key = "rsf", .header = {" ", " ", "Rate", "Sen.", "Factor"}, .width = 6, .kind = K::Float,
         .float_format = rsf_format, .required = true, .bounds = Bounds{-19, 4},
         .new_row = D::of("1", grid::kYellow)},
        {.key = "type", .header = {" ", " ", " ", "MBS & CMO", "Type"}, .width = 15, .kind = K::List,
         .items = &mbs_tables().vr_mbs_type_list, .max_drop = 16, .required = true},
        {.key = "index", .header = {" ", " ", " ", " ", "Index"}, .width = 15, .kind = K::List,
         .items = &mbs_tables().vr_mbs_index_list, .max_drop = 14, .required = true, .new_row = na},
        {.key = "margin", .header = {" ", " ", "Coupon", "Margin", "(%)"}, .width = 7, .kind = K::Float,
         .float_format = margin_format, .required = true, .new_row = na},
        {.key = "amort_term", .header = {" ", " ", "Amort", "Term", "(yy-mm)"}, .width = 6, .kind = K::Picture,
         .mask = "99-99", .required = true},
        {.key = "cpr", .header = {" ", " ", " ", "CPR", "(%)"}, .width = 8, .kind = K::Float,
         .float_format = cpr_format, .required = true, .new_row = D::of("10")},
        {.key = "average_life", .header = {" ", " ", "Average", "Life", "(Yrs)"}, .width = 8, .kind = K::Float,
         .float_format = average_life_format, .required = true, .new_row = na},
        {.key = "window", .header = {" ", " ", "CMO", "Payment Window", "(mm-yy) to (mm-yy)"}, .width = 14,
         .kind = K::Picture, .mask = "99-99 to 99-99", .required = true, .new_row = na},
        // Rewritten as two two-digit numbers by its rule, so never blank.
        {.key = "repricing", .header = {" ", " ", "Repricing", "Interval", "(yy-mm)"}, .width = 8,
         .kind = K::Picture, .mask = "99-99", .new_row = D::of("", grid::kRed)},
        {.key = "reset", .header = {"Initial", "or Next", "Reset", "Date", "(mm-yy)"}, .width = 8,
         .kind = K::Picture, .mask = "99-99", .required = true, .new_row = na},
        {.key = "floor", .header = {" ", " ", " ", "Floor", "(%)"}, .width = 7, .kind = K::Percent,
         .required = true},
        {.key = "annual_cap", .header = {" ", " ", "Annual", "Cap", "(%)"}, .width = 6, .kind = K::Float,
         .float_format = cap_format, .required = true, .new_row = na},
        {.key = "lifetime_cap", .header = {" ", "", "Lifetime", "Cap", "(%)"}, .width = 7, .kind = K::Float,
         .float_format = cap_format, .required = true},
        {.key = "risk_weight", .header = {" ", "Risk", "Weight", "(%)"}, .width = 0, .bank_width = 8,
         .kind = K::Percent, .required = true, .new_row = na, .bank_new_row = D::of("0", grid::kRed)},
        {.key = "sort_key", .kind = K::Hidden, .new_row = D::of("0")},
        {.key = "position", .kind = K::Hidden, .new_row = D::of("0")},
        {.key = "record_flag", .kind = K::Text, .max_length = 1, .new_row = D::of(" ")},
    };
    s.first_hidden_col = c::sort_key;
    s.position_col = c::position;
    s.last_input_col = c::lifetime_cap;
    s.bank_last_input_col = c::risk_weight;
    s.edit_on_click_col = c::window;
    s.drop_zero_after_negative_zero = true;
    s.class_widths = vr_mbs_class_widths;
    s.buttons = {
        {ButtonRole::Update, "Command7", "&Update with Imported Data", 2895},
        {ButtonRole::AddRow, "Command3", "&Add Row", 1400},
        {ButtonRole::Find, "Command6", "&Find ID", 1200},
        {ButtonRole::DeleteRow, "Command4", "&Delete Row", 1400},
        {ButtonRole::ClearAll, "Command5", "&Clear All Rows", 1575},
        {ButtonRole::Save, "Command2", "&Save", 1200},
        {ButtonRole::Close, "Command1", "&Close", 1200},
    };
    s.import_part = import::ImportPart::P1D;
    return s;
}

VariableRateMbs::VariableRateMbs() : GridScreen(part1d_spec(), mbs_tables().part1d_row_count) {
    button(ButtonRole::Update).set_enabled(false);
    button(ButtonRole::Update).on_click = [this] {
        if (is_open()) import_update(*this);
    };
}

VariableRateMbs* part1d_screen() { return static_cast<VariableRateMbs*>(grid_screen_of("Variable_Rate_MBS")); }

ScreenModule part1d_module() {
    ScreenModule m = grid_screen_module("Variable_Rate_MBS", [] { return std::make_unique<VariableRateMbs>(); });
    m.checks = {{CheckId::pt_1d, check_pt_1d}};
    m.writer = save_pt_1d;
    m.print_writer = save_pt_1d_for_print;
    m.part1 = Part1::D;
    m.rebuild = rebuild_totals_pt_1d;
    return m;
}

int VariableRateMbs::class_of_row(int row) const {
    return classify_vr_mbs_type(const_cast<VariableRateMbs*>(this)->grid().text(c::type, row));
}

bool VariableRateMbs::not_applicable(int col, int row) const {
    return const_cast<VariableRateMbs*>(this)->grid().back_color(col, row) == grid::kDarkGrey;
}

// ---- Cell makers of the screen's own kinds ---------------------------------------

void VariableRateMbs::set_cell_to_margin(int row, std::optional<Single> value, bool sba) {
    const bool missing = value && *value == kMissing;
    set_cell_to_float(grid(), c::margin, row, sba ? sba_margin_format : margin_format,
                      missing ? std::nullopt : value);
    grid().set_fore_color(c::margin, row, grid::kBlack);
    if (missing) mark_red(c::margin, row);
}

void VariableRateMbs::set_cell_to_term(int col, int row, Long first, Long second) {
    put_text(col, row, common::format_pair_00(static_cast<Integer>(first), static_cast<Integer>(second)));
    grid().set_fore_color(col, row, grid::kBlack);
}

void VariableRateMbs::set_cell_to_payment_window(int row, Long begin_month, Long begin_year, Long end_month,
                                                 Long end_year) {
    put_text(c::window, row,
             common::format_pair_00(static_cast<Integer>(begin_month), static_cast<Integer>(begin_year)) + " to " +
                 common::format_pair_00(static_cast<Integer>(end_month), static_cast<Integer>(end_year)));
    grid().set_fore_color(c::window, row, grid::kBlack);
    grid().set_back_color(c::window, row, grid::kWhite);
}

void VariableRateMbs::set_cell_to_type_list(int row, Long& type_index) {
    if (type_index > 16) type_index = 16;
    put_item(c::type, row, type_index >= 1 ? static_cast<int>(type_index) : 0);
}

void VariableRateMbs::set_cell_to_index_list(int row, Long index_number) {
    // A number outside the list (none stored, or one this program never
    // writes) must be chosen again.
    const bool known = index_number >= 1 && index_number <= static_cast<Long>(mbs_tables().vr_mbs_index_list.size());
    put_item(c::index, row, known ? static_cast<int>(index_number) : 0);
    if (!known) mark_red(c::index, row);
}

void VariableRateMbs::put_missing_value(int col, int row) {
    put_missing(col, row);
    grid().set_fore_color(col, row, grid::kBlack);
}

// ---- Loading -------------------------------------------------------------------------

GridScreen::FileHead VariableRateMbs::read_data_file(rt::TextReader& in) {
    HoldingsFile f = read_holdings_file(in, vrmbs_layout(), part1d_max_rows);
    records_ = std::move(f.records);
    return FileHead{f.head.validity, f.head.row_count};
}

void VariableRateMbs::D_set_list_values() {
    // The two user-named indexes go into the index list under their names of
    // today; the stored number is the position, so a renamed index keeps its
    // rows. A scenario without index.dat has no names yet.
    if (common::data_file_exists("index.dat")) {
        read_other_index_names();
    } else {
        other_index_name_1.clear();
        other_index_name_2.clear();
    }
    read_finance_titles();
    mbs_tables().vr_mbs_line_list.clear();
    for (int n = part1d_first_line; n <= part1d_last_line; ++n)
        mbs_tables().vr_mbs_line_list.push_back(std::to_string(n) + "  *" + finance_title[static_cast<size_t>(n)]);
    mbs_tables().vr_mbs_type_list = vr_mbs_type_names();
    mbs_tables().vr_mbs_index_list = {"1 year Treasury", "1 year LIBOR", "Prime Rate",      "1mo LIBOR",         "6mo LIBOR",
                         "3mo LIBOR",       "5 year Treasury", "3 year Treasury", other_index_name_1, other_index_name_2};
}

void VariableRateMbs::fill_row(int r) {
    const HoldingsRecord& rec = records_.at(static_cast<size_t>(r - 1));
    auto item = [&](const char* name) -> const HoldingsItem& {
        return rec.items[holdings_field(vrmbs_layout(), name)];
    };
    auto whole = [&](const char* name) { return static_cast<Long>(item(name).number); };
    auto single = [&](const char* name) { return static_cast<Single>(item(name).number); };

    put_text(c::record_flag, r, item("flag").text);
    put_text(c::id, r, item("id").text);
    put_text(c::issuer, r, item("issuer").text);
    // A line this screen does not feed would total on no statement line:
    // it must be chosen again before the rows can be saved.
    const Long line = whole("line");
    const bool fed = line >= part1d_first_line && line <= part1d_last_line;
    put_item(c::line, r, fed ? static_cast<int>(line - part1d_first_line + 1) : 0);
    if (!fed) mark_red(c::line, r);
    put_number(c::face, r, single("par"));
    put_number(c::book, r, single("book"));
    put_date(c::maturity, r, whole("maturity_month"), whole("maturity_day"), whole("maturity_year"));
    put_number(c::coupon, r, single("coupon"));
    put_number(c::yield, r, single("yield"));
    put_number(c::rsf, r, single("rsf"));
    Long type = whole("type");
    set_cell_to_type_list(r, type);
    const int k = class_of_vr_mbs_index(static_cast<Integer>(type));
    auto in = [k](std::initializer_list<int> classes) { return std::find(classes.begin(), classes.end(), k) != classes.end(); };

    if (in({1, 3, 4, 6}))
        set_cell_to_index_list(r, whole("index"));
    else
        put_not_applicable(c::index, r);
    if (in({1, 3, 4, 6}))
        set_cell_to_margin(r, single("margin"), k == 4);
    else
        put_not_applicable(c::margin, r);
    if (in({1, 4}))
        set_cell_to_term(c::amort_term, r, whole("amort_years"), whole("amort_months"));
    else
        put_not_applicable(c::amort_term, r);
    if (in({1, 2, 4, 6})) {
        put_number(c::cpr, r, single("cpr"));
        grid().set_back_color(c::cpr, r, grid::kWhite);
    } else {
        put_not_applicable(c::cpr, r);
    }
    if (in({3, 5})) {
        const Single life = single("average_life");
        put_number(c::average_life, r, life == kMissing ? std::nullopt : std::optional<Single>(life));
        if (life == kMissing) mark_red(c::average_life, r);
    } else {
        put_not_applicable(c::average_life, r);
    }
    if (in({2, 3, 5, 6}))
        set_cell_to_payment_window(r, whole("window_begin_month"), whole("window_begin_year"),
                                   whole("window_end_month"), whole("window_end_year"));
    else
        put_not_applicable(c::window, r);
    set_cell_to_term(c::repricing, r, whole("repricing_years"), whole("repricing_months"));
    if (in({1, 4}))
        set_cell_to_term(c::reset, r, whole("reset_month"), whole("reset_year"));
    else
        put_not_applicable(c::reset, r);
    put_number(c::floor, r, single("floor"));
    if (k == 1)
        put_number(c::annual_cap, r, single("annual_cap"));
    else
        put_not_applicable(c::annual_cap, r);
    if (k != 4)
        put_number(c::lifetime_cap, r, single("lifetime_cap"));
    else
        put_not_applicable(c::lifetime_cap, r);
    put_number(c::risk_weight, r, single("risk_weight"));
}

void VariableRateMbs::after_load() { records_.clear(); }

int VariableRateMbs::sort_key_col(int col) {
    return pay_window_sort_col(grid(), row_count(), col, c::window, c::sort_key);
}

// ---- Cell-edit rules ----------------------------------------------------------------------

void VariableRateMbs::refuse_keeping_focus(int col, int row, const std::string& message) {
    forms::beep();
    mark_red(col, row);
    show_reminder(message);
}

void VariableRateMbs::cross_field_rule(int col, int row) {
    grid::Sheet& g = grid();
    switch (col) {
        case c::face:
            // A new face value asks for its book value again.
            mark_red(c::book, row);
            break;
        case c::rsf: rsf_rule(row); break;
        case c::type: type_changed(row); break;
        case c::amort_term: amort_term_rule(row); break;
        case c::average_life:
            if (g.cell(col, row).is_empty()) break;
            if (const RuleMessage refused = check_average_life(rt::csng(g.number(col, row)), mbs_typed_average_life))
                remind(col, row, *refused);
            break;
        case c::window: window_rule(row); break;
        case c::repricing: {
            Long years = 0, months = 0;
            split_yy_mm(g.text(col, row), years, months);
            set_cell_to_term(col, row, years, months);
            accept(col, row);
            break;
        }
        case c::reset: reset_date_rule(row); break;
        case c::annual_cap: cap_rule(col, row, "The Annual Cap must be > 0."); break;
        case c::lifetime_cap: cap_rule(col, row, "The Maximum Lifetime Rate must be > 0."); break;
        default: break;
    }
}

// Out of -19..4 the column's own bounds have emptied the cell already.
void VariableRateMbs::rsf_rule(int row) {
    grid::Sheet& g = grid();
    if (g.cell(c::rsf, row).is_empty() || g.number(c::rsf, row) < 0) return;
    const int k = class_of_row(row);
    if (k != 3 && k != 6) return;
    g.update(c::rsf, row, [](grid::Cell& cell) { cell.set_text(""); });
    mark_red(c::rsf, row);
    forms::beep();
    show_reminder(k == 3 ? "The Rate Sensitivity Factor must be less than zero for inverse CMOs."
                         : "The Rate Sensitivity Factor must be less than zero for inverse CMO-PTs.");
}

void VariableRateMbs::amort_term_rule(int row) {
    const Term term = term_of_text(grid().text(c::amort_term, row));
    if (const RuleMessage refused = check_term(term, mbs_typed_term)) {
        remind(c::amort_term, row, *refused);
    } else {
        set_cell_to_term(c::amort_term, row, term.years, term.months);
        accept(c::amort_term, row);
    }
}

void VariableRateMbs::window_rule(int row) {
    if (const RuleMessage refused = check_window(window_of_text(grid().text(c::window, row)), mbs_typed_window))
        remind(c::window, row, *refused);
    else
        accept(c::window, row);
}

void VariableRateMbs::reset_date_rule(int row) {
    const std::string text = grid().text(c::reset, row);
    const Long month = rt::clng(rt::val(chars_at(text, 1, 2)));
    if (chars_at(text, 4, 2) != "  " && month >= 1 && month <= 12)
        accept(c::reset, row);
    else
        refuse_keeping_focus(c::reset, row, "The Initial or Next Reset Date is not correct.");
}

// An emptied cap has no value to judge: the column has made it red already.
void VariableRateMbs::cap_rule(int col, int row, const char* message) {
    if (grid().cell(col, row).is_empty()) return;
    if (grid().number(col, row) > 0)
        accept(col, row);
    else
        refuse_keeping_focus(col, row, message);
}

// The cells a row's class applies, filled or cleared in column order. A cell
// kept "if it did not apply" keeps what the user entered under the old type.
void VariableRateMbs::type_changed(int row) {
    grid::Sheet& g = grid();
    const int k = class_of_row(row);
    auto in = [k](std::initializer_list<int> classes) { return std::find(classes.begin(), classes.end(), k) != classes.end(); };
    auto na = [&](int col) { put_not_applicable(col, row); };
    auto missing_if_na = [&](int col) {
        if (not_applicable(col, row)) put_missing_value(col, row);
    };
    auto entered = [&](int col) { accept(col, row); };

    // The factor starts again on every change of type: 1.00, or to be
    // entered as a negative number for an inverse CMO.
    if (in({3, 6})) {
        put_missing_value(c::rsf, row);
    } else {
        put_number(c::rsf, row, 1);
        entered(c::rsf);
    }

    if (k == 1) {
        put_missing_value(c::index, row);
    } else if (in({3, 4, 6})) {
        put_item(c::index, row, k == 4 ? 3 : 4);  // "Prime Rate", "1mo LIBOR"
        entered(c::index);
    } else {
        na(c::index);
    }

    if (in({1, 3, 4, 6})) {
        set_cell_to_margin(row, std::nullopt, k == 4);
        mark_red(c::margin, row);
    } else {
        na(c::margin);
    }

    if (in({1, 4})) {
        set_cell_to_term(c::amort_term, row, k == 1 ? 30 : 25, 0);
        entered(c::amort_term);
    } else {
        na(c::amort_term);
    }

    if (in({1, 2, 4, 6})) {
        if (not_applicable(c::cpr, row)) {
            put_number(c::cpr, row, 10);
            entered(c::cpr);
        }
    } else {
        na(c::cpr);
    }

    if (in({3, 5, 0}))
        missing_if_na(c::average_life);
    else
        na(c::average_life);

    if (in({3, 5, 6, 0})) {
        missing_if_na(c::window);
    } else if (k == 2) {
        if (g.back_color(c::window, row) != grid::kYellow) put_missing_value(c::window, row);
    } else {
        na(c::window);
    }

    if (in({1, 4}))
        missing_if_na(c::reset);
    else
        na(c::reset);

    if (in({5, 0}))
        put_missing_value(c::floor, row);
    else
        missing_if_na(c::floor);

    if (k == 1)
        put_missing_value(c::annual_cap, row);
    else
        na(c::annual_cap);

    if (k == 4)
        na(c::lifetime_cap);
    else
        missing_if_na(c::lifetime_cap);
}

}  // namespace tessaly::alm
