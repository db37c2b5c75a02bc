/*
 * Runs the screen on which reports are ticked, printed as one packet and kept as named sets. A
 * set's number ties its name in the list to its selection file, so names and files have to move
 * together. Loading fills the title tables, reads the list of sets and turns the current set's
 * file into ticks on two grids; report_set turns the grids back into the vectors that printing and
 * saving take. The flags loading_ and list_loads_ keep the screen's own updates from counting as
 * the user's, and part_changed decides whether there is something to save on closing.
 */
#include "almgui/output/report_sets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "almgui/core/closing_prompt.h"
#include "almgui/core/held_screen.h"
#include "almgui/core/messages.h"
#include "almgui/core/window_registry.h"
#include "almgui/output/packet_pdf.h"
#include "almgui/output/print_settings.h"
#include "almgui/output/report_printing.h"
#include "common/work_lock.h"
#include "common/data_files.h"
#include "common/select_printer.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

// The tables are indexed by report number from 1, with entry 0 left blank, so 51 entries have room
// for 50 reports.
std::array<std::string, 51> alm_report_titles;
std::array<std::string, 51> alm_report_files;
std::array<std::string, 51> input_report_titles;
std::array<std::string, 51> input_report_files;
// An index into report_set_names, from 0 to last_report_set; it also picks the selection file.
Integer current_report_set = 0;
// The highest set number in use, not a count: 0 means that Default is the one set there is.
Integer last_report_set = 0;
std::array<std::string, max_report_sets> report_set_names;

