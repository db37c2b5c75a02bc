/*
 * Shows the statement lines as a grid of full and short titles under the headings of the running
 * edition, and writes the edited grid back as fixed-width records. A static table gives the row
 * order; fill_rows turns it and the global title arrays into cells and locks those that may not be
 * changed. From then on the cells are the working copy: the navigation handlers ask them what is
 * editable, on_change keeps an entry at its field width, and write reads them back. The free
 * functions at the end reach the screen by its window name.
 */
#include "almgui/statement/chart_of_accounts.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "almgui/core/closing_prompt.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "almgui/statement/screen_rules.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

const char* const chart_of_accounts_warning =
    "You have changed the Chart of Accounts.  Be sure to change the corresponding parameters.";
const char* const chart_of_accounts_closing_question =
    "Do you wish to save the changes in\nThe Financial Chart of Accounts";

namespace {

constexpr Screen kChartId = Screen::Finance_titles;
constexpr const char* kChartFile = "financex.ttl";
constexpr int kFullCol = 1;
constexpr int kShortCol = 2;
// The full-title cell holds the mark and the 24 characters of the title.
constexpr std::size_t kFullWidth = 25;
// on_change and write both bring the short title to this width, so a record keeps its 48 bytes: 3
// + 1 + 24 + 1 + 16 + 1 + 2.
constexpr std::size_t kShortWidth = 16;
namespace keys = forms::keys;

using grid::Cell;
using grid::HAlign;
using grid::Sheet;

// One planned grid row: a statement line, or a heading in the wording of each edition. Both
// wordings are kept because the table is built once, while fill_rows looks at bank_edition each
// time it runs.
struct ChartRowSpec {
    int line = 0;  // 0: a heading
    const char* credit_union = "";
    const char* bank = "";
    bool centred = true;
};

ChartRowSpec heading(const char* cu, const char* bank = nullptr) { return {0, cu, bank ? bank : cu, true}; }
ChartRowSpec sub_heading(const char* cu, const char* bank) { return {0, cu, bank, false}; }
void add_chart_lines(std::vector<ChartRowSpec>& rows, int first, int last) {
    for (int line = first; line <= last; ++line) rows.push_back({line});
}

// Grid row r is element r - 1.
const std::vector<ChartRowSpec>& chart_rows() {
    static const std::vector<ChartRowSpec> rows = [] {
        std::vector<ChartRowSpec> r;
        r.push_back(heading("\nASSETS"));
        add_chart_lines(r, 1, 1);
        r.push_back(heading("\nFIXED-RATE LOANS"));
        add_chart_lines(r, 2, 26);
        r.push_back(heading("\nVARIABLE-RATE LOANS"));
        add_chart_lines(r, 27, 47);
        r.push_back(heading("\nINVESTMENTS"));
        r.push_back(sub_heading("\nA. FIXED-RATE BONDS & CDs", "\nA. FIXED-RATE BONDS"));
        add_chart_lines(r, 48, 54);
        r.push_back(sub_heading("\nB. FIXED-RATE MBS", "\nB. FIXED-RATE MORTGAGE & \nASSET-BACKED SECURITIES"));
        add_chart_lines(r, 55, 58);
        r.push_back(sub_heading("C. VAR-RATE O/N, BONDS & CDS", "C. VAR-RATE O/N, BONDS "));
        add_chart_lines(r, 59, 63);
        r.push_back(sub_heading("\nD. VAR-RATE MBS", "\nD. VAR-RATE MORTGAGE &\nASSET-BACKED SECURITIES"));
        add_chart_lines(r, 64, 69);
        r.push_back(heading("\nOTHER ASSETS"));
        add_chart_lines(r, 70, 80);
        r.push_back(heading("\nLIABILITIES & CAPITAL"));
        r.push_back(heading("\nSHARE DRAFT ACCOUNTS", "\nCHECKING ACCOUNTS"));
        add_chart_lines(r, 81, 85);
        r.push_back(heading("\nSHARE ACCOUNTS", "\nSAVINGS ACCOUNTS"));
        add_chart_lines(r, 86, 91);
        r.push_back(heading("\nMONEY MARKET ACCOUNTS"));
        add_chart_lines(r, 92, 97);
        r.push_back(heading("\nCERTIFICATES"));
        add_chart_lines(r, 98, 104);
        r.push_back(heading("\nBORROWED FUNDS"));
        add_chart_lines(r, 105, 111);
        r.push_back(heading("\nOTHER LIABILITIES"));
        add_chart_lines(r, 112, 114);
        r.push_back(heading("\nNET WORTH", "\nEQUITY CAPITAL"));
        add_chart_lines(r, 115, 119);
        return r;
    }();
    return rows;
}

int row_count() { return static_cast<int>(chart_rows().size()); }

// Lines 118 and 119 close the grid; the last line with a title of its own
// is 117, where every move that runs past it stops.
constexpr int kLastLineRow = 134;
constexpr int kFirstLineRow = 4;  // line 2

// The line number at the front of a row's label, as Val reads it.
int label_number(const std::string& label) {
    double v = 0;
    const std::string head = rt::trim(label.substr(0, std::min<std::size_t>(4, label.size())));
    // A heading row has a single space as its label, which trims to nothing and gives 0; write
    // relies on that to skip the row.
    if (head.empty() || !grid::parse_number(head, v)) return 0;
    return static_cast<int>(v);
}

// One character in both cases, because write removes the mark with substr(1) and would otherwise
// cut into the title.
std::string mark_of(int line) { return IsAsteriskLine(line) ? "*" : " "; }

}  // namespace

