/*
 * Shows two small grids of basis-point numbers for editing and keeps each in a data file of its
 * own. A shared base screen owns the sheet, the Save and Close buttons and the row highlight,
 * while each table adds its own layout, loading and writing. Loading reads the whole file into a
 * struct before the form or sheet is touched. Saving runs from write_for_save through the virtual
 * save_to, where a status other than 0 means that the table was refused. The free functions at the
 * end find a screen by its window name, and the writers among them do nothing unless that screen
 * is open.
 */
#include "almgui/income_sim/yield_tables.h"

#include <algorithm>
#include <memory>

#include "almgui/core/check_vocabulary.h"
#include "almgui/core/closing_prompt.h"
#include "almgui/income_sim/interest_rate.h"
#include "almgui/statement/screen_rules.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

const char* const yield_curve_limits_message =
    "In Options - Yield Curve Table\n"
    "The maximum short term months must be less than the maximum medium term months.";

namespace {

constexpr const char* kCurveWindow = "YieldCurve";
constexpr const char* kFrmbsWindow = "YieldFRMBS";
constexpr const char* kCurveFile = "yldcurve.dat";
constexpr const char* kFrmbsFile = "frmbsyld.dat";

using grid::Cell;
using grid::HAlign;
using grid::Sheet;

// A data cell: a whole number of basis points from -1000 to 1000.
void set_bp_cell(Sheet& g, int c, int r, double value) {
    g.update(c, r, [value](Cell& cell) {
        cell.make_float(0, "-1000", "1000.");
        cell.h_align = HAlign::Center;
        // The format has no decimal places, so a 12.4 in the file is shown as 12 and goes back to
        // the file as 12 at the next save. Its last place is a 0 and not a #, so a zero shows as 0
        // and not as an empty cell.
        cell.set_value(rt::format(value, "###0"));
    });
}

// What a cell writes: its value and two blanks; an emptied cell is a 0,
// never a missing number.
std::string written(const Sheet& g, int c, int r) {
    // Static cells are read by their text and number cells by their value. The static case is the
    // heading row of the MBS table: a shock test shown as +300 is written as +300.
    const std::string v = g.cell_type(c, r) == grid::CellType::StaticText ? g.text(c, r) : g.value(c, r);
    // The reader takes the numbers one after another, so a gap would shift all that follow it. A
    // row of 10, empty and -5 is written as 10, 0 and -5.
    return (v.empty() ? std::string("0") : v) + "  ";
}

// Starts at column 1, so the row titles in column 0 stay out of the file. The caller chooses the
// first row: 1 leaves the heading row out, 0 writes it as data. The sheet's size sets how many
// numbers are written, so the sizes given in load_screen must match what the reader expects.
void write_rows(rt::TextWriter& out, const Sheet& g, int first_row) {
    for (int r = first_row; r <= g.max_rows(); ++r) {
        for (int c = 1; c <= g.max_cols(); ++c) out.print(written(g, c, r));
        out.end_line();
    }
}

// Centres a pair of 1200-wide buttons with a gap of 1400 between them, 3800 in all. On a form
// 10000 wide, Save starts at 3100 and Close at 5700. The form must have its final size before this
// is called.
void place_buttons(forms::Form& f, forms::Control& save, forms::Control& close) {
    const int left = (f.width() - 3800) / 2;
    save.move(left, f.height() - 1500, 1200, 400);
    close.move(left + 1200 + 1400, f.height() - 1500, 1200, 400);
}

}  // namespace

// The order of the reads is the file's layout: shifts[1][2] is the third number on the second
// curve's line. The two limits are not compared with each other here, so a file whose short limit
// is not below the medium one still loads; save_to makes that comparison.
YieldCurveFile read_yield_curve_file(rt::TextReader& in) {
    YieldCurveFile f;
    f.limit_short = in.long_strict();
    f.limit_medium = in.long_strict();
    for (auto& row : f.shifts)
        for (double& v : row) v = in.double_strict();
    // Without this check a file with a fifth row of shifts would load, and the next save would
    // drop that row.
    in.end_of_file_strict();
    return f;
}