namespace {

constexpr const char* kQuestion = "Do you wish to save the changes in\nReport selections?";

// One report in both wordings; file is the base name, to which the packet code adds ".rpt".
struct Title {
    const char* file;
    const char* cu;
    const char* bank;  // nullptr: as the credit-union title
};

// clang-format off
const std::vector<Title>& alm_reports() {
    // The order carries meaning: the first row becomes entry 1, and a saved selection knows its
    // reports by position alone. A report put in the middle would shift the ticks of those after
    // it in the files already saved. Entry 26, finshort, is the first below the heading row and
    // stands on grid row 27.
    static const std::vector<Title> rows = {
        {"header", "Cover Page", nullptr},
        {"contents", "Table of Contents", nullptr},
        {"almexec", "ALM Executive Summary", nullptr},
        {"nmdvalue", "Non-Maturity Share Premium Report", "Non-Maturity Deposit Premium Report"},
        {"almassum", "ALM Assumptions Report", nullptr},
        {"almterms", "ALM Terminology & Definitions", nullptr},
        {"finpct", "Financial Statement (with % of Assets)", nullptr},
        {"finnw", "Financial Statement  (with % of NW)", nullptr},
        {"frinvm", "Fixed-Rate Investments by Maturity/Call", nullptr},
        {"frinvms", "Shocked Fixed-Rate Investments by Maturity/Call", nullptr},
        {"vrinvm", "VR Investments by Maturity", nullptr},
        {"certm", "Member & IRA Certificates Distribution", "Certificates Maturity Distribution"},
        {"borrm", "Borrowed Funds by Maturity/Call", nullptr},
        {"multi3", "3-Year Income Simulation Report (Shocked)", nullptr},
        {"multip", "5-Yr Income Simulation Report (2-Page) (Shocked)", nullptr},
        {"multi3z", "3-Year Income Simulation Report (No Rate Change)", nullptr},
        {"multipz", "5-Yr Income Simulation Report (2-Page) (No Rate Change)", nullptr},
        {"alminkr", "3-Year Simulated Key Ratios Report", nullptr},
        {"almavgmr", "Average Life/Prepayment/Yield Report", nullptr},
        {"alminsca", "Schedule A Report", nullptr},
        {"almfmv", "Current Market Value Report", nullptr},
        {"almshock", "Shocked Market Value Report", nullptr},
        {"almcash", "Liquidity Report", nullptr},
        {"almcashs", "Shocked Liquidity Report", nullptr},
        {"stress", "Contingency Funding Stress Test Report", nullptr},
        {"finshort", "Condensed Financial Statement", nullptr},
        {"almmulti", "5-Yr Income Simulation Report (1-Page) (Shocked)", nullptr},
        {"almmultz", "5-Yr Income Simulation Report (1-Page) (No Rate Change)", nullptr},
        {"vrinvms", "Shocked VR Investments by Maturity", nullptr},
        {"certms", "Shocked Member & IRA Certificates Distribution", "Shocked Certificates Maturity Distribution"},
        {"borrms", "Shocked Borrowed Funds by Maturity/Call", nullptr},
        {"alminmo", "Shocked Monthly NII Report", nullptr},
        {"alminmoz", "No Shock Monthly NII Report", nullptr},
        {"almgap", "Gap Report", nullptr},
        {"almgaps", "Shocked Gap Report", nullptr},
        {"almrisk", "Risk Weight Report", nullptr},
    };
    return rows;
}

const std::vector<Title>& input_reports() {
    // Position counts here as in the ALM table. The last two rows belong to the bank edition,
    // whose grid has 24 rows instead of 22. File names and part numbers part ways near the end:
    // almpt13c is Part 13 and almpt13 is Part 14.
    static const std::vector<Title> rows = {
        {"almpt1a", "Part 1A-FR Bonds & CDs", "Part 1A-FR Bonds Inputs"},
        {"almpt1b", "Part 1B-FR MBS & CMOs", "Part 1B-FR Mtg & Asset-Backed"},
        {"almpt1c", "Part 1C-VR O/N,Bonds,CDs", "Part 1C-VR Overnight, Bonds"},
        {"almpt1d", "Part 1D-VR MBS & CMOs", "Part 1D-VR Mtg & Asset-Backed"},
        {"almpt1e", "Part 1E-FR Member Business Loan Portfolios", "Part 1E-FR Commercial Loan Portfolios"},
        {"almpt1f", "Part 1F-VR Member Business Loan Portfolios", "Part 1F-VR Commercial Loan Portfolios"},
        {"almpt1g", "Part 1G-FR Individual MBLs", "Part 1G-FR Indvidual Commercial Loans "},
        {"almpt1h", "Part 1H-VR Individual MBLs", "Part 1H-VR Individual Commercial Loans"},
        {"almpt2", "Part 2-Borrowed Funds", nullptr},
        {"almpt3", "Part 3-Member Certificate Distribution", "Part 3-Certificate Distribution"},
        {"almpt4", "Part 4-Financial Statement", nullptr},
        {"almpt5", "Part 5-Income Simulation Inputs", nullptr},
        {"almpt6", "Part 6-FR Loan Parameters", nullptr},
        {"almpt7", "Part 7-VR Loan Parameters", nullptr},
        {"almpt8", "Part 8-Prepayment Modes", nullptr},
        {"almpt9", "Part 9-Seasonality Modes", nullptr},
        {"almpt10", "Part 10-Other Parameters", nullptr},
        {"almpt11", "Part 11-Other NEV Settings", nullptr},
        {"almp12a1", "Part 12A-Decay Rate Computations(yrs 1-8)", nullptr},
        {"almp12a2", "Part 12A-Decay Rate Computations(yrs 9-15)", nullptr},
        {"almpt12b", "Part 12B-NMS Valuation Parameters", "Part 12B-NMD Valuation Parameters"},
        {"almpt13c", "Part 13-Contingency Funding Stress Test Inputs", nullptr},
        {"almpt13", "Part 14-Tax & Valuation Inputs", nullptr},
        {"almpt14", "Part 15-Risk Weights for Cash & Other Assets", nullptr},
    };
    return rows;
}
// clang-format on

// The report a row of the ALM grid shows; 0 for the section row.
int alm_report_of_row(int row) { return row < kHeadingRow ? row : row == kHeadingRow ? 0 : row - 1; }

// Gives back the raw lines of a set's selection file. A set without a file gives no lines, which
// saved_report_set turns into a set with nothing ticked.
std::vector<std::string> selection_lines(int set_number) {
    std::vector<std::string> lines;
    try {
        const std::string path = rt::resolve_path(program_folder, report_selection_file(set_number));
        if (!rt::exists_file(path)) return lines;
        rt::TextReader in(path);
        while (!in.eof()) lines.push_back(in.line_input());
    } catch (const rt::RuntimeError&) {
        // Read as far as it goes; the rest is unticked.
    }
    return lines;
}

// Uses up one line for each call, so it has to be called once per check box, in the order the file
// was written. When the lines run out the answer is unticked. Text that is no number reads as 0
// and is unticked as well, while a nonzero number such as 2 counts as ticked.
bool line_ticked(const std::vector<std::string>& lines, size_t& next) {
    if (next >= lines.size()) return false;
    return std::strtol(lines[next++].c_str(), nullptr, 10) != 0;
}

// Copies the program-wide tables as they stand, so fill_report_tables has to have run for the
// edition, or the titles and file names come out blank.
void fill_set_vectors(ReportSet& set) {
    set.alm_titles.assign(alm_report_titles.begin(), alm_report_titles.end());
    set.alm_files.assign(alm_report_files.begin(), alm_report_files.end());
    set.input_titles.assign(input_report_titles.begin(), input_report_titles.end());
    set.input_files.assign(input_report_files.begin(), input_report_files.end());
}

void set_tick(grid::Sheet& g, int row, bool ticked) {
    g.update(1, row, [ticked](grid::Cell& c) {
        // The value "1" or "0" is what tick_of reads back later; the "Yes" is just the text shown
        // beside the box.
        c.make_check_box();
        c.set_value(ticked ? "1" : "0");
        c.set_text(ticked ? "Yes" : "");
    });
}

// The title column gives way to the grid's vertical scroll bar: at their
// full widths the two columns are a few pixels wider than the grid beside
// it, so the grid would scroll sideways, and every change of the current
// cell (a tick, Clear Selections) would move the tick column and cut its
// heading.
constexpr int kScrollBarTwips = 330;
// Gives the wanted width or the room left beside the tick column, whichever is less, rounded down
// to a tenth so that rounding cannot bring the overflow back. With 43.27 units of room a wish for
// 45 becomes 43.2; with 50 units of room it stays 45.
double title_width_that_fits(const grid::Sheet& g, double title_units, double tick_units) {
    const double room = (g.width() - kScrollBarTwips) / grid::kTwipsPerWidthUnit - tick_units;
    return std::min(title_units, std::floor(room * 10) / 10);
}

// The cell's type is asked before its value, because the heading row's cell is static and must
// come out as no check box rather than as unticked.
ReportTick tick_of(const grid::Sheet& g, int row) {
    if (g.cell_type(1, row) != grid::CellType::CheckBox) return ReportTick::NoCheckBox;
    return g.value(1, row) == "1" ? ReportTick::Ticked : ReportTick::Unticked;
}

std::string program_file(const char* name) { return rt::resolve(program_folder, name); }

std::string selection_path(int set_number) {
    return rt::resolve_path(program_folder, report_selection_file(set_number));
}

using Held = HeldScreen<ReportSetsScreen, Screen::Reports>;

}  // namespace

