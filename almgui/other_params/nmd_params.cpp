/*
 * Runs a grid of valuation parameters for the non-maturity accounts, in which the decay rate and
 * the average maturity are two forms of one quantity. The opening steps named in the spec lay out
 * the grid and fill it from value.dat, from fmvinc.dat and from the shared finance tables. Editing
 * either linked column recalculates the other, and a transfer replaces both with the rates of Part
 * 12A. Writing takes its values from the cells and the Yes box, so what the grid shows is what
 * gets stored.
 */
#include "almgui/other_params/nmd_params.h"

#include <algorithm>
#include <cmath>

#include "almgui/core/messages.h"
#include "almgui/other_params/decay_rates.h"
#include "almgui/other_params/other_param_files.h"
#include "almgui/other_params/yes_no_pair.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

const char* const transfer_question = "Are you sure you want to Transfer Decay Rates from Part 12A?";
const char* const maturity_over_30_message = "The Average Maturity must be <= 30 years.";
const char* const maturity_under_11_message = "The Average Maturity must be > 10 months";
const char* const months_over_11_message = "The number of months must be < 12";
const char* const transfer_without_decay_message =
    "Part 12A is not open and this scenario has no decay.dat: there are no decay rates to transfer.";

namespace {

using grid::Cell;
using grid::HAlign;
using grid::Sheet;
namespace col = nmd_col;
namespace keys = forms::keys;

constexpr int kNmdRows = 17, kNmdCols = 10;
// These rows hold titles, not accounts; the arrow keys skip them. They must agree with title_row
// in kNmdGroups and with the gaps in nmd_account_row.
constexpr int kGroupRows[] = {1, 6, 12};

// Ties a block of grid rows to its statement lines and to its records in fmvinc.dat. A row's line
// is first_line plus its distance from first_row, and its record index is that line less
// record_offset.
struct Group {
    int title_row, first_row, first_line, record_offset;
    const char* bank;
    const char* credit_union;
};
constexpr Group kNmdGroups[] = {{1, 2, 81, 18, "CHECKING ACCOUNTS", "SHARE DRAFT ACCOUNTS"},
                             {6, 7, 86, 19, "SAVINGS ACCOUNTS", "SHARE ACCOUNTS"},
                             {12, 13, 92, 20, "MONEY MARKET ACCOUNTS", "MONEY MARKET ACCOUNTS"}};

bool is_group_row(int r) { return std::find(std::begin(kGroupRows), std::end(kGroupRows), r) != std::end(kGroupRows); }

// Expects an account row. Title row 6 would give the group above it.
const Group& group_of_row(int r) { return r >= 13 ? kNmdGroups[2] : r >= 7 ? kNmdGroups[1] : kNmdGroups[0]; }

std::string nmd_rate_text(double v) { return rt::format(v, "0.00"); }

// Starts from a fresh cell, so no type, colour or lock from before survives. Entry cells are white
// and open, the others grey and locked.
void number(Cell& c, const std::string& min, const std::string& max, const std::string& value, bool entry) {
    c = Cell();
    c.make_float(2, min, max);
    c.h_align = HAlign::Center;
    c.back_color = entry ? grid::kWhite : grid::kLightGrey;
    c.lock = !entry;
    c.set_value(value);
}
// The same entry and read-only look as number(), but the content is masked text and is therefore
// set as text.
void years_months(Cell& c, const std::string& text, bool entry) {
    c = Cell();
    c.make_picture("99-99");
    c.h_align = HAlign::Center;
    c.back_color = entry ? grid::kWhite : grid::kLightGrey;
    c.lock = !entry;
    c.set_text(text);
}

// Years and months of a "yy-mm" text.
void split_years_months(const std::string& text, int& years, int& months) {
    years = static_cast<int>(std::clamp(rt::val(text.substr(0, std::min<size_t>(2, text.size()))), 0.0, 99.0));
    months = text.size() > 3 ? static_cast<int>(std::clamp(rt::val(text.substr(3, 2)), 0.0, 99.0)) : 0;
}

// Splits a count of months by twelve: 100 months become 8 years and 4 months.
std::string maturity_text(int months) { return common::format_pair_00(static_cast<Integer>(months / 12), static_cast<Integer>(months % 12)); }

}  // namespace

// Each title row passed adds one to the shift: account 4 is on row 5, account 5 on row 7, account
// 9 on row 11, account 10 on row 13 and account 14 on row 17.
int nmd_account_row(int account) {
    if (account <= 4) return 1 + account;
    if (account <= 9) return 2 + account;
    return 3 + account;
}

