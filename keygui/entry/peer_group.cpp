/*
 * Shows one value per ratio with its unit, in a grid whose rows are built after the load from a
 * titles file and a data file. Whether a ratio is available is held by the type of its value cell:
 * static means "N/A", and key_press() switches a cell between the two states. The quarter is kept
 * in month_ and year_ beside the grid and changes through the spin button. For saving and
 * printing, lines() collects the ratio rows from the grid, and both pass them with the date text
 * to the same file writer.
 */
#include "keygui/entry/peer_group.h"

#include <algorithm>

#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "keygui/entry/key_print_data.h"
#include "platform/runtime/errors.h"

namespace tessaly::key {

namespace peer_ {

namespace keys = forms::keys;
constexpr int peer_value_col = 1;
constexpr int peer_unit_col = 2;
constexpr int peer_kind_col = 3;  // hidden: "S" on a section row
constexpr grid::HAlign peer_centred = grid::HAlign::Center;

// Each row starts as a title, so the frame finds no amount rows to read from the data file;
// loaded() gives the cells their real types. The last field, `moves`, is false, which leaves the
// rows out of the frame's own Move and Zero-Out.
KeyRow peer_row_spec() { return KeyRow{KeyRowKind::Title, " ", grid::kWhite, 0, "0", "0", peer_centred, 0, false}; }

void peer_static_text(grid::Cell& c, const std::string& text, grid::HAlign align) {
    c.make_static();
    c.set_text(text);
    c.h_align = align;
}

}  // namespace peer_

using namespace peer_;

const KeyGridSpec& peer_group_spec() {
    static const KeyGridSpec spec = [] {
        KeyGridSpec s;
        s.window = KeyWindow::Key_ratios;
        s.caption = peer_group_caption;
        s.data_file = keypeer_file;
        s.date_file = nullptr;
        s.closing_question = "      Key Ratio Peer Group Data?";
        // One more than peer_last_row, because row 0 carries the column captions.
        s.rows.assign(peer_last_row + 1, peer_row_spec());
        s.last_col = peer_kind_col;
        s.label_width = 30;
        s.quarter_width = 8;
        s.first_row = 2;
        s.first_col = peer_value_col;
        // Command1 is the Close button here, whereas the default names give it to Move. With no
        // Move name, asking button() for Move throws.
        s.buttons = KeyGridButtonNames{nullptr, "Command2", "Command4", "Command1"};  // no Move
        return s;
    }();
    return spec;
}

PeerGroupScreen::PeerGroupScreen() : KeyGrid(peer_group_spec()) {
    forms::Form& f = form();
    f.set_max_button(false);
    label_ = &f.add<forms::Label>("Label1");
    label_->set_caption("PEER GROUP   DATE:          (quarter)");
    date_ = &f.add<forms::TextBox>("Peer_group_date");
    date_->set_locked(true);
    // The date changes only by the spin button: the field never keeps the focus.
    date_->on_got_focus = [this] { grid().set_focus(); };
    spin_ = &f.add<forms::SpinButton>("Spin1");
    spin_->on_spin_up = [this] { spin_by_quarter(true); };
    spin_->on_spin_down = [this] { spin_by_quarter(false); };
    // The corner cell shows where the focus is: green while the grid has it, white otherwise.
    // Losing the focus also clears the highlight from row 0 on, since clicked() can colour that
    // row too.
    grid().on_got_focus = [this] { grid().update(0, 0, [](grid::Cell& c) { c.back_color = grid::kGreen; }); };
    grid().on_lost_focus = [this] {
        clear_highlight(0);
        grid().update(0, 0, [](grid::Cell& c) { c.back_color = grid::kWhite; });
    };
}

// The handlers capture this object, but the form belongs to the base class and outlives this part
// of it. Clearing them keeps a focus change during the teardown from calling into a destroyed
// screen.
PeerGroupScreen::~PeerGroupScreen() {
    grid().on_got_focus = nullptr;
    grid().on_lost_focus = nullptr;
    date_->on_got_focus = nullptr;
}

// Sets the format but no value, which the caller puts in afterwards. The upper bound depends on
// whether the number comes from the file or is typed over "N/A". The unit is written again because
// make_not_available() blanks it.
void PeerGroupScreen::make_number_cell(int row, bool typed_over_na) {
    const PeerRowFormat& f = peer_row_format(row);
    grid().update(peer_value_col, row, [&](grid::Cell& c) {
        c.make_float(f.decimals, f.least, typed_over_na ? f.greatest_typed : f.greatest_loaded);
        c.h_align = peer_centred;
    });
    grid().update(peer_unit_col, row, [&](grid::Cell& c) { peer_static_text(c, f.unit, grid::HAlign::Left); });
}

// The emptied unit cell also makes key_press() ignore typing there, as it passes over static cells
// without text.
void PeerGroupScreen::make_not_available(int row) {
    grid().update(peer_value_col, row, [](grid::Cell& c) { peer_static_text(c, "N/A", peer_centred); });
    grid().update(peer_unit_col, row, [](grid::Cell& c) { peer_static_text(c, "", grid::HAlign::Left); });
}

void PeerGroupScreen::loaded() {
    grid::Sheet& g = grid();
    std::vector<std::string> titles;
    {
        // The file is named before it is opened, so that a failure to open or read it is reported
        // under the right name. Both files are read before the first cell is changed.
        now_reading(ratio_titles_file);
        KeyFileReader in = KeyFileReader::open_data_file(ratio_titles_file);
        titles = read_ratio_titles(in);
    }
    PeerGroupData data;
    {
        now_reading(keypeer_file);
        KeyFileReader in = KeyFileReader::open_data_file(keypeer_file);
        data = read_keypeer(in);
    }
    month_ = data.month;
    year_ = data.year;
    date_->set_text(peer_group_date());

    g.set_col_width(0, 30);
    g.set_col_width(peer_value_col, 8);
    g.set_col_width(peer_unit_col, 2);
    g.set_col_width(peer_kind_col, 0);
    g.update(0, 0, [](grid::Cell& c) { peer_static_text(c, "HISTORICAL KEY RATIOS", peer_centred); });
    g.update(peer_value_col, 0, [](grid::Cell& c) { peer_static_text(c, "RATIO", peer_centred); });
    g.update(peer_unit_col, 0, [](grid::Cell& c) { peer_static_text(c, " ", peer_centred); });

    for (int row = 1; row <= peer_last_row; ++row) {
        const int ratio = peer_ratio_of_row(row);
        if (ratio == 0) {
            // A row without a ratio that starts no section keeps this empty title. It is still
            // marked "S" below, so the arrow keys pass over blank rows as well as section titles.
            std::string title;
            for (const PeerSection& s : peer_sections())
                if (s.row == row) title = s.title;
            g.update(0, row, [&](grid::Cell& c) { peer_static_text(c, title, grid::HAlign::Left); });
            for (int col : {peer_value_col, peer_unit_col})
                g.update(col, row, [](grid::Cell& c) { peer_static_text(c, "", grid::HAlign::Left); });
            g.update(peer_kind_col, row, [](grid::Cell& c) { peer_static_text(c, "S", grid::HAlign::Left); });
            continue;
        }
        g.update(0, row, [&](grid::Cell& c) {
            peer_static_text(c, titles[static_cast<size_t>(ratio - 1)], grid::HAlign::Left);
        });
        // Ratios are numbered from 1 and the vectors from 0: ratio 1 takes titles[0] and
        // ratios[0].
        const PeerValue& v = data.ratios[static_cast<size_t>(ratio - 1)];
        if (v.not_available) {
            make_not_available(row);
        } else {
            make_number_cell(row, false);
            g.set_value(peer_value_col, row, v.value);
        }
        // A blank instead of "S" makes this a row where the key walk may stop.
        g.update(peer_kind_col, row, [](grid::Cell& c) { peer_static_text(c, " ", grid::HAlign::Left); });
    }
}

// The grid spans 200 to 5350, with the date controls to its right from 5450 on. The window is 800
// + 5150 + 800 = 6750 wide. Each button starts 210 after the one before: Zero-Out at 200, Save at
// 200 + 2375 + 210 = 2785, Close at 2785 + 1200 + 210 = 4195.
void PeerGroupScreen::place_controls() {
    forms::Form& f = form();
    const int date_width = 800;
    const int height = forms::screen().height() - 1700;
    const int width = date_width + 5150 + 800;
    f.move((forms::screen().width() - width) / 2, 0, width, height);
    grid().move(200, 0, 5150, height - 1500);
    const int top = height - 1100;
    forms::CommandButton& zero = button(KeyGridButton::ZeroOut);
    forms::CommandButton& save = button(KeyGridButton::Save);
    forms::CommandButton& close = button(KeyGridButton::Close);
    zero.move(200, top, 2375, 400);
    save.move(zero.left() + 2375 + 210, top, 1200, 400);
    close.move(save.left() + 1200 + 210, top, 1200, 400);
    close.set_caption("&Close");
    zero.set_caption("&Zero-Out Peer Data");
    label_->set_word_wrap(true);
    label_->move(5450, 300, 1300, 800);
    date_->move(5450, 1200, date_width, 300);
    spin_->move(date_->left() + 200, date_->top() + date_->height(), 400, 300);
}

void PeerGroupScreen::cell_changed(int col, int row) {
    KeyGrid::cell_changed(col, row);
    // Until the screen counts as open the text is left alone, so a title beginning with "N" that
    // loaded() writes is not replaced.
    if (!part_open[KeyWindow::Key_ratios]) return;
    // An entry that starts with "N" means "N/A".
    const std::string text = grid().text(col, row);
    if (!text.empty() && (text[0] == 'N' || text[0] == 'n')) grid().set_text(col, row, "N/A");
}

// Moves in the same column and skips rows marked "S". Down ends at peer_last_row and Up at row 2,
// whatever those rows hold; Up from row 1 or 2 gives row 2. Other keys are left to the grid.
bool PeerGroupScreen::key_down_target(int key, int r, int c, int& to_row, int& to_col) {
    const grid::Sheet& g = grid();
    to_col = c;
    switch (key) {
        case keys::Down:
        case keys::Return:
            to_row = r;
            if (r < peer_last_row) {
                to_row = r + 1;
                while (to_row < peer_last_row && g.text(peer_kind_col, to_row) == "S") ++to_row;
            }
            return true;
        case keys::Up:
            to_row = 2;
            if (r > 2) {
                to_row = r - 1;
                while (to_row > 2 && g.text(peer_kind_col, to_row) == "S") --to_row;
            }
            return true;
        default:
            to_row = r;
            return false;
    }
}

// Handles the first key on a cell that is not being edited; once an entry is open, the grid gets
// its characters directly. "N" on a number makes it "N/A", and a character that can begin a number
// turns "N/A" back into a number cell.
void PeerGroupScreen::key_press(int& key_ascii) {
    grid::Sheet& g = grid();
    const int col = g.active_col(), row = g.active_row();
    if (!g.valid(col, row) || row < 1 || g.edit_mode()) return;
    const bool is_number = g.cell_type(col, row) != grid::CellType::StaticText;
    if (!is_number && g.text(col, row).empty()) return;
    if (is_number) {
        if (key_ascii != 'N' && key_ascii != 'n') return;
        make_not_available(row);
        set_changed();
        // The key is used up here: the cell is static now and has no entry to start.
        key_ascii = 0;
        return;
    }
    const bool starts_number = (key_ascii >= '0' && key_ascii <= '9') || key_ascii == '.' || key_ascii == '-' ||
                               key_ascii == '+';
    if (!starts_number) return;
    if (col == peer_unit_col) {
        // A unit stays a unit: only the changed flag is left of the rule.
        part_changed[KeyWindow::Key_ratios] = true;
        key_ascii = 0;
        return;
    }
    // Only the "N/A" cells of column 1 turn into numbers; a title never does.
    if (col != peer_value_col || peer_ratio_of_row(row) == 0) return;
    // Typing 7 over "N/A" makes a number cell with the typed-entry bound, restores the unit and
    // sets the text to "7"; key_ascii stays unchanged for the grid.
    make_number_cell(row, true);
    g.set_text(peer_value_col, row, std::string(1, static_cast<char>(key_ascii)));
    // The character goes on to the cell and starts its entry; an "N/A"
    // turned into a number is a change whatever the entry ends as.
    set_changed();
}

// The clicked column is ignored, so a click on a title or a unit in row 5 makes the value cell of
// row 5 active. The highlight is swept from row 0 because the caption row can be clicked too.
void PeerGroupScreen::clicked(int, int row) {
    grid().set_active_cell(peer_value_col, std::clamp(row, 0, peer_last_row));
    highlight_row(row, 0);
}

void PeerGroupScreen::zero_out_click() {
    grid().set_focus();
    if (dialogs::msgbox(peer_zero_out_question, dialogs::Buttons::OKCancel, dialogs::Icon::Exclamation, app_title) !=
        dialogs::Answer::OK)
        return;
    forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass);
    set_changed();
    // Number cells of ratio rows become 0, while an "N/A" ratio stays "N/A". The screen is marked
    // changed above even if no cell is altered.
    for (int row = 1; row <= peer_last_row; ++row)
        if (is_ratio_row_title(grid().text(0, row)) && grid().cell_type(peer_value_col, row) != grid::CellType::StaticText)
            grid().set_value(peer_value_col, row, "0");
    forms::screen().set_mouse_pointer(forms::MousePointer::Default);
}