void fill_report_tables(bool bank) {
    // The tables are emptied first, so that no entry of the other edition outlives a change from
    // 24 input reports to 22.
    alm_report_titles.fill("");
    alm_report_files.fill("");
    input_report_titles.fill("");
    input_report_files.fill("");
    const auto& alm = alm_reports();
    // The ALM table gets its 36 reports in either edition; the grid's row count decides whether
    // the last one is shown.
    for (size_t i = 0; i < alm.size(); ++i) {
        alm_report_titles[i + 1] = bank && alm[i].bank ? alm[i].bank : alm[i].cu;
        alm_report_files[i + 1] = alm[i].file;
    }
    const auto& input = input_reports();
    // The input table stops at the edition's row count, so this count must not exceed the number
    // of rows in input_reports.
    const size_t inputs = static_cast<size_t>(input_grid_rows(bank));
    for (size_t i = 0; i < inputs; ++i) {
        input_report_titles[i + 1] = bank && input[i].bank ? input[i].bank : input[i].cu;
        input_report_files[i + 1] = input[i].file;
    }
}

// The heading takes one row, so 37 rows show entries 1 to 36, while 36 rows end at entry 35 and
// leave out the risk weight report.
int alm_grid_rows(bool bank) { return bank ? 37 : 36; }
int input_grid_rows(bool bank) { return bank ? 24 : 22; }

// Puts the list back to the single set Default before it looks at the file, so a refusal still
// leaves a list that can be used. The callers here rely on that: load and report_set_to_print
// ignore the result and carry on with Default.
bool read_report_set_list() {
    current_report_set = 0;
    last_report_set = 0;
    report_set_names.fill("");
    report_set_names[0] = "Default";
    try {
        // The two counts are whole numbers each on its line, and every set the
        // last index counts has its name: a file that is not so is refused.
        // The program ends every line it writes: a last line without its end
        // was cut short, a set's name with it.
        const std::string bytes = rt::read_whole_file(program_file(report_sets_file));
        if (bytes.empty() || (bytes.back() != '\n' && bytes.back() != '\r')) return false;
        rt::TextReader in = rt::TextReader::from_bytes(bytes, program_file(report_sets_file));
        const long current = in.long_strict(rt::TextReader::Span::Line);
        in.end_of_line_strict();
        const long last = in.long_strict(rt::TextReader::Span::Line);
        in.end_of_line_strict();
        // The last index also bounds the name array: a last of 2 calls for three names and allows
        // 0, 1 or 2 as the current set.
        if (last < 0 || last >= max_report_sets || current < 0 || current > last) return false;
        // The names are gathered aside first; an error halfway leaves through the catch with the
        // program-wide list still at Default.
        std::array<std::string, max_report_sets> names{};
        for (long i = 0; i <= last; ++i) names[static_cast<size_t>(i)] = in.line_input();
        for (long i = 0; i <= last; ++i) report_set_names[static_cast<size_t>(i)] = names[static_cast<size_t>(i)];
        current_report_set = static_cast<Integer>(current);
        last_report_set = static_cast<Integer>(last);
        return true;
    } catch (const rt::RuntimeError&) {
        return false;
    }
}

// Writes the current number, the last number and then last_report_set + 1 names, one to a line,
// which is the order read_report_set_list expects.
void save_report_set_list() {
    rt::TextWriter out(program_file(report_sets_file));
    out.print(current_report_set).end_line();
    out.print(last_report_set).end_line();
    for (int i = 0; i <= last_report_set; ++i) out.write_line(report_set_names[static_cast<size_t>(i)]);
    out.close();
}

// Builds a set from its file without the screen. The lines are matched to rows by order alone, so
// the rows have to be walked just as save_report_selection wrote them: the ALM grid first, then
// the input grid.
ReportSet saved_report_set(int set_number, bool bank) {
    ReportSet set;
    fill_set_vectors(set);
    const std::vector<std::string> lines = selection_lines(set_number);
    size_t next = 0;
    for (int row = 1; row <= alm_grid_rows(bank); ++row) {
        if (row == kHeadingRow) {
            set.alm_rows.push_back(ReportTick::NoCheckBox);
            continue;
        }
        set.alm_rows.push_back(line_ticked(lines, next) ? ReportTick::Ticked : ReportTick::Unticked);
    }
    for (int row = 1; row <= input_grid_rows(bank); ++row)
        set.input_rows.push_back(line_ticked(lines, next) ? ReportTick::Ticked : ReportTick::Unticked);
    return set;
}