int maturity_from_decay(rt::Single rate) {
    // Rates this low mean 30 years or more, so they get the ceiling directly. This also keeps a
    // rate of 0 away from the division below.
    if (rate <= 3.333f) return 360;
    // Dividing by 1200 turns an annual percentage into a monthly fraction: 12 percent is 0.01 a
    // month, whose reciprocal is 100 months. Adding 0.5 before the floor rounds to the nearest
    // month.
    const rt::Single q = rt::csng(rate / 1200.0);
    const int m = static_cast<int>(std::floor(1.0 / q + 0.5));
    return std::clamp(m, 1, 360);
}

// The inverse of maturity_from_decay, within rounding: 10 years are 120 months and give 10
// percent. A maturity under a year would exceed 100 percent, as 11 months give about 109, and is
// cut to 100; no maturity at all gives 100 too. Thirty years show as 3.33, which the other
// function turns back into 360 months.
rt::Single decay_from_maturity(int years, int months) {
    const int m = 12 * years + months;
    if (m <= 0) return 100;
    const rt::Single r = rt::csng(static_cast<double>(rt::csng(1.0 / m)) * 12 * 100);
    return std::clamp(r, 0.0f, 100.0f);
}

const ParamScreenSpec& nmd_params_spec() {
    // Built on the first call and shared from then on, so the reference stays valid for the
    // screen, the module and the lookups by window name.
    static const ParamScreenSpec spec = [] {
        ParamScreenSpec s;
        s.id = Screen::NonMaturingDepositParams;
        s.window = "NonMaturingDepositParams";
        s.caption = "PART 12:  NON-MATURITY DEPOSITS";
        // CellProperties resets every cell, so it has to come before the headers and the data.
        s.opening = {OpeningStep::ReadFinanceTitles, OpeningStep::CellProperties, OpeningStep::LocateControls,
                     OpeningStep::Headers, OpeningStep::DataFields};
        s.first_row = 2;
        s.first_col = col::decay;
        s.data_file = "value.dat";
        s.prompt_title = "PART 12B - NON-MATURITY DEPOSIT VALUATION PARAMETERS?";
        s.click = ClickRule{2, col::decay, false, true, col::discount};
        s.max_button = false;
        s.what = "valuation parameters";
        return s;
    }();
    return spec;
}

// Creates the extra controls of this screen. All but the heading get their place later, in
// locate_controls, once the size of the grid is known.
NmdParamsScreen::NmdParamsScreen() : ParamScreen(nmd_params_spec()) {
    forms::Form& f = form();
    heading_ = &f.add<forms::Label>("Label1");
    heading_->set_back_color(grid::kWhite);
    heading_->move(120, 100, 5500, 300);
    question_ = &f.add<forms::Label>("Label2");
    question_->set_caption("Do you wish to activate this model?");
    const YesNoPair pair = add_yes_no_pair(f, [this] {
        // A change of the pair counts as an edit only once the screen is open, so setting it from
        // the file does not mark the part as changed.
        if (part_open[spec().id]) set_changed();
    });
    yes_ = pair.yes;
    no_ = pair.no;
    transfer_ = &f.add<forms::CommandButton>("Command3");
    transfer_->set_caption("&Transfer Decay Rates");
    transfer_->on_click = [this] { transfer(); };
    grid().on_key_down = [this](int& key, int) { on_key_down(key); };
}

NmdParamsScreen::~NmdParamsScreen() = default;

// Has to run before set_data_fields, which takes line labels, titles and balances from the
// program-wide finance tables.
void NmdParamsScreen::read_shared_tables() {
    read_alm_dates();
    read_finance_titles();
    read_finance_statement();
}

void NmdParamsScreen::set_cell_properties() {
    Sheet& g = grid();
    g.set_max_cols(kNmdCols);
    g.set_max_rows(kNmdRows);
    g.set_col_width(0, 0);
    g.set_col_width(1, 26);
    for (int c = 2; c <= 9; ++c) g.set_col_width(c, 8);
    g.set_col_width(10, 9);
    // Row -1 stands for all rows, so the taller header and group rows must be set after it.
    g.set_row_height(-1, 11);
    g.set_row_height(0, 40);
    for (int r : kGroupRows) g.set_row_height(r, 20);
    // Everything starts as centred static text, headers included; set_data_fields then turns the
    // account cells into number and masked cells.
    g.update(grid::Block{0, 0, kNmdCols, kNmdRows}, [](Cell& c) {
        c = Cell();
        c.make_static();
        c.h_align = HAlign::Center;
        c.word_wrap = true;
    });
}