// Leaves both flags as the caller set them when the file is absent or reads well; they are handed
// on only when the read throws.
void check_yield_curve(bool& passed, bool& stop) {
    // A scenario without the table is left to the engine as before.
    if (!common::data_file_exists(kCurveFile)) return;
    try {
        auto in = common::open_data_file_in(kCurveFile);
        // The numbers are dropped, because reading them strictly is the whole check. Using the
        // screen's own reader keeps the run and the screen agreed on the layout.
        read_yield_curve_file(in);
    } catch (const rt::RuntimeError& e) {
        // Only an rt::RuntimeError is turned into a Part 5A file problem; an exception of another
        // type passes on to the caller.
        raise_file_problem("Part 5A", kCurveFile, e, passed, stop);
    }
}

// ---- What both tables share ---------------------------------------------------------

YieldTableScreen::YieldTableScreen(const std::string& window, Screen id, const std::string& caption)
    : GridBase(window, id, caption) {
    forms::Form& f = form();
    grid_ = &add_sheet("Grid1");
    grid_->set_tab_index(0);
    grid_->on_change = [this](int, int) { set_changed(); };
    // A typed key marks the table changed at once, before the cell reports its new value. Return
    // is left out, so pressing it on an untouched table does not count as an edit.
    grid_->on_key_press = [this](int& key) {
        if (key != forms::keys::Return) set_changed();
    };
    // A click on a heading or a row title is moved to the nearest data cell: column 2 of row 0
    // becomes column 2 of row 1, and the top left corner becomes column 1 of row 1.
    grid_->on_click = [this](int c, int r) {
        const int row = r < 1 ? 1 : r;
        highlight(row);
        grid_->set_active_cell(c < 1 ? 1 : c, row);
    };
    // A negative column or a row below 1 is no data row to move to, so the highlight stays where
    // it was.
    grid_->on_leave_cell = [this](int, int, int nc, int nr, bool&) {
        if (nc >= 0 && nr >= 1) highlight(nr);
    };
    save_ = &f.add<forms::ThreeDButton>("Command2");
    save_->set_caption("&Save");
    save_->on_click = [this] { save_click(); };
    set_save_control(*save_);
    close_ = &f.add<forms::CommandButton>("Command1");
    close_->set_caption("&Close");
    close_->on_click = [this] { form().unload(); };
}

YieldTableScreen::~YieldTableScreen() = default;

void YieldTableScreen::highlight(int row) {
    // The header row's grey cells stay as they are; only white and yellow move.
    highlight_grid_row(*grid_, row);
    // This has to follow the call above, since it turns back to white whatever is yellow in row 0
    // once the row has been highlighted.
    grid_->update(grid::Block{0, 0, grid_->max_cols(), 0}, [](Cell& c) {
        if (c.back_color == grid::kYellow) c.back_color = grid::kWhite;
    });
}

// The empty file name makes save_to use the table's own file. Both results are needed: save_to
// reports a refusal through status and returns normally, and the lambda returns nothing, so
// save_reporting cannot tell that the table was refused.
bool YieldTableScreen::write_for_save() {
    Integer status = 0;
    const bool written = save_reporting("table", [&] { save_to("", status); });
    return written && status == 0;
}

bool YieldTableScreen::write_for_closing() {
    if (write_for_save()) return true;
    close_cancelled = true;  // a refused save stops the close-all as Cancel does
    return false;
}

void YieldTableScreen::refocus() { grid_->set_focus(); }
void YieldTableScreen::open_screens_changed() { apply_menu_exclusions(); }

// ---- The yield-curve table -----------------------------------------------------------

