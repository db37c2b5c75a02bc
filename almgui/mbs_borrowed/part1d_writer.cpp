#include "almgui/mbs_borrowed/part1d_writer.h"

#include <algorithm>
#include <cmath>

#include "almgui/core/messages.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/holdings/holdings_writer.h"
#include "almgui/mbs_borrowed/mbs_types.h"
#include "almgui/mbs_borrowed/variable_rate_mbs.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace c = part1d_col;

namespace {

constexpr const char* kPartLine = "In PART 1D -  PARAMETERS FOR VARIABLE-RATE MORTGAGE-BACKED SECURITIES";

Integer statement_line(const grid::Sheet& g, int row) {
    const Integer item = list_index_by_prefix(g.text(c::line, row), vr_mbs_line_list);
    return item == 0 ? Integer(0) : static_cast<Integer>(item + part1d_first_line - 1);
}

// The columns written as the cell's value text: an empty one would leave a
// hole in the record that shifts every later value.
bool is_value_text_col(int col) {
    return col == c::face || col == c::book || col == c::coupon || col == c::yield || col == c::rsf ||
           col == c::floor || (bank_edition && col == c::risk_weight);
}

// The index is written as the position of the chosen item, not looked up by
// its text: the two user-named indexes may be unnamed, named alike or named
// like a fixed index, and their rows must keep their number all the same.
Integer index_number(const grid::Sheet& g, int row) {
    const grid::Cell& cell = g.cell(c::index, row);
    return cell.type() == grid::CellType::Combo ? static_cast<Integer>(cell.combo_index() + 1) : Integer(0);
}

// What stops a save or a print copy: a red cell, and the cells that would
// reach the file as no value - an emptied number, a blank statement line (no
// line to total it on) and an index that applies with none chosen.
bool blocks_save(const grid::Sheet& g, int col, int row) {
    if (g.back_color(col, row) == grid::kRed) return true;
    if (col == c::line) return statement_line(g, row) == 0;
    if (is_value_text_col(col)) return g.value(col, row).empty();
    if (col == c::index) return g.cell_type(col, row) == grid::CellType::Combo && index_number(g, row) == 0;
    return false;
}

int rows_of(VariableRateMbs& screen) { return std::min(screen.row_count(), screen.grid().max_rows()); }

// The open Part 1D screen when its grid may be written; nullptr (status -1)
// when there is none or a red cell refuses it.
VariableRateMbs* grid_to_write(const char* red_cell_closing, Integer& status) {
    VariableRateMbs* screen = part1d_screen();
    if (!screen || !screen->is_open()) {
        status = -1;
        return nullptr;
    }
    grid::Sheet& g = screen->grid();
    const auto red =
        first_red_cell(rows_of(*screen), c::count, [&](int col, int row) { return blocks_save(g, col, row); });
    if (red) {
        g.set_back_color(red->first, red->second, grid::kRed);
        refuse_red_cells(kPartLine, red_cell_closing);
        status = -1;
        return nullptr;
    }
    return screen;
}

// ---- The record ------------------------------------------------------------------------

// The number at the start of a cell's text; 0 for a cell that does not apply.
double text_value(const grid::Sheet& g, int col, int row) { return rt::val(g.text(col, row)); }

HoldingsRecord record_of_row(const grid::Sheet& g, int row) {
    HoldingsRecord rec;
    auto text = [&](std::string t) { rec.items.push_back({std::move(t), 0}); };
    auto number = [&](double v) { rec.items.push_back({{}, v}); };
    auto two = [&](void (*split)(const std::string&, Long&, Long&), int col) {
        Long a = 0, b = 0;
        split(g.text(col, row), a, b);
        number(a);
        number(b);
    };
    const std::string flag = g.text(c::record_flag, row);
    text(flag.empty() ? std::string(" ") : flag.substr(0, 1));
    text(g.text(c::id, row));
    text(g.text(c::issuer, row));
    number(statement_line(g, row));
    text(g.value(c::face, row));
    text(g.value(c::book, row));
    Long month = 0, day = 0, year = 0;
    split_mm_dd_yy(g.text(c::maturity, row), month, day, year);
    number(month);
    number(day);
    number(year);
    text(g.value(c::coupon, row));
    text(g.value(c::yield, row));
    text(g.value(c::rsf, row));
    number(list_index(g.text(c::type, row), vr_mbs_type_list));
    number(index_number(g, row));
    number(text_value(g, c::margin, row));
    two(split_yy_mm, c::amort_term);
    number(text_value(g, c::cpr, row));
    number(text_value(g, c::average_life, row));
    Long bm = 0, by = 0, em = 0, ey = 0;
    split_pay_window(g.text(c::window, row), bm, by, em, ey);
    for (Long v : {bm, by, em, ey}) number(v);
    two(split_yy_mm, c::repricing);
    two(split_yy_mm, c::reset);
    text(g.value(c::floor, row));
    number(text_value(g, c::annual_cap, row));
    number(text_value(g, c::lifetime_cap, row));
    number(bank_edition ? rt::csng(g.number(c::risk_weight, row)) : Single(0));
    return rec;
}

void write_file(rt::TextWriter& out, const grid::Sheet& g, int rows) {
    write_holdings_head(out, false, rows);
    for (int r = 1; r <= rows; ++r) write_holdings_record(out, vrmbs_layout(), record_of_row(g, r));
}

// ---- Row checks ----------------------------------------------------------------------

struct Reminders {
    RowReminder cpr = low_cpr_reminder(c::id, c::maturity);
    RowReminder par_book = par_book_reminder(c::id, c::maturity);
    bool zero_floor = false;

