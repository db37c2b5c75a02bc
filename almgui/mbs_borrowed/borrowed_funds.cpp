/*
 * Sets up the Part 2 grid as a table of columns and adds the few behaviours the shared grid frame
 * leaves to the screen. The spec says for each column what kind of cell it holds, which file
 * fields it fills and which loan types it applies to; the constructor hands it to the frame. The
 * pick lists live in mbs_tables(), and the columns keep pointers to them, so the lists are
 * refilled in place and never replaced by other objects. On loading, rows without a loan type turn
 * red and the scenario's title word goes into a header. Toggling the amortization column's width
 * swaps its list, header and cell texts together.
 */
#include "almgui/mbs_borrowed/borrowed_funds.h"

#include <algorithm>
#include <memory>

#include "almgui/core/screen_writers.h"
#include "almgui/holdings/holdings_screen.h"
#include "almgui/mbs_borrowed/mbs_checks.h"
#include "almgui/mbs_borrowed/mbs_types.h"
#include "almgui/mbs_borrowed/part2_writer.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

namespace p2 = part2_col;


namespace {

// The order is the code: an item's place, counted from 1, is its loan_type number and the number
// the saved file carries, so "VR Term" is 1 and "SPMMA" is 9. Moving or inserting an item would
// change what saved rows mean.
const TextList& loan_type_items() {
    static const TextList items = {"VR Term", "FR Term", "FR Amort", "LIBOR", "Convert.",
                                   "Putable", "Callable", "Balloon", "SPMMA"};
    return items;
}

// Must keep the same order and length as the long list below. Toggling the width carries a cell
// over by position alone, so "Qtrly" and "Quarterly" both have to be second.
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
// Both versions have four lines, like the other columns' headers. The narrow one has to break
// "Amortization*" over two of them, while the wide one has room for it on one.
const std::vector<std::string> amort_wide_header = {"", " ", "Amortization*", "Frequency"};

// Joins the lines with line breaks. It needs at least one line, because front() of an empty vector
// is undefined. An empty first line still counts: the wide header above starts with a line break.
std::string header_text(const std::vector<std::string>& lines) {
    std::string text = lines.front();
    for (size_t i = 1; i < lines.size(); ++i) text += "\n" + lines[i];
    return text;
}

}  // namespace