YieldCurveScreen::YieldCurveScreen() : YieldTableScreen(kCurveWindow, Screen::YieldCurve, "Yield Curve Table") {
    forms::Form& f = form();
    short_label_ = &f.add<forms::Label>("Label1");
    short_label_->set_caption("Define maximum number of months to be considered short term:");
    short_label_->move(700, 500, 6500, 285);
    medium_label_ = &f.add<forms::Label>("Label2");
    medium_label_->set_caption("Define maximum number of months to be considered medium term:");
    medium_label_->move(700, 1000, 6500, 285);
    forms::Label& label3 = f.add<forms::Label>("Label3");
    label3.set_caption(
        "Enter the shock test in basis points to be applied to the assets and liabilities within each range:");
    label3.move(700, 2400, 8620, 500);
    short_ = &f.add<forms::EditLong>("MaxShortTerm");
    medium_ = &f.add<forms::EditLong>("MaxMediumTerm");
    int top = 500;
    // Pairs each limit with its label; the tops of 500 and 1000 are those given to the two labels
    // above.
    for (auto [field, label] : {std::pair{short_, short_label_}, std::pair{medium_, medium_label_}}) {
        field->move(7400, top, 900, 285);
        top += 500;
        // While the screen is not open, a change comes from load_screen filling the field.
        // Counting it would mark an untouched table as changed, and load_screen calls set_headers
        // itself once both limits are in.
        field->on_change = [this] {
            if (!is_open()) return;  // loading
            set_headers();
            set_changed();
        };
        // A structured binding cannot be captured by a lambda in C++17, so the label goes into a
        // plain pointer first. The form owns both label and field.
        forms::Label* l = label;
        field->on_got_focus = [l] { l->set_back_color(grid::kYellow); };
        field->on_lost_focus = [l] { l->set_back_color(grid::kWhite); };
    }
}

std::string YieldCurveScreen::closing_question() const {
    return "Do you wish to save the changes in\nYIELD CURVE TABLE?\nbefore closing the screen?";
}
std::string YieldCurveScreen::load_failure_heading() const { return "The yield curve table cannot be opened:\n"; }

// Builds the column headings from the limits as they stand in the fields. With 12 and 36 they read
// 0-12 months, 13-36 months and Over 36 months.
void YieldCurveScreen::set_headers() {
    const std::string s = std::to_string(short_->value()), m = std::to_string(medium_->value());
    grid_->set_text(1, 0, "Short-Term Assets\n& Liabilities\n(0-" + s + " months\nRepricing)");
    // The limit is widened before 1 is added, so that the largest 32-bit value does not overflow.
    grid_->set_text(2, 0,
                    "Medium-Term Assets\n& Liabilities\n(" + std::to_string(static_cast<long long>(short_->value()) + 1) +
                        "-" + m + " months\nRepricing)");
    grid_->set_text(3, 0, "Long-Term Assets\n& Liabilities\n(Over " + m + " months\nRepricing)");
}

