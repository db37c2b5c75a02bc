#include "almgui/holdings/investment_import.h"

#include <vector>

#include "almgui/core/messages.h"
#include "almgui/import/update_status.h"
#include "common/csv_text.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/encoding.h"

namespace tessaly::alm {

namespace {

std::string match_key(const std::string& id) { return rt::ucase(common::pad_security_id(id)); }

// The first row not matched yet whose identifier is the staged one; 0 for none.
int matching_row(const std::vector<std::string>& row_keys, const std::vector<bool>& matched, const std::string& key) {
    for (size_t r = 1; r < row_keys.size(); ++r)
        if (!matched[r] && row_keys[r] == key) return static_cast<int>(r);
    return 0;
}

void put_rates(GridScreen& screen, const InvestmentImport& how, int r, const import::StagedInvestment& h) {
    if (how.put_rate) {
        how.put_rate(how.coupon, r, h.coupon);
        how.put_rate(how.yield, r, h.yield);
    } else {
        screen.put_number(how.coupon, r, h.coupon);
        screen.put_number(how.yield, r, h.yield);
    }
}

void fill_new_row(GridScreen& screen, const InvestmentImport& how, int r, const import::StagedInvestment& h) {
    grid::Sheet& g = screen.grid();
    screen.put_text(how.id, r, h.id);
    screen.put_text(how.issuer, r, h.description);
    screen.put_number(how.par, r, h.par);
    screen.put_number(how.book, r, h.book);
    screen.put_date(how.maturity, r, h.maturity_month, h.maturity_day, h.maturity_year);
    put_rates(screen, how, r, h);
    if (how.fill_more) how.fill_more(r, h);
    // The new row's required cells start red; each the import filled turns
    // yellow, as a typed entry does, where its column's own rule takes the
    // value. A cell the import left blank or empty stays red, and so does a
    // maturity on or before the statement date or a window its rule refuses.
    std::vector<int> imported = {how.id, how.issuer, how.par, how.book, how.maturity, how.coupon, how.yield};
    imported.insert(imported.end(), how.more_cols.begin(), how.more_cols.end());
    for (int col : imported)
        if (g.back_color(col, r) != grid::kDarkGrey)
            g.set_back_color(col, r, screen.passes_own_rule(col, r) ? grid::kYellow : grid::kRed);
}

}  // namespace

void merge_imported_investments(GridScreen& screen, const InvestmentImport& how) {
    const auto staged = import::read_invest_staging(how.staging);
    if (!staged) {
        tell("The imported investments cannot be read:\n" + staged.error().message);
        return;
    }
    const std::vector<import::StagedInvestment>& records = staged.value();
    if (records.size() > 1000) {
        dialogs::msgbox("There are more than 1000 entries.", dialogs::Buttons::OK, dialogs::Icon::None, app_title);
        return;
    }
    grid::Sheet& g = screen.grid();
    const int rows = screen.row_count();
    std::vector<std::string> row_keys(static_cast<size_t>(rows) + 1);
    for (int r = 1; r <= rows; ++r) row_keys[static_cast<size_t>(r)] = match_key(g.text(how.id, r));

    // Matched first, changed after: when the new rows would not fit, the
    // grid is left as it was rather than half merged.
    std::vector<bool> matched(row_keys.size(), false);
    std::vector<int> target(records.size(), 0);
    int new_rows = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const int r = matching_row(row_keys, matched, match_key(records[i].id));
        if (r > 0) {
            matched[static_cast<size_t>(r)] = true;
            target[i] = r;
        } else {
            ++new_rows;
        }
    }
    if (rows + new_rows > screen.spec().max_rows) {
        show_reminder(screen.spec().too_many_rows_message);
        return;
    }

    for (size_t i = 0; i < records.size(); ++i) {
        const import::StagedInvestment& h = records[i];
        const int r = target[i];
        if (r == 0) {
            screen.add_row();
            fill_new_row(screen, how, screen.row_count(), h);
            continue;
        }
        screen.put_number(how.par, r, h.par);
        screen.put_number(how.book, r, h.book);
        screen.put_date(how.maturity, r, h.maturity_month, h.maturity_day, h.maturity_year);
        if (!how.keeps_rates || !how.keeps_rates(r)) put_rates(screen, how, r, h);
        if (how.merge_more) how.merge_more(r, h);
    }

    bool any_missing = false;
    for (int r = 1; r <= rows; ++r) {
        if (matched[static_cast<size_t>(r)]) continue;
        any_missing = true;
        g.update(grid::Block{1, r, g.max_cols(), r}, [](grid::Cell& cell) {
            if (cell.back_color == grid::kYellow || cell.back_color == grid::kWhite) cell.back_color = grid::kMagenta;
        });
    }
    // A new row has no security type yet: the columns its class would
    // show stay shown while it waits for one.
    if (screen.spec().has_class_widths()) screen.reset_form();
    if (any_missing)
        dialogs::msgbox("Lines in Magenta were already in the ALM database, but not in the imported investment file.",
                        dialogs::Buttons::OK, dialogs::Icon::None, app_title);

    screen.clear_highlight();
    if (screen.row_count() > 0) screen.highlight_row(1);
    g.set_active_cell(1, 1);
    screen.set_changed();
    import::note_imported_rows_merged(how.part);
    screen.button(ButtonRole::Update).set_enabled(false);
}

}  // namespace tessaly::alm