    void show() const {
        cpr.show();
        par_book.show();
        if (zero_floor)
            dialogs::msgbox("Reminder Message!\n\n"
                            " Some of the investments on this screen show a Floor of 0.0%.\n"
                            " For ARMs we recommend using the Coupon Margin as the floor. \n"
                            " For SBAs tied to Prime, assume the Floor is 3.25% +/- the Coupon Margin.\n"
                            " For CMOs,including Inverse CMOs, enter the actual Floor.  \n"
                            " In general, these floors (or de facto floors in the case of ARMs \n"
                            "  and SBAs) are very important in the Market Value Calculations. ",
                            dialogs::Buttons::OK, dialogs::Icon::Exclamation, reminder_title);
    }
};

Single cell_single(const grid::Sheet& g, int col, int row) { return rt::csng(g.number(col, row)); }

bool in(int k, std::initializer_list<int> classes) {
    return std::find(classes.begin(), classes.end(), k) != classes.end();
}

// The checks of one row in their order; true when the row passes.
bool row_passes(VariableRateMbs& screen, int row, Reminders& reminders) {
    grid::Sheet& g = screen.grid();
    auto fail = [&](int col, const std::string& text) { return refuse_cell(screen, col, row, text); };
    if (!maturity_is_date(screen, c::maturity, row)) return false;
    const std::optional<Maturity> maturity = maturity_in_range(screen, c::maturity, row);
    if (!maturity) return false;
    const Long maturity_key = maturity->key;
    const Long months_to_maturity = maturity->months;

    if (!par_book_close(cell_single(g, c::face, row), cell_single(g, c::book, row))) reminders.par_book.add(g, row);
    const int k = screen.class_of_row(row);
    if (rt::csng(text_value(g, c::cpr, row)) < 4 && in(k, {1, 2, 4, 6})) reminders.cpr.add(g, row);

    if (in(k, {1, 4})) {
        Long years = 0, months = 0;
        split_yy_mm(g.text(c::amort_term, row), years, months);
        const Long term = years * 12 + months;
        if (term > 720)
            return fail(c::amort_term, "The Amortization Term must be <= " + rt::format(Long(60), "00") + " years.");
        if (months > 11) return fail(c::amort_term, "The number of months must be < 12.");
        if (term < months_to_maturity)
            return fail(c::amort_term, "The number of months to maturity is greater than the amortization term.");
    }

    if (in(k, {2, 3, 5, 6})) {
        Long bm = 0, by = 0, em = 0, ey = 0;
        split_pay_window(g.text(c::window, row), bm, by, em, ey);
        const Long begin = common::expand_year(by) * 10000 + bm * 100;
        const Long end = common::expand_year(ey) * 10000 + em * 100;
        if (bm < 1 || bm > 12) return fail(c::window, "The  Begin Pay month must be between 1 and 12.");
        if (em < 1 || em > 12) return fail(c::window, "The  End Pay month must be between 1 and 12.");
        if (end < begin) return fail(c::window, "The end pay date must be on or after the begin pay date");
        if (end > maturity_key)
            return fail(c::window, "The Payment Window end date must be on or before the maturity date.");
        if (end < statement_date_key)
            return fail(c::window, "The end pay date must be after the Financial Statement Date");
        if (in(k, {3, 5})) {
            // Whole months, a half going to the even neighbour: 2.5 years
            // are 30 months, 2.75 years 34.
            const float life_months = std::nearbyint(cell_single(g, c::average_life, row) * 12.0f + 0.5f);
            if (life_months < static_cast<float>(months_from_statement(bm, by)) ||
                life_months > static_cast<float>(months_from_statement(em, ey)))
                return fail(c::window, "The Average Life must be between the Payment Window Start and End Dates. ");
        }
    }

    const Single floor = cell_single(g, c::floor, row);
    if (floor <= 0 && !in(k, {3, 6})) reminders.zero_floor = true;
    if (floor > cell_single(g, c::coupon, row))
        return fail(c::floor, "The Floor Must be less than or equal to the coupon. ");
    return true;
}

LineSums sums_of_grid(const grid::Sheet& g, int rows) {
    LineSums sums(part1d_first_line, part1d_last_line);
    for (int r = 1; r <= rows; ++r)
        sums.add(statement_line(g, r), cell_single(g, c::face, r), cell_single(g, c::yield, r),
                 cell_single(g, c::rsf, r));
    return sums;
}

}  // namespace

