#include "almgui/mbs_borrowed/part1d_writer.h"

#include <algorithm>
#include <cmath>

#include "almgui/core/messages.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/holdings/holdings_writer.h"
#include "almgui/holdings/row_rules.h"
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

// The line the record names; blank rows never reach a file.
Integer statement_line(const grid::Sheet& g, int row) {
    return alm::statement_line(g, row, c::line, mbs_tables().vr_mbs_line_list, part1d_first_line);
}

// The index is written as the position of the chosen item, not looked up by
// its text: the two user-named indexes may be unnamed, named alike or named
// like a fixed index, and their rows must keep their number all the same.
Integer index_number(const grid::Sheet& g, int row) {
    const grid::Cell& cell = g.cell(c::index, row);
    return cell.type() == grid::CellType::Combo ? static_cast<Integer>(cell.combo_index() + 1) : Integer(0);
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
    number(list_index(g.text(c::type, row), mbs_tables().vr_mbs_type_list));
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

// ---- Row checks ----------------------------------------------------------------------

void show_zero_floor() {
    dialogs::msgbox("Reminder Message!\n\n"
                    " Some of the investments on this screen show a Floor of 0.0%.\n"
                    " For ARMs we recommend using the Coupon Margin as the floor. \n"
                    " For SBAs tied to Prime, assume the Floor is 3.25% +/- the Coupon Margin.\n"
                    " For CMOs,including Inverse CMOs, enter the actual Floor.  \n"
                    " In general, these floors (or de facto floors in the case of ARMs \n"
                    "  and SBAs) are very important in the Market Value Calculations. ",
                    dialogs::Buttons::OK, dialogs::Icon::Exclamation, reminder_title);
}

Single cell_single(const grid::Sheet& g, int col, int row) { return rt::csng(g.number(col, row)); }

bool in(int k, std::initializer_list<int> classes) {
    return std::find(classes.begin(), classes.end(), k) != classes.end();
}

// The checks of a row past its maturity, in their order; true when it passes.
bool row_passes(VariableRateMbs& screen, int row, const Maturity& maturity, RowReminders& reminders) {
    grid::Sheet& g = screen.grid();
    auto fail = [&](int col, const std::string& text) { return refuse_cell(screen, col, row, text); };
    auto refused = [&](int col, const RuleMessage& message) { return refused_by(screen, col, row, message); };

    const int k = screen.class_of_row(row);
    if (rt::csng(text_value(g, c::cpr, row)) < 4 && in(k, {1, 2, 4, 6})) reminders.low_cpr.add(g, row);

    if (in(k, {1, 4})) {
        const Term term = term_of_text(g.text(c::amort_term, row));
        if (refused(c::amort_term, check_term(term, {.over_60_years = "The Amortization Term must be <= " +
                                                                       rt::format(Long(60), "00") + " years.",
                                                     .zero = {},
                                                     .months = "The number of months must be < 12.",
                                                     .judge_in_months = true})))
            return false;
        if (term.in_months() < maturity.months)
            return fail(c::amort_term, "The number of months to maturity is greater than the amortization term.");
    }

    if (in(k, {2, 3, 5, 6})) {
        const PayWindow window = window_of_text(g.text(c::window, row));
        if (refused(c::window, check_window(window, {.begin_month = "The  Begin Pay month must be between 1 and 12.",
                                                     .end_month = "The  End Pay month must be between 1 and 12.",
                                                     .end_before_begin =
                                                         "The end pay date must be on or after the begin pay date"})))
            return false;
        const Long end = window.end().key();
        if (end > maturity.key)
            return fail(c::window, "The Payment Window end date must be on or before the maturity date.");
        if (end < statement_date_key)
            return fail(c::window, "The end pay date must be after the Financial Statement Date");
        if (in(k, {3, 5})) {
            // Whole months, a half going to the even neighbour: 2.5 years
            // are 30 months, 2.75 years 34.
            const float life_months = std::nearbyint(cell_single(g, c::average_life, row) * 12.0f + 0.5f);
            if (life_months < static_cast<float>(months_from_statement(window.begin_month, window.begin_year)) ||
                life_months > static_cast<float>(months_from_statement(window.end_month, window.end_year)))
                return fail(c::window, "The Average Life must be between the Payment Window Start and End Dates. ");
        }
    }

    const Single floor = cell_single(g, c::floor, row);
    if (floor <= 0 && !in(k, {3, 6})) reminders.own = show_zero_floor;
    if (floor > cell_single(g, c::coupon, row))
        return fail(c::floor, "The Floor Must be less than or equal to the coupon. ");
    return true;
}

VariableRateMbs& screen() { return *part1d_screen(); }

const HoldingsWriter& writer() {
    static const HoldingsWriter w{
        .part = "Part 1D",
        .part_line = "In PART 1D -  PARAMETERS FOR VARIABLE-RATE MORTGAGE-BACKED SECURITIES",
        .screen = [] { return static_cast<GridScreen*>(part1d_screen()); },
        .first_line = part1d_first_line,
        .last_line = part1d_last_line,
        .write_row =
            [](rt::TextWriter& out, int row, Copy) {
                write_holdings_record(out, vrmbs_layout(), record_of_row(screen().grid(), row));
            },
        .row_passes = [](int row, const Maturity& m, RowReminders& r) { return row_passes(screen(), row, m, r); },
        .lists_needing_an_item = {c::line, c::index},
        .par_col = c::face,
        .book_col = c::book,
        .yield_col = c::yield,
        .rsf_col = c::rsf,
        .line_yield = nullptr,
    };
    return w;
}

}  // namespace

void save_pt_1d(const std::string& file_name, Integer& status) { save_holdings(writer(), file_name, status); }

void save_pt_1d_for_print(const std::string& file_name, Integer& status) {
    save_holdings_for_print(writer(), file_name, status);
}

// A scenario that never held Part 1D rows has no file: its lines stay as the
// statement has them.
void rebuild_totals_pt_1d() {
    rebuild_lines_from_file("vrmbs.dat", vrmbs_layout(), part1d_max_rows, part1d_first_line, part1d_last_line);
}

}  // namespace tessaly::alm