void NmdParamsScreen::locate_controls() {
    FitVariant variant;
    variant.widening = 0;
    const FittedLayout lay = place_window_and_grid(variant);
    // The buttons hang from the bottom of the window and line up with the right edge of the grid:
    // two widths of 1200 and a gap of 500 are taken off that edge. Transfer sits another 500 to
    // their left, and the question with its pair starts at the grid's left edge.
    const int top = static_cast<int>(lay.window.height - 1850);
    const int save_left = static_cast<int>(lay.grid.left + lay.grid.width - 1200 - 1200 - 500);
    place_buttons({save_left, top, 1200, 400}, {save_left + 1200 + 500, top, 1200, 400});
    transfer_->move(save_left - 500 - 2200, top, 2200, 400);
    const int left = static_cast<int>(lay.grid.left);
    question_->move(left, top, 3200, 255);
    yes_->move(left, top + 300, 800, 255);
    no_->move(left + 800 + 500, top + 300, 800, 255);
}

void NmdParamsScreen::set_headers() {
    Sheet& g = grid();
    // The empty first entry makes the index equal to the column number. The edition changes the
    // wording only, not the columns.
    const char* const headers[] = {"",
                                   bank_edition ? " \n \nNMD \nAccounts" : " \n \nNMS \nAccounts",
                                   " \nAccount \nBalance\n($000s)",
                                   bank_edition ? " \nInterest\nRate\n(%)" : " \nDividend\nRate\n(%)",
                                   " \nRSF\nRising\nRates",
                                   " \nRSF\nFalling\nRates",
                                   " \nDecay\nRate\n(%)",
                                   " \nAverage\nMaturity\n(yy-mm)",
                                   "Non-\nInterest\nCost\n(%)",
                                   "Current \nDiscount\nRate\n(%)",
                                   " \nLag\nTerm\n(yy-mm)"};
    for (int c = 1; c <= kNmdCols; ++c) g.set_text(c, 0, headers[c]);
}

// Fills the account rows and returns a problem text, empty when both files were read. A problem
// with a file does not stop the filling.
std::string NmdParamsScreen::set_data_fields() {
    // Part 5C's records read here, into the screen's own values: the
    // program-wide line data stay as an open Part 5C screen left them.
    FmvincRecords records{};
    fmvinc_problem_.clear();
    try {
        rt::TextReader in = common::open_data_file_in("fmvinc.dat");
        records = read_fmvinc_records(in);
    } catch (const rt::RuntimeError& e) {
        // The records keep their initial values after a failure, so the screen still opens; the
        // message is held back until the end.
        fmvinc_problem_ = e.what();
    }
    std::string problem;
    const ValueFile file = read_value_file(spec().data_file, problem);
    (file.active == 1 ? yes_ : no_)->set_value(true);
    form().set_caption(bank_edition ? "PART 12:  NON-MATURITY DEPOSITS" : "PART 12: NON-MATURITY SHARES");
    heading_->set_caption(bank_edition ? "B. NON-MATURING DEPOSIT VALUATION PARAMETERS"
                                       : "B. NON-MATURING SHARE VALUATION PARAMETERS");
    Sheet& g = grid();
    for (const Group& group : kNmdGroups) {
        g.update(grid::Block{0, group.title_row, kNmdCols, group.title_row}, [](Cell& c) { c.lock = true; });
        g.update(col::title, group.title_row, [&](Cell& c) {
            c.h_align = HAlign::Left;
            c.set_text(std::string(" \n") + (bank_edition ? group.bank : group.credit_union));
        });
    }
    for (int account = 1; account <= decay_account_count; ++account) {
        const int r = nmd_account_row(account);
        const Group& group = group_of_row(r);
        const int line = group.first_line + (r - group.first_row);
        const FmvincRecord& rec = records[static_cast<size_t>(line - group.record_offset)];
        const ValueAccount& v = file.accounts[static_cast<size_t>(account - 1)];
        g.update(col::title, r, [&](Cell& c) {
            c.h_align = HAlign::Left;
            c.lock = true;
            c.set_text(finance_line_label[static_cast<size_t>(line)] + " " + finance_title[static_cast<size_t>(line)]);
        });
        g.update(col::balance, r, [&](Cell& c) {
            c.h_align = HAlign::Right;
            c.back_color = grid::kLightGrey;
            c.lock = true;
            c.set_text(std::to_string(finance_amount[static_cast<size_t>(line)]));
        });
        // The columns filled from rec are shown locked, since their values belong to Part 5C.
        // Those filled from v are the entry columns that write() stores.
        g.update(col::rate, r, [&](Cell& c) { number(c, "0", "100", nmd_rate_text(rec.yield), false); });
        g.update(col::rsf_rising, r, [&](Cell& c) { number(c, "-2", "+2", nmd_rate_text(rec.rsf_rising), false); });
        g.update(col::rsf_falling, r, [&](Cell& c) { number(c, "-2", "+2", nmd_rate_text(rec.rsf_falling), false); });
        g.update(col::decay, r, [&](Cell& c) { number(c, "0", "100", nmd_rate_text(v.decay_rate), true); });
        g.update(col::maturity, r, [&](Cell& c) {
            years_months(c, common::format_pair_00(static_cast<Integer>(v.maturity_years), static_cast<Integer>(v.maturity_months)), true);
        });
        g.update(col::cost, r, [&](Cell& c) { number(c, "0", "100", nmd_rate_text(v.non_interest_cost), true); });
        g.update(col::discount, r, [&](Cell& c) { number(c, "0", "100", nmd_rate_text(v.discount_rate), true); });
        g.update(col::lag, r, [&](Cell& c) { years_months(c, common::format_pair_00(rec.lag_years, rec.lag_months), false); });
    }
    // One text can be returned, and a problem with value.dat goes first. The other is prefixed
    // with its file name, because it is not about this screen's own data file.
    if (problem.empty() && !fmvinc_problem_.empty()) return "fmvinc.dat: " + fmvinc_problem_;
    return problem;
}