GridScreenSpec part2_spec() {
    // The common holdings settings come first, so that the assignments below replace just what
    // differs for Part 2.
    GridScreenSpec s = holdings_spec(
        {.form_name = "Borrowed_Funds", .screen = Screen::Borrowed_Funds, .part = "2", .file_stem = "borrow"});
    s.caption = "Part 2:  BORROWED FUNDS";
    s.part_title = "PART 2 - BORROWED FUNDS";
    s.layout.fit = {.twips_per_width_unit = 122.1,
                    .extra_width = 900,
                    .extra_height = 2500,
                    .scroll_bar_room = 230,
                    .screen_width_margin = 200,
                    .screen_height_margin = 2000};
    s.layout.buttons_above_bottom = 1750;
    using K = CellKind;
    using D = NewRowDefault;
    using CC = ClassChange;
    namespace t = loan_type;
    // A new row has no loan type yet, so columns 10 to 16 all start as not applicable and become
    // cells to fill once a type is picked.
    const D na = D::not_applicable();
    // Columns 10-16 apply by the row's loan type, and show whatever types
    // the rows have. What a row held for its old type is dropped: the new
    // type's cells start empty (a rate at 0) and red, to be entered.
    const std::vector<CC> rate_at_0 = {{.cell = D::of("0", grid::kRed)}};
    // A column's place in this list is its number, counted from 1: "id" is 1, "loan_type" 9 and
    // "position" 17. Adding, removing or moving an entry means changing part2_col as well, since
    // this screen and the writer reach cells by those numbers.
    s.columns = {
        id_column({" ", " ", " ", "ID*"}, 6),
        issuer_column({" ", " ", " ", "Issuer*"}, 24, 7),
        // 104 (or nothing) is a row on no statement line; any other number
        // is one this screen cannot show, to be chosen again.
        line_column({" ", " ", "Line", "No.*"}, &mbs_tables().part2_line_list, part2_first_line, 6,
                    RedWithoutItem::UnlessNone),
        {.key = "balance", .header = {" ", "Loan", "Balance", "($000s)"}, .width = 9, .kind = K::Amount,
         .required = true, .fields = {"balance"}},
        {.key = "maturity", .header = {" ", "Maturity", "Date", "(mm-dd-yy)"}, .width = 9, .kind = K::Date,
         .required = true, .maturity = true, .fields = {"maturity_month", "maturity_day", "maturity_year"}},
        {.key = "cost", .header = {" ", " ", "Cost", " (%)"}, .width = 7, .kind = K::Rate, .required = true,
         .fields = {"cost"}},
        // A stored position with no item in its list shows nothing, in red:
        // the row is not saved until it is chosen again, rather than being
        // written back as "none".
        {.key = "interest_paid", .header = {" ", "Inter-", "est", "Paid*"}, .width = 5, .toggle_above = 14,
         .toggle_narrow = 5, .toggle_wide = 15, .kind = K::List, .items = &interest_paid_list,
         .new_row = D::of("2"), .fields = {"interest_paid"}, .red_without_item = RedWithoutItem::UnlessNone},
        // Emptied, the factor is red: the writer needs a number here.
        {.key = "rsf", .header = {" ", "Rate", "Sen.", "Factor"}, .width = 8, .kind = K::Factor, .required = true,
         .bounds = Bounds{-2, 2}, .new_row = D::of("1"), .fields = {"rsf"}},
        {.key = "loan_type", .header = {" ", " ", "Loan", "Type"}, .width = 9, .kind = K::List,
         .items = &mbs_tables().loan_type_list, .max_drop = 9, .required = true, .fields = {"loan_type"},
         .red_without_item = RedWithoutItem::UnlessNone},
        // 8 and 13 are its only widths: 13 condenses, 8 widens, and widened
        // it shows the long names.
        {.key = "amort_frequency", .header = amort_narrow_header, .width = amort_frequency_narrow,
         .toggle_above = 12, .toggle_narrow = amort_frequency_narrow, .toggle_wide = 13, .kind = K::List,
         .items = &mbs_tables().amort_freq_short_list, .required = true, .new_row = na, .fields = {"amort_frequency"},
         .red_without_item = RedWithoutItem::UnlessNone, .classes = {t::fr_amort}, .shown_always = true,
         .wide_items = &mbs_tables().amort_freq_list},
        // Never compared with the statement date: it may lie before it.
        {.key = "conversion", .header = {"First", "", "Date", "(mm-dd-yy)"}, .width = 9, .kind = K::Date,
         .required = true, .new_row = na, .fields = {"conversion_month", "conversion_day", "conversion_year"},
         .classes = {t::libor, t::convertible, t::putable, t::callable}, .shown_always = true},
        {.key = "strike", .header = {"3-month", "LIBOR", "Strike", "Rate(%)"}, .width = 7, .kind = K::Percent,
         .required = true, .new_row = na, .fields = {"strike"}, .classes = {t::libor}, .shown_always = true,
         .on_class_change = rate_at_0, .not_applicable_saves = "0.0"},
        {.key = "repricing", .header = {" ", "", "Repricing", "Freq.*"}, .width = 8, .toggle_above = 17,
         .toggle_narrow = 8, .toggle_wide = 19, .kind = K::List, .items = &mbs_tables().part2_repricing_list, .required = true,
         .new_row = na, .fields = {"repricing"}, .red_without_item = RedWithoutItem::UnlessNone,
         .classes = {t::vr_term}, .shown_always = true},
        {.key = "balloon_amort_term", .header = {"Balloon", "Amortizing", "Term", "(yy-mm)"}, .width = 9,
         .kind = K::Picture, .mask = "99-99", .required = true, .new_row = na,
         .fields = {"balloon_amort_years", "balloon_amort_months"}, .classes = {t::balloon}, .shown_always = true},
        {.key = "balloon_term", .header = {" ", "Balloon", "Term", "(yy-mm)"}, .width = 9, .kind = K::Picture,
         .mask = "99-99", .required = true, .new_row = na, .fields = {"balloon_years", "balloon_months"},
         .classes = {t::balloon}, .shown_always = true},
        {.key = "prepay", .header = {"Annual", "Prepay", "Rate", "(%)"}, .width = 8, .kind = K::Percent,
         .required = true, .new_row = na, .fields = {"prepay"}, .saves_shown = true, .classes = {t::spmma},
         .shown_always = true, .on_class_change = rate_at_0},
        {.key = "position", .kind = K::Hidden, .new_row = D::of("0")},
    };
    // check_pt_2 reads the saved file through this same layout, looking up fields such as
    // loan_type and balloon_years by name, so a field renamed for the screen has to be renamed
    // there too.
    s.record_layout = &borrow_layout();
    s.type_col = p2::loan_type;
    // In Part 2 a loan type is its own class, so the position passes through unchanged: position 4
    // is LIBOR, whose class 4 brings in the conversion and strike columns.
    s.class_of_position = [](int position) { return position; };
    // The list is looked up when the lambda is called, not when the spec is built, so the spec can
    // be made before D_set_list_values has filled the list.
    s.class_of_text = [](const std::string& text) { return list_index(text, mbs_tables().loan_type_list); };
    // The position is the only hidden column, so it is also the first hidden one, and input ends
    // at the column just before it.
    s.first_hidden_col = p2::position;
    s.position_col = p2::position;
    s.last_input_col = p2::prepay;
    s.bank_last_input_col = p2::prepay;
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

BorrowedFunds::BorrowedFunds() : GridScreen(part2_spec(), mbs_tables().part2_row_count) {}

// The cast is unchecked. It holds because part2_module pairs this same name with BorrowedFunds,
// and the name must also stay equal to the spec's form_name. A null result passes through as null.
BorrowedFunds* part2_screen() { return static_cast<BorrowedFunds*>(grid_screen_of("Borrowed_Funds")); }

ScreenModule part2_module() {
    return holdings_module<BorrowedFunds>(
        "Borrowed_Funds",
        {.writer = save_pt_2, .print_writer = save_pt_2_for_print, .checks = {{CheckId::pt_2, check_pt_2}}});
}

// Goes by the text the cell shows, so it follows an edit at once and needs no separately kept type
// number.
int BorrowedFunds::type_of_row(int row) { return list_index(grid().text(p2::loan_type, row), mbs_tables().loan_type_list); }

// Must hand back the list object itself. The callers compare its address with that of the short
// list to tell which width is in force, and a copy would never match.
const TextList& BorrowedFunds::amort_list_shown() { return items_shown(p2::amort_frequency); }

// ---- Loading ------------------------------------------------------------------

void BorrowedFunds::D_set_list_values() {
    // The titles have to be read before the loop, which takes finance_title for each statement
    // line.
    read_finance_titles();
    // The list is kept outside the screen and the loop appends to it, so without clearing, a
    // second call would show the six lines twice.
    mbs_tables().part2_line_list.clear();
    for (int line = part2_first_line; line <= part2_last_line; ++line)
        mbs_tables().part2_line_list.push_back(rt::format(static_cast<Long>(line), "#0") + "    " +
                                  finance_title[static_cast<size_t>(line)]);
    interest_paid_list = interest_paid_items();
    // These assignments change the contents of the lists and not their addresses, so the pointers
    // held by the columns stay good.
    mbs_tables().loan_type_list = loan_type_items();
    mbs_tables().amort_freq_short_list = amort_freq_short_items();
    mbs_tables().amort_freq_list = amort_freq_items();
    mbs_tables().part2_repricing_list = part2_repricing_items();
}

void BorrowedFunds::row_loaded(int r, const HoldingsRecord&) {
    // The column's own rule leaves a stored "none" unmarked, so a row that comes in without a type
    // is turned red here, to be chosen before saving.
    if (type_of_row(r) == loan_type::none) mark_red(p2::loan_type, r);
    // A loaded row gets its row number here, while an added row starts with the column's default
    // of 0.
    put_number(p2::position, r, static_cast<Single>(r));
}

void BorrowedFunds::set_conversion_header() {
    // The word is read afresh at every opening, so a word saved in the title
    // dialog shows from the next one on. A scenario without the file (or
    // with an empty one) shows no word.
    std::string word;
    try {
        read_borr_fund_title();
        // Copied only once the read has succeeded. When it throws, word stays empty, so a title
        // left in the shared variable by an earlier read cannot show up here.
        word = borrowed_funds_title;
    } catch (const rt::RuntimeError&) {
    }
    // This is a copy, so the word never gets into the column's own header lines and each opening
    // starts again from the blank second line. With the word "Call" the header reads First, Call,
    // Date, (mm-dd-yy).
    std::vector<std::string> lines = column(p2::conversion).header;
    lines[1] = word;
    // Row 0 is the header row; the holdings start at row 1.
    grid().set_text(p2::conversion, 0, header_text(lines));
}

void BorrowedFunds::set_amort_header() {
    grid().set_text(p2::amort_frequency, 0,
                    header_text(&amort_list_shown() == &mbs_tables().amort_freq_short_list ? amort_narrow_header
                                                                              : amort_wide_header));
}

void BorrowedFunds::after_load() { set_conversion_header(); }

// ---- Edit rules ----------------------------------------------------------------

void BorrowedFunds::width_toggled(int col) {
    // The interest and repricing columns can be toggled too, but they keep one list and one header
    // at either width, so nothing has to follow the change there.
    if (col != p2::amort_frequency) return;
    set_amort_header();
    const bool narrow = &amort_list_shown() == &mbs_tables().amort_freq_short_list;
    // The list shown is already that of the new width, while the cells still hold texts of the old
    // one, so positions are looked up in the other list. On widening, "Semi" is found third in the
    // short list and becomes "Semi-Annually".
    const TextList& from = narrow ? mbs_tables().amort_freq_list : mbs_tables().amort_freq_short_list;
    grid::Sheet& g = grid();
    for (int r = 1; r <= row_count(); ++r) {
        // Cells that are not pick lists, such as the not-applicable ones of other loan types, have
        // no item to carry over.
        if (g.cell_type(col, r) != grid::CellType::Combo) continue;
        // The background is kept and put back around the change of text, so a cell that was red
        // for want of a choice is still red afterwards.
        const int back = g.back_color(col, r);
        put_item(col, r, list_index(g.text(col, r), from));
        g.set_back_color(col, r, back);
    }
}

}  // namespace tessaly::alm