// A line in none of the runs is locked: 26, for one, is the total of 2 to 25, while 1 and 46 are
// fixed without being sums. 0 falls in no run either.
bool is_editable_title_line(int line) {
    static const struct {
        int first, last;
    } runs[] = {{2, 25},   {27, 44},  {48, 57},   {59, 67},   {70, 76},   {81, 84},
                {86, 90},  {92, 96},  {98, 103},  {105, 110}, {112, 113}, {115, 117}};
    for (const auto& r : runs)
        if (line >= r.first && line <= r.last) return true;
    return false;
}

struct ChartOfAccountsScreen::Impl {
    explicit Impl(ChartOfAccountsScreen& screen) : self(screen) {}
    ChartOfAccountsScreen& self;
    forms::Form* form = nullptr;
    Sheet* grid = nullptr;
    forms::ThreeDButton* save = nullptr;
    forms::CommandButton* close = nullptr;

    void build();
    void fill_rows();
    void place_controls();
    void resize();

    static bool editable_row(const Sheet& g, int row);
    void activate(int row, int col = kFullCol);
    void on_change(int col, int row);
    void on_key_down(int& key);
    void on_click(int col, int row);

    void write();
    bool save_and_warn();
};

void ChartOfAccountsScreen::Impl::build() {
    form = &self.form();
    forms::Form& f = *form;
    grid = &self.add_sheet("Grid1");
    grid->set_tab_index(0);
    self.refocus_on(*grid);
    grid->set_scroll_bars(grid::ScrollBars::Vertical);
    grid->on_change = [this](int c, int r) { on_change(c, r); };
    grid->on_click = [this](int c, int r) { on_click(c, r); };
    grid->on_key_down = [this](int& key, int) { on_key_down(key); };
    grid->on_key_press = [this](int&) { self.set_changed(); };
    // Save writes the chart whether or not anything changed.
    save = &self.add_save_button<forms::ThreeDButton>("Command2", true);
    save->set_tab_index(1);
    close = &self.add_close_button("Command1");
    close->set_tab_index(2);
    f.on_resize = [this] { resize(); };
}

// The width is fixed and the height follows the screen, so the window is centred sideways and
// starts at the top. The grid ends 200 above the buttons: its height is height - 1150, their top
// height - 950.
void ChartOfAccountsScreen::Impl::place_controls() {
    const int width = 6250;
    const int height = forms::screen().height() - 1700;
    form->move((forms::screen().width() - width) / 2, 0, width, height);
    grid->move(100, 0, width - 400, height - 1150);
    save->move(600, height - 950, 1200, 400);
    close->move(3150, height - 950, 1200, 400);
}

void ChartOfAccountsScreen::Impl::resize() {
    if (!part_open[kChartId]) return;
    const int height = form->height(), width = form->width();
    if (height > 655) {
        grid->move(grid->left(), grid->top(), grid->width(), height - 1150);
        close->move(close->left(), height - 950, close->width(), close->height());
    }
    // Save copies the top of Close, so Close has to be moved first.
    save->move(save->left(), close->top(), save->width(), save->height());
    grid->move(grid->left(), grid->top(), width - 400, grid->height());
    const bool wide = width >= 3300;
    save->move(wide ? 1000 : 0, save->top(), save->width(), save->height());
    close->move(wide ? 3550 : 1400, close->top(), 1200, close->height());
}