void YieldCurveScreen::load_screen() {
    // Every number first: a file that cannot be read leaves the screen closed.
    auto in = common::open_data_file_in(kCurveFile);
    const YieldCurveFile file = read_yield_curve_file(in);
    const auto& values = file.shifts;

    forms::Form& f = form();
    f.move((forms::screen().width() - 10000) / 2, 1000, 10000, 7900);
    grid_->move(700, 3000, 8620, 2635);
    place_buttons(f, *save_, *close_);
    Sheet& g = *grid_;
    g.set_max_cols(3);
    g.set_max_rows(4);
    // Gives each cell, headings included, a fresh static state, so nothing of an earlier loading
    // remains. The data cells become number cells in the loop further down.
    g.update(grid::Block{0, 0, 3, 4}, [](Cell& c) {
        c = Cell();
        c.make_static();
        c.word_wrap = true;
        c.h_align = HAlign::Center;
    });
    g.set_col_width(0, 20);
    for (int c = 1; c <= 3; ++c) g.set_col_width(c, 17);
    g.set_row_height(0, 40);
    // The titles stand in the order of the file's rows, and the choice of the highlighted row
    // below counts on the same order.
    static const char* const titles[] = {"Rates Up, Steepening", "Rates Up, Flattening", "Rates Down, Steepening",
                                         "Rates Down, Flattening"};
    // Both limits must be in their fields before set_headers runs, because it takes the months
    // from there.
    short_->set_value(static_cast<std::int32_t>(file.limit_short));
    medium_->set_value(static_cast<std::int32_t>(file.limit_medium));
    for (int r = 1; r <= 4; ++r) {
        g.set_row_height(r, 20);
        g.update(0, r, [r](Cell& c) {
            c.set_text(std::string(titles[r - 1]) + "\nYield Curve (in BPs)");
            c.h_align = HAlign::Left;
        });
        for (int c = 1; c <= 3; ++c) set_bp_cell(g, c, r, values[r - 1][c - 1]);
    }
    set_headers();
    // Painting comes before the highlight, which it would otherwise wipe out.
    g.set_back_color(grid::Block{0, 1, 3, 4}, grid::kWhite);
    // The row that Part 5A's shock and curve use.
    int row = 1;
    // A shock of -300 with flattening on picks row 4, and one of 200 with steepening on picks row
    // 1. A shock of 0 counts as rates up. Row 1 stays when Part 5A is closed or neither switch is
    // on.
    if (InterestRateScreen* a = interest_rate_screen(); a && a->is_open()) {
        const bool down = a->shock_test().value() < 0;
        if (a->steepening().value()) row = down ? 3 : 1;
        if (a->flattening().value()) row = down ? 4 : 2;
    }
    highlight(row);
    g.set_active_cell(1, row);
}

