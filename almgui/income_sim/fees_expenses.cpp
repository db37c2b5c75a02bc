#include "almgui/income_sim/fees_expenses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/messages.h"
#include "almgui/statement/fee_figures.h"
#include "almgui/statement/screen_rules.h"
#include "common/data_files.h"
#include "platform/forms/application.h"
#include "platform/forms/forms.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/state_reset.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

const char* const part5b_closing_question =
    "Do you wish to save the changes in\n"
    "PART 5B - FEE & OTHER INCOME, OPERATING EXPENSES & LOAN LOSS PROVISION\n"
    "before closing the screen?";

namespace {

constexpr const char* kLayoutFile = "feeexptp.dat";
constexpr int kRows = 4;
constexpr int kMaxPositions = 6;
// A dollar figure read from the file may be larger than one typed into a
// cell that was a percentage before.
constexpr const char* kLoadedDollarMax = "999999";
constexpr const char* kTypedDollarMax = "100000";
constexpr const char* kPctMax = "100";
namespace keys = forms::keys;

using grid::Cell;
using grid::HAlign;
using grid::Sheet;

const char* const credit_union_instruction =
    "Enter either a total annual dollar amount rounded to the thousands or a % of total assets.\n\n"
    "* Include in Total Other Income any expected annual income from FHLB stock, NCUSIF deposit, Membership "
    "Shares, CUSO or other"
    " non-operating sources to include that anticipated income in the projected ROA."
    " Any other sources of non-fee income that is expected to be recurring, such as"
    " income from the sale of mortgage loans, could also be included in Total Other Income."
    " Non-recurring income should not be included in the above figures.";
const char* const bank_instruction =
    "* Enter either the combined annual dollar amount of income in (000s) or this amount as a % of assets "
    "generated from FHLB Stock, subsidiaries and any other non-operating sources. These categories are on Lines "
    "72-75 on the Financial Statement. Any other sources of non-fee income such as from the sale of mortgage loans "
    "should also be included on this line.";
const char* const years_question =
    "Do you wish to use different numbers for years 1-5 on the Income Simulation Reports?";

}  // namespace

// What tells the two layouts apart; the screen is the same code for both.
struct FeeLayout {
    struct Header {
        std::string text;
        double width;
    };
    // A label above the grid: its left is the previous one's right plus `gap`
    // (the first one's: the grid's left plus `gap`).
    struct AboveLabel {
        const char* name;
        const char* caption;
        int gap;
        int width;
        bool bold;
    };

    Screen id;
    const char* window;
    const char* data_file;
    // The converted copy the switch writes for this layout, which its load
    // then takes when *load_tmp is set.
    const char* converted_copy;
    bool* load_tmp;
    const char* layout_digit;
    // Figure positions per row: the dollar cell of position p is column p,
    // its percentage cell column p + pct_offset.
    int positions;
    int pct_offset;
    int pct_decimals;
    const char* change_pattern;
    int last_col;
    int end_col;
    // The by-year form: a separator column, the whole current row yellow,
    // the pairs of feeexp2.dat, "Yes" ticked and "No" switching back.
    bool by_year;
    const char* caption_title;
    const char* provision_title;
    std::vector<Header> headers;
    std::vector<AboveLabel> above;
    int width, height, grid_width, instruction_height;
    const char* net_of;
    int save_left, close_left, buttons_up;
    const FeeLayout& (*other)();
    // The switch to the other layout: whether that one's stored file is
    // empty, and the writer of the copy it then shows.
    bool (*other_is_empty)();
    void (*write_for_other)(const std::string& file_name);

    int dollar_col(int p) const { return p; }
    int pct_col(int p) const { return p + pct_offset; }
    bool separator(int c) const { return by_year && c == kMaxPositions + 1; }
};

