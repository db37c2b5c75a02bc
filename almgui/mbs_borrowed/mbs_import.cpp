#include "almgui/mbs_borrowed/mbs_import.h"

#include <initializer_list>

#include "almgui/holdings/investment_import.h"
#include "almgui/mbs_borrowed/fixed_rate_mbs.h"
#include "almgui/mbs_borrowed/variable_rate_mbs.h"

namespace tessaly::alm {

namespace {

using import::StagedInvestment;

// The broker writes -1 where its format carries no CPR, and -99 where it
// has no average life.
bool has_cpr(const StagedInvestment& h) { return h.cpr >= 0; }
bool has_window(const StagedInvestment& h) { return h.window_start.month > 0; }
constexpr Single no_average_life = -99;
constexpr Single default_cpr = 10;

// The columns one MBS screen puts the further values in.
struct MbsColumns {
    int cpr, average_life, window, dated;
};

// A new row's imported cells turn yellow (the current-row colour, white once
// the merge moves the highlight to row 1), over the red a past maturity or a
// missing average life gave them: the row is new and whole, only its type is
// still to be chosen. A window the import lacks stays red.
void colour_new_row(grid::Sheet& g, int row, const MbsColumns& c, const StagedInvestment& h,
                    std::initializer_list<int> shared) {
    for (int col : shared) g.set_back_color(col, row, grid::kYellow);
    for (int col : {c.cpr, c.average_life, c.dated}) g.set_back_color(col, row, grid::kYellow);
    g.set_back_color(c.window, row, has_window(h) ? grid::kYellow : grid::kRed);
}

}  // namespace

void import_update(FixedRateMbs& s) {
    namespace c = part1b_col;
    InvestmentImport how{import::ImportPart::P1B, import::InvestPart::Part1B, c::id, c::issuer, c::par, c::book,
                         c::maturity, c::coupon, c::yield};
    auto applies = [&s](int col, int row) { return s.grid().back_color(col, row) != grid::kDarkGrey; };
    how.merge_more = [&s, applies](int r, const StagedInvestment& h) {
        if (has_cpr(h) && applies(c::cpr, r)) s.set_cell_to_cpr(r, h.cpr);
        if (applies(c::average_life, r)) s.set_cell_to_average_life(r, h.average_life);
        if (has_window(h) && applies(c::window, r))
            s.set_cell_to_payment_window(r, h.window_start.month, h.window_start.year, h.window_end.month,
                                         h.window_end.year);
        if (applies(c::origination, r)) s.set_cell_to_term(c::origination, r, h.dated.month, h.dated.year);
    };
    how.fill_more = [&s](int r, const StagedInvestment& h) {
        Integer no_type = -1;
        s.set_cell_to_type_list(r, no_type);
        s.grid().set_back_color(c::type, r, grid::kRed);
        s.set_cell_to_cpr(r, has_cpr(h) ? h.cpr : default_cpr);
        s.set_cell_to_average_life(r, h.average_life);
        s.set_cell_to_payment_window(r, h.window_start.month, h.window_start.year, h.window_end.month,
                                     h.window_end.year);
        s.set_cell_to_term(c::origination, r, h.dated.month, h.dated.year);
        colour_new_row(s.grid(), r, {c::cpr, c::average_life, c::window, c::origination}, h,
                       {c::id, c::issuer, c::par, c::book, c::maturity, c::coupon, c::yield});
    };
    merge_imported_investments(s, how);
}

void import_update(VariableRateMbs& s) {
    namespace c = part1d_col;
    InvestmentImport how{import::ImportPart::P1D, import::InvestPart::Part1D, c::id, c::issuer, c::face, c::book,
                         c::maturity, c::coupon, c::yield};
    grid::Sheet& g = s.grid();
    auto applies = [&g](int col, int row) { return g.back_color(col, row) != grid::kDarkGrey; };
    // The CPR cell is white with its value; the average life takes its value
    // in the colour it has, and -99 (none) leaves it empty and red.
    auto put_cpr = [&s, &g](int r, Single v) {
        s.put_number(c::cpr, r, v);
        g.set_back_color(c::cpr, r, grid::kWhite);
    };
    auto put_average_life = [&s, &g](int r, Single v) {
        if (v == no_average_life) {
            s.put_number(c::average_life, r, std::nullopt);
            g.set_back_color(c::average_life, r, grid::kRed);
        } else {
            s.put_number(c::average_life, r, v);
        }
    };
    how.merge_more = [&s, applies, put_cpr, put_average_life](int r, const StagedInvestment& h) {
        if (has_cpr(h) && applies(c::cpr, r)) put_cpr(r, h.cpr);
        if (applies(c::average_life, r)) put_average_life(r, h.average_life);
        if (has_window(h) && applies(c::window, r))
            s.set_cell_to_payment_window(r, h.window_start.month, h.window_start.year, h.window_end.month,
                                         h.window_end.year);
        if (applies(c::reset, r)) s.set_cell_to_term(c::reset, r, h.dated.month, h.dated.year);
    };
    how.fill_more = [&s, &g, put_cpr, put_average_life](int r, const StagedInvestment& h) {
        Long no_type = -1;
        s.set_cell_to_type_list(r, no_type);
        g.set_back_color(c::type, r, grid::kRed);
        put_cpr(r, has_cpr(h) ? h.cpr : default_cpr);
        put_average_life(r, h.average_life);
        s.set_cell_to_payment_window(r, h.window_start.month, h.window_start.year, h.window_end.month,
                                     h.window_end.year);
        s.set_cell_to_term(c::reset, r, h.dated.month, h.dated.year);
        // Floor and lifetime cap are the user's to enter.
        for (int col : {c::floor, c::lifetime_cap}) {
            s.put_missing(col, r);
            g.set_fore_color(col, r, grid::kBlack);
        }
        colour_new_row(g, r, {c::cpr, c::average_life, c::window, c::reset}, h,
                       {c::id, c::issuer, c::face, c::book, c::maturity, c::coupon, c::yield});
    };
    merge_imported_investments(s, how);
}

}  // namespace tessaly::alm