void YieldCurveScreen::save_to(const std::string& file_name, Integer& status) {
    // Equal limits are refused too, since 12 and 12 would leave the medium term without a month.
    // The test runs before the file is opened for output, so a refusal leaves the saved file as it
    // was. On success status is not touched; the caller must start it at 0.
    if (!(medium_->value() > short_->value())) {
        dialogs::msgbox(yield_curve_limits_message, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        status = -1;
        return;
    }
    auto out = common::open_data_file_out(file_name.empty() ? kCurveFile : file_name);
    out.write_line(short_->text());
    out.write_line(medium_->text());
    write_rows(out, *grid_, 1);
    out.close();
}

// ---- The fixed-rate MBS yield table ----------------------------------------------------

YieldFrmbsScreen::YieldFrmbsScreen()
    : YieldTableScreen(kFrmbsWindow, Screen::YieldFRMBS, "Yield Table Changes for Fixed-Rate MBS") {
    label3_ = &form().add<forms::Label>("Label3");
    // A short caption that holds until load_screen puts the full explanation in its place.
    label3_->set_caption("Yield Changes in BPs for Lines 55, 56, and 57");
    label3_->set_word_wrap(true);
}

std::string YieldFrmbsScreen::closing_question() const {
    return "Do you wish to save the changes in\nFixed-Rate MBS Yield Table?\nbefore closing the screen?";
}
std::string YieldFrmbsScreen::load_failure_heading() const {
    return "The fixed-rate MBS yield table cannot be opened:\n";
}

FrmbsYieldFile read_frmbs_yield_file(rt::TextReader& in) {
    FrmbsYieldFile f;
    for (auto& row : f.values)
        for (double& v : row) v = in.double_strict();
    in.end_of_file_strict();
    return f;
}

void YieldFrmbsScreen::load_screen() {
    auto in = common::open_data_file_in(kFrmbsFile);
    const FrmbsYieldFile file = read_frmbs_yield_file(in);
    const auto& values = file.values;

    forms::Form& f = form();
    f.move((forms::screen().width() - 10000) / 2, 1000, 10000, 11000);
    // The explanation shares this left edge, 1805, and the grid's width, so the two line up; it
    // ends at 6800, above the grid's top of 7000.
    const int grid_left = (10000 - 6390) / 2;
    grid_->move(grid_left, 7000, 6390, 1840);
    place_buttons(f, *save_, *close_);
    label3_->move(grid_left, 500, 6390, 6300);
    label3_->set_caption(
        "Yield Table Changes for Fixed-Rate MBS\n\n"
        "Enter the estimated BP change in the book yield for the FR MBS portfolios carried on Lines 55, 56 and 57. "
        "Information on how book yields on FR MBS might change is available on some Bond Accounting Reports and may "
        "be "
        "entered in this Table.  Yields change due to prepayments increasing and decreasing as interest rates "
        "change, thereby "
        "affecting how fast premiums are written down, or discounts are accreted.  "
        "\n\n"
        "If there are Net Premiums (total premiums exceed total discounts) on the Fixed-rate MBS carried on Lines "
        "55, 56, or 57 "
        "of the Financial Statement, the yield on FR MBS will increase in rising rate shock tests and will decrease "
        "in falling rate "
        "shock tests.  For example, assume there is a large Net Premium on the FR MBS carried on Line 55 and the "
        "current book yield is 3.0%.  "
        "In a +300BP shock test, the FR MBS will extend and the book yield might increase by say, 20BPs to 3.2% "
        "even though the bonds are fixed-rate. "
        "Therefore, on Line 55, 20BPs would be entered in the +300BPs column."
        "\n\n"
        "If there are Net Discounts (total discounts exceed total premiums) on the Fixed-Rate MBS carried on Lines "
        "55, 56, or 57 of the Financial Statement, "
        "the yield on FR MBS will decrease in rising rate shock tests and will increase in falling rate shock "
        "tests.  For example, assume there is a large Net "
        "Discount on the FR MBS carried on Line 55 and the current book yield is 3.0%.  In a +300BP shock test, "
        "the FR MBS will extend and the book yield might "
        "decrease by say, 20BPs to 2.8% even though the bonds are fixed-rate.  Therefore, on Line 55, -20BPs "
        "would be entered in the +300BPs column.");

    Sheet& g = *grid_;
    g.set_max_cols(6);
    g.set_max_rows(3);
    g.update(grid::Block{0, 0, 6, 3}, [](Cell& c) {
        c = Cell();
        c.make_static();
        c.word_wrap = true;
        c.h_align = HAlign::Center;
    });
    g.set_col_width(0, 10);
    for (int c = 1; c <= 6; ++c) g.set_col_width(c, 7);
    static const char* const titles[] = {"Shock Test", "Line 55", "Line 56", "Line 57"};
    for (int r = 0; r <= 3; ++r) {
        g.set_row_height(r, 20);
        g.update(0, r, [r](Cell& c) {
            c.set_text(titles[r]);
            c.h_align = HAlign::Left;
        });
    }
    for (int c = 1; c <= 6; ++c) {
        // The shock tests come from the file and not from constants. They are headings on the
        // screen but data in the file, and save_to writes them back from this row.
        const double test = values[0][c - 1];
        g.update(c, 0, [test](Cell& cell) {
            // A rise gets a plus sign, as in +300; a fall carries its own minus and 0 has no sign.
            cell.set_text(rt::format(test, test > 0 ? "+###0" : "###0"));
            cell.back_color = grid::kLightGrey;
        });
        // Grid row r is row r of the file here, because the shock tests fill row 0; in the
        // yield-curve table the grid is one row ahead.
        for (int r = 1; r <= 3; ++r) set_bp_cell(g, c, r, values[r][c - 1]);
    }
    // Starts at row 1 to leave the grey of the shock-test headings alone.
    g.set_back_color(grid::Block{0, 1, 6, 3}, grid::kWhite);
    g.set_active_cell(1, 1);
    highlight(1);
}

// There is nothing to refuse in this table, so status is left as it came. Writing starts at row 0,
// since the shock tests are the first line of the file.
void YieldFrmbsScreen::save_to(const std::string& file_name, Integer&) {
    auto out = common::open_data_file_out(file_name.empty() ? kFrmbsFile : file_name);
    write_rows(out, *grid_, 0);
    out.close();
}

// ---- The program's tables ------------------------------------------------------------------

namespace {
std::unique_ptr<GridBase> make_curve() { return std::make_unique<YieldCurveScreen>(); }
std::unique_ptr<GridBase> make_frmbs() { return std::make_unique<YieldFrmbsScreen>(); }
template <class T>
T* open_table(const char* window) {
    // A window that has no screen of type T gives nullptr, and so does a closed one; the writers
    // below then have nothing to write.
    T* s = dynamic_cast<T*>(program_grid_of(window));
    return s && s->is_open() ? s : nullptr;
}
}  // namespace

// Unlike open_table, these two do not ask whether the screen is open.
YieldCurveScreen* yield_curve_screen() { return dynamic_cast<YieldCurveScreen*>(program_grid_of(kCurveWindow)); }
YieldFrmbsScreen* yield_frmbs_screen() { return dynamic_cast<YieldFrmbsScreen*>(program_grid_of(kFrmbsWindow)); }
void open_yield_curve() { open_program_grid(kCurveWindow, make_curve); }
void open_yield_frmbs() { open_program_grid(kFrmbsWindow, make_frmbs); }
void destroy_yield_tables() {
    destroy_program_grid(kCurveWindow);
    destroy_program_grid(kFrmbsWindow);
}

// With no live table there is nothing to ask about, so the answer is true, as after a completed
// close.
bool close_yield_curve() {
    GridBase* s = live_grid_of(kCurveWindow);
    return !s || s->close();
}

std::pair<CloseSlot, ScreenCloser> yield_curve_closer() {
    // The screen is looked up when the closer runs and not when it is made, since it may be
    // created or destroyed in between. No live table counts as Closed, so the close-all can go on.
    return {CloseSlot::of(Screen::YieldCurve), ScreenCloser{{}, [] {
                                                                GridBase* s = live_grid_of(kCurveWindow);
                                                                return s ? close_form(s->form()) : CloseResult::Closed;
                                                            }}};
}

// While the table is closed status stays as the caller set it, so nothing written is not reported
// as a refusal.
void save_yield_curve(const std::string& file_name, Integer& status) {
    if (auto* s = open_table<YieldCurveScreen>(kCurveWindow)) s->save_to(file_name, status);
}

void save_yield_frmbs(const std::string& file_name, Integer& status) {
    if (auto* s = open_table<YieldFrmbsScreen>(kFrmbsWindow)) s->save_to(file_name, status);
}

ScreenModule yield_curve_module() {
    ScreenModule m = grid_base_module(kCurveWindow, make_curve);
    // Part 5A's module holds the table's place in the close-all, before its own.
    m.closers.clear();
    // Printing goes through the same writer as saving, so limits that are out of order stop both.
    m.writer = save_yield_curve;
    m.print_writer = save_yield_curve;
    m.checks = {{CheckId::yield_curve, check_yield_curve}};
    return m;
}

// Keeps the closers that grid_base_module gives it, unlike the yield-curve module, which clears
// them.
ScreenModule yield_frmbs_module() {
    ScreenModule m = grid_base_module(kFrmbsWindow, make_frmbs);
    m.writer = save_yield_frmbs;
    m.print_writer = save_yield_frmbs;
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
// The constant exists for its initializer, which registers the reset when the program starts.
const bool yield_tables_reset_registered = rt::register_state_reset("yield tables", [] { destroy_yield_tables(); });
}  // namespace

}  // namespace tessaly::alm