const FeeLayout& annualized_fee_layout() {
    static const FeeLayout layout{
        Screen::Fees_and_expenses, "Fees_and_expenses", "feeexp.dat", "feeexp.tmp", &part5b1_load_tmp, "1",
        1, 1, 3, "#0.000", 2, 2, false,
        "B. FEE && OTHER INCOME, OPERATING EXPENSES &&  PROVISION FOR LOAN LOSS",
        "Provision for Loan Losses (Anticipated Next 12 Months)",
        {{"Annualized Data", 45}, {"DOLLARS (in 000s)", 8}, {"% of ASSETS", 8}},
        {},
        9500, 8500, 7400, 2000, "** Net of  Provision for Loan Losses", 2500, 5500, 1200, by_year_fee_layout,
        part5b2_zero, write_pt_5b_as_alt};
    return layout;
}

const FeeLayout& by_year_fee_layout() {
    static const FeeLayout layout = [] {
        std::vector<FeeLayout::Header> headers{{" ", 23}};
        for (int c = 1; c <= 13; ++c) {
            if (c == 7) {
                headers.push_back({"", 1});
                continue;
            }
            const int p = c <= 6 ? c : c - 7;
            const int year = p == 1 ? 1 : p - 1;
            headers.push_back({"Year " + rt::format(static_cast<Long>(year), "0") + (p == 1 ? "\nNo Shock" : ""), 8});
        }
        return FeeLayout{
            Screen::Fees_and_expenses_2, "Fees_and_expenses_2", "feeexp2.dat", "feeexp2.tmp", &part5b2_load_tmp, "2",
            6, 7, 2, "#0.00", 13, 11, true,
            "B. FEE && OTHER INCOME, OPERATING EXPENSES && LOAN LOSS PROV.", "Provision for Loan Losses",
            headers,
            {{"Label4", "Annualized Dollars (in $000s)", 3700, 3000, false},
             {"Label5", "or", 900, 300, true},
             {"Label6", "% of Assets", 2800, 3000, false}},
            15500, 7500, 14700, 1300, "** Net of Provision for Loan Losses", 4500, 7500, 1300, annualized_fee_layout,
            part5b1_zero, write_pt_5b_alt_as_first};
    }();
    return layout;
}

namespace {

const FeeLayout* const both_layouts[] = {&annualized_fee_layout(), &by_year_fee_layout()};

// One figure of a row as the file holds it.
struct Figure {
    bool dollars = false;
    Single value = 0;
};
using FigureRows = std::array<std::array<Figure, kMaxPositions + 1>, kRows + 1>;

// A value as a data file holds it: the plain number, 0 for a cell left
// without one.
std::string value_text(const Sheet& g, int c, int r) {
    const std::string v = g.value(c, r);
    return v.empty() ? "0" : v;
}

std::unique_ptr<GridBase> make_screen(const FeeLayout& layout) {
    return std::make_unique<FeesExpensesScreen>(layout);
}

std::function<std::unique_ptr<GridBase>()> maker(const FeeLayout& layout) {
    return [&layout] { return make_screen(layout); };
}

FeesExpensesScreen* open_screen_of(const FeeLayout& layout) {
    FeesExpensesScreen* s = fees_expenses_screen(layout);
    return s && s->is_open() ? s : nullptr;
}

}  // namespace

// ---- The screen ------------------------------------------------------------------

struct FeesExpensesScreen::Impl {
    Impl(FeesExpensesScreen& s, const FeeLayout& l) : self(s), layout(l) {}
    FeesExpensesScreen& self;
    const FeeLayout& layout;
    Sheet* grid = nullptr;
    forms::Label* title = nullptr;
    std::vector<forms::Label*> above;
    forms::Label* instruction = nullptr;
    forms::Label* net_of = nullptr;
    forms::Label* question = nullptr;
    forms::EditBoolean* yes = nullptr;
    forms::EditBoolean* no = nullptr;
    forms::CommandButton* save = nullptr;
    forms::CommandButton* close = nullptr;

    void build();
    void place_controls();
    FigureRows read_figures() const;
    void build_grid(const FigureRows& rows);
    void set_input_cell(int c, int r, int decimals, const char* max, const Figure* loaded);
    void set_grey_cell(int c, int r);
    bool is_value_col(int c) const { return c >= 1 && c <= layout.last_col && !layout.separator(c); }
    int partner_of(int c) const { return c <= layout.positions ? c + layout.pct_offset : c - layout.pct_offset; }