// The order of the updates matters: make_edit covers the whole grid first, and the static cells
// are cut out of it afterwards, first the header row, then the headings and fixed lines. The other
// way round, the totals would become editable again. The static type set here is what editable_row
// tests later.
void ChartOfAccountsScreen::Impl::fill_rows() {
    Sheet& g = *grid;
    const std::vector<ChartRowSpec>& rows = chart_rows();
    const int n = row_count();
    g.set_max_cols(2);
    g.set_max_rows(n);
    // Every cell an editable text; the heading row read-only and centred.
    g.update(grid::Block{0, 0, 2, n}, [](Cell& c) {
        c.make_edit();
        c.h_align = HAlign::Left;
    });
    g.update(grid::Block{0, 0, 2, 0}, [](Cell& c) {
        c.make_static();
        c.h_align = HAlign::Center;
        c.shadow = true;
    });
    g.set_text(kFullCol, 0, "Full Title");
    g.set_text(kShortCol, 0, "Short Title");
    g.set_col_width(0, 4);
    g.set_col_width(kFullCol, 25);
    // One unit short of the 17 the window was laid out for: with the
    // scroll bar the three columns then fit the grid, so the line numbers
    // are never scrolled out of view. It still holds the 16 characters.
    g.set_col_width(kShortCol, 16);

    for (int row = 1; row <= n; ++row) {
        const ChartRowSpec& spec = rows[static_cast<std::size_t>(row - 1)];
        if (spec.line == 0) {
            g.set_row_height(row, 20);
            g.update(grid::Block{0, row, 2, row}, [](Cell& c) { c.make_static(); });
            g.set_text(0, row, " ");
            g.update(kFullCol, row, [&](Cell& c) {
                c.set_text(bank_edition ? spec.bank : spec.credit_union);
                c.h_align = spec.centred ? HAlign::Center : HAlign::Left;
                c.word_wrap = true;
            });
            continue;
        }
        const auto line = static_cast<std::size_t>(spec.line);
        const bool editable = is_editable_title_line(spec.line);
        g.update(0, row, [&](Cell& c) {
            c.make_static();
            c.set_text(finance_line_label[line]);
            c.h_align = HAlign::Left;
        });
        if (!editable) g.update(grid::Block{1, row, 2, row}, [](Cell& c) { c.make_static(); });
        // The mark is put in front of the stored title; on a fixed line a space takes its place,
        // so write can drop the first character of each row alike.
        g.set_text(kFullCol, row, (editable ? mark_of(spec.line) : std::string(" ")) + finance_title[line]);
        g.set_text(kShortCol, row, finance_short_title[line]);
    }
}

void ChartOfAccountsScreen::load_screen() {
    read_finance_titles();
    impl_->fill_rows();
    impl_->place_controls();
    impl_->grid->set_active_cell(kFullCol, kFirstLineRow);
}

bool ChartOfAccountsScreen::write_for_save() { return impl_->save_and_warn(); }

// Row 0 and rows past the end count as not editable. Looking at the full title is enough, since
// fill_rows locks both title columns of a row together.
bool ChartOfAccountsScreen::Impl::editable_row(const Sheet& g, int row) {
    if (row < 1 || row > g.max_rows()) return false;
    const Cell& c = g.cell(kFullCol, row);
    return !c.lock && c.type() != grid::CellType::StaticText;
}

void ChartOfAccountsScreen::Impl::activate(int row, int col) {
    // Lines 118 and 119 are totals: a move onto them stops on line 117.
    if (row > kLastLineRow) row = kLastLineRow;
    grid->set_active_cell(col, row);
}

void ChartOfAccountsScreen::Impl::on_change(int col, int row) {
    Sheet& g = *grid;
    const int line = label_number(g.text(0, row));
    std::string text = g.text(col, row);
    if (col == kFullCol) {
        // The mark stands in front of every full title; what the user typed
        // over it comes back behind it.
        const std::string mark = mark_of(line);
        if (text.empty() || text.substr(0, 1) != mark) text = mark + text;
        if (text.size() > kFullWidth) text.resize(kFullWidth);
    }
    // A short title changed is as much an edit as a full one: it must not be
    // lost when the screen closes without a key press having been seen.
    self.set_changed();
    g.set_text(col, row, rt::fixed_width(text, col == kFullCol ? kFullWidth : kShortWidth));
}

void ChartOfAccountsScreen::Impl::on_key_down(int& key) {
    if (key != keys::Down && key != keys::Return && key != keys::Up) return;
    Sheet& g = *grid;
    // The entry in progress ends first, so the title typed is kept.
    if (g.edit_mode()) g.set_edit_mode(false);
    const auto editable = [&g](int r) { return editable_row(g, r); };
    int row = 0;
    if (key == keys::Up) {
        // Nothing above but the heading: the first line.
        row = next_row_where(g, g.active_row(), -1, editable);
        if (row <= 1) row = kFirstLineRow;
    } else {
        // Nothing below: the last row.
        row = next_row_where(g, g.active_row(), 1, editable);
        if (row == 0) row = g.max_rows();
    }
    key = 0;
    // No column is passed, so the move ends in the full title even when it began in a short one.
    activate(row);
}

