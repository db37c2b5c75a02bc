#include "almgui/mbs_borrowed/borrowed_funds.h"

#include <algorithm>
#include <memory>

#include "almgui/core/screen_writers.h"
#include "almgui/mbs_borrowed/mbs_checks.h"
#include "almgui/mbs_borrowed/part2_writer.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

namespace c = part2_col;

Integer part2_row_count = 0;
TextList part2_line_list;
TextList loan_type_list;
TextList amort_freq_short_list;
TextList amort_freq_list;
TextList part2_repricing_list;

namespace {

const bool tables_reset_registered = rt::register_state_reset("part 2 tables", reset_part2_tables);

const TextList& loan_type_items() {
    static const TextList items = {"VR Term", "FR Term", "FR Amort", "LIBOR", "Convert.",
                                   "Putable", "Callable", "Balloon", "SPMMA"};
    return items;
}

const TextList& amort_freq_short_items() {
    static const TextList items = {"Mon", "Qtrly", "Semi", "Annual"};
    return items;
}

const TextList& amort_freq_items() {
    static const TextList items = {"Monthly", "Quarterly", "Semi-Annually", "Annually"};
    return items;
}

// The writer matches these exactly: the code letter, ten blanks, the name.
const TextList& part2_repricing_items() {
    static const TextList items = {"D          Daily",     "W          Weekly",        "M          Monthly",
                                   "Q          Quarterly", "S          Semi-Annually", "A          Annually"};
    return items;
}

// The headers column 10 takes with its width.
const std::vector<std::string> amort_narrow_header = {" ", "Amort-", "ization*", "Frequency"};
const std::vector<std::string> amort_wide_header = {"", " ", "Amortization*", "Frequency"};

std::string header_text(const std::vector<std::string>& lines) {
    std::string text = lines.front();
    for (size_t i = 1; i < lines.size(); ++i) text += "\n" + lines[i];
    return text;
}

}  // namespace

void reset_part2_tables() {
    part2_row_count = 0;
    part2_line_list.clear();
    loan_type_list.clear();
    amort_freq_short_list.clear();
    amort_freq_list.clear();
    part2_repricing_list.clear();
}

std::vector<int> part2_columns_of_type(int type) {
    switch (type) {
        case loan_type::vr_term: return {c::repricing};
        case loan_type::fr_amort: return {c::amort_frequency};
        case loan_type::libor: return {c::conversion, c::strike};
        case loan_type::convertible:
        case loan_type::putable:
        case loan_type::callable: return {c::conversion};
        case loan_type::balloon: return {c::balloon_amort_term, c::balloon_term};
        case loan_type::spmma: return {c::prepay};
        default: return {};
    }
}