    void show_row(int r);
    void move_to(int c, int r);
    void on_change(int c, int r);
    void on_key_press(int& key);
    void on_key_down(int& key);
    void on_click(int c, int r);
    void on_leave_cell(int new_col, int new_row);
    void box_changed(forms::EditBoolean& box);
    // The answer the screen's layout stands for: "Yes" on the by-year one.
    void show_own_answer() {
        yes->set_value(layout.by_year);
        no->set_value(!layout.by_year);
    }
    void switch_layout();

    Figure figure(int r, int p) const;
    void write_rows(rt::TextWriter& out) const;
};

void FeesExpensesScreen::Impl::build() {
    forms::Form& f = self.form();
    f.set_max_button(false);
    title = &f.add<forms::Label>("Label1");
    title->set_caption(layout.caption_title);
    grid = &self.add_sheet("grid1");
    grid->set_tab_index(0);
    self.refocus_on(*grid);
    // Four rows and their columns fill the grid's place.
    grid->set_scroll_bars(grid::ScrollBars::None);
    grid->on_change = [this](int c, int r) { on_change(c, r); };
    grid->on_click = [this](int c, int r) { on_click(c, r); };
    grid->on_key_down = [this](int& key, int) { on_key_down(key); };
    grid->on_key_press = [this](int& key) { on_key_press(key); };
    grid->on_leave_cell = [this](int, int, int nc, int nr, bool&) { on_leave_cell(nc, nr); };
    for (const FeeLayout::AboveLabel& a : layout.above) {
        forms::Label& l = f.add<forms::Label>(a.name);
        l.set_caption(a.caption);
        if (a.bold) {
            forms::Font font;
            font.bold = true;
            font.size = 9.75;
            l.set_font(font);
        } else {
            l.set_alignment(forms::Alignment::Center);
        }
        above.push_back(&l);
    }
    instruction = &f.add<forms::Label>("Label2");
    instruction->set_word_wrap(true);
    net_of = &f.add<forms::Label>("Label3");
    net_of->set_caption(layout.net_of);
    question = &f.add<forms::Label>("Label7");
    question->set_caption(years_question);
    yes = &f.add<forms::EditBoolean>("fpBoolean1");
    yes->set_caption("Yes");
    no = &f.add<forms::EditBoolean>("fpBoolean2");
    no->set_caption("No");
    for (forms::EditBoolean* b : {yes, no}) {
        forms::EditBoolean* box = b;
        box->on_change = [this, box] { box_changed(*box); };
    }
    save = &self.add_save_button("Command2");
    close = &self.add_close_button("Command1");
    int tab = 1;
    for (forms::Control* c : std::initializer_list<forms::Control*>{yes, no, save, close}) c->set_tab_index(tab++);
}

void FeesExpensesScreen::Impl::place_controls() {
    forms::Form& f = self.form();
    const int screen_h = forms::screen().height();
    const int top = screen_h >= 11000 ? 1000 : (screen_h - 1500 - layout.height) / 2;
    f.move((forms::screen().width() - layout.width) / 2, top, layout.width, layout.height);
    // At least its place, and never smaller than its columns and rows with
    // the grid's frame: no row or column hides behind a scroll bar.
    double units_wide = 0, units_high = 0;
    for (int c = 0; c <= grid->max_cols(); ++c) units_wide += grid->col_width(c);
    for (int r = 0; r <= grid->max_rows(); ++r) units_high += grid->row_height(r);
    constexpr int kFrame = 90;
    const int grid_width =
        std::max(layout.grid_width, static_cast<int>(std::ceil(units_wide * grid::kTwipsPerWidthUnit)) + kFrame);
    const int grid_height =
        std::max(1640, static_cast<int>(std::ceil(units_high * grid::kTwipsPerHeightUnit)) + kFrame);
    const int grid_left = (layout.width - grid_width) / 2;
    title->move(240, 200, layout.width - 480, 300);
    grid->move(grid_left, 1000, grid_width, grid_height);
    int left = grid_left;
    for (size_t i = 0; i < above.size(); ++i) {
        const FeeLayout::AboveLabel& a = layout.above[i];
        left += a.gap;
        above[i]->move(left, 700, a.width, 285);
        left += a.width;
    }
    int y = 1000 + grid_height + 500;
    instruction->set_caption(bank_edition ? bank_instruction : credit_union_instruction);
    instruction->move(grid_left, y, grid_width, layout.instruction_height);
    y += layout.instruction_height + 200;
    net_of->move(grid_left, y, grid_width, 285);
    y += 285 + 200;
    question->move(grid_left, y, grid_width, 285);
    y += 285 + 100;
    yes->move(grid_left, y, 800, 285);
    no->move(grid_left + 800 + 500, y, 800, 285);
    save->move(layout.save_left, layout.height - layout.buttons_up, 1200, 400);
    close->move(layout.close_left, layout.height - layout.buttons_up, 1200, 400);
}

