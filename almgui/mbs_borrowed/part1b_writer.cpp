#include "almgui/mbs_borrowed/part1b_writer.h"

#include <algorithm>
#include <cmath>

#include "almgui/core/messages.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/holdings/holdings_writer.h"
#include "almgui/mbs_borrowed/fixed_rate_mbs.h"
#include "almgui/mbs_borrowed/mbs_types.h"
#include "common/data_files.h"
#include "platform/forms/forms.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace c = part1b_col;

namespace {

constexpr const char* kPartLine = "In PART 1B -  PARAMETERS FOR FIXED-RATE MORTGAGE BACKED SECURITIES";

Integer statement_line(const grid::Sheet& g, int row) {
    const Integer item = list_index_by_prefix(g.text(c::line, row), fr_mbs_line_list);
    return item == 0 ? Integer(0) : static_cast<Integer>(item + part1b_first_line - 1);
}

bool is_number_col(int col) {
    return col == c::par || col == c::book || col == c::coupon || col == c::yield || col == c::rsf ||
           (bank_edition && col == c::risk_weight);
}

// What stops a save or a print copy: a red cell, and two cells that would
// otherwise reach the file as no value - an emptied number (a missing field
// shifts every later value of the record) and a blank statement line (no
// line to total it on).
bool blocks_save(const grid::Sheet& g, int col, int row) {
    if (g.back_color(col, row) == grid::kRed) return true;
    if (col == c::line) return statement_line(g, row) == 0;
    if (is_number_col(col)) return g.value(col, row).empty();
    return false;
}

int rows_of(FixedRateMbs& screen) { return std::min(screen.row_count(), screen.grid().max_rows()); }

// The open Part 1B screen when its grid may be written; nullptr (status -1)
// when there is none or a red cell refuses it.
FixedRateMbs* grid_to_write(const char* red_cell_closing, Integer& status) {
    FixedRateMbs* screen = part1b_screen();
    if (!screen || !screen->is_open()) {
        status = -1;
        return nullptr;
    }
    grid::Sheet& g = screen->grid();
    const auto red = first_red_cell(rows_of(*screen), std::max(g.max_cols(), c::count),
                                    [&](int col, int row) { return blocks_save(g, col, row); });
    if (red) {
        g.set_back_color(red->first, red->second, grid::kRed);
        refuse_red_cells(kPartLine, red_cell_closing);
        status = -1;
        return nullptr;
    }
    return screen;
}

Single cell_single(const grid::Sheet& g, int col, int row) { return rt::csng(g.number(col, row)); }
// The numeric value of what a cell shows (a blank not-applicable cell is 0).
double text_value(const grid::Sheet& g, int col, int row) { return rt::val(g.text(col, row)); }

void write_file(rt::TextWriter& out, const FixedRateMbs& screen, int rows, const HoldingsLayout& layout) {
    write_holdings_head(out, false, rows);
    for (int r = 1; r <= rows; ++r) write_holdings_record(out, layout, screen.record_of_row(r, layout));
}

// ---- Row checks --------------------------------------------------------------------

Long month_year_key(Long month, Long year_2digit) { return common::expand_year(year_2digit) * 10000 + month * 100; }

class RowChecks {
public:
    explicit RowChecks(FixedRateMbs& screen) : screen_(screen), g_(screen.grid()) {}

    // Checks a to i of one row in their order; true when the row passes.
    bool passes(int row) {
        if (!maturity_is_date(screen_, c::maturity, row)) return false;
        const std::optional<Maturity> maturity = maturity_in_range(screen_, c::maturity, row);
        if (!maturity) return false;
        const Long maturity_key = maturity->key;
        const Long to_maturity = maturity->months;

        if (!par_book_close(cell_single(g_, c::par, row), cell_single(g_, c::book, row))) par_book_.add(g_, row);
        const int k = screen_.class_of_row(row);
        if (rt::csng(text_value(g_, c::cpr, row)) < Single(4) && (k == 1 || k == 2 || k == 5)) cpr_.add(g_, row);

        if (k >= 1 && k <= 3) {
            Long years = 0, months = 0;
            split_yy_mm(g_.text(c::term, row), years, months);
            const Long term = years * 12 + months;
            if (term > 720)
                return fail(c::term, row, "The Original Term must be <= " + rt::format(Long(60), "00") + " years.");
            if (months > 11) return fail(c::term, row, "The number of months must be < 12.");
            if (term < to_maturity)
                return fail(c::term, row, "The number of months to maturity is greater than the original term.");
        }
        if (k == 4 || k == 5) {
            Long bm = 0, by = 0, em = 0, ey = 0;
            split_pay_window(g_.text(c::window, row), bm, by, em, ey);
            const Long begin_key = month_year_key(bm, by), end_key = month_year_key(em, ey);
            if (bm < 1 || bm > 12) return fail(c::window, row, "The  Begin Pay month must be between 1 and 12.");
            if (em < 1 || em > 12) return fail(c::window, row, "The  End Pay month must be between 1 and 12.");
            if (end_key < begin_key)
                return fail(c::window, row, "The end pay date must be on or after the begin pay date");
            if (end_key > maturity_key)
                return fail(c::window, row, "The Payment Window end date must be on or before the maturity date");
            if (end_key < statement_date_key)
                return fail(c::window, row, "The end pay date must be after the Financial Statement Date");
            if (k == 4) {
                const double life = rt::csng(rt::val(g_.value(c::average_life, row)));
                // Rounded half to even, as the months always were: 2.5 years
                // are 30 months, 2.75 years 34.
                const Long life_months = rt::clng(life * 12 + 0.5);
                if (life_months < months_from_statement(bm, by) || life_months > months_from_statement(em, ey))
                    return fail(c::window, row,
                                "The Average Life must be between the Payment Window Start and End Dates. ");
            }
        }
        if (k == 2 || k == 3) {
            Long month = 0, year = 0;
            split_yy_mm(g_.text(c::origination, row), month, year);
            if (month_year_key(month, year) > statement_date_key)
                return fail(c::origination, row,
                            "The Origination Date must be on or before the Financial Statement Date.");
            if (month < 1 || month > 12)
                return fail(c::origination, row, "The Origination Date month must be between 1 and 12.");
        }
        if (k == 3) {
            struct EndDate {
                int col;
                const char* after_maturity;
                const char* bad_month;
            };
            for (const EndDate& e :
                 {EndDate{c::io_end, "The Interest Only End Date must be on or before the Maturity Date.",
                          "The Interest Only End Date month must be between 1 and 12."},
                  EndDate{c::protect_end, "The Prepay Protect End Date must be on or before the Maturity Date.",
                          "The Prepay Protect End Date month must be between 1 and 12."}}) {
                Long month = 0, year = 0;
                split_yy_mm(g_.text(e.col, row), month, year);
                if (month_year_key(month, year) > maturity_key) return fail(e.col, row, e.after_maturity);
                if (month < 1 || month > 12) return fail(e.col, row, e.bad_month);
            }
        }
        return true;
    }