GridScreenSpec part2_spec() {
    GridScreenSpec s;
    s.form_name = "Borrowed_Funds";
    s.screen = Screen::Borrowed_Funds;
    s.caption = "Part 2:  BORROWED FUNDS";
    s.note = "*Right-click on cell for description; right-click again on cell to condense column.";
    s.part_title = "PART 2 - BORROWED FUNDS";
    s.draft_question = "Part 2 input has errors or is incomplete.";
    s.data_file = "borrow.dat";
    s.sheet_file = "borrow.ss2";
    s.max_rows = 1000;
    s.too_many_rows_message = "Number of bonds must be <= 1000.";
    s.clear_all_question = "Are you sure you want to delete ALL entries in this screen?";
    s.header_height = 40;
    s.layout = GridLayout{.fit = {.twips_per_width_unit = 122.1,
                                  .extra_width = 900,
                                  .extra_height = 2500,
                                  .scroll_bar_room = 230,
                                  .screen_width_margin = 200,
                                  .screen_height_margin = 2000},
                          .buttons_above_bottom = 1750,
                          .note_below_buttons = 600,
                          .note_under = ButtonRole::AddRow};
    using K = CellKind;
    using D = NewRowDefault;
    const D na = D::not_applicable();
    s.columns = {
        {.key = "id", .header = {" ", " ", " ", "ID*"}, .width = 16, .toggle_above = 10, .toggle_narrow = 6,
         .toggle_wide = 16, .kind = K::Text, .max_length = 12, .required = true},
        {.key = "issuer", .header = {" ", " ", " ", "Issuer*"}, .width = 24, .toggle_above = 20, .toggle_narrow = 7,
         .toggle_wide = 24, .kind = K::Text, .max_length = 25, .new_row_length = 24, .required = true},
        {.key = "line", .header = {" ", " ", "Line", "No.*"}, .width = 24, .toggle_above = 23, .toggle_narrow = 6,
         .toggle_wide = 24, .kind = K::List, .items = &part2_line_list, .required = true},
        {.key = "balance", .header = {" ", "Loan", "Balance", "($000s)"}, .width = 9, .kind = K::Amount,
         .required = true},
        {.key = "maturity", .header = {" ", "Maturity", "Date", "(mm-dd-yy)"}, .width = 9, .kind = K::Date,
         .required = true, .maturity = true},
        {.key = "cost", .header = {" ", " ", "Cost", " (%)"}, .width = 7, .kind = K::Rate, .required = true},
        {.key = "interest_paid", .header = {" ", "Inter-", "est", "Paid*"}, .width = 5, .toggle_above = 14,
         .toggle_narrow = 5, .toggle_wide = 15, .kind = K::List, .items = &interest_paid_list,
         .new_row = D::of("2")},
        // Emptied, the factor is red: the writer needs a number here.
        {.key = "rsf", .header = {" ", "Rate", "Sen.", "Factor"}, .width = 8, .kind = K::Factor, .required = true,
         .bounds = Bounds{-2, 2}, .new_row = D::of("1")},
        {.key = "loan_type", .header = {" ", " ", "Loan", "Type"}, .width = 9, .kind = K::List,
         .items = &loan_type_list, .max_drop = 9, .required = true},
        // 8 and 13 are its only widths: 13 condenses, 8 widens.
        {.key = "amort_frequency", .header = amort_narrow_header, .width = amort_frequency_narrow,
         .toggle_above = 12, .toggle_narrow = amort_frequency_narrow, .toggle_wide = 13, .kind = K::List,
         .items = &amort_freq_short_list, .required = true, .new_row = na},
        {.key = "conversion", .header = {"First", "", "Date", "(mm-dd-yy)"}, .width = 9, .kind = K::Date,
         .required = true, .new_row = na},
        {.key = "strike", .header = {"3-month", "LIBOR", "Strike", "Rate(%)"}, .width = 7, .kind = K::Percent,
         .required = true, .new_row = na},
        {.key = "repricing", .header = {" ", "", "Repricing", "Freq.*"}, .width = 8, .toggle_above = 17,
         .toggle_narrow = 8, .toggle_wide = 19, .kind = K::List, .items = &part2_repricing_list, .required = true,
         .new_row = na},
        {.key = "balloon_amort_term", .header = {"Balloon", "Amortizing", "Term", "(yy-mm)"}, .width = 9,
         .kind = K::Picture, .mask = "99-99", .required = true, .new_row = na},
        {.key = "balloon_term", .header = {" ", "Balloon", "Term", "(yy-mm)"}, .width = 9, .kind = K::Picture,
         .mask = "99-99", .required = true, .new_row = na},
        {.key = "prepay", .header = {"Annual", "Prepay", "Rate", "(%)"}, .width = 8, .kind = K::Percent,
         .required = true, .new_row = na},
        {.key = "position", .kind = K::Hidden, .new_row = D::of("0")},
    };
    s.first_hidden_col = c::position;
    s.position_col = c::position;
    s.last_input_col = c::prepay;
    s.bank_last_input_col = c::prepay;
    s.right_click_activates = true;
    s.buttons = {
        {ButtonRole::AddRow, "Command3", "&Add Row"},
        {ButtonRole::Find, "Command6", "&Find ID"},
        {ButtonRole::DeleteRow, "Command4", "&Delete Row"},
        {ButtonRole::ClearAll, "Command5", "&Clear All Rows", 1455},
        {ButtonRole::Save, "Command2", "&Save"},
        {ButtonRole::Close, "Command1", "&Close"},
    };
    return s;
}