// The whole file is read before a row is built: a file that cannot be read
// leaves the screen closed rather than half filled.
FigureRows FeesExpensesScreen::Impl::read_figures() const {
    const char* name = *layout.load_tmp ? layout.converted_copy : layout.data_file;
    auto in = common::open_data_file_in(name);
    const FeeFigureRows read = read_fee_figures(in, layout.positions);
    FigureRows rows{};
    for (int r = 1; r <= kRows; ++r)
        for (int p = 1; p <= layout.positions; ++p) rows[r][p] = {read[r][p].dollars, read[r][p].value};
    return rows;
}

void FeesExpensesScreen::Impl::set_input_cell(int c, int r, int decimals, const char* max, const Figure* loaded) {
    grid->update(c, r, [&](Cell& cell) {
        cell.make_float(decimals, "0", max);
        if (loaded) cell.set_text(rt::str(loaded->value));
        cell.h_align = HAlign::Right;
        cell.back_color = grid::kWhite;
        cell.lock = false;
    });
}

// A typed digit turns this cell into the input cell: it stays unlocked.
void FeesExpensesScreen::Impl::set_grey_cell(int c, int r) {
    grid->update(c, r, [](Cell& cell) {
        cell.make_static();
        cell.set_text("");
        cell.h_align = HAlign::Center;
        cell.back_color = grid::kLightGrey;
        cell.lock = false;
    });
}

void FeesExpensesScreen::Impl::build_grid(const FigureRows& rows) {
    Sheet& g = *grid;
    g.set_max_cols(layout.last_col);
    g.set_max_rows(kRows);
    g.update(grid::Block{0, 0, layout.last_col, kRows}, [](Cell& c) { c = Cell(); });
    g.set_row_height(0, 24);
    for (int c = 0; c <= layout.last_col; ++c) {
        g.set_col_width(c, layout.headers[static_cast<size_t>(c)].width);
        g.update(c, 0, [&](Cell& cell) {
            cell = Cell::header();
            cell.make_static();
            cell.set_text(layout.headers[static_cast<size_t>(c)].text);
            cell.h_align = HAlign::Center;
            cell.word_wrap = true;
        });
    }
    static const char* const titles[] = {"", "Total Fee Income", "Total Other Income*", "Total Operating Expenses**"};
    for (int r = 1; r <= kRows; ++r) {
        const std::string t = r < kRows ? titles[r] : layout.provision_title;
        g.update(0, r, [&](Cell& cell) {
            cell.make_static();
            cell.set_text(rt::format(static_cast<Long>(r), "#0") + "  " + t);
            cell.h_align = HAlign::Left;
            cell.back_color = grid::kWhite;
            cell.lock = true;
        });
        for (int p = 1; p <= layout.positions; ++p) {
            const Figure& x = rows[r][p];
            if (x.dollars) {
                set_input_cell(layout.dollar_col(p), r, 0, kLoadedDollarMax, &x);
                set_grey_cell(layout.pct_col(p), r);
            } else {
                set_grey_cell(layout.dollar_col(p), r);
                set_input_cell(layout.pct_col(p), r, layout.pct_decimals, kPctMax, &x);
            }
        }
    }
    if (layout.by_year)
        g.update(grid::Block{7, 0, 7, kRows}, [](Cell& cell) {
            cell.make_static();
            cell.set_text("");
            cell.back_color = grid::kBlack;
            cell.lock = true;
        });
}