void PeerGroupScreen::spin_by_quarter(bool up) {
    set_changed();
    step_peer_quarter(month_, year_, up);
    date_->set_text(peer_group_date());
}

// Availability is judged by the cell type, not by the text, and titles and blank rows are left
// out. Each line keeps its grid row, and the lines come in row order.
std::vector<PeerLine> PeerGroupScreen::lines() const {
    std::vector<PeerLine> out;
    const grid::Sheet& g = grid();
    for (int row = 1; row <= peer_last_row; ++row) {
        if (!is_ratio_row_title(g.text(0, row))) continue;
        PeerLine line{row, {}};
        if (g.cell_type(peer_value_col, row) == grid::CellType::StaticText)
            line.value.not_available = true;
        else
            line.value.value = g.value(peer_value_col, row);
        out.push_back(line);
    }
    return out;
}

// Leaves the status untouched, so this writer does not refuse a save that way.
void PeerGroupScreen::save_keypeer(const std::string& file_name, Integer&) {
    save_keypeer_file(file_name, peer_group_date(), lines());
}

void PeerGroupScreen::write_keypeer_print_file(const std::string& file_name) {
    save_keypeer_file(file_name, peer_group_date(), lines());
}

// The list of date files is empty because the print copy carries the date itself, passed along
// with the lines. Without an open screen no copy is written.
void print_peer_group_data() {
    static const common::InputReportRow row{"Key_ratios", nullptr, {},
                                            keypeer_print_file, {}, "kr3rpt", "Istrel"};
    run_key_print_row(row, [](const std::string& file_name, Integer&) {
        if (PeerGroupScreen* screen = PeerGroupHolder::open_screen()) screen->write_keypeer_print_file(file_name);
    });
}

KeyScreenModule peer_group_module() {
    KeyScreenModule m = PeerGroupHolder::module();
    m.run_writer = [](const std::string& file_name, Integer& status) { PeerGroupHolder::save_to(file_name, status); };
    m.print_data = print_peer_group_data;
    return m;
}

}  // namespace tessaly::key
