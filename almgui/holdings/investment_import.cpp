/*
 * Merges staged holdings into an investment grid in two phases: each staged identifier is first
 * paired with a grid row or marked as new, and only then are cells written. Matched rows are
 * overwritten in place, other records are appended at the bottom, and old rows left without a
 * partner are painted. Records, identifiers and targets are tied together by position, so their
 * order must not change between the phases. The pairing, painting and closing steps know nothing
 * of InvestmentImport, so another merge can call them with its own key.
 */
#include "almgui/holdings/investment_import.h"

#include <vector>

#include "almgui/core/messages.h"
#include "almgui/import/update_status.h"
#include "common/csv_text.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/encoding.h"

namespace tessaly::alm {

namespace {

std::string match_key(std::string id) { return rt::ucase(common::pad_security_id(id)); }


// Both rates take the same route: a screen that supplies put_rate makes the coupon and the yield
// cell itself, and put_number is then bypassed for both.
void put_rates(GridScreen& screen, const InvestmentImport& how, int r, const import::StagedInvestment& h) {
    if (how.put_rate) {
        how.put_rate(how.coupon, r, h.coupon);
        how.put_rate(how.yield, r, h.yield);
    } else {
        screen.put_number(how.coupon, r, h.coupon);
        screen.put_number(how.yield, r, h.yield);
    }
}

// Row r must already have been appended. fill_more runs before the colouring, so the cells it
// writes are judged on their final values.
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
    // Dark grey cells keep their colour, whether or not a value was written to them.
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
    // Built in record order, because target[i] is later read for records[i].
    std::vector<std::string> ids;
    for (const import::StagedInvestment& h : records) ids.push_back(h.id);
    // Nothing has been written yet, so leaving after this call keeps the grid intact, and
    // import_targets has already shown the reason. Exactly 1000 records pass; 1001 do not.
    const auto found = import_targets(screen, how.id, ids, 1000, match_key);
    if (!found) return;
    const ImportTargets& targets = *found;
    grid::Sheet& g = screen.grid();
    // Counted before the appends. The matched flags cover just these rows, so a count taken after
    // the loop would index past their end.
    const int rows = screen.row_count();

    for (size_t i = 0; i < records.size(); ++i) {
        const import::StagedInvestment& h = records[i];
        const int r = targets.target[i];
        if (r == 0) {
            screen.append_row();
            // The count is read again after append_row, because the new row is the last one.
            fill_new_row(screen, how, screen.row_count(), h);
            continue;
        }
        screen.put_number(how.par, r, h.par);
        screen.put_number(how.book, r, h.book);
        screen.put_date(how.maturity, r, h.maturity_month, h.maturity_day, h.maturity_year);
        if (!how.keeps_rates || !how.keeps_rates(r)) put_rates(screen, how, r, h);
        if (how.merge_more) how.merge_more(r, h);
    }

    const bool any_missing = paint_rows_not_imported(g, targets.matched, rows);
    // A new row has no security type yet: the columns its class would
    // show stay shown while it waits for one.
    if (screen.spec().has_class_widths()) screen.reset_form();
    if (any_missing) tell_rows_not_imported();
    finish_import(screen, how.part);
}

std::optional<ImportTargets> import_targets(GridScreen& screen, int id_col, const std::vector<std::string>& staged_ids,
                                            size_t most_staged, const std::function<std::string(std::string)>& key) {
    if (staged_ids.size() > most_staged) {
        dialogs::msgbox("There are more than " + std::to_string(most_staged) + " entries.", dialogs::Buttons::OK,
                        dialogs::Icon::None, app_title);
        return std::nullopt;
    }
    const int rows = screen.row_count();
    // Slot 0 is filler, so an index equals the grid's row number and target 0 is free to mean a
    // new row.
    std::vector<std::string> row_keys(static_cast<size_t>(rows) + 1);
    for (int r = 1; r <= rows; ++r) row_keys[static_cast<size_t>(r)] = key(screen.grid().text(id_col, r));
    std::vector<std::string> staged_keys;
    for (const std::string& id : staged_ids) staged_keys.push_back(key(id));
    // Matched first, changed after: when the new rows would not fit, the
    // grid is left as it was rather than half merged.
    ImportTargets t = match_imported(row_keys, staged_keys);
    // Only unmatched records need room. With a limit of 500 and 498 rows on the screen, 2 new
    // records fit and 3 are refused.
    if (rows + t.new_rows > screen.spec().max_rows) {
        show_reminder(screen.spec().too_many_rows_message);
        return std::nullopt;
    }
    return t;
}

// Each grid row is given away once, so repeated identifiers pair off in order. Row keys A, B, A
// (rows 1 to 3) and staged keys A, C, A, A give targets 1, 0, 3, 0 and new_rows 2; row 2 stays
// unmatched.
ImportTargets match_imported(const std::vector<std::string>& row_keys, const std::vector<std::string>& staged_keys) {
    ImportTargets t;
    t.matched.assign(row_keys.size(), false);
    t.target.assign(staged_keys.size(), 0);
    for (size_t i = 0; i < staged_keys.size(); ++i) {
        for (size_t r = 1; r < row_keys.size(); ++r) {
            if (t.matched[r] || row_keys[r] != staged_keys[i]) continue;
            t.matched[r] = true;
            t.target[i] = static_cast<int>(r);
            break;
        }
        if (t.target[i] == 0) ++t.new_rows;
    }
    return t;
}

// The flags need at least rows + 1 entries, as slot 0 is skipped. An unmatched row counts as
// missing even when none of its cells changes colour.
bool paint_rows_not_imported(grid::Sheet& g, const std::vector<bool>& matched, int rows) {
    bool any = false;
    for (int r = 1; r <= rows; ++r) {
        if (matched[static_cast<size_t>(r)]) continue;
        any = true;
        g.update(grid::Block{1, r, g.max_cols(), r}, [](grid::Cell& cell) {
            // Other colours, such as the red of a refused cell or dark grey, keep their meaning
            // and are left alone.
            if (cell.back_color == grid::kYellow || cell.back_color == grid::kWhite) cell.back_color = grid::kMagenta;
        });
    }
    return any;
}

void tell_rows_not_imported() {
    dialogs::msgbox("Lines in Magenta were already in the ALM database, but not in the imported investment file.",
                    dialogs::Buttons::OK, dialogs::Icon::None, app_title);
}

void finish_import(GridScreen& screen, import::ImportPart part) {
    screen.clear_highlight();
    // An empty grid has no row 1 to highlight.
    if (screen.row_count() > 0) screen.highlight_row(1);
    screen.grid().set_active_cell(1, 1);
    screen.set_changed();
    import::note_imported_rows_merged(part);
    screen.button(ButtonRole::Update).set_enabled(false);
}

}  // namespace tessaly::alm