// ---- The screen ------------------------------------------------------------------

ReportSetsScreen::ReportSetsScreen() { build(); }

ReportSetsScreen::~ReportSetsScreen() {
    // The handler holds a pointer to this object, so it is taken off before the form goes;
    // otherwise a late unload could ask its closing question on a screen that is being destroyed.
    if (form_) form_->on_unload = nullptr;
}

// Makes the controls and ties them to their handlers, once for each screen object. Sizes, places
// and texts that depend on the edition are left to load, which the form calls through on_load.
void ReportSetsScreen::build() {
    form_ = std::make_unique<forms::Form>("Reports", forms::FormKind::MdiChild);
    forms::Form& f = *form_;
    f.set_link_topic(help_key_of("Reports"));
    f.set_caption("Printed Reports");
    auto& frame = f.add<forms::Frame>("Frame1");
    grid1_ = &f.add<grid::Sheet>("Grid1");
    grid2_ = &f.add<grid::Sheet>("Grid2");
    auto& label = f.add<forms::Label>("Label1");
    label.set_caption("Select Report Set:");
    list1_ = &f.add<forms::ListBox>("List1");
    struct ButtonRow {
        const char* name;
        const char* caption;
        bool three_d;
    };
    for (const ButtonRow& b : {ButtonRow{"Command1", "&Print Reports", false}, ButtonRow{"Command8", "Print to PD&F", false},
                               ButtonRow{"Command2", "&Close", false}, ButtonRow{"Command6", "&Clear Selections", false},
                               ButtonRow{"Command3", "&Save Selections", true},
                               ButtonRow{"Command4", "&Name New Report Set", true},
                               ButtonRow{"Command5", "&Delete Report Set", false}}) {
        // The two button classes share no caption setter here, so each branch sets its own and
        // passes the control on by its base class to be put in the frame. Command3 and Command4
        // are the 3D ones, which is why the rest of the code fetches them with button3d.
        forms::Control* c = nullptr;
        if (b.three_d) {
            auto& button = f.add<forms::ThreeDButton>(b.name);
            button.set_caption(b.caption);
            c = &button;
        } else {
            auto& button = f.add<forms::CommandButton>(b.name);
            button.set_caption(b.caption);
            c = &button;
        }
        c->set_container(&frame);
    }
    text1_ = &f.add<forms::EditText>("fpText1");
    for (forms::Control* c : std::initializer_list<forms::Control*>{grid1_, grid2_, &label, list1_, text1_})
        c->set_container(&frame);

    button("Command1").on_click = [this] { print_reports(); };
    button("Command8").on_click = [] { show_report_sets_pdf(); };
    button("Command2").on_click = [this] { form_->unload(); };
    button("Command6").on_click = [this] { clear_selections(); };
    button3d("Command3").on_click = [this] { save_selections(); };
    button3d("Command4").on_click = [this] { name_new_set(); };
    button("Command5").on_click = [this] { delete_report_set(); };
    list1_->on_click = [this] { list_clicked(); };
    // Return does not take the name itself. It swallows the key and moves the focus to the grid
    // used last, and the lost focus then calls name_entered, so Return and a click elsewhere end
    // the naming in the same way.
    text1_->on_key_press = [this](int& key) {
        if (key != forms::keys::Return) return;
        key = 0;
        grid::Sheet* back = last_grid_ == "Grid2" ? grid2_ : grid1_;
        back->set_focus();
    };
    text1_->on_lost_focus = [this] { name_entered(); };
    for (grid::Sheet* g : {grid1_, grid2_}) {
        g->on_change = [this, g](int col, int row) { tick_clicked(*g, col, row); };
        g->on_click = [this, g](int, int) { last_grid_ = g == grid1_ ? "Grid1" : "Grid2"; };
        g->on_key_up = [g](int& key, int) {
            if (key != forms::keys::Return || g->active_col() != 1) return;
            const int row = g->active_row();
            // The heading row's cell is static and has nothing to toggle.
            if (g->cell_type(1, row) != grid::CellType::CheckBox) return;
            // Toggles the box only: the "Yes" and the changed mark stay.
            g->set_value(1, row, g->value(1, row) == "1" ? "0" : "1");
        };
        // Colours the heading cell of the tick column to show which of the two grids has the
        // focus.
        g->on_got_focus = [g] { g->set_back_color(1, 0, grid::kGreen); };
        g->on_lost_focus = [g] { g->set_back_color(1, 0, grid::kWhite); };
    }
    f.on_load = [this] { load(); };
    f.on_unload = [this](bool& cancel) { unload(cancel); };
}