// Keeps the two linked columns in step and marks edited cells yellow. The empty cell is replaced
// before the conversion, so a cleared decay rate becomes 0 and its maturity 30 years.
void NmdParamsScreen::cell_changed(int c, int r) {
    Sheet& g = grid();
    if (c == col::decay || c == col::cost || c == col::discount) {
        // An emptied rate is a 0, never a value missing from the file.
        if (g.cell(c, r).is_empty()) g.set_value(c, r, "0");
        g.set_back_color(c, r, grid::kYellow);
    }
    if (c == col::decay) {
        // Converts the value the cell now holds: 12.00 gives 100 months, shown as 8 years and 4
        // months.
        g.set_text(col::maturity, r, maturity_text(maturity_from_decay(rt::csng(g.number(col::decay, r)))));
        g.set_back_color(col::maturity, r, grid::kYellow);
    } else if (c == col::maturity) {
        maturity_changed(r);
    }
}

// Checks an entered maturity, replaces a bad one with the nearest limit, and derives the decay
// rate from the result.
void NmdParamsScreen::maturity_changed(int r) {
    Sheet& g = grid();
    int years = 0, months = 0;
    split_years_months(g.text(col::maturity, r), years, months);
    // Changes years and months of the enclosing method, so the lines after the checks work with
    // the corrected values. The red cell marks a correction.
    const auto refuse = [&](const char* message, int y, int m) {
        forms::beep();
        g.set_back_color(col::maturity, r, grid::kRed);
        dialogs::msgbox(message, dialogs::Buttons::OK, dialogs::Icon::None, "Reminder:");
        years = y;
        months = m;
        g.set_focus();
    };
    // The order of the tests decides the correction: 30-14 breaks two rules but is handled here
    // and becomes 30-00. Further down, 00-10 becomes 00-11 and 05-14 becomes 05-11.
    if (years > 30 || (years == 30 && months > 0)) {
        refuse(maturity_over_30_message, 30, 0);
    } else if (years == 0 && months <= 10) {
        refuse(maturity_under_11_message, 0, 11);
    } else if (months <= 11) {
        g.set_back_color(col::maturity, r, grid::kYellow);
    } else {
        refuse(months_over_11_message, years, 11);
    }
    // Written back in each case, so the cell shows the maturity from which the decay rate is
    // calculated.
    g.set_text(col::maturity, r, common::format_pair_00(static_cast<Integer>(years), static_cast<Integer>(months)));
    g.set_value(col::decay, r, nmd_rate_text(decay_from_maturity(years, months)));
    g.set_back_color(col::decay, r, grid::kYellow);
}

// Moves the active cell among the entry columns, passing over the group titles. While a cell is
// being edited the key is left to the editor.
void NmdParamsScreen::on_key_down(int& key) {
    Sheet& g = grid();
    if (g.edit_mode() || common::is_grid_plain_key(key)) return;
    // An active cell outside the entry columns is first brought to the nearest one.
    int c = std::clamp(g.active_col(), col::decay, col::discount);
    int r = g.active_row();
    switch (key) {
        case keys::Down:
        case keys::Return:
            // Stops at the first account row below, so row 5 leads to row 7. On the last row
            // nothing is found and the cell stays where it is; Up does the same at row 2.
            for (int next = r + 1; next <= kNmdRows; ++next)
                if (!is_group_row(next)) {
                    r = next;
                    break;
                }
            break;
        case keys::Up:
            for (int prev = r - 1; prev >= 2; --prev)
                if (!is_group_row(prev)) {
                    r = prev;
                    break;
                }
            break;
        case keys::Home:
            r = 2;
            c = col::decay;
            break;
        case keys::End:
            r = kNmdRows;
            c = col::discount;
            break;
        case keys::Left: c = std::max(c - 1, static_cast<int>(col::decay)); break;
        case keys::Right: c = std::min(c + 1, static_cast<int>(col::discount)); break;
        default: return;
    }
    // Marks the key as used, so the grid does not move the cell a second time. Keys not handled
    // above return earlier with their value intact.
    key = 0;
    highlight_grid_row(g, r);
    g.set_active_cell(c, r);
}

