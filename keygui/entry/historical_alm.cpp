/*
 * Fills, lays out and saves the grid of historical shock results, sixteen quarters wide, on top of
 * the shared key grid. One spec object describes rows, columns, files and buttons to the base
 * class; fill_row reads the figures of a row, and loaded adds styling, labels and the print
 * answer. Saving gathers the cells into one structure and hands it to the file layer. The print
 * switches count as edited only while the shared flag marks this part as open. The transfer dialog
 * reaches the newest quarter through two small accessors and closes along with the screen.
 */
#include "keygui/entry/historical_alm.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/data_files.h"
#include "common/window_registry.h"
#include "keygui/entry/hist_transfer.h"
#include "keygui/entry/key_print_data.h"
#include "platform/runtime/errors.h"

namespace tessaly::key {

namespace hist_ {

using K = KeyRowKind;
constexpr grid::HAlign hist_centred = grid::HAlign::Center;

KeyRow hist_title_spec() { return KeyRow{K::Title, " ", grid::kWhite, 0, "0", "0", hist_centred, 15, false}; }
KeyRow hist_headers_spec() { return KeyRow{K::Headers, " ", grid::kWhite, 0, "0", "0", hist_centred, 15, false}; }
// The percent rows hold fractions; their bounds are of the percentage shown.
KeyRow hist_percent_spec(int decimals) {
    return KeyRow{K::Input, " ", grid::kWhite, decimals, "-1000000", "1000000", hist_centred, 11, true};
}
KeyRow hist_bp_spec() { return KeyRow{K::Input, " ", grid::kWhite, 0, "-9999999", "9999999", hist_centred, 11, true}; }

// Column 1 of the data rows, in grid order.
constexpr std::array<const char*, 9> hist_labels{"Projected % Change in NII (+300 BPs)",
                                            "Year 1",
                                            "Year 2",
                                            "Year 3",
                                            "NEV Analysis (+300 BPs)",
                                            "Current NEV Ratio",
                                            "Shocked NEV Ratio",
                                            "% Change from Current NEV $",
                                            "BP Change from Current NEV"};

constexpr int hist_bp_row = 8;
constexpr int hist_nev_title_row = 4;

// Row 0 holds the headers and row 4 the section title, so only rows 1 to 3 and 5 to 8 pass.
bool hist_is_data_row(int row) { return row >= 1 && row <= hist_bp_row && row != hist_nev_title_row; }

// The file's figures in grid order: lines 1 to 7 are rows 1-3 and 5-8.
constexpr int hist_line_of_row(int row) { return row <= 3 ? row : row - 1; }

}  // namespace hist_

using namespace hist_;

const KeyGridSpec& historical_alm_spec() {
    static const KeyGridSpec spec = [] {
        KeyGridSpec s;
        s.window = KeyWindow::HistoricalALM;
        s.caption = historical_alm_caption;
        s.data_file = histalm_file;
        s.date_file = histdate_file;
        s.closing_question = historical_alm_question;
        // The position in this list is the grid row: 0 headers, 4 the title, 8 basis points.
        // hist_labels, hist_bp_row and hist_nev_title_row follow the same numbering, so a row
        // moved here has to move there too.
        s.rows = {hist_headers_spec(),   hist_percent_spec(1), hist_percent_spec(1),
                  hist_percent_spec(1),  hist_title_spec(),    hist_percent_spec(2),
                  hist_percent_spec(2),  hist_percent_spec(2), hist_bp_spec()};
        s.first_quarter_col = hist_first_col;
        s.last_col = hist_last_col;
        s.label_width = 0;
        s.quarter_width = 15;
        s.first_row = 1;
        s.first_col = hist_first_col;
        s.buttons = KeyGridButtonNames{"Command4", "Command3", "Command2", "Command1"};
        return s;
    }();
    return spec;
}

HistoricalAlmScreen::HistoricalAlmScreen() : KeyGrid(historical_alm_spec()) {
    forms::Form& f = form();
    f.set_max_button(false);
    button(KeyGridButton::Move).set_caption("&Move Data 1 Qtr to Right");
    button(KeyGridButton::ZeroOut).set_caption("&Zero-Out Data Fields");
    set_date_ = &add_button("Command5", "Set &Qtr End Date");
    set_date_->on_click = [] { common::show_window(key_window_info(KeyWindow::HISTALMDate).name, app_title); };
    // The doubled ampersand shows as one; the single one before N marks the access key.
    transfer_ = &add_button("Command6", "Transfer &NII && NEV Results");
    transfer_->on_click = [this] { transfer_click(); };
    question_ = &f.add<forms::Label>("Label2");
    question_->set_caption("Do you wish to print this section on the Historical Key Ratios Report?");
    question_->move(0, 0, 7000, 255);
    yes_ = &f.add<forms::EditBoolean>("fpBoolean1");
    no_ = &f.add<forms::EditBoolean>("fpBoolean2");
    yes_->set_caption("Yes");
    no_->set_caption("No");
    for (forms::EditBoolean* b : {yes_, no_}) {
        b->set_group(1);  // one answer: turning one on turns the other off
        b->move(0, 0, 900, 300);
        b->on_change = [this] { switch_changed(); };
    }
    // A transfer dialog belongs to the screen it writes into: it closes with it.
    auto base_unload = f.on_unload;
    // The base handler runs first because it can cancel the unload, and then the dialog has to
    // stay with its screen. The built test avoids asking for the form of a dialog that does not
    // exist.
    f.on_unload = [base_unload](bool& cancel) {
        if (base_unload) base_unload(cancel);
        if (!cancel && HistTransferScreen::built()) HistTransferScreen::form().unload();
    };
}

HistoricalAlmScreen::~HistoricalAlmScreen() {
    // The base class, with its form and switches, is destroyed after this class, so handlers that
    // capture this are removed first.
    yes_->on_change = nullptr;
    no_->on_change = nullptr;
}

void HistoricalAlmScreen::fill_row(int row, KeyFileReader& in) {
    const KeyRow& spec = historical_alm_spec().rows[static_cast<size_t>(row)];
    for (int col = hist_first_col; col <= hist_last_col; ++col) {
        // Each pass consumes one number, which leaves the reader at the figure for the next column
        // or row. Percent rows arrive as percentages and are kept as fractions, 12.5 as 0.125.
        const Single v = row == hist_bp_row ? in.cell(spec.least, spec.greatest, 0) : in.single();
        grid().update(col, row, [&](grid::Cell& c) {
            if (row == hist_bp_row) {
                c.make_float(0, spec.least, spec.greatest);
                c.set_value(key_value_text(v));
            } else {
                c.make_percent(spec.decimals, spec.least, spec.greatest);
                c.set_value(key_value_text(hist_fraction_of_percent(v)));
            }
            c.h_align = hist_centred;
        });
    }
}

void HistoricalAlmScreen::loaded() {
    // The order matters: the first step left-aligns static cells, quarter headers among them, and
    // the second centres those headers again. Swapped, the headers would end up on the left.
    A_set_cell_properties();
    C_set_headers();
    E_set_data_fields();
}

void HistoricalAlmScreen::A_set_cell_properties() {
    grid::Sheet& g = grid();
    g.set_col_width(0, 0);
    g.set_col_width(1, 30);
    // The titles stay in view when the quarters scroll sideways.
    g.set_frozen_cols(1);
    for (int col = hist_first_col; col <= hist_last_col; ++col) g.set_col_width(col, 15);
    for (int row = 0; row <= hist_bp_row; ++row)
        g.set_row_height(row, row == 0 || row == hist_nev_title_row ? 15 : 11);
    // Every cell but the number cells: static text, left-aligned, wrapped.
    g.update(grid::Block{0, 0, hist_last_col, hist_bp_row}, [](grid::Cell& c) {
        // Number cells are skipped so that they keep the centring fill_row gave them.
        if (c.type() != grid::CellType::StaticText) return;
        c.h_align = grid::HAlign::Left;
        c.word_wrap = true;
        c.shadow = false;
    });
}

void HistoricalAlmScreen::C_set_headers() {
    grid::Sheet& g = grid();
    // The quarter headers of columns 2 to 17 are the frame's, from histdate.dat.
    for (int row : {0, hist_nev_title_row})
        g.update(1, row, [row](grid::Cell& c) {
            c.set_text(hist_labels[static_cast<size_t>(row)]);
            c.v_align = grid::VAlign::Center;
        });
    g.update(2, hist_nev_title_row, [](grid::Cell& c) {
        c.set_text("   ");
        c.v_align = grid::VAlign::Center;
    });
    for (int col = hist_first_col; col <= hist_last_col; ++col)
        g.update(col, 0, [](grid::Cell& c) { c.h_align = hist_centred; });
}

void HistoricalAlmScreen::E_set_data_fields() {
    grid::Sheet& g = grid();
    for (int row = 1; row <= hist_bp_row; ++row) {
        if (!hist_is_data_row(row)) continue;
        g.update(1, row, [row](grid::Cell& c) {
            c.set_text(hist_labels[static_cast<size_t>(row)]);
            c.h_align = grid::HAlign::Left;
            c.shadow = false;
        });
    }
    bool yes = false;
    if (common::data_file_exists(histprt_file)) {
        // No answer kept yet: the section is not printed until one is saved;
        // a damaged answer refuses the opening like a damaged figure.
        now_reading(histprt_file);
        KeyFileReader in = KeyFileReader::open_data_file(histprt_file);
        yes = read_histprt(in);
    }
    (yes ? yes_ : no_)->set_value(true);
    (yes ? no_ : yes_)->set_value(false);
}

void HistoricalAlmScreen::B_Locate_Controls() {
    grid::Sheet& g = grid();
    forms::Form& f = form();
    const int screen_width = forms::screen().width(), screen_height = forms::screen().height();
    double width_units = 0, height_units = 0;
    // Both limits are inclusive. With the sizes from A_set_cell_properties, columns 0 to 17 add up
    // to 30 + 16 x 15 = 270 width units and rows 0 to 8 to 2 x 15 + 7 x 11 = 107 height units, so
    // that step has to run first.
    for (int c = 0; c <= g.max_cols(); ++c) width_units += g.col_width(c);
    for (int r = 0; r <= g.max_rows(); ++r) height_units += g.row_height(r);
    const int wanted_width = static_cast<int>(std::lround(width_units * grid::kTwipsPerWidthUnit)) + 600;
    const int wanted_height = static_cast<int>(std::lround(height_units * grid::kTwipsPerHeightUnit)) + 4200;
    // The form gets less than the wanted size only when the screen is too small for it; scroll
    // bars then make up for the missing room.
    const int width = std::min(wanted_width, screen_width - 600);
    const int height = std::min(wanted_height, screen_height - 4200);
    f.move((screen_width - width) / 2, std::min((screen_height - 1500 - height) / 2, 1000), width, height);
    const bool height_fits = height >= wanted_height, width_fits = width >= wanted_width;
    // A vertical bar takes its room from the width, a horizontal one adds
    // to the height.
    const int grid_width = width - (height_fits ? 600 : 370);
    // When the width does not fit, the grid gets 230 twips more height for the horizontal bar.
    const int grid_height = height - (width_fits ? 4200 : 3970);
    g.set_scroll_bars(height_fits ? (width_fits ? grid::ScrollBars::None : grid::ScrollBars::Horizontal)
                                  : (width_fits ? grid::ScrollBars::Vertical : grid::ScrollBars::Both));
    const int grid_left = (width - grid_width) / 2;
    g.move(grid_left, 500, grid_width, grid_height);

    // This is the left-to-right order on the screen. widths pairs with it by index, and the 5 in
    // the centring below is the number of gaps, so adding a button changes all three.
    const std::array<forms::CommandButton*, 6> row{set_date_, &button(KeyGridButton::Move), transfer_,
                                                   &button(KeyGridButton::ZeroOut), &button(KeyGridButton::Save),
                                                   &button(KeyGridButton::Close)};
    const std::array<int, 6> widths{2300, 2600, 2500, 2410, 1200, 1200};
    int total = 0;
    for (int w : widths) total += w;
    const int top = height - 2850;
    // The widths add up to 12210 and the gaps to 1500. A grid 14710 wide whose left edge is at 300
    // thus puts the first button at 500 + 300 = 800.
    int left = (grid_width - total - 5 * 300) / 2 + grid_left;
    for (size_t i = 0; i < row.size(); ++i) {
        row[i]->move(left, top, widths[i], 500);
        left += widths[i] + 300;
    }
    question_->move(grid_left, top + 500 + 700, question_->width(), question_->height());
    const int switch_top = question_->top() + question_->height() + 200;
    yes_->move(grid_left + 500, switch_top, yes_->width(), yes_->height());
    // Placed from the Yes switch's new position, so it has to come after that move.
    no_->move(yes_->left() + yes_->width() + 500, switch_top, no_->width(), no_->height());
}

void HistoricalAlmScreen::clicked(int col, int row) {
    if (!part_open[KeyWindow::HistoricalALM]) return;
    // A click on a header or title row goes to the data row below it: row 0 to 1, row 4 to 5.
    // Columns left of the first quarter count as column 2, so clicking cell (1, 4) activates (2,
    // 5).
    int target = row <= 0 ? 1 : row;
    if (target == hist_nev_title_row) target = hist_nev_title_row + 1;
    highlight_row(target);
    grid().set_active_cell(std::max(col, hist_first_col), target);
}

void HistoricalAlmScreen::switch_changed() {
    // E_set_data_fields also sets the switches. While the part is not marked open, such a change
    // does not count as the user's edit.
    if (part_open[KeyWindow::HistoricalALM]) set_changed();
}

void HistoricalAlmScreen::transfer_click() {
    HistTransferScreen::open();
    // Changed at once, whether or not a transfer follows.
    set_changed();
}

void HistoricalAlmScreen::save_histalm(const std::string& file_name) {
    HistAlmData data;
    std::array<std::string, hist_quarter_count> basis_point_texts;
    const grid::Sheet& g = grid();
    for (int row = 1; row <= hist_bp_row; ++row) {
        if (!hist_is_data_row(row)) continue;
        for (int q = 0; q < hist_quarter_count; ++q) {
            const int col = hist_first_col + q;
            if (row == hist_bp_row) {
                // An emptied cell is written as 0: every line keeps its sixteen values.
                const std::string v = g.value(col, row);
                basis_point_texts[static_cast<size_t>(q)] = v.empty() ? "0" : v;
            } else {
                data.fractions[static_cast<size_t>(hist_line_of_row(row) - 1)][static_cast<size_t>(q)] = g.number(col, row);
            }
        }
    }
    // The whole grid is collected before the file layer is called, and a failure there goes on to
    // the caller as an exception.
    save_histalm_files(file_name, data, basis_point_texts, yes_->value());
}

void HistoricalAlmScreen::write(const std::string& file_name, Integer&) { save_histalm(file_name); }

double HistoricalAlmScreen::newest_value(int row) const { return grid().number(hist_first_col, row); }

void HistoricalAlmScreen::set_newest_value(int row, double v) {
    // Header and title rows hold text, so a figure aimed at them is dropped silently. The value
    // must already be in the cell's own unit, since nothing is converted here.
    if (!hist_is_data_row(row)) return;
    grid().set_value(hist_first_col, row, key_value_text(v));
}

HistoricalAlmScreen* open_historical_alm_screen() { return HistoricalAlmHolder::open_screen(); }

void print_historical_alm_data() {
    static const common::InputReportRow row{"HistoricalALM", nullptr, {histdate_file},
                                            histalm_print_file, {}, "krhisrpt", "Kelvar"};
    run_key_print_row(row, [](const std::string& file_name, Integer&) {
        // With the screen closed there is no grid to copy, so this step writes nothing.
        if (HistoricalAlmScreen* screen = open_historical_alm_screen()) screen->save_histalm(file_name);
    });
}

KeyScreenModule historical_alm_module() {
    KeyScreenModule m = HistoricalAlmHolder::module();
    m.run_writer = [](const std::string& file_name, Integer& status) { HistoricalAlmHolder::save_to(file_name, status); };
    m.print_data = print_historical_alm_data;
    return m;
}

}  // namespace tessaly::key