// On a screen too short for the window as laid (the bank edition's is 800
// pixels high), the window takes the height the main window has for it and
// the grids give up the difference: their rows scroll, and the buttons under
// them stay whole in view. A room too small even for that leaves the rest to
// the window's scroll bars.
void ReportSetsScreen::fit_to_room() {
    const forms::Backend* backend = forms::app().backend();
    // Without a backend the room is 0, and the layout is left as load made it.
    const int room = backend ? backend->child_room_height() : 0;
    if (room <= 0 || form_->height() <= room) return;
    form_->set_height(room);
    constexpr int kLeastGridHeight = 2500, kMargin = 300;
    // How far the button line with its margin reaches below the window's inner height. With the
    // buttons at 9750, 400 high, and an inner height of 9000 this is 9750 + 400 + 300 - 9000 =
    // 1450, so a grid of 9500 shrinks to 8050 and the buttons move up to 8300.
    const int below = button("Command1").top() + button("Command1").height() + kMargin - form_->scale_height();
    const int cut1 = std::min(below, grid1_->height() - kLeastGridHeight);
    if (cut1 <= 0) return;
    grid1_->set_height(grid1_->height() - cut1);
    for (const char* name : {"Command1", "Command8", "Command2"}) button(name).set_top(button(name).top() - cut1);
    // The column beside the buttons ends on their line: the grid above it
    // gives up what the column runs below that.
    const int bottom = button("Command1").top() + button("Command1").height();
    // Measured after the buttons have moved. In the same example they now end at 8700 and the name
    // box ends at 8800 + 315 = 9115, so the second grid and the controls under it give up 415. The
    // least grid height caps this cut as it does the first.
    const int cut2 = std::min(text1_->top() + text1_->height() - bottom, grid2_->height() - kLeastGridHeight);
    if (cut2 <= 0) return;
    grid2_->set_height(grid2_->height() - cut2);
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &form_->get<forms::Label>("Label1"), list1_, &button("Command5"), &button("Command6"),
             &button3d("Command3"), &button3d("Command4"), text1_})
        c->set_top(c->top() - cut2);
}

// Lays the window out and fills it; the order of the steps counts. The grids need their size
// before the title widths are worked out, the tables must be full before titles are shown, and the
// list of sets must be read before load_report_set uses the current number.
void ReportSetsScreen::load() {
    const bool bank = bank_edition;
    grid1_->move(0, 100, 6450, bank ? 9850 : 9500);
    grid2_->move(6650, 100, 5500, bank ? 6300 : 5800);
    form_->get<forms::Label>("Label1").move(6650, grid2_->top() + grid2_->height() + 200, 2000, 255);
    list1_->move(6650, form_->get<forms::Label>("Label1").top() + 400, 2400, 225);
    button("Command5").move(6650, 8500, 2400, 400);
    const int right_col = 6650 + 2000 + 500;
    button("Command6").move(right_col, form_->get<forms::Label>("Label1").top(), 2300, 400);
    button3d("Command3").move(right_col, button("Command6").top() + 900, 2300, 400);
    button3d("Command4").move(right_col, button3d("Command3").top() + 900, 2300, 400);
    text1_->move(right_col, button3d("Command4").top() + 900, 2300, 315);
    const int buttons_top = bank ? 10200 : 9750;
    button("Command1").move(200, buttons_top, 1800, 400);
    button("Command8").move(2200, buttons_top, 1800, 400);
    button("Command2").move(4200, buttons_top, 1800, 400);
    // The second grid's right edge plus a margin: 6650 + 5500 + 500 = 12650 twips in both
    // editions.
    const int width = grid2_->left() + grid2_->width() + 500;
    form_->move((forms::screen().width() - width) / 2, 0, width, bank ? 12000 : 10950);
    // Has to come after the controls are placed, since it moves them from where they stand, and
    // before the frame takes its height from the form.
    fit_to_room();
    form_->get<forms::Frame>("Frame1").move(0, 0, width, form_->height() - 400);

    for (grid::Sheet* g : {grid1_, grid2_}) g->set_max_cols(1);
    // These counts must be the ones saved_report_set uses, because load_report_set looks up a
    // saved tick for each grid row without checking the range.
    grid1_->set_max_rows(alm_grid_rows(bank));
    grid2_->set_max_rows(input_grid_rows(bank));
    fill_report_tables(bank);
    grid1_->set_col_width(0, title_width_that_fits(*grid1_, 45, 8));
    grid1_->set_col_width(1, 8);
    grid2_->set_col_width(0, title_width_that_fits(*grid2_, 37, 8));
    grid2_->set_col_width(1, 8);
    grid1_->set_text(0, 0, "PRIMARY ALM REPORTS");
    grid2_->set_text(0, 0, "MODEL PARAMETERS");
    for (grid::Sheet* g : {grid1_, grid2_}) g->set_text(1, 0, "    Print?");
    part_changed[Screen::Reports] = false;

    read_report_set_list();
    // While this is off, list_clicked returns early, so filling the list and marking the current
    // name do not load the set again.
    list_loads_ = false;
    load_report_set();
    refill_list();
    for (int i = 0; i < list1_->list_count(); ++i)
        if (list1_->list(i) == report_set_names[static_cast<size_t>(current_report_set)]) {
            list1_->set_list_index(i);
            break;
        }
    set_save_buttons(false);
    text1_->set_visible(false);
    list_loads_ = true;
    loading_ = false;
    part_open[Screen::Reports] = true;
    part_changed[Screen::Reports] = false;
}

