/*
 * Builds two parameter screens, each a grid of row titles beside one column of percentages, from a
 * single class and a RateColumnSpec that holds what differs. On opening, the grid is reset, given
 * its headers and filled from the data file. On saving, the module's writer calls a save function,
 * which looks up the open screen by its window name and has it write its cells, one a line.
 */
#include "almgui/other_params/rate_column_screens.h"

#include "almgui/other_params/other_param_files.h"
#include "almgui/statement/line_data.h"
#include "platform/forms/forms.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

const int risk_weight_lines[9] = {1, 70, 71, 72, 73, 74, 75, 76, 79};

namespace {

using grid::Cell;
using grid::HAlign;

// The order matters: the risk weight titles use finance_title when the data fields are filled, and
// the cell properties reset every cell, header row included, so headers set earlier would be lost.
const std::vector<OpeningStep> kOpening = {OpeningStep::ReadFinanceTitles, OpeningStep::CellProperties,
                                           OpeningStep::LocateControls, OpeningStep::Headers,
                                           OpeningStep::DataFields};

}  // namespace

const RateColumnSpec& tax_rates_spec() {
    // Built on the first call and kept until the program ends, which the screen and the module
    // rely on, as they hold references to it. That call copies kOpening, so it must not come
    // before this file's globals are initialised.
    static const RateColumnSpec spec = [] {
        RateColumnSpec r;
        ParamScreenSpec& s = r.screen;
        s.id = Screen::TaxRates;
        s.window = "TaxRates";
        s.caption = "Part 14: TAX & VALUATION  INPUTS";
        s.opening = kOpening;
        s.data_file = "taxrates.dat";
        s.prompt_title = "PART 14A - Tax Rates";
        s.what = "tax rates";
        r.rate_width = 15;
        r.header_height = 15;
        r.title_header = "Tax Rate Type";
        r.rate_header = "Tax Rate(%)";
        r.heading = "A. TAX RATES";
        // This count also sets how many lines of taxrates.dat are read and written; the title
        // function below tells just these two rows apart.
        r.rows = 2;
        r.title = [](int row) { return row == 1 ? "State Income Tax Rate" : "Federal Income Tax Rate"; };
        return r;
    }();
    return spec;
}

const RateColumnSpec& risk_weights_spec() {
    static const RateColumnSpec spec = [] {
        RateColumnSpec r;
        ParamScreenSpec& s = r.screen;
        s.id = Screen::RiskWgt;
        s.window = "RiskWgt";
        s.caption = "Part 15: Risk Weights for Cash and Other Assets";
        s.opening = kOpening;
        s.data_file = "riskwgt.dat";
        s.prompt_title = "PART 15 - Risk Weights for Cash and Other Assets";
        s.what = "risk weights";
        r.rate_width = 9;
        r.header_height = 30;
        r.title_header = " \n \nAsset";
        r.rate_header = "Risk\nWeight\n(%)";
        r.rows = 9;
        // The line's number and title as the chart of accounts names it now.
        r.title = [](int row) {
            // The titles are looked up at each call and not when the spec is built, so a reopened
            // screen shows changed account names.
            const auto line = static_cast<size_t>(risk_weight_lines[row - 1]);
            return finance_line_label[line] + finance_title[line];
        };
        return r;
    }();
    return spec;
}

// Keeps a reference to `spec`, which must outlive the screen. With an empty heading no label is
// made and heading_ stays null.
RateColumnScreen::RateColumnScreen(const RateColumnSpec& spec) : ParamScreen(spec.screen), rates_(spec) {
    if (spec.heading.empty()) return;
    heading_ = &form().add<forms::Label>("Label1");
    heading_->set_caption(spec.heading);
    forms::Font bold;
    bold.bold = true;
    heading_->set_font(bold);
    heading_->move(120, 100, 3000, 300);
}

RateColumnScreen::~RateColumnScreen() = default;

void RateColumnScreen::set_cell_properties() {
    grid::Sheet& g = grid();
    g.set_max_cols(2);
    g.set_max_rows(rates_.rows);
    g.set_col_width(0, 0);
    g.set_col_width(title_col, rates_.title_width);
    g.set_col_width(rate_col, rates_.rate_width);
    g.set_row_height(-1, rates_.row_height);
    g.set_row_height(0, rates_.header_height);
    // Clears each cell from the header row down and locks it as static text; set_data_fields later
    // makes the rate cells open to input.
    g.update(grid::Block{0, 0, 2, rates_.rows}, [](Cell& c) {
        c = Cell();
        c.make_static();
        c.h_align = HAlign::Center;
    });
}

void RateColumnScreen::set_headers() {
    grid::Sheet& g = grid();
    g.update(grid::Block{1, 0, 2, 0}, [](Cell& c) { c.word_wrap = true; });
    g.set_text(title_col, 0, rates_.title_header);
    g.set_text(rate_col, 0, rates_.rate_header);
}

std::string RateColumnScreen::set_data_fields() {
    std::string problem;
    // The result has one entry a row even when the file is short or missing, so values[row - 1]
    // below is in range and such rows show 0.
    const std::vector<rt::Single> values = read_number_lines(rates_.screen.data_file, rates_.rows, problem);
    grid::Sheet& g = grid();
    for (int row = 1; row <= rates_.rows; ++row) {
        g.update(title_col, row, [&](Cell& c) {
            c.set_text(rates_.title(row));
            c.h_align = HAlign::Left;
        });
        g.update(rate_col, row, [&](Cell& c) {
            // The cell was static until now, so its number type is set before its value.
            c.make_float(2, "0", "100");
            c.h_align = HAlign::Center;
            c.set_value(rt::cstr(values[static_cast<size_t>(row - 1)]));
        });
    }
    return problem;
}

// Writes the cells' value texts without turning them into numbers, one for each row, so that row r
// stays on line r. The status is left as it was.
void RateColumnScreen::write(const std::string& file_name, Integer&) {
    std::vector<std::string> lines;
    for (int row = 1; row <= rates_.rows; ++row) lines.push_back(grid().value(rate_col, row));
    write_param_lines(file_name, lines);
}

namespace {

void save_rates(const RateColumnSpec& spec, const std::string& file_name) {
    Integer no_status = 0;
    // With no such screen open nothing is written, and a file of that name is left untouched.
    if (ParamScreen* s = open_param_screen(spec.screen.window)) s->write(file_name, no_status);
}

// Writers without a check or a status: one for Save and the collections,
// the same for the print copy.
ScreenModule rate_module(const RateColumnSpec& spec, void (*save)(const std::string&)) {
    // `spec` is captured by reference and used after this function returns, which works because
    // both specs are static objects.
    ScreenModule m = param_screen_module(spec.screen, [&spec] { return std::make_unique<RateColumnScreen>(spec); });
    m.writer = [save](const std::string& file_name, Integer&) { save(file_name); };
    m.print_writer = m.writer;
    return m;
}

}  // namespace

void save_pt_14a(const std::string& file_name) { save_rates(tax_rates_spec(), file_name); }
void save_pt_15(const std::string& file_name) { save_rates(risk_weights_spec(), file_name); }

ScreenModule tax_rates_module() { return rate_module(tax_rates_spec(), save_pt_14a); }
ScreenModule risk_weights_module() { return rate_module(risk_weights_spec(), save_pt_15); }

}  // namespace tessaly::alm
