#include "almgui/mbs_borrowed/part2_writer.h"

#include <algorithm>

#include "almgui/core/messages.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/holdings/holdings_writer.h"
#include "almgui/mbs_borrowed/borrowed_funds.h"
#include "common/data_files.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace c = part2_col;

namespace {

constexpr const char* kPartLine = "In PART 2 -  BORROWED FUNDS";

bool not_applicable(const grid::Sheet& g, int col, int row) {
    return g.cell_type(col, row) == grid::CellType::StaticText;
}

Integer statement_line(const grid::Sheet& g, int row) {
    return static_cast<Integer>(part2_first_line - 1 + list_index_by_prefix(g.text(c::line, row), part2_line_list));
}

// What stops a save or a print copy: a red cell, and an emptied number (a
// missing field would shift every later value of the record).
bool blocks_save(const grid::Sheet& g, int col, int row) {
    if (g.back_color(col, row) == grid::kRed) return true;
    switch (col) {
        case c::balance:
        case c::cost:
        case c::rsf: return g.value(col, row).empty();
        case c::strike:
        case c::prepay: return !not_applicable(g, col, row) && g.value(col, row).empty();
        default: return false;
    }
}

// The red-cell refusal; true when the grid may be written.
bool red_cells_pass(grid::Sheet& g, int rows, const char* closing) {
    const auto red = first_red_cell(rows, g.max_cols(), [&](int col, int row) { return blocks_save(g, col, row); });
    if (!red) return true;
    g.set_back_color(red->first, red->second, grid::kRed);
    refuse_red_cells(kPartLine, closing);
    return false;
}

int rows_of(BorrowedFunds& screen) { return std::min(screen.row_count(), screen.grid().max_rows()); }

// The open Part 2 screen when its grid may be written; nullptr (status -1)
// when there is none or a red cell refuses it.
BorrowedFunds* grid_to_write(const char* red_cell_closing, Integer& status) {
    BorrowedFunds* screen = part2_screen();
    if (!screen || !screen->is_open() || !red_cells_pass(screen->grid(), rows_of(*screen), red_cell_closing)) {
        status = -1;
        return nullptr;
    }
    return screen;
}

// ---- The record ---------------------------------------------------------------

HoldingsRecord record_of_row(BorrowedFunds& screen, int row) {
    const grid::Sheet& g = screen.grid();
    const HoldingsLayout& layout = borrow_layout();
    HoldingsRecord rec;
    rec.items.resize(layout.size());
    auto text = [&](const char* name, std::string t) { rec.items[holdings_field(layout, name)].text = std::move(t); };
    auto number = [&](const char* name, double v) { rec.items[holdings_field(layout, name)].number = v; };
    auto date = [&](const char* prefix, int col) {
        Long month = 0, day = 0, year = 0;
        split_mm_dd_yy(g.text(col, row), month, day, year);
        const std::string p = prefix;
        number((p + "_month").c_str(), month);
        number((p + "_day").c_str(), day);
        number((p + "_year").c_str(), year);
    };
    auto term = [&](const char* years, const char* months, int col) {
        Long y = 0, m = 0;
        split_yy_mm(g.text(col, row), y, m);
        number(years, y);
        number(months, m);
    };
    text("id", g.text(c::id, row));
    text("issuer", g.text(c::issuer, row));
    number("line", statement_line(g, row));
    text("balance", g.value(c::balance, row));
    date("maturity", c::maturity);
    text("cost", g.value(c::cost, row));
    number("interest_paid", list_index(g.text(c::interest_paid, row), interest_paid_list));
    text("rsf", g.value(c::rsf, row));
    number("loan_type", screen.type_of_row(row));
    // Both lists give the same positions; the one the column shows at its
    // width is the one its texts come from.
    number("amort_frequency", list_index(g.text(c::amort_frequency, row), screen.amort_list_shown()));
    date("conversion", c::conversion);
    text("strike", not_applicable(g, c::strike, row) ? std::string("0.0") : g.value(c::strike, row));
    number("repricing", list_index(g.text(c::repricing, row), part2_repricing_list));
    term("balloon_amort_years", "balloon_amort_months", c::balloon_amort_term);
    term("balloon_years", "balloon_months", c::balloon_term);
    number("prepay", rt::val(g.text(c::prepay, row)));
    return rec;
}

void write_file(rt::TextWriter& out, BorrowedFunds& screen, int rows) {
    write_holdings_head(out, false, rows);
    for (int r = 1; r <= rows; ++r) write_holdings_record(out, borrow_layout(), record_of_row(screen, r));
}

// ---- Row checks --------------------------------------------------------------------

// The checks of one row in their order; true when the row passes.
bool row_passes(BorrowedFunds& screen, int row) {
    grid::Sheet& g = screen.grid();
    auto fail = [&](int col, const std::string& text) {
        forms::beep();
        g.set_back_color(col, row, grid::kRed);
        show_reminder(text);
        g.set_focus();
        return false;
    };
    const std::optional<Maturity> maturity = maturity_in_range(screen, c::maturity, row);
    if (!maturity) return false;
    const Long maturity_key = maturity->key;
    const int type = screen.type_of_row(row);
    if (type >= loan_type::libor && type <= loan_type::callable) {
        const std::string conversion = g.text(c::conversion, row);
        if (!is_valid_mm_dd_yy(conversion)) return fail(c::conversion, "The First Conversion Date is not a valid date");
        if (date_key(conversion) > maturity_key)
            return fail(c::conversion, "The First Conversion Date must be on or before the Maturity Date.");
    } else if (type == loan_type::balloon) {
        Long amort_years = 0, amort_months = 0, years = 0, months = 0;
        split_yy_mm(g.text(c::balloon_amort_term, row), amort_years, amort_months);
        split_yy_mm(g.text(c::balloon_term, row), years, months);
        if (amort_years * 12 + amort_months < years * 12 + months)
            return fail(c::balloon_term,
                        "The Balloon Amortization Term must be greater than or equal to the Balloon Term.");
    }
    return true;
}

}  // namespace

void save_pt_2(const std::string& file_name, Integer& status) {
    BorrowedFunds* screen = grid_to_write("all red cells must be defined before an analysis can be run.", status);
    if (!screen) return;
    grid::Sheet& g = screen->grid();
    const int rows = rows_of(*screen);
    for (int r = 1; r <= rows; ++r) {
        if (!row_passes(*screen, r)) {
            status = -1;
            return;
        }
    }
    LineSums sums(part2_first_line, part2_last_line);
    for (int r = 1; r <= rows; ++r)
        sums.add(statement_line(g, r), rt::csng(g.number(c::balance, r)), rt::csng(g.number(c::cost, r)),
                 rt::csng(g.number(c::rsf, r)));
    try {
        if (!save_with_statement_lines(
                file_name, [&](rt::TextWriter& out) { write_file(out, *screen, rows); }, sums))
            status = -1;
    } catch (const rt::RuntimeError& e) {
        tell("Part 2 was not saved; " + file_name + ", finance.dat and fmvinc.dat are as they were.\n" + e.what());
        status = -1;
    }
}

void save_pt_2_for_print(const std::string& file_name, Integer& status) {
    BorrowedFunds* screen = grid_to_write("all red cells must be defined before printing.", status);
    if (!screen) return;
    rt::TextWriter out = common::open_data_file_out(file_name);
    write_file(out, *screen, rows_of(*screen));
    out.close();
}

}  // namespace tessaly::alm