// ---- The current row ---------------------------------------------------------------

// The annualized screen shows the current row by its title cell, the by-year
// one by every white cell of the row.
void FeesExpensesScreen::Impl::show_row(int r) {
    Sheet& g = *grid;
    g.update(grid::Block{0, 1, 0, kRows}, [](Cell& c) { c.back_color = grid::kWhite; });
    if (layout.by_year) {
        highlight_grid_row(g, r);
    } else {
        g.set_back_color(0, r, grid::kYellow);
    }
}

void FeesExpensesScreen::Impl::move_to(int c, int r) {
    show_row(r);
    grid->set_active_cell(c, r);
}

void FeesExpensesScreen::Impl::on_click(int c, int r) {
    const int row = std::clamp(r, 1, kRows);
    int col = std::clamp(c, 1, layout.last_col);
    if (layout.separator(col)) col -= 1;
    move_to(col, row);
}

void FeesExpensesScreen::Impl::on_leave_cell(int new_col, int new_row) {
    // A negative column: the focus is leaving the grid.
    if (new_col < 0 || !layout.by_year) return;
    highlight_grid_row(*grid, std::clamp(new_row, 1, kRows));
}

void FeesExpensesScreen::Impl::on_key_down(int& key) {
    if (common::is_grid_plain_key(key)) return;
    Sheet& g = *grid;
    if (g.edit_mode()) {
        // The keys move between cells while a cell is edited too, but an
        // entry the cell refuses stays in its editor: the grid says so.
        std::string shown;
        const Cell& cell = g.cell(g.active_col(), g.active_row());
        if (!cell.accepts_entry(g.edit_text(), shown)) return;
        g.set_edit_mode(false);
    }
    int r = g.active_row();
    int c = std::clamp(g.active_col(), 1, layout.last_col);
    const int gap = layout.by_year ? 2 : 1;  // the separator is never the current cell
    switch (key) {
        case keys::Down: r = std::min(r + 1, kRows); break;
        case keys::Up: r = std::max(r - 1, 1); break;
        case keys::Left: c = c == layout.pct_col(1) ? c - gap : std::max(c - 1, 1); break;
        case keys::Right:
        case keys::Return: c = c == layout.positions ? c + gap : std::min(c + 1, layout.last_col); break;
        case keys::Home:
            r = 1;
            c = 1;
            break;
        case keys::End:
            r = kRows;
            c = layout.end_col;
            break;
        default: return;
    }
    key = 0;
    move_to(c, r);
}

// A digit or a point typed on the grey cell of a figure makes that cell the
// figure's input cell; its partner is emptied and greyed, so its figure goes.
void FeesExpensesScreen::Impl::on_key_press(int& key) {
    Sheet& g = *grid;
    const int c = g.active_col(), r = g.active_row();
    if (!is_value_col(c) || r < 1 || r > kRows || g.cell_type(c, r) != grid::CellType::StaticText) return;
    const bool dollars = c <= layout.positions;
    if (!g.open_number_entry_on_key(key, dollars ? 0 : layout.pct_decimals, "0", dollars ? kTypedDollarMax : kPctMax))
        return;
    g.update(c, r, [](Cell& cell) {
        cell.h_align = HAlign::Right;
        cell.back_color = grid::kWhite;
    });
    set_grey_cell(partner_of(c), r);
    self.set_changed();
}

void FeesExpensesScreen::Impl::on_change(int c, int r) {
    if (!part_open[layout.id]) return;  // what loading does marks nothing
    self.set_changed();
    // An emptied cell holds 0, so every figure of the file is a number.
    Sheet& g = *grid;
    g.set_text(c, r, rt::format(rt::val(g.text(c, r)), layout.change_pattern));
}

// ---- The layout switch -------------------------------------------------------------

