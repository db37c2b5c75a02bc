#include "almgui/mbs_borrowed/mbs_import.h"

#include <initializer_list>
#include <vector>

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

// The columns an MBS screen puts the further values in; `dated` takes the
// record's dated month (1B's origination, 1D's reset). `to_enter` are a new
// row's cells the import has no value for.
struct MbsColumns {
    int type, cpr, average_life, window, dated;
    std::vector<int> to_enter{};
};

// The further values, white: the user has not changed them. An average life
// of -99 (none) is empty and red.
void put_cpr(GridScreen& s, const MbsColumns& c, int r, Single v) {
    s.put_number(c.cpr, r, v);
    s.grid().set_back_color(c.cpr, r, grid::kWhite);
}
void put_average_life(GridScreen& s, const MbsColumns& c, int r, Single v) {
    const bool none = v == no_average_life;
    s.put_number(c.average_life, r, none ? std::nullopt : std::optional<Single>(v));
    s.grid().set_back_color(c.average_life, r, none ? grid::kRed : grid::kWhite);
}
void put_window(GridScreen& s, const MbsColumns& c, int r, const StagedInvestment& h) {
    s.put_window(c.window, r, {h.window_start.month, h.window_start.year, h.window_end.month, h.window_end.year});
    s.grid().set_back_color(c.window, r, grid::kWhite);
}
void put_dated(GridScreen& s, const MbsColumns& c, int r, const StagedInvestment& h) {
    s.put_pair(c.dated, r, h.dated.month, h.dated.year);
    s.grid().set_back_color(c.dated, r, grid::kWhite);
}

void merge_mbs(GridScreen& s, InvestmentImport how, const MbsColumns& c) {
    auto applies = [&s](int col, int row) { return s.grid().back_color(col, row) != grid::kDarkGrey; };
    how.merge_more = [&s, &c, applies](int r, const StagedInvestment& h) {
        if (has_cpr(h) && applies(c.cpr, r)) put_cpr(s, c, r, h.cpr);
        if (applies(c.average_life, r)) put_average_life(s, c, r, h.average_life);
        if (has_window(h) && applies(c.window, r)) put_window(s, c, r, h);
        if (applies(c.dated, r)) put_dated(s, c, r, h);
    };
    // A new row's type is the user's to choose; its imported cells are
    // coloured by their columns' rules as the shared ones are.
    how.fill_more = [&s, &c](int r, const StagedInvestment& h) {
        s.put_item(c.type, r, 0);
        s.grid().set_back_color(c.type, r, grid::kRed);
        put_cpr(s, c, r, has_cpr(h) ? h.cpr : default_cpr);
        put_average_life(s, c, r, h.average_life);
        put_window(s, c, r, h);
        put_dated(s, c, r, h);
        for (int col : c.to_enter) {
            s.put_missing(col, r);
            s.grid().set_fore_color(col, r, grid::kBlack);
        }
    };
    how.more_cols = {c.cpr, c.average_life, c.window, c.dated};
    merge_imported_investments(s, how);
}

}  // namespace

void import_update(FixedRateMbs& s) {
    namespace c = part1b_col;
    merge_mbs(s,
              {import::ImportPart::P1B, import::InvestPart::Part1B, c::id, c::issuer, c::par, c::book, c::maturity,
               c::coupon, c::yield},
              {c::type, c::cpr, c::average_life, c::window, c::origination});
}

void import_update(VariableRateMbs& s) {
    namespace c = part1d_col;
    // Floor and lifetime cap are the user's to enter.
    merge_mbs(s,
              {import::ImportPart::P1D, import::InvestPart::Part1D, c::id, c::issuer, c::face, c::book, c::maturity,
               c::coupon, c::yield},
              {c::type, c::cpr, c::average_life, c::window, c::reset, {c::floor, c::lifetime_cap}});
}

}  // namespace tessaly::alm