// Works in stages: put a decay.dat into the working folder, read it back, then convert. No cell
// changes until the file was read without a problem.
void NmdParamsScreen::transfer() {
    if (dialogs::msgbox(transfer_question, dialogs::Buttons::YesNo, dialogs::Icon::None, app_title) !=
        dialogs::Answer::Yes)
        return;
    // A copy an earlier run or transfer left in the working folder is never taken for this one.
    const std::string working_copy = rt::resolve(program_folder, "decay.dat");
    try {
        if (rt::exists_file(working_copy)) rt::remove_file(working_copy);
        // An open Part 12A writes what its screen holds and so takes precedence over the
        // scenario's stored file.
        if (open_param_screen(decay_rates_spec().window)) {
            // The changed data location lasts only for this block; the same scope is set again
            // below to read the copy.
            common::LocationScope working("temp");
            save_pt_12a("decay.dat");
        } else if (scenario_file_exists("decay.dat")) {
            common::fetch_scenario_file("decay.dat");
        } else {
            tell(transfer_without_decay_message);
            return;
        }
    } catch (const rt::RuntimeError& e) {
        tell(std::string("The decay rates could not be transferred.\n") + e.what());
        return;
    }
    std::string problem;
    DecayAccounts accounts;
    {
        common::LocationScope working("temp");
        accounts = read_decay("decay.dat", problem);
    }
    if (!problem.empty()) {
        tell(param_file_message("decay.dat", problem) + "\nNothing was transferred.");
        return;
    }
    Sheet& g = grid();
    for (int account = 1; account <= decay_account_count; ++account) {
        const int r = nmd_account_row(account);
        // Held to the range that the decay column accepts.
        const double annual = std::clamp(accounts[static_cast<size_t>(account - 1)].average_annualized, 0.0, 100.0);
        g.set_value(col::decay, r, nmd_rate_text(annual));
        // Uses the rate as rounded in the grid, so the pair agrees with what typing that rate
        // would give: 7.50 leads to 160 months, or 13 years and 4 months.
        g.set_text(col::maturity, r, maturity_text(maturity_from_decay(rt::csng(g.number(col::decay, r)))));
    }
    // The transferred rates are so far only in the grid; marking the change leaves saving them to
    // the user.
    set_changed();
}

// Collects the accounts in the order 1 to 14, which is the order set_data_fields expects on
// reading. The rates go out as the text shown, the maturity as separate years and months.
void NmdParamsScreen::write(const std::string& file_name, Integer&) {
    const Sheet& g = grid();
    std::vector<ValueAccountText> accounts;
    for (int account = 1; account <= decay_account_count; ++account) {
        const int r = nmd_account_row(account);
        ValueAccountText t;
        // An empty cell is written as 0.00, so no account lacks a value in the file.
        const auto shown = [&](int c) {
            const std::string text = g.text(c, r);
            return text.empty() ? std::string("0.00") : text;
        };
        t.decay_rate = shown(col::decay);
        split_years_months(g.text(col::maturity, r), t.years, t.months);
        t.non_interest_cost = shown(col::cost);
        t.discount_rate = shown(col::discount);
        accounts.push_back(t);
    }
    write_value_file(file_name, yes_->value(), accounts);
}

void save_pt_12b(const std::string& file_name) {
    // The writer needs a status argument, but this caller has no use for it.
    Integer no_status = 0;
    if (ParamScreen* s = open_param_screen(nmd_params_spec().window)) s->write(file_name, no_status);
}

ScreenModule nmd_params_module() {
    ScreenModule m = param_screen_module(nmd_params_spec(), [] { return std::make_unique<NmdParamsScreen>(); });
    m.writer = [](const std::string& file_name, Integer&) { save_pt_12b(file_name); };
    // Printing uses the same writer as saving, so both get the same layout from the open screen.
    m.print_writer = m.writer;
    return m;
}

}  // namespace tessaly::alm