void FeesExpensesScreen::Impl::box_changed(forms::EditBoolean& box) {
    if (!part_open[layout.id]) return;
    // Only ticking the box that answers for the other layout switches.
    forms::EditBoolean* leads_away = layout.by_year ? no : yes;
    if (&box != leads_away || !box.value()) return;
    switch_layout();
}

void FeesExpensesScreen::Impl::switch_layout() {
    const FeeLayout& to = layout.other();
    // The figures on screen carry over only when the other layout holds none.
    const bool carry = layout.other_is_empty();
    if (carry && !save_reporting("converted Part 5B figures", [this, &to] { layout.write_for_other(to.converted_copy); }))
        return;
    *to.load_tmp = carry;
    open_program_grid(to.window, maker(to));
    FeesExpensesScreen* target = open_screen_of(to);
    if (!target) return;
    target->set_changed();
    // One left open by a cancelled switch shows its own answer again.
    target->impl_->show_own_answer();
    // This screen closes once the box's own handler has returned, asking
    // first when it holds changes; a Cancel leaves both screens open.
    const std::string leaving = layout.window;
    forms::app().post([leaving] {
        if (GridBase* s = live_grid_of(leaving); s && s->is_open()) s->close();
    });
}

// ---- Writing -----------------------------------------------------------------------

Figure FeesExpensesScreen::Impl::figure(int r, int p) const {
    const Sheet& g = *grid;
    Figure f;
    f.dollars = g.cell_type(layout.dollar_col(p), r) == grid::CellType::Float;
    return f;
}

void FeesExpensesScreen::Impl::write_rows(rt::TextWriter& out) const {
    const Sheet& g = *grid;
    for (int r = 1; r <= kRows; ++r) {
        for (int p = 1; p <= layout.positions; ++p) {
            const bool dollars = figure(r, p).dollars;
            const std::string value = value_text(g, dollars ? layout.dollar_col(p) : layout.pct_col(p), r);
            if (layout.by_year)
                out.print(dollars ? "1 " : "0 ").zone().print(value).zone().print(" ");
            else
                out.print(dollars ? "1" : "0").zone().print(value);
        }
        if (layout.by_year) out.print(" ");
        out.end_line();
    }
}

// ---- Public face -------------------------------------------------------------------

FeesExpensesScreen::FeesExpensesScreen(const FeeLayout& layout)
    : GridBase(layout.window, layout.id, "Part 5:  INCOME SIMULATION INPUTS",
               {part5b_closing_question, "Part 5B cannot be opened:\n"}),
      impl_(std::make_unique<Impl>(*this, layout)) {
    impl_->build();
}
FeesExpensesScreen::~FeesExpensesScreen() = default;

const FeeLayout& FeesExpensesScreen::layout() const { return impl_->layout; }
grid::Sheet& FeesExpensesScreen::grid() { return *impl_->grid; }
forms::CommandButton& FeesExpensesScreen::save_button() { return *impl_->save; }
forms::CommandButton& FeesExpensesScreen::close_button() { return *impl_->close; }
forms::EditBoolean& FeesExpensesScreen::yes_box() { return *impl_->yes; }
forms::EditBoolean& FeesExpensesScreen::no_box() { return *impl_->no; }
forms::Label& FeesExpensesScreen::title() { return *impl_->title; }
forms::Label& FeesExpensesScreen::instruction() { return *impl_->instruction; }
forms::Label& FeesExpensesScreen::net_of_note() { return *impl_->net_of; }
forms::Label& FeesExpensesScreen::question() { return *impl_->question; }

void FeesExpensesScreen::load_screen() {
    Impl& x = *impl_;
    const FigureRows rows = x.read_figures();
    x.build_grid(rows);
    x.place_controls();
    x.show_own_answer();
    x.show_row(1);
    x.grid->set_active_cell(1, 1);
}


bool FeesExpensesScreen::write_for_save() {
    return save_reporting("Part 5B figures", [this] { save_to(impl_->layout.data_file); });
}


void FeesExpensesScreen::save_to(const std::string& file_name) {
    rt::SaveUnit unit;
    impl_->write_rows(unit.add(common::open_data_file_out(file_name)));
    // The layout marker last: it says which of the two files is in force.
    unit.add(common::open_data_file_out(kLayoutFile)).write_line(impl_->layout.layout_digit);
    unit.commit();
}