    // Shown only once every row has passed: the CPR list first.
    void show_warnings() const {
        cpr_.show();
        par_book_.show();
    }

private:
    bool fail(int col, int row, const std::string& message) { return refuse_cell(screen_, col, row, message); }

    FixedRateMbs& screen_;
    grid::Sheet& g_;
    RowReminder par_book_ = par_book_reminder(c::id, c::maturity);
    RowReminder cpr_ = low_cpr_reminder(c::id, c::maturity);
};

}  // namespace

void save_pt_1b(const std::string& file_name, Integer& status) {
    FixedRateMbs* screen = grid_to_write("all red cells must be defined before an analysis can be run.", status);
    if (!screen) return;
    grid::Sheet& g = screen->grid();
    const int rows = rows_of(*screen);
    RowChecks checks(*screen);
    for (int r = 1; r <= rows; ++r) {
        if (!checks.passes(r)) {
            status = -1;
            return;
        }
    }
    checks.show_warnings();

    LineSums sums(part1b_first_line, part1b_last_line);
    for (int r = 1; r <= rows; ++r)
        sums.add(statement_line(g, r), cell_single(g, c::par, r), cell_single(g, c::yield, r),
                 cell_single(g, c::rsf, r));
    try {
        if (!save_with_statement_lines(
                file_name, [&](rt::TextWriter& out) { write_file(out, *screen, rows, frmbs_layout()); }, sums))
            status = -1;
    } catch (const rt::RuntimeError& e) {
        tell("Part 1B was not saved; " + file_name + ", finance.dat and fmvinc.dat are as they were.\n" + e.what());
        status = -1;
    }
}

void save_pt_1b_for_print(const std::string& file_name, Integer& status) {
    FixedRateMbs* screen = grid_to_write("all red cells must be defined before printing.", status);
    if (!screen) return;
    const int rows = rows_of(*screen);
    try {
        rt::TextWriter out = common::open_data_file_out(file_name);
        write_file(out, *screen, rows, frmbs_print_layout());
        out.close();
    } catch (const rt::RuntimeError& e) {
        tell(file_name + " could not be written:\n" + e.what());
        status = -1;
    }
}

void rebuild_totals_pt_1b() {
    // A scenario without the file holds no Part 1B holdings to total: its
    // lines stay as stored, as they do for a draft.
    if (!common::data_file_exists("frmbs.dat")) return;
    HoldingsFile file;
    {
        rt::TextReader in = common::open_data_file_in("frmbs.dat");
        file = read_holdings_file(in, frmbs_layout(), 1000);
    }
    if (file.head.validity != 0) return;
    const HoldingsLayout& layout = frmbs_layout();
    const size_t line = holdings_field(layout, "line"), par = holdings_field(layout, "par"),
                 yield = holdings_field(layout, "yield"), rsf = holdings_field(layout, "rsf");
    LineSums sums(part1b_first_line, part1b_last_line);
    // A record on a line outside 55-57 (a file this program did not write)
    // adds to no line.
    for (const HoldingsRecord& rec : file.records)
        sums.add(static_cast<int>(rec.items[line].number), static_cast<Single>(rec.items[par].number),
                 static_cast<Single>(rec.items[yield].number), static_cast<Single>(rec.items[rsf].number));
    save_with_statement_lines("", {}, sums);
}

}  // namespace tessaly::alm