BorrowedFunds::BorrowedFunds() : GridScreen(part2_spec(), part2_row_count) {}

BorrowedFunds* part2_screen() { return static_cast<BorrowedFunds*>(grid_screen_of("Borrowed_Funds")); }

ScreenModule part2_module() {
    ScreenModule m = grid_screen_module("Borrowed_Funds", [] { return std::make_unique<BorrowedFunds>(); });
    m.writer = save_pt_2;
    m.print_writer = save_pt_2_for_print;
    m.checks = {{CheckId::pt_2, check_pt_2}};
    return m;
}

int BorrowedFunds::type_of_row(int row) { return list_index(grid().text(c::loan_type, row), loan_type_list); }

const TextList& BorrowedFunds::amort_list_shown() {
    return grid().col_width(c::amort_frequency) == amort_frequency_narrow ? amort_freq_short_list : amort_freq_list;
}

// ---- Loading ------------------------------------------------------------------

GridScreen::FileHead BorrowedFunds::read_data_file(rt::TextReader& in) {
    HoldingsFile f = read_holdings_file(in, borrow_layout(), spec().max_rows);
    records_ = std::move(f.records);
    return FileHead{f.head.validity, f.head.row_count};
}

void BorrowedFunds::D_set_list_values() {
    read_finance_titles();
    part2_line_list.clear();
    for (int line = part2_first_line; line <= part2_last_line; ++line)
        part2_line_list.push_back(rt::format(static_cast<Long>(line), "#0") + "    " +
                                  finance_title[static_cast<size_t>(line)]);
    interest_paid_list = interest_paid_items();
    loan_type_list = loan_type_items();
    amort_freq_short_list = amort_freq_short_items();
    amort_freq_list = amort_freq_items();
    part2_repricing_list = part2_repricing_items();
}

void BorrowedFunds::put_amort(int row, int item) {
    set_cell_to_list(grid(), c::amort_frequency, row, amort_list_shown(), item);
    grid().update(c::amort_frequency, row, [](grid::Cell& cell) {
        cell.fore_color = grid::kBlack;
        cell.back_color = grid::kWhite;
    });
}

void BorrowedFunds::put_term(int col, int row, Long years, Long months) {
    put_text(col, row, common::format_pair_00(static_cast<Integer>(years), static_cast<Integer>(months)));
    grid().set_back_color(col, row, grid::kWhite);
}