void FeesExpensesScreen::save_print_copy(const std::string& file_name) const {
    auto out = common::open_data_file_out(file_name);
    impl_->write_rows(out);
    out.close();
}

void FeesExpensesScreen::write_converted(const std::string& file_name) const {
    const Impl& x = *impl_;
    const Sheet& g = *x.grid;
    auto out = common::open_data_file_out(file_name);
    for (int r = 1; r <= kRows; ++r) {
        const bool dollars = x.figure(r, 1).dollars;
        const std::string value = value_text(g, dollars ? x.layout.dollar_col(1) : x.layout.pct_col(1), r);
        out.print(dollars ? "1" : "0").zone().print(value);
        // To the by-year form: years 1 to 5 at 0, in the row's unit.
        if (!x.layout.by_year) out.zone().print(dollars ? " 1 0 1 0 1 0 1 0 1 0" : " 0 0 0 0 0 0 0 0 0 0");
        out.end_line();
    }
    out.close();
}

// ---- The program's screens ------------------------------------------------------------

FeesExpensesScreen* fees_expenses_screen(const FeeLayout& layout) {
    return dynamic_cast<FeesExpensesScreen*>(program_grid_of(layout.window));
}

void open_fees_expenses(const FeeLayout& layout) { open_program_grid(layout.window, maker(layout)); }

void destroy_fees_expenses() {
    for (const FeeLayout* l : both_layouts) destroy_program_grid(l->window);
}

bool stored_fee_figures_zero(const FeeLayout& layout) {
    try {
        auto in = common::open_data_file_in(layout.data_file);
        const FeeFigureRows rows = read_fee_figures(in, layout.positions);
        for (int r = 1; r <= kRows; ++r)
            for (int p = 1; p <= layout.positions; ++p)
                // Half a thousand dollars (or half a percent) is a figure: 0.5
                // counts, whatever rounding half to even would make of it.
                if (std::fabs(rows[r][p].value) >= 0.5f) return false;
    } catch (const rt::RuntimeError&) {
        // A file missing or damaged holds no figure to carry over.
    }
    return true;
}

bool part5b1_zero() { return stored_fee_figures_zero(annualized_fee_layout()); }
bool part5b2_zero() { return stored_fee_figures_zero(by_year_fee_layout()); }

void write_pt_5b_as_alt(const std::string& file_name) {
    if (FeesExpensesScreen* s = open_screen_of(annualized_fee_layout())) s->write_converted(file_name);
}

void write_pt_5b_alt_as_first(const std::string& file_name) {
    if (FeesExpensesScreen* s = open_screen_of(by_year_fee_layout())) s->write_converted(file_name);
}

void save_pt_5b(const std::string& file_name) {
    if (FeesExpensesScreen* s = open_screen_of(annualized_fee_layout())) s->save_to(file_name);
}

void save_pt_5b_alt(const std::string& file_name) {
    if (FeesExpensesScreen* s = open_screen_of(by_year_fee_layout())) s->save_to(file_name);
}

namespace {

ScreenModule module_of(const FeeLayout& layout, void (*writer)(const std::string&)) {
    ScreenModule m = grid_base_module(layout.window, maker(layout));
    m.writer = [writer](const std::string& file_name, Integer&) { writer(file_name); };
    m.print_writer = [&layout](const std::string& file_name, Integer&) {
        if (FeesExpensesScreen* s = open_screen_of(layout)) s->save_print_copy(file_name);
    };
    return m;
}

}  // namespace

ScreenModule fees_expenses_module() { return module_of(annualized_fee_layout(), save_pt_5b); }
ScreenModule fees_expenses_2_module() { return module_of(by_year_fee_layout(), save_pt_5b_alt); }

// The screen goes with the rest of the program-wide state between tests.
namespace {
const bool fees_expenses_reset_registered = rt::register_state_reset("fees expenses", [] { destroy_fees_expenses(); });
}  // namespace

}  // namespace tessaly::alm