void ChartOfAccountsScreen::Impl::on_click(int col, int row) {
    Sheet& g = *grid;
    // A click on the header row 0 is searched from row 1.
    const int target = row_from_where(std::max(row, 1), g.max_rows(), [&g](int r) { return editable_row(g, r); });
    // The row heading stands for the full title.
    activate(target, col == kShortCol ? kShortCol : kFullCol);
}

// Builds all records in memory and writes them in one call, so a wrong number of lines throws
// before the old file is touched. The record's number is taken from the label without its first
// character: a label " 117" gives "117". The line counter serves the final check and is not
// written.
void ChartOfAccountsScreen::Impl::write() {
    const Sheet& g = *grid;
    std::string bytes;
    int line = 0;
    for (int row = 1; row <= g.max_rows(); ++row) {
        const std::string label = g.text(0, row);
        if (label_number(label) == 0) continue;
        ++line;
        const std::string full = rt::fixed_width(g.text(kFullCol, row), kFullWidth);
        const std::string number = rt::fixed_width(label.size() > 1 ? label.substr(1) : std::string(), 3);
        bytes += number + "," + full.substr(1) + "," + rt::fixed_width(g.text(kShortCol, row), kShortWidth) +
                 ",\r\n";
    }
    if (line != finance_line_count) throw rt::RuntimeError(rt::err::bad_file_name, kChartFile);
    rt::write_whole_file(rt::resolve(common::scenario_path(), kChartFile), bytes);
}

// The warning follows a successful write; when save_reporting returns false it is skipped, and the
// false goes back to the base through write_for_save.
bool ChartOfAccountsScreen::Impl::save_and_warn() {
    if (!save_reporting("chart of accounts", [this] { write(); })) return false;
    dialogs::msgbox(chart_of_accounts_warning, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
    return true;
}

// ---- Public face -------------------------------------------------------------------

ChartOfAccountsScreen::ChartOfAccountsScreen()
    : GridBase("Finance_titles", kChartId, "FINANCIAL  CHART OF ACCOUNTS",
               {chart_of_accounts_closing_question, "The chart of accounts cannot be opened:\n"}),
      impl_(std::make_unique<Impl>(*this)) {
    impl_->build();
}
ChartOfAccountsScreen::~ChartOfAccountsScreen() = default;

grid::Sheet& ChartOfAccountsScreen::grid() { return *impl_->grid; }
forms::Control& ChartOfAccountsScreen::save_button() { return *impl_->save; }
forms::Control& ChartOfAccountsScreen::close_button() { return *impl_->close; }

int ChartOfAccountsScreen::row_of_line(int line) {
    const std::vector<ChartRowSpec>& rows = chart_rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].line == line && line != 0) return static_cast<int>(i) + 1;
    return 0;
}

// Answers from the table and not from the cells, so no screen need be open. A row outside the
// table gives 0 like a heading, and row_kind then calls it Heading.
int ChartOfAccountsScreen::line_of_row(int row) {
    if (row < 1 || row > row_count()) return 0;
    return chart_rows()[static_cast<std::size_t>(row - 1)].line;
}

ChartRow ChartOfAccountsScreen::row_kind(int row) {
    const int line = line_of_row(row);
    if (line == 0) return ChartRow::Heading;
    return is_editable_title_line(line) ? ChartRow::Editable : ChartRow::Fixed;
}

void ChartOfAccountsScreen::write() { impl_->write(); }

// ---- The module ----------------------------------------------------------------------

namespace {
constexpr const char* kChartWindow = "Finance_titles";
std::unique_ptr<GridBase> make_chart() { return std::make_unique<ChartOfAccountsScreen>(); }
}  // namespace

ChartOfAccountsScreen* chart_of_accounts_screen() {
    return dynamic_cast<ChartOfAccountsScreen*>(program_grid_of(kChartWindow));
}

void open_finance_titles() { open_program_grid(kChartWindow, make_chart); }

void destroy_finance_titles() { destroy_program_grid(kChartWindow); }

// Calls write without save_reporting, so a failure is thrown on to the caller.
void save_finance_titles() {
    if (ChartOfAccountsScreen* screen = chart_of_accounts_screen(); screen && screen->is_open()) screen->write();
}

ScreenModule finance_titles_module() {
    ScreenModule m = grid_base_module(kChartWindow, make_chart);
    // The chart lives in the scenario whatever the caller's data location:
    // the save-all writes it there and shows the warning itself.
    m.writer = [](const std::string&, Integer&) { save_finance_titles(); };
    return m;
}

// The screen goes with the rest of the program-wide state between tests.
namespace {
const bool finance_titles_reset_registered =
    rt::register_state_reset("finance titles", [] { destroy_finance_titles(); });
}  // namespace

}  // namespace tessaly::alm