void BorrowedFunds::fill_row(int r) {
    const HoldingsRecord& rec = records_.at(static_cast<size_t>(r - 1));
    const HoldingsLayout& layout = borrow_layout();
    auto item = [&](const char* name) -> const HoldingsItem& { return rec.items[holdings_field(layout, name)]; };
    auto whole = [&](const char* name) { return static_cast<Long>(item(name).number); };
    auto single = [&](const char* name) { return static_cast<Single>(item(name).number); };
    // A stored position with no item in its list shows nothing, in red: the
    // row is not saved until it is chosen again, rather than being written
    // back as "none".
    auto list_cell = [&](int col, Long position, const TextList& list) {
        const bool shown = position >= 0 && position <= static_cast<Long>(list.size());
        put_item(col, r, shown ? static_cast<int>(position) : 0);
        if (!shown) mark_red(col, r);
    };

    put_text(c::id, r, item("id").text);
    put_text(c::issuer, r, item("issuer").text);
    const Long line = whole("line");
    if (line >= part2_first_line && line <= part2_last_line) {
        put_item(c::line, r, static_cast<int>(line - (part2_first_line - 1)));
    } else {
        // 104 (or nothing) is a row on no statement line; any other number
        // is one this screen cannot show, to be chosen again.
        put_item(c::line, r, 0);
        if (line > 0 && line != part2_first_line - 1) mark_red(c::line, r);
    }
    put_number(c::balance, r, single("balance"));
    put_date(c::maturity, r, whole("maturity_month"), whole("maturity_day"), whole("maturity_year"));
    put_number(c::cost, r, single("cost"));
    list_cell(c::interest_paid, whole("interest_paid"), interest_paid_list);
    put_number(c::rsf, r, single("rsf"));
    const Long type = whole("loan_type");
    list_cell(c::loan_type, type, loan_type_list);
    if (type == loan_type::none) mark_red(c::loan_type, r);

    for (int col = c::first_by_type; col <= c::last_by_type; ++col) put_not_applicable(col, r);
    for (int col : part2_columns_of_type(static_cast<int>(type))) {
        switch (col) {
            case c::repricing: list_cell(col, whole("repricing"), part2_repricing_list); break;
            case c::amort_frequency: {
                const Long position = whole("amort_frequency");
                const bool shown = position >= 0 && position <= static_cast<Long>(amort_list_shown().size());
                put_amort(r, shown ? static_cast<int>(position) : 0);
                if (!shown) mark_red(col, r);
                break;
            }
            // Never compared with the statement date: it may lie before it.
            case c::conversion:
                put_date(col, r, whole("conversion_month"), whole("conversion_day"), whole("conversion_year"));
                break;
            case c::strike:
                put_number(col, r, single("strike"));
                grid().set_back_color(col, r, grid::kWhite);
                break;
            case c::balloon_amort_term:
                put_term(col, r, whole("balloon_amort_years"), whole("balloon_amort_months"));
                break;
            case c::balloon_term: put_term(col, r, whole("balloon_years"), whole("balloon_months")); break;
            case c::prepay:
                put_number(col, r, single("prepay"));
                grid().set_back_color(col, r, grid::kWhite);
                break;
            default: break;
        }
    }
    put_number(c::position, r, static_cast<Single>(r));
}

void BorrowedFunds::set_conversion_header() {
    // The word is read afresh at every opening, so a word saved in the title
    // dialog shows from the next one on. A scenario without the file (or
    // with an empty one) shows no word.
    std::string word;
    try {
        read_borr_fund_title();
        word = borrowed_funds_title;
    } catch (const rt::RuntimeError&) {
    }
    std::vector<std::string> lines = column(c::conversion).header;
    lines[1] = word;
    grid().set_text(c::conversion, 0, header_text(lines));
}

void BorrowedFunds::set_amort_header() {
    grid().set_text(c::amort_frequency, 0,
                    header_text(&amort_list_shown() == &amort_freq_short_list ? amort_narrow_header
                                                                              : amort_wide_header));
}

void BorrowedFunds::after_load() {
    records_.clear();
    set_conversion_header();
}

// ---- Edit rules ----------------------------------------------------------------

void BorrowedFunds::type_changed(int row) {
    const int type = type_of_row(row);
    if (type == loan_type::none) return;
    // What the row held for its old type is dropped; the new type's cells
    // start empty (a rate at 0) and red, to be entered.
    for (int col = c::first_by_type; col <= c::last_by_type; ++col) put_not_applicable(col, row);
    for (int col : part2_columns_of_type(type)) {
        if (col == c::amort_frequency)
            put_amort(row, 0);
        else if (col == c::strike || col == c::prepay)
            put_number(col, row, 0);
        else
            put_missing(col, row);
        mark_red(col, row);
    }
}

void BorrowedFunds::cross_field_rule(int col, int row) {
    if (col == c::loan_type) type_changed(row);
}

void BorrowedFunds::width_toggled(int col) {
    if (col != c::amort_frequency) return;
    set_amort_header();
    const bool narrow = &amort_list_shown() == &amort_freq_short_list;
    const TextList& from = narrow ? amort_freq_list : amort_freq_short_list;
    grid::Sheet& g = grid();
    for (int r = 1; r <= row_count(); ++r) {
        if (g.cell_type(col, r) != grid::CellType::Combo) continue;
        const int back = g.back_color(col, r);
        put_amort(r, list_index(g.text(col, r), from));
        g.set_back_color(col, r, back);
    }
}

}  // namespace tessaly::alm