void ReportSetsScreen::refill_list() {
    // The caller may have switched list loading off already, so the old value is put back instead
    // of a plain true.
    const bool keep = list_loads_;
    list_loads_ = false;
    list1_->clear();
    // One line for each name up to a limit, with the 195 taken off at the end making up for the
    // first name. Three names give 225 + 3 * 195 - 195 = 615; from nine names on the height stays
    // at 1785.
    int height = 225;
    for (int i = 0; i <= last_report_set; ++i) {
        if (report_set_names[static_cast<size_t>(i)].empty()) continue;
        list1_->add_item(report_set_names[static_cast<size_t>(i)]);
        if (height < 1900) height += 195;
    }
    list1_->set_height(height - 195);
    list_loads_ = keep;
}

void ReportSetsScreen::load_report_set() {
    // Keeps tick_clicked from taking the ticks set below for the user's own changes.
    loading_ = true;
    form_->set_caption("Printed Reports - " + report_set_names[static_cast<size_t>(current_report_set)]);
    const ReportSet saved = saved_report_set(current_report_set, bank_edition);
    for (int row = 1; row <= grid1_->max_rows(); ++row) {
        if (row == kHeadingRow) {
            grid1_->update(0, row, [](grid::Cell& c) { c.set_text("ANCILLARY ALM REPORTS"); });
            grid1_->update(1, row, [](grid::Cell& c) {
                // A static cell is what makes tick_of answer that this row has no check box, so
                // that neither the count nor the packet takes it for a report.
                c.make_static();
                c.set_text("");
            });
            continue;
        }
        // Below the heading the table entry is one less than the row, but the saved tick is still
        // found by row, because alm_rows holds a place for the heading.
        grid1_->set_text(0, row, " " + alm_report_titles[static_cast<size_t>(alm_report_of_row(row))]);
        set_tick(*grid1_, row, saved.alm_rows[static_cast<size_t>(row - 1)] == ReportTick::Ticked);
    }
    for (int row = 1; row <= grid2_->max_rows(); ++row) {
        grid2_->set_text(0, row, "    " + input_report_titles[static_cast<size_t>(row)]);
        set_tick(*grid2_, row, saved.input_rows[static_cast<size_t>(row - 1)] == ReportTick::Ticked);
    }
    loading_ = false;
}

// Takes the ticks as they stand on the screen, saved or not. Both printing and saving go through
// here.
ReportSet ReportSetsScreen::report_set() const {
    ReportSet set;
    fill_set_vectors(set);
    for (int row = 1; row <= grid1_->max_rows(); ++row) set.alm_rows.push_back(tick_of(*grid1_, row));
    for (int row = 1; row <= grid2_->max_rows(); ++row) set.input_rows.push_back(tick_of(*grid2_, row));
    return set;
}

void ReportSetsScreen::set_save_buttons(bool on) {
    button3d("Command3").set_enabled(on);
    button3d("Command4").set_enabled(on);
}

void ReportSetsScreen::tick_clicked(grid::Sheet& g, int col, int row) {
    if (col != 1 || g.cell_type(col, row) != grid::CellType::CheckBox) return;
    // Comes before the changed mark and the save buttons, so a set that is being loaded does not
    // look edited.
    if (loading_) return;
    part_changed[Screen::Reports] = true;
    set_save_buttons(true);
    g.set_text(col, row, g.value(col, row) != "0" ? "Yes" : "");
    last_grid_ = &g == grid1_ ? "Grid1" : "Grid2";
}

// Writes the ticks into the current set's file and then the list. If the first step throws, the
// list is not written. The result tells the save button and the closing question whether they may
// go on.
bool ReportSetsScreen::write_selection() {
    return save_reporting("report selection", [this] {
        save_report_selection(report_set(), current_report_set);
        save_report_set_list();
    });
}

void ReportSetsScreen::save_selections() {
    // After a failure the changed mark and the save buttons stay as they were, so the save can be
    // tried again.
    if (!write_selection()) return;
    part_changed[Screen::Reports] = false;
    set_save_buttons(false);
    text1_->set_visible(false);
    if (last_grid_ == "Grid1") grid1_->set_focus();
    if (last_grid_ == "Grid2") grid2_->set_focus();
}