void save_pt_1d(const std::string& file_name, Integer& status) {
    VariableRateMbs* screen = grid_to_write("all red cells must be defined before an analysis can be run.", status);
    if (!screen) return;
    grid::Sheet& g = screen->grid();
    const int rows = rows_of(*screen);
    Reminders reminders;
    for (int r = 1; r <= rows; ++r) {
        if (!row_passes(*screen, r, reminders)) {
            status = -1;
            return;
        }
    }
    reminders.show();
    try {
        if (!save_with_statement_lines(
                file_name, [&](rt::TextWriter& out) { write_file(out, g, rows); }, sums_of_grid(g, rows)))
            status = -1;
    } catch (const rt::RuntimeError& e) {
        tell("Part 1D was not saved; " + file_name + ", finance.dat and fmvinc.dat are as they were.\n" + e.what());
        status = -1;
    }
}

void save_pt_1d_for_print(const std::string& file_name, Integer& status) {
    VariableRateMbs* screen = grid_to_write("all red cells must be defined before printing.", status);
    if (!screen) return;
    rt::TextWriter out = common::open_data_file_out(file_name);
    write_file(out, screen->grid(), rows_of(*screen));
    out.close();
}

void rebuild_totals_pt_1d() {
    // A scenario that never held Part 1D rows has no file: its lines stay
    // as the statement has them.
    if (!common::data_file_exists("vrmbs.dat")) return;
    HoldingsFile file;
    {
        rt::TextReader in = common::open_data_file_in("vrmbs.dat");
        file = read_holdings_file(in, vrmbs_layout(), part1d_max_rows);
    }
    if (file.head.validity != 0) return;
    const HoldingsLayout& layout = vrmbs_layout();
    const size_t line = holdings_field(layout, "line"), par = holdings_field(layout, "par"),
                 yield = holdings_field(layout, "yield"), rsf = holdings_field(layout, "rsf");
    LineSums sums(part1d_first_line, part1d_last_line);
    // A record on a line outside 64-67 (a file this program did not write)
    // adds to no line.
    for (const HoldingsRecord& rec : file.records)
        sums.add(static_cast<int>(rec.items[line].number), static_cast<Single>(rec.items[par].number),
                 static_cast<Single>(rec.items[yield].number), static_cast<Single>(rec.items[rsf].number));
    save_with_statement_lines("", {}, sums);
}

}  // namespace tessaly::alm