void ReportSetsScreen::print_reports() {
    // The lock is held until the function returns, so it covers both the writing of the packet and
    // its printing.
    const auto work = common::take_work_lock(app_title);
    if (!work) return;
    const std::string packet = common::next_temp_file_name();
    // The packet is made from the ticks on the screen, so unsaved changes are printed too.
    const int chosen = write_report_packet(packet, report_set());
    const std::string path = rt::resolve(program_folder, packet);
    // A choice that produces no page (the contents row alone without page
    // numbering) is nothing to print either.
    if (chosen == 0 || !rt::exists_file(path) || rt::file_length(path) == 0) {
        if (rt::exists_file(path)) rt::remove_file(path);
        dialogs::msgbox(no_reports_message, dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return;
    }
    print_report_file(packet, common::print_to_pdf_way_out);
}

void ReportSetsScreen::name_new_set() {
    // The question mark stands for a name not yet given: name_entered takes it, like an empty box,
    // as giving up.
    text1_->set_text("?");
    text1_->set_visible(true);
    // Has to be on before the box can lose the focus, because name_entered does nothing while it
    // is off.
    naming_ = true;
    text1_->set_focus();
}

// Decides what becomes of the typed name once the box loses the focus. Where the naming is given
// up, naming_ goes off before the box is hidden, so that a further loss of focus finds nothing to
// do.
void ReportSetsScreen::name_entered() {
    if (!naming_) return;
    std::string name = text1_->text();
    if (name.empty()) {
        naming_ = false;
        return text1_->set_visible(false);
    }
    // Counts on a line end of two characters, a carriage return and a line feed: "Q1" with its
    // line end is four long and is cut back to two. A line feed alone leaves an empty name.
    if (name.back() == '\n') name.resize(name.size() >= 2 ? name.size() - 2 : 0);
    if (name == "?" || name.empty()) {
        naming_ = false;
        return text1_->set_visible(false);
    }
    if (dialogs::msgbox("Do you wish to save the selections as \n" + name + "?", dialogs::Buttons::OKCancel,
                        dialogs::Icon::None, app_title) != dialogs::Answer::OK) {
        // The ticks stay unsaved, and the screen says so on closing.
        naming_ = false;
        text1_->set_visible(false);
        return;
    }
    // Stays -1 for a new name, becomes 0 for Default and is above 0 for a set that would be
    // overwritten. The comparison is exact, so a name that differs in case is a new one.
    int number = -1;
    for (int i = 0; i <= last_report_set; ++i)
        if (report_set_names[static_cast<size_t>(i)] == name) {
            number = i;
            break;
        }
    if (number == 0) {
        dialogs::msgbox("You may not save over the Default report.", dialogs::Buttons::OK,
                        dialogs::Icon::Exclamation, app_title);
        // Here and in the refusals below naming_ stays on and the box stays visible, so the name
        // is judged again the next time the box loses the focus.
        return;
    }
    if (number > 0 && dialogs::msgbox("report '" + name + "' already exists.  Do you wish to over-write it?",
                                      dialogs::Buttons::YesNo, dialogs::Icon::Exclamation,
                                      app_title) != dialogs::Answer::Yes)
        return;
    const bool is_new = number < 0;
    // A new set takes the number after the last one, which must still be a valid index of the name
    // table.
    if (is_new && last_report_set + 1 >= max_report_sets) {
        dialogs::msgbox("There are already " + std::to_string(max_report_sets) +
                            " report sets. Delete one before you name a new one.",
                        dialogs::Buttons::OK, dialogs::Icon::Exclamation, app_title);
        return;
    }
    if (is_new) number = last_report_set + 1;
    // The ticks first: a set is listed only once its file is there.
    if (!save_reporting("report selection", [&] { save_report_selection(report_set(), number); })) return;
    naming_ = false;
    if (is_new) {
        last_report_set = static_cast<Integer>(number);
        report_set_names[static_cast<size_t>(number)] = name;
    }
    text1_->set_visible(false);
    current_report_set = static_cast<Integer>(number);
    save_reporting("list of report sets", save_report_set_list);
    part_changed[Screen::Reports] = false;
    // The name is about to be marked in the refilled list; with loading on, that could read back
    // from the file the set that has just been saved.
    list_loads_ = false;
    refill_list();
    for (int i = 0; i < list1_->list_count(); ++i)
        if (list1_->list(i) == name) {
            list1_->set_list_index(i);
            break;
        }
    form_->set_caption("Printed Reports - " + name);
    list_loads_ = true;
    set_save_buttons(false);
}

void ReportSetsScreen::delete_report_set() {
    if (current_report_set == 0) {
        dialogs::msgbox("The default report set may not be deleted.", dialogs::Buttons::OK,
                        dialogs::Icon::Exclamation, app_title);
        return;
    }
    const std::string& name = report_set_names[static_cast<size_t>(current_report_set)];
    // Roughly centres the name on its own line of the message: a name of 8 characters gets (38 -
    // 8) * 2 / 3 = 20 blanks. From 38 characters on there are none, since the count is held at 0
    // or above.
    const double width = (38.0 - static_cast<double>(name.size())) * 2.0 / 3.0;
    const int blanks = std::max(0, static_cast<int>(rt::cint(width)));
    if (dialogs::msgbox("Are you sure you want to delete the \n" + std::string(static_cast<size_t>(blanks), ' ') +
                            "'" + list1_->text() + "'\n                   report set?",
                        dialogs::Buttons::YesNo, dialogs::Icon::Exclamation, app_title) != dialogs::Answer::Yes)
        return;

    // The deleted set's file is kept aside until the others have moved down,
    // so a failed move can be undone and reports.ctl always matches the files.
    const int deleted = current_report_set;
    const int last = last_report_set;
    const std::string aside = selection_path(deleted) + ".del";
    std::vector<int> moved;  // sets whose file moved down by one
    std::string failure;
    try {
        // A copy left from an earlier deletion is removed first, so that the name is free for the
        // rename.
        if (rt::exists_file(aside)) rt::remove_file(aside);
        if (rt::exists_file(selection_path(deleted))) rt::rename(selection_path(deleted), aside);
        // With sets 0 to 4 and set 2 deleted, file 3 becomes 2 and then file 4 becomes 3. Going
        // upwards keeps the target free each time. A set without a file leaves its new number
        // without one too, and so still reads as unticked.
        for (int i = deleted; i < last; ++i) {
            if (rt::exists_file(selection_path(i + 1))) rt::rename(selection_path(i + 1), selection_path(i));
            // Noted after the rename, so a move that threw is not among those undone.
            moved.push_back(i);
        }
    } catch (const rt::RuntimeError& e) {
        failure = e.what();
        try {
            // Undone from the last move back: in the same example 3 returns to 4 before 2 returns
            // to 3, so no file lands on another.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                if (rt::exists_file(selection_path(*it))) rt::rename(selection_path(*it), selection_path(*it + 1));
            if (rt::exists_file(aside)) rt::rename(aside, selection_path(deleted));
        } catch (const rt::RuntimeError& again) {
            failure += "\n" + std::string(again.what());
        }
    }
    // Up to here neither the names nor the set numbers have changed, so leaving now keeps the list
    // as it was before the deletion.
    if (!failure.empty()) {
        tell("The report set " + name + " could not be deleted.\n" + failure);
        return;
    }
    if (rt::exists_file(aside)) {
        try {
            rt::remove_file(aside);
        } catch (const rt::RuntimeError&) {
            // A stray copy in the reports folder harms no set.
        }
    }

    // The names move down just as the files did. The variable name refers to an entry of this
    // table, so from here on it no longer gives the deleted set's name.
    for (int i = deleted; i < last; ++i)
        report_set_names[static_cast<size_t>(i)] = report_set_names[static_cast<size_t>(i + 1)];
    report_set_names[static_cast<size_t>(last)].clear();
    last_report_set = static_cast<Integer>(last - 1);
    // After the deletion of the highest set the one before it becomes current. Otherwise the
    // number stays and now means the set that moved down into its place.
    if (deleted > last_report_set) current_report_set = last_report_set;

    list_loads_ = false;
    refill_list();
    if (current_report_set < list1_->list_count()) list1_->set_list_index(current_report_set);
    list_loads_ = true;
    load_report_set();
    save_reporting("list of report sets", save_report_set_list);
    set_save_buttons(false);
    part_changed[Screen::Reports] = false;
    grid1_->set_focus();
}

void ReportSetsScreen::clear_selections() {
    const bool keep = loading_;
    loading_ = true;
    // The heading row is passed over, because set_tick would turn its static cell into a check
    // box.
    for (int row = 1; row <= grid1_->max_rows(); ++row)
        if (row != kHeadingRow) set_tick(*grid1_, row, false);
    for (int row = 1; row <= grid2_->max_rows(); ++row) set_tick(*grid2_, row, false);
    loading_ = keep;
}

void ReportSetsScreen::list_clicked() {
    const std::string chosen = list1_->text();
    if (!list_loads_) return;
    // Searches from the end, so if two sets bear the same name the one with the higher number is
    // loaded.
    for (int i = last_report_set; i >= 0; --i)
        if (report_set_names[static_cast<size_t>(i)] == chosen) {
            current_report_set = static_cast<Integer>(i);
            break;
        }
    load_report_set();
    // The grids now show what the chosen set's file holds, so nothing counts as changed.
    part_changed[Screen::Reports] = false;
    set_save_buttons(false);
}

void ReportSetsScreen::unload(bool& cancel) {
    // The list is written before the question and whatever its answer, so the set that is current
    // now is the current one at the next opening.
    save_reporting("list of report sets", save_report_set_list);
    closing_prompt(Screen::Reports, kQuestion, [this] { return write_selection(); }, cancel,
                   [this] { grid1_->set_focus(); });
    // When the closing is called off the screen stays loaded, and its PDF dialog stays with it.
    if (cancel) return;
    naming_ = false;
    // Its PDF dialog prints these ticks: it goes with the screen.
    close_report_sets_pdf();
}

ReportSetsScreen& report_sets_screen() { return Held::screen(); }

// The screen object may not have been made yet, so that is checked before its form is asked.
bool report_sets_screen_loaded() { return Held::built() && Held::built()->form().loaded(); }

// With the screen loaded its ticks count as they stand, saved or not. Otherwise the tables and the
// list are read first, because saved_report_set copies the tables and needs the current set's
// number. Reading the list also sets the program-wide set numbers anew.
ReportSet report_set_to_print() {
    if (report_sets_screen_loaded()) return Held::built()->report_set();
    fill_report_tables(bank_edition);
    read_report_set_list();
    return saved_report_set(current_report_set, bank_edition);
}

ScreenModule report_sets_module() {
    // The ticks are the program's, not the scenario's: the save-all writes the
    // current set's selection into the program folder while the screen is
    // loaded, whatever file it was asked for.
    ScreenModule m = Held::module_without_writer("Reports");
    m.writer = [](const std::string&, Integer&) {
        // A failed write is thrown on to the caller of the writer; unlike the save button, this
        // does not go through save_reporting.
        if (report_sets_screen_loaded()) save_report_selection(Held::built()->report_set(), current_report_set);
    };
    return m;
}

}  // namespace tessaly::alm
