#include "almgui/holdings/grid_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "almgui/core/messages.h"
#include "almgui/core/screen_registry.h"
#include "almgui/core/screen_writers.h"
#include "almgui/holdings/find_dialog.h"
#include "almgui/holdings/holdings_file.h"
#include "almgui/import/update_status.h"
#include "almgui/statement/line_data.h"
#include "almgui/statement/screen_rules.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

using grid::Cell;
using grid::CellType;
using grid::HAlign;

// ---- Cell makers -------------------------------------------------------------
namespace {

void make_float_cell(grid::Sheet& g, int col, int row, int decimals, const char* lo, const char* hi,
                     HAlign align, std::optional<Single> value) {
    g.update(col, row, [&](Cell& c) {
        c.make_float(decimals, lo, hi);
        c.h_align = align;
        c.set_text("");
        if (value) c.set_value(rt::cstr(*value));
    });
}

std::string join_items(const TextList& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += '\t';
        out += items[i];
    }
    return out;
}

}  // namespace

void set_cell_to_text(grid::Sheet& g, int col, int row, int max_length, const std::string& text) {
    g.update(col, row, [&](Cell& c) {
        c.make_edit(max_length);
        c.h_align = HAlign::Left;
        c.set_text(text);
    });
}

void set_cell_to_picture(grid::Sheet& g, int col, int row, const std::string& mask, const std::string& text) {
    g.update(col, row, [&](Cell& c) {
        c.make_picture(mask);
        c.h_align = HAlign::Center;
        c.set_text(text);
    });
}

void set_cell_to_amount(grid::Sheet& g, int col, int row, std::optional<Single> value) {
    make_float_cell(g, col, row, 0, "0", "999999999", HAlign::Right, value);
}

void set_cell_to_rate(grid::Sheet& g, int col, int row, std::optional<Single> value) {
    make_float_cell(g, col, row, 3, "0", "100", HAlign::Center, value);
}

void set_cell_to_percent(grid::Sheet& g, int col, int row, std::optional<Single> value) {
    make_float_cell(g, col, row, 2, "0", "100", HAlign::Center, value);
}

void set_cell_to_rsf(grid::Sheet& g, int col, int row, std::optional<Single> value) {
    make_float_cell(g, col, row, 2, "-999999999", "999999999", HAlign::Center, value);
}

void set_cell_to_index(grid::Sheet& g, int col, int row, double value) {
    make_float_cell(g, col, row, 0, "0", "999999", HAlign::Center, static_cast<Single>(value));
}

void set_cell_to_float(grid::Sheet& g, int col, int row, const FloatFormat& format, std::optional<Single> value) {
    make_float_cell(g, col, row, format.decimals, format.min.c_str(), format.max.c_str(), HAlign::Center, value);
}

void set_cell_to_list(grid::Sheet& g, int col, int row, const TextList& items, int item) {
    g.update(col, row, [&](Cell& c) {
        c.make_combo(join_items(items));
        c.h_align = HAlign::Left;
        c.set_combo_index(item >= 1 && item <= static_cast<int>(items.size()) ? item - 1 : -1);
    });
}

void set_cell_to_button(grid::Sheet& g, int col, int row, const std::string& text, int button_color) {
    g.update(col, row, [&](Cell& c) {
        c.make_button(text, button_color);
        c.back_color = grid::kLightGrey;
        c.h_align = HAlign::Center;
    });
}

void set_cell_to_not_applicable(grid::Sheet& g, int col, int row) {
    g.update(col, row, [&](Cell& c) {
        c.make_static();
        c.set_text(" ");
        c.h_align = HAlign::Center;
        c.fore_color = grid::kDarkGrey;
        c.back_color = grid::kDarkGrey;
        c.shadow = false;
    });
}

void set_cell_to_date(grid::Sheet& g, int col, int row, Long month, Long day, Long year_2digit, const char* first,
                      const char* last) {
    g.update(col, row, [&](Cell& c) {
        c.make_date(first, last);
        c.set_date_format('-', false);
        c.h_align = HAlign::Center;
        c.back_color = grid::kWhite;
        c.fore_color = grid::kBlack;
        c.set_text("");
        grid::Date d{static_cast<int>(common::expand_year(year_2digit)), static_cast<int>(month),
                     static_cast<int>(day)};
        if (grid::valid_date(d)) c.set_value(grid::to_mmddyyyy(d));
    });
}

void show_reminder(const std::string& text) {
    dialogs::msgbox(text, dialogs::Buttons::OK, dialogs::Icon::None, reminder_title);
}

// ---- Frame -------------------------------------------------------------------

GridScreen::GridScreen(GridScreenSpec spec, Integer& row_count)
    : GridBase(spec.form_name, spec.screen, spec.caption), spec_(std::move(spec)), row_count_(row_count) {
    build_form();
}

GridScreen::~GridScreen() {
    // A stale object of the window leaves the live one's dialog alone.
    if (live_grid_of(spec_.form_name) == this) close_find_dialog(spec_.form_name);
}

void GridScreen::build_form() {
    forms::Form& f = form();
    f.set_max_button(false);
    label1_ = &f.add<forms::Label>("Label1");
    grid_ = &add_sheet("grid1");
    for (const GridButton& b : spec_.buttons) {
        auto& cb = f.add<forms::CommandButton>(b.name);
        cb.set_caption(b.caption);
        cb.set_width(b.width);
        const ButtonRole role = b.role;
        cb.on_click = [this, role] {
            if (!is_open()) return;
            switch (role) {
                case ButtonRole::Close: form().unload(); break;
                case ButtonRole::Save: save(); break;
                case ButtonRole::AddRow: add_row(); break;
                case ButtonRole::DeleteRow: delete_row(); break;
                case ButtonRole::ClearAll: clear_all_rows(); break;
                case ButtonRole::Find: open_find_dialog(spec_.form_name); break;
                case ButtonRole::Update: break;  // the screen's own import update plugs in here
            }
        };
        buttons_.push_back(&cb);
    }
    label2_ = &f.add<forms::Label>("Label2");
    label2_->set_caption(spec_.note);

    grid_->on_change = [this](int c, int r) { on_change(c, r); };
    grid_->on_click = [this](int c, int r) { on_click(c, r); };
    grid_->on_leave_cell = [this](int c, int r, int nc, int nr, bool&) { on_leave_cell(c, r, nc, nr); };
    grid_->on_right_click = [this](int type, int c, int r, int, int) { on_right_click(type, c, r); };
    grid_->on_button_clicked = [this](int c, int r, int) { on_button_clicked(c, r); };
    grid_->on_key_down = [this](int& key, int) { on_key_down(key); };
    grid_->on_key_press = [this](int& key_ascii) { on_key_press(key_ascii); };
    set_save_control(button(ButtonRole::Save));
}

forms::CommandButton& GridScreen::button(ButtonRole role) {
    for (size_t i = 0; i < spec_.buttons.size(); ++i)
        if (spec_.buttons[i].role == role) return *buttons_[i];
    throw std::out_of_range("no such button on " + spec_.form_name);
}

void GridScreen::on_update(std::function<void()> update) {
    forms::CommandButton& b = button(ButtonRole::Update);
    b.set_enabled(false);
    b.on_click = [this, update = std::move(update)] {
        if (is_open()) update();
    };
}

int GridScreen::col(const std::string& key) const {
    for (size_t i = 0; i < spec_.columns.size(); ++i)
        if (spec_.columns[i].key == key) return static_cast<int>(i) + 1;
    throw std::out_of_range("no column " + key + " on " + spec_.form_name);
}

const GridColumn& GridScreen::column(int col) const {
    if (col < 1 || col > static_cast<int>(spec_.columns.size()))
        throw std::out_of_range("no column " + std::to_string(col) + " on " + spec_.form_name);
    return spec_.columns[static_cast<size_t>(col - 1)];
}

int GridScreen::last_input_col() const { return bank_edition ? spec_.bank_last_input_col : spec_.last_input_col; }

std::string GridScreen::sheet_path() const { return common::scenario_path() + "/" + spec_.sheet_file; }

void GridScreen::focus_grid() { grid_->set_focus(); }

// ---- Opening and closing ---------------------------------------------------------

std::string GridScreen::load_failure_heading() const { return spec_.data_file + " cannot be loaded:\n"; }

void GridScreen::load_screen() {
    read_alm_dates();
    FileHead head;
    {
        rt::TextReader in = common::open_data_file_in(spec_.data_file);
        head = read_data_file(in);
    }
    row_count_ = static_cast<Integer>(head.row_count);
    maturity_before_statement_ = false;
    A_set_cell_properties();
    B_Locate_Controls();
    C_set_headers();
    D_set_list_values();
    if (head.validity != 0) {
        LoadGrid();
    } else {
        E_set_data_fields();
        if (maturity_before_statement_) show_reminder(spec_.maturity_reminder);
    }
    if (spec_.has_class_widths()) reset_form();
    if (row_count_ > 0) highlight_row(1);
    grid_->set_active_cell(1, 1);
}

void GridScreen::loaded() {
    after_load();
    if (spec_.import_part) offer_imports();
    row_click_guard_ = 1;
}

std::string GridScreen::closing_question() const {
    const std::string& title =
        bank_edition && !spec_.bank_part_title.empty() ? spec_.bank_part_title : spec_.part_title;
    return "Do you wish to save the changes in\n" + title + "\nbefore closing the screen?";
}

bool GridScreen::write_for_closing() {
    forms::screen().set_mouse_pointer(forms::MousePointer::Hourglass);
    save_refusal_.clear();
    Integer status = 0;
    const bool written = run_writer_reporting(status);
    forms::screen().set_mouse_pointer(forms::MousePointer::Default);
    if (!written || status != 0) {
        if (written) SaveGrid();
        return false;
    }
    return true;
}

void GridScreen::closed(bool had_changes) {
    if (had_changes) reset_update_status();
    close_find_dialog(spec_.form_name);
}

void GridScreen::open_screens_changed() { apply_menu_exclusions(); }

// ---- Building the sheet -------------------------------------------------------------

void GridScreen::A_set_cell_properties() {
    grid::Sheet& g = *grid_;
    const int cols = static_cast<int>(spec_.columns.size());
    // A screen opened again starts from fresh cells, as a form loaded anew
    // does: no colour or type of the last session stays behind.
    g.set_max_rows(0);
    g.set_max_cols(cols);
    g.set_max_rows(row_count_);
    g.set_col_width(0, 0);
    for (int c = 1; c <= cols; ++c) {
        const GridColumn& gc = spec_.columns[static_cast<size_t>(c - 1)];
        g.set_col_width(c, bank_edition && gc.bank_width >= 0 ? gc.bank_width : gc.width);
    }
    g.set_row_height(-1, 11);
    g.set_row_height(0, spec_.header_height);
    g.update(grid::Block{0, 0, cols, row_count_}, [](Cell& c) {
        c.make_static();
        c.h_align = HAlign::Center;
        c.word_wrap = true;
        c.shadow = false;
    });
    if (spec_.first_hidden_col >= 1 && spec_.first_hidden_col <= cols && row_count_ >= 1)
        g.update(grid::Block{spec_.first_hidden_col, 1, cols, row_count_},
                 [](Cell& c) { c.make_float(0, "0", "999999999"); });
}

void GridScreen::B_Locate_Controls() {
    grid::Sheet& g = *grid_;
    const GridLayout& lay = spec_.layout;
    const FittedGrid fit = fit_window_to_grid(g, lay.fit);
    form().move(static_cast<int>(fit.window_left + lay.window_left_shift), static_cast<int>(fit.window_top),
                static_cast<int>(fit.window_width), static_cast<int>(fit.window_height));
    g.set_scroll_bars(fit.bars);
    const long grid_left = fit.grid_left, grid_w = fit.grid_width, win_h = fit.window_height;
    g.move(static_cast<int>(grid_left), 500, static_cast<int>(grid_w), static_cast<int>(fit.grid_height));
    label1_->move(static_cast<int>(grid_left), 100, static_cast<int>(grid_w), 300);

    const int button_top = static_cast<int>(win_h - lay.buttons_above_bottom);
    int left = static_cast<int>(grid_left);
    for (forms::CommandButton* b : buttons_) {
        b->move(left, button_top);
        left += b->width() + 500;
    }
    const int note_left = lay.note_under ? button(*lay.note_under).left() : static_cast<int>(grid_left);
    label2_->move(note_left, button_top + lay.note_below_buttons, static_cast<int>(grid_w), 300);
}

namespace {
std::string grid_header_lines_text(const std::vector<std::string>& lines) {
    std::string text = lines.empty() ? std::string() : lines[0];
    for (size_t k = 1; k < lines.size(); ++k) text += "\n" + lines[k];
    return text;
}
}  // namespace

void GridScreen::C_set_headers() {
    for (size_t i = 0; i < spec_.columns.size(); ++i) {
        const auto& h = spec_.columns[i].header;
        if (h.empty()) continue;
        grid_->set_text(static_cast<int>(i) + 1, 0, grid_header_lines_text(h));
    }
    label1_->set_caption(bank_edition ? spec_.bank_section_label : spec_.section_label);
}

void GridScreen::E_set_data_fields() {
    maturity_before_statement_ = false;
    if (!reads_records_again_) {
        for (int r = 1; r <= row_count_; ++r) fill_row(r);
        return;
    }
    // The records of the layout come from a second reading of the data
    // file, one row at a time.
    rt::TextReader in = common::open_data_file_in(spec_.data_file);
    read_holdings_head(in, spec_.max_rows);
    for (int r = 1; r <= row_count_; ++r) {
        const HoldingsRecord record = read_holdings_record(in, *spec_.record_layout);
        record_read(in, record, r);
        filling_ = &record;
        fill_row(r);
    }
    filling_ = nullptr;
}

// ---- Rows and records by the columns' fields ------------------------------------------

GridScreen::FileHead GridScreen::read_data_file(rt::TextReader& in) {
    if (!spec_.record_layout) throw std::logic_error(spec_.form_name + " has no record layout");
    // Every record is read, so that a malformed file fails before the grid
    // is built, but none is kept: E_set_data_fields reads them again into
    // the rows one at a time. Kept whole beside the grid they fill, the
    // records of 1,000 rows stay in the process as much again as the grid.
    // The lines a record carries after it are the screen's (record_read).
    const HoldingsHead head = read_holdings_head(in, spec_.max_rows);
    if (head.validity == 0)
        for (int r = 1; r <= head.row_count; ++r) record_read(in, read_holdings_record(in, *spec_.record_layout), r);
    reads_records_again_ = true;
    return {head.validity, head.row_count};
}

void GridScreen::fill_row(int row) {
    if (!filling_) throw std::logic_error(spec_.form_name + ": no record for row " + std::to_string(row));
    load_record(row, *filling_);
    row_loaded(row, *filling_);
}

namespace {

bool applies_to(const GridColumn& gc, int cls) {
    return gc.classes.empty() || std::find(gc.classes.begin(), gc.classes.end(), cls) != gc.classes.end();
}

// The 1-based item a stored list position shows (0 or past the list: none).
int stored_item(const GridColumn& gc, Long n) {
    const Long size = static_cast<Long>(gc.items->size());
    // Lines that do not follow one another, or values that are not the
    // items' numbers: the item is found by its place among them.
    const std::vector<int>& values = !gc.item_lines.empty() ? gc.item_lines : gc.stored_values;
    if (!values.empty()) {
        const auto at = std::find(values.begin(), values.end(), n);
        return at == values.end() ? 0 : static_cast<int>(at - values.begin()) + 1;
    }
    if (gc.first_line > 0) n = n >= gc.first_line && n < gc.first_line + size ? n - gc.first_line + 1 : 0;
    if (gc.lowered_to_list && n > size) n = size;
    return static_cast<int>(std::clamp<Long>(n, -1, size + 1));
}

// A stored list value that names no item and is not "none" either.
bool stored_unknown(const GridColumn& gc, Long n) {
    const Long size = static_cast<Long>(gc.items->size());
    if (gc.first_line > 0)
        return (n < gc.first_line || n >= gc.first_line + size) && n != 0 && n != gc.first_line - 1;
    return n < 0 || n > size;
}

bool class_dependent(const GridColumn& gc) { return !gc.classes.empty() || !gc.gate.empty(); }

std::string pair_text(Long first, Long second) {
    return common::format_pair_00(static_cast<Integer>(first), static_cast<Integer>(second));
}

std::string window_text(const PayWindow& w) {
    return pair_text(w.begin_month, w.begin_year) + " to " + pair_text(w.end_month, w.end_year);
}

RuleMessage month_year_refusal(const GridColumn& gc, const std::string& text) {
    const MonthYear date = month_year_of_text(text);
    const GridColumn::MonthYearRule& rule = gc.month_year_rule;
    if (!rule.after_statement.empty() && date.key() > statement_date_key) return rule.after_statement;
    if (!rule.month.empty() && check_month(date.month, rule.month)) return rule.month;
    std::string year = text.size() > 3 ? text.substr(3, 2) : std::string();
    year.resize(2, ' ');
    if (!rule.no_year.empty() && year == "  ") return rule.no_year;
    return std::nullopt;
}

bool is_masked(CellKind k) {
    return k == CellKind::Picture || k == CellKind::Term || k == CellKind::MonthYear || k == CellKind::Window;
}

const std::string& mask_of(const GridColumn& gc) {
    static const std::string pair = "99-99", window = "99-99 to 99-99";
    if (gc.kind == CellKind::Term || gc.kind == CellKind::MonthYear) return pair;
    if (gc.kind == CellKind::Window) return window;
    return gc.mask;
}

}  // namespace

void GridScreen::load_record(int row, const HoldingsRecord& record) {
    const HoldingsLayout& layout = *spec_.record_layout;
    const FieldSlots& slots = field_slots(layout);
    auto stored = [&](const GridColumn& gc) {
        const size_t k = slots.at(static_cast<size_t>(&gc - spec_.columns.data())).at(0);
        if (k == kNoField) throw std::out_of_range("no holdings field " + gc.fields.at(0));
        return stored_item(gc, static_cast<Long>(record.items[k].number));
    };
    int cls = 0;
    if (spec_.type_col > 0 && spec_.class_of_position) cls = spec_.class_of_position(stored(column(spec_.type_col)));
    // Which columns apply follows from the record, not from cells loaded
    // before: a gate is open when its column applies and stores one of the
    // gate's items.
    auto applies = [&](const GridColumn& gc) {
        if (!applies_to(gc, cls)) return false;
        if (gc.gate.empty()) return true;
        const GridColumn& gate = column(col(gc.gate));
        const int item = applies_to(gate, cls) ? stored(gate) : 0;
        return std::find(gc.gate_items.begin(), gc.gate_items.end(), item) != gc.gate_items.end();
    };
    for (int c = 1; c <= static_cast<int>(spec_.columns.size()); ++c) {
        const GridColumn& gc = column(c);
        const bool button = gc.kind == CellKind::Button;
        if (gc.fields.empty() && !button) continue;
        if (!applies(gc)) {
            put_not_applicable(c, row);
            continue;
        }
        if (button) {
            put_button(c, row);
            continue;
        }
        load_field(gc, c, row, record);
        // It may be the first row's cell that applies where others did not.
        if (class_dependent(gc) && grid_->back_color(c, row) != grid::kRed)
            grid_->set_back_color(c, row, grid::kWhite);
    }
}

void GridScreen::load_field(const GridColumn& gc, int col, int row, const HoldingsRecord& record) {
    const std::vector<size_t>& slots = field_slots(*spec_.record_layout).at(static_cast<size_t>(col - 1));
    auto item = [&](size_t k) -> const HoldingsItem& {
        const size_t at = slots.at(k);
        if (at == kNoField) throw std::out_of_range("no holdings field " + gc.fields.at(k));
        return record.items[at];
    };
    auto whole = [&](size_t k) { return static_cast<Long>(item(k).number); };
    switch (gc.kind) {
        case CellKind::Text: put_text(col, row, item(0).text); break;
        case CellKind::Picture:
        case CellKind::Term:
        case CellKind::MonthYear:
        case CellKind::Window:
            if (gc.fields.size() == 4)
                put_window(col, row, {whole(0), whole(1), whole(2), whole(3)});
            else
                put_pair(col, row, whole(0), whole(1));
            break;
        case CellKind::Date: put_date(col, row, whole(0), whole(1), whole(2)); break;
        case CellKind::List: {
            const int shown = stored_item(gc, whole(0));
            put_item(col, row, shown);
            const bool red = gc.red_without_item == RedWithoutItem::Always
                                 ? shown < 1 || shown > static_cast<int>(gc.items->size())
                                 : gc.red_without_item == RedWithoutItem::UnlessNone && stored_unknown(gc, whole(0));
            if (red) mark_red(col, row);
            break;
        }
        case CellKind::Button:
        case CellKind::Hidden: break;
        default: {
            const Single value = static_cast<Single>(item(0).number);
            const bool missing = gc.missing_99 && value == Single(-99);
            put_number(col, row, missing ? std::nullopt : std::optional<Single>(value));
            if (missing) mark_red(col, row);
            break;
        }
    }
}

const GridScreen::FieldSlots& GridScreen::field_slots(const HoldingsLayout& layout) const {
    for (const auto& [of, slots] : field_slots_)
        if (of == &layout) return slots;
    FieldSlots slots(spec_.columns.size());
    for (size_t c = 0; c < spec_.columns.size(); ++c)
        for (const std::string& name : spec_.columns[c].fields) {
            size_t k = kNoField;
            for (size_t i = 0; i < layout.size(); ++i)
                if (layout[i].name == name) {
                    k = i;
                    break;
                }
            slots[c].push_back(k);
        }
    return field_slots_.emplace_back(&layout, std::move(slots)).second;
}

HoldingsRecord GridScreen::record_of_row(int row, const HoldingsLayout& layout) const {
    HoldingsRecord rec;
    record_of_row(row, layout, rec);
    return rec;
}

void GridScreen::record_of_row(int row, const HoldingsLayout& layout, HoldingsRecord& rec) const {
    const grid::Sheet& g = *grid_;
    // The items of the last row are cleared in place, so a writer that
    // passes one record for every row allocates nothing for it per row.
    rec.items.resize(layout.size());
    for (HoldingsItem& it : rec.items) {
        it.text.clear();
        it.number = 0;
    }
    const FieldSlots& slots = field_slots(layout);
    using FK = HoldingsField::Kind;
    const std::vector<size_t>* column_slots = nullptr;
    const GridColumn* putting = nullptr;
    auto put = [&](size_t field, double number, std::string_view text) {
        const size_t k = (*column_slots)[field];
        if (k == kNoField) throw std::out_of_range("no holdings field " + putting->fields[field]);
        HoldingsItem& it = rec.items[k];
        switch (layout[k].kind) {
            case FK::Chars:
            case FK::ValueText: it.text.assign(text); break;
            case FK::Single: it.number = rt::csng(number); break;
            default: it.number = number; break;
        }
    };
    for (int c = 1; c <= static_cast<int>(spec_.columns.size()); ++c) {
        const GridColumn& gc = spec_.columns[static_cast<size_t>(c - 1)];
        if (gc.fields.empty()) continue;
        putting = &gc;
        column_slots = &slots[static_cast<size_t>(c - 1)];
        if (gc.not_applicable_saves.empty() && (gc.kind == CellKind::Button || gc.kind == CellKind::Hidden))
            continue;
        const std::string text = g.text(c, row);
        if (!gc.not_applicable_saves.empty() && g.back_color(c, row) == grid::kDarkGrey) {
            put(0, rt::val(gc.not_applicable_saves), gc.not_applicable_saves);
            continue;
        }
        switch (gc.kind) {
            case CellKind::Text: put(0, 0, text); break;
            case CellKind::Picture:
            case CellKind::Term:
            case CellKind::MonthYear:
            case CellKind::Window: {
                Long a = 0, b = 0, d = 0, e = 0;
                if (gc.fields.size() == 4) {
                    split_pay_window(text, a, b, d, e);
                    put(2, static_cast<double>(d), {});
                    put(3, static_cast<double>(e), {});
                } else {
                    split_yy_mm(text, a, b);
                }
                put(0, static_cast<double>(a), {});
                put(1, static_cast<double>(b), {});
                break;
            }
            case CellKind::Date: {
                Long m = 0, d = 0, y = 0;
                split_mm_dd_yy(text, m, d, y);
                put(0, static_cast<double>(m), {});
                put(1, static_cast<double>(d), {});
                put(2, static_cast<double>(y), {});
                break;
            }
            case CellKind::List: {
                Integer item = 0;
                if (gc.saves_position) {
                    const grid::Cell& cell = g.cell(c, row);
                    item = cell.type() == grid::CellType::Combo ? static_cast<Integer>(cell.combo_index() + 1) : 0;
                } else {
                    // A line list is matched by the line's number, which
                    // leads the item.
                    const bool lines = gc.first_line > 0 || !gc.item_lines.empty();
                    Integer k = lines ? list_index_by_prefix(text, *gc.items) : list_index(text, *gc.items);
                    if (k == 0 && gc.wide_items) k = list_index(text, *gc.wide_items);
                    auto of = [&](const std::vector<int>& values, Integer none) {
                        if (k < 1 || k > static_cast<Integer>(values.size())) return none;
                        return static_cast<Integer>(values[static_cast<size_t>(k - 1)]);
                    };
                    // A row without a line is saved on the one before the
                    // list's first: on no line of the Part.
                    if (!gc.item_lines.empty())
                        item = of(gc.item_lines, static_cast<Integer>(gc.item_lines.front() - 1));
                    else if (gc.first_line > 0)
                        item = static_cast<Integer>(k + gc.first_line - 1);
                    else if (!gc.stored_values.empty())
                        item = of(gc.stored_values, static_cast<Integer>(gc.stored_none));
                    else
                        item = k;
                }
                put(0, item, {});
                break;
            }
            case CellKind::Button:
            case CellKind::Hidden: break;
            default:
                if (gc.bank_only && !bank_edition)
                    put(0, 0, {});
                else {
                    // An emptied number that may be left empty is a 0, never
                    // a missing field (a required one stops the save first).
                    const std::string value = g.value(c, row);
                    put(0, gc.saves_shown ? rt::val(text) : g.number(c, row), value.empty() ? "0" : value);
                }
                break;
        }
    }
}

int GridScreen::class_of_row(int row) const {
    return spec_.class_of_text ? spec_.class_of_text(grid_->text(spec_.type_col, row)) : 0;
}

const TextList& GridScreen::items_shown(int col) const {
    const GridColumn& gc = column(col);
    if (!gc.items) throw std::logic_error(spec_.form_name + " column " + std::to_string(col) + " is no list");
    return gc.wide_items && grid_->col_width(col) > gc.width ? *gc.wide_items : *gc.items;
}

bool GridScreenSpec::has_class_widths() const {
    if (class_widths) return true;
    if (!class_of_text) return false;
    return std::any_of(columns.begin(), columns.end(),
                       [](const GridColumn& gc) { return !gc.classes.empty() && !gc.shown_always; });
}

// ---- The class part of a type change ----------------------------------------------------

bool GridScreen::gate_open(const GridColumn& gc, int row) const {
    if (gc.gate.empty()) return true;
    const int gate = col(gc.gate);
    if (grid_->back_color(gate, row) == grid::kDarkGrey) return false;
    const int item = list_index(grid_->text(gate, row), items_shown(gate));
    return std::find(gc.gate_items.begin(), gc.gate_items.end(), item) != gc.gate_items.end();
}

void GridScreen::put_class_cell(int col, int row, const NewRowDefault& cell) {
    const GridColumn& gc = column(col);
    // Black text (a button's caption too): the cell may come from one that
    // did not apply, dark grey on dark grey.
    if (cell.is != NewRowDefault::Is::Value) {
        put_missing(col, row);
        grid_->set_fore_color(col, row, grid::kBlack);
        return;
    }
    switch (gc.kind) {
        case CellKind::Button:
            put_button(col, row, cell.value, cell.color.value_or(grid::kLightGrey));
            grid_->set_fore_color(col, row, grid::kBlack);
            return;
        case CellKind::Text:
        case CellKind::Picture:
        case CellKind::Term:
        case CellKind::MonthYear:
        case CellKind::Window: put_text(col, row, cell.value); break;
        case CellKind::List: put_item(col, row, static_cast<int>(rt::val(cell.value))); break;
        default: put_number(col, row, static_cast<Single>(rt::val(cell.value))); break;
    }
    grid_->set_fore_color(col, row, grid::kBlack);
    grid_->set_back_color(col, row, cell.color.value_or(grid::kWhite));
}

void GridScreen::class_change(int changed, int row) {
    auto is_gate_col = [&](int c) {
        return std::any_of(spec_.columns.begin(), spec_.columns.end(),
                           [&](const GridColumn& gc) { return !gc.gate.empty() && col(gc.gate) == c; });
    };
    auto is_for = [](const ClassChange& cc, int cls) {
        return cc.classes.empty() || std::find(cc.classes.begin(), cc.classes.end(), cls) != cc.classes.end();
    };
    // Each changed type or gate column moves the cells that hang on it, and
    // those that are type or gate columns move theirs in turn.
    std::vector<int> todo = {changed};
    for (size_t i = 0; i < todo.size(); ++i) {
        const int x = todo[i];
        const int typed = class_of_row(row);
        const int cls = typed != 0 ? typed : spec_.class_of_no_type.value_or(0);
        const bool by_type = x == spec_.type_col && spec_.class_of_text && (typed != 0 || spec_.class_of_no_type);
        for (int c = 1; c <= static_cast<int>(spec_.columns.size()); ++c) {
            const GridColumn& gc = column(c);
            const bool on_type = by_type && !gc.classes.empty();
            const bool on_gate = !gc.gate.empty() && col(gc.gate) == x;
            if (c == x || !(on_type || on_gate)) continue;
            const bool applied = grid_->back_color(c, row) != grid::kDarkGrey;
            if (!applies_to(gc, cls) || !gate_open(gc, row)) {
                put_not_applicable(c, row);
            } else {
                const auto& changes = gc.on_class_change;
                const auto cc = std::find_if(changes.begin(), changes.end(),
                                             [&](const ClassChange& k) { return is_for(k, cls); });
                const bool stays = cc != changes.end() && applied &&
                                   (cc->does == ClassChange::Does::Keep ||
                                    (cc->does == ClassChange::Does::KeepTaken &&
                                     grid_->back_color(c, row) == grid::kYellow));
                if (!stays) put_class_cell(c, row, cc == changes.end() ? NewRowDefault::empty() : cc->cell);
            }
            if ((c == spec_.type_col || is_gate_col(c)) && std::find(todo.begin(), todo.end(), c) == todo.end())
                todo.push_back(c);
        }
    }
}

std::vector<std::pair<int, double>> class_widths_of(const GridScreenSpec& spec, const grid::Sheet& g) {
    // One pass over the type column; every width follows from it.
    std::vector<bool> held;
    bool untyped = false;
    for (int r = 1; r <= g.max_rows(); ++r) {
        const std::string t = g.text(spec.type_col, r);
        // A row not typed yet (an empty text, or "-" for a negative stored
        // position); a single blank is a cleared type.
        if (t.empty() || t == "-") untyped = true;
        const int cls = spec.class_of_text(t);
        if (cls > 0) {
            if (static_cast<size_t>(cls) >= held.size()) held.resize(static_cast<size_t>(cls) + 1);
            held[static_cast<size_t>(cls)] = true;
        }
    }
    std::vector<std::pair<int, double>> out;
    for (int c = 1; c <= static_cast<int>(spec.columns.size()); ++c) {
        const GridColumn& gc = spec.columns[static_cast<size_t>(c - 1)];
        if (gc.classes.empty() || gc.shown_always) continue;
        bool shown = gc.shown_untyped && untyped;
        for (int cls : gc.classes)
            shown = shown || (cls > 0 && static_cast<size_t>(cls) < held.size() && held[static_cast<size_t>(cls)]);
        out.emplace_back(c, shown ? gc.width : 0.0);
    }
    return out;
}

// ---- Cells by their column's kind ---------------------------------------------------

namespace {

[[noreturn]] void wrong_kind(const GridScreenSpec& spec, int col, const char* what) {
    throw std::logic_error(spec.form_name + " column " + std::to_string(col) + " cannot hold " + what);
}

}  // namespace

void GridScreen::put_text(int col, int row, const std::string& text) {
    const GridColumn& gc = column(col);
    if (is_masked(gc.kind))
        set_cell_to_picture(*grid_, col, row, mask_of(gc), text);
    else if (gc.kind == CellKind::Text)
        set_cell_to_text(*grid_, col, row, gc.max_length, text);
    else
        wrong_kind(spec_, col, "a text");
}

void GridScreen::put_pair(int col, int row, Long first, Long second) {
    const CellKind k = column(col).kind;
    if (k != CellKind::Term && k != CellKind::MonthYear && k != CellKind::Picture) wrong_kind(spec_, col, "two numbers");
    put_text(col, row, pair_text(first, second));
    grid_->set_fore_color(col, row, grid::kBlack);
}

void GridScreen::put_window(int col, int row, const PayWindow& window) {
    const CellKind k = column(col).kind;
    if (k != CellKind::Window && k != CellKind::Picture) wrong_kind(spec_, col, "a payment window");
    put_text(col, row, window_text(window));
    grid_->set_fore_color(col, row, grid::kBlack);
}

void GridScreen::put_number(int col, int row, std::optional<Single> value) {
    grid::Sheet& g = *grid_;
    switch (column(col).kind) {
        case CellKind::Amount: set_cell_to_amount(g, col, row, value); break;
        case CellKind::Rate: set_cell_to_rate(g, col, row, value); break;
        case CellKind::Percent: set_cell_to_percent(g, col, row, value); break;
        case CellKind::Factor: set_cell_to_rsf(g, col, row, value); break;
        case CellKind::Float: {
            const GridColumn& gc = column(col);
            const bool of_class = gc.class_format && class_of_row(row) == gc.class_format->first;
            set_cell_to_float(g, col, row, of_class ? gc.class_format->second : gc.float_format, value);
            break;
        }
        case CellKind::Hidden: set_cell_to_index(g, col, row, value.value_or(0)); break;
        default: wrong_kind(spec_, col, "a number");
    }
    // Black text: the cell may have been one that did not apply (dark grey on dark grey).
    g.update(col, row, [](Cell& c) { c.fore_color = grid::kBlack; });
}

void GridScreen::put_item(int col, int row, int item) {
    const GridColumn& gc = column(col);
    if (gc.kind != CellKind::List || !gc.items) wrong_kind(spec_, col, "a list item");
    set_cell_to_list(*grid_, col, row, items_shown(col), item);
    // Black on white: the cell may have been one that did not apply.
    grid_->update(col, row, [&](Cell& c) {
        if (gc.max_drop > 0) c.set_max_drop(gc.max_drop);
        c.fore_color = grid::kBlack;
        c.back_color = grid::kWhite;
    });
}

void GridScreen::put_date(int col, int row, Long month, Long day, Long year_2digit) {
    const GridColumn& gc = column(col);
    if (gc.kind != CellKind::Date) wrong_kind(spec_, col, "a date");
    set_cell_to_date(*grid_, col, row, month, day, year_2digit);
    if (gc.maturity && date_key(month, day, year_2digit) <= statement_date_key) {
        grid_->set_back_color(col, row, grid::kRed);
        maturity_before_statement_ = true;
    }
}

void GridScreen::put_button(int col, int row, const std::string& text, int button_color) {
    if (column(col).kind != CellKind::Button) wrong_kind(spec_, col, "a button");
    set_cell_to_button(*grid_, col, row, text, button_color);
}

void GridScreen::put_not_applicable(int col, int row) {
    column(col);
    set_cell_to_not_applicable(*grid_, col, row);
}

void GridScreen::put_empty(int col, int row, int text_length) {
    const GridColumn& gc = column(col);
    switch (gc.kind) {
        case CellKind::Text: set_cell_to_text(*grid_, col, row, text_length, ""); break;
        case CellKind::Picture:
        case CellKind::Term:
        case CellKind::MonthYear:
        case CellKind::Window: set_cell_to_picture(*grid_, col, row, mask_of(gc), ""); break;
        case CellKind::List: put_item(col, row, 0); break;
        case CellKind::Date: set_cell_to_date(*grid_, col, row, 0, 0, 0); break;
        case CellKind::Button: put_button(col, row); break;
        default: put_number(col, row, std::nullopt); break;
    }
}

void GridScreen::put_missing(int col, int row) {
    put_empty(col, row, column(col).max_length);
    mark_red(col, row);
}

void GridScreen::set_new_row_to_default() {
    const int r = row_count_;
    for (int c = 1; c <= static_cast<int>(spec_.columns.size()); ++c) {
        const GridColumn& gc = column(c);
        const NewRowDefault& d = bank_edition && gc.bank_new_row ? *gc.bank_new_row : gc.new_row;
        switch (d.is) {
            case NewRowDefault::Is::NotApplicable: put_not_applicable(c, r); break;
            case NewRowDefault::Is::Empty:
                put_empty(c, r, gc.new_row_length > 0 ? gc.new_row_length : gc.max_length);
                if (gc.required) mark_red(c, r);
                break;
            case NewRowDefault::Is::Value:
                if (gc.kind == CellKind::Text)
                    set_cell_to_text(*grid_, c, r, gc.new_row_length > 0 ? gc.new_row_length : gc.max_length,
                                     d.value);
                else if (is_masked(gc.kind))
                    set_cell_to_picture(*grid_, c, r, mask_of(gc), d.value);
                else if (gc.kind == CellKind::List)
                    put_item(c, r, static_cast<int>(rt::val(d.value)));
                else
                    put_number(c, r, static_cast<Single>(rt::val(d.value)));
                if (d.color) grid_->set_back_color(c, r, *d.color);
                break;
        }
    }
    new_row_added(r);
}

// ---- Highlight ------------------------------------------------------------------------

void GridScreen::clear_highlight() { clear_row_highlight(*grid_); }

void GridScreen::highlight_row(int row) { highlight_grid_row(*grid_, row); }

// ---- Cell events ---------------------------------------------------------------------------

void GridScreen::mark_matured(int col, int row) {
    mark_red(col, row);
    maturity_before_statement_ = true;
}

void GridScreen::accept(int col, int row) { grid_->set_back_color(col, row, grid::kYellow); }
void GridScreen::mark_red(int col, int row) { grid_->set_back_color(col, row, grid::kRed); }

void GridScreen::remind(int col, int row, const std::string& message, bool keep_focus) {
    forms::beep();
    mark_red(col, row);
    show_reminder(message);
    if (!keep_focus) focus_grid();
}

void GridScreen::on_change(int col, int row) {
    if (!is_open()) return;
    grid_->set_active_cell(col, row);
    if (col >= 1 && col <= static_cast<int>(spec_.columns.size())) {
        column_rule(col, row);
        class_change(col, row);
        cross_field_rule(col, row);
        // A changed type may show or hide columns.
        if (spec_.has_class_widths()) reset_form();
    }
    set_changed();
}

void GridScreen::column_rule(int col, int row) {
    const GridColumn& gc = column(col);
    grid::Sheet& g = *grid_;
    switch (gc.kind) {
        case CellKind::Text: required_text_rule(gc, col, row); break;
        case CellKind::Picture:
            if (const RuleMessage refused = gc.term_rule ? check_term(term_of_text(g.text(col, row)), *gc.term_rule)
                                                         : std::nullopt)
                remind(col, row, *refused);
            else
                required_text_rule(gc, col, row);
            break;
        case CellKind::Term: {
            const Term term = term_of_text(g.text(col, row));
            if (const RuleMessage refused = gc.term_rule ? check_term(term, *gc.term_rule) : std::nullopt) {
                remind(col, row, *refused);
            } else {
                put_pair(col, row, term.years, term.months);
                accept(col, row);
            }
            break;
        }
        case CellKind::MonthYear:
            if (const RuleMessage refused = month_year_refusal(gc, g.text(col, row)))
                remind(col, row, *refused, gc.month_year_rule.keeps_focus);
            else
                required_text_rule(gc, col, row);
            break;
        case CellKind::Window:
            if (const RuleMessage refused =
                    gc.window_rule ? check_window(window_of_text(g.text(col, row)), *gc.window_rule) : std::nullopt)
                remind(col, row, *refused);
            else
                required_text_rule(gc, col, row);
            break;
        case CellKind::Amount:
        case CellKind::Rate:
        case CellKind::Percent:
        case CellKind::Factor:
        case CellKind::Float: {
            // An emptied number cell is a missing value, never a zero: it
            // stays red until it is entered again.
            if (g.cell(col, row).is_empty()) {
                if (gc.required)
                    mark_red(col, row);
                else
                    accept(col, row);
                break;
            }
            const double v = g.number(col, row);
            if (gc.bounds && (v < gc.bounds->min || v > gc.bounds->max)) {
                g.update(col, row, [](Cell& c) { c.set_text(""); });
                mark_red(col, row);
                forms::beep();
                break;
            }
            accept(col, row);
            break;
        }
        case CellKind::Date:
            if (gc.maturity && date_key(g.text(col, row)) <= statement_date_key)
                remind(col, row, "The Maturity Date must be after the Financial Statement Date.");
            else
                accept(col, row);
            break;
        case CellKind::List: accept(col, row); break;
        case CellKind::Button:
        case CellKind::Hidden: break;
    }
}

bool GridScreen::passes_own_rule(int col, int row) const {
    const GridColumn& gc = column(col);
    const grid::Sheet& g = *grid_;
    const std::string text = g.text(col, row);
    const bool blank = text.find_first_not_of(' ') == std::string::npos;
    switch (gc.kind) {
        case CellKind::Text: return !(gc.required && blank);
        case CellKind::Picture:
            return !(gc.required && blank) && !(gc.term_rule && check_term(term_of_text(text), *gc.term_rule));
        case CellKind::Term: return !(gc.term_rule && check_term(term_of_text(text), *gc.term_rule));
        case CellKind::MonthYear: return !(gc.required && blank) && !month_year_refusal(gc, text);
        case CellKind::Window:
            return !(gc.required && blank) && !(gc.window_rule && check_window(window_of_text(text), *gc.window_rule));
        case CellKind::Amount:
        case CellKind::Rate:
        case CellKind::Percent:
        case CellKind::Factor:
        case CellKind::Float: {
            if (g.cell(col, row).is_empty()) return !gc.required;
            const double v = g.number(col, row);
            return !(gc.bounds && (v < gc.bounds->min || v > gc.bounds->max));
        }
        case CellKind::Date:
            return !(gc.required && g.cell(col, row).is_empty()) &&
                   !(gc.maturity && date_key(text) <= statement_date_key);
        case CellKind::List: return !(gc.required && text.empty());
        case CellKind::Button:
        case CellKind::Hidden: return true;
    }
    return true;
}

void GridScreen::required_text_rule(const GridColumn& gc, int col, int row) {
    const bool blank = grid_->text(col, row).find_first_not_of(' ') == std::string::npos;
    if (gc.required && blank)
        mark_red(col, row);
    else
        accept(col, row);
}

void GridScreen::on_click(int col, int row) {
    if (!is_open()) return;
    if (row == 0) {
        if (col >= 1) sort_ascending(col, row);
        return;
    }
    const int r = std::max(row, 1);
    highlight_row(r);
    grid_->set_active_cell(std::max(col, 1), r);
    if (spec_.edit_on_click_col > 0 && col == spec_.edit_on_click_col && row >= 1 && row <= grid_->max_rows() &&
        grid_->back_color(col, row) != grid::kDarkGrey)
        grid_->set_edit_mode(true);
}

void GridScreen::on_leave_cell(int, int, int new_col, int new_row) {
    if (!is_open() || new_col < 0) return;
    highlight_row(new_row);
}

void GridScreen::on_right_click(int click_type, int col, int row) {
    if (!is_open() || click_type == 1) return;
    if (row == 0) {
        if (col >= 1) sort_descending(col, row);
    } else if (row >= 1) {
        expand_col(col, row);
    }
}

void GridScreen::on_button_clicked(int col, int row) {
    if (!is_open() || row_click_guard_ == 2) return;
    row_click_guard_ = 2;
    grid_->set_active_cell(col, row);
    button_action(col, row);
    row_click_guard_ = 1;
}

void GridScreen::on_key_down(int& key) {
    namespace keys = forms::keys;
    constexpr int kEnter = keys::Return, kEnd = keys::End, kHome = keys::Home, kRight = keys::Right;
    if (!is_open() || grid_->edit_mode() || common::is_grid_plain_key(key)) return;
    clear_highlight();
    const int rows = grid_->max_rows();
    const bool walks = key == kEnter || key == kRight || key == kHome || key == kEnd;
    // An empty grid has no cell to walk to: the key ends here.
    if (rows < 1) {
        if (walks) key = 0;
        return;
    }
    int r = std::clamp(grid_->active_row(), 1, rows);
    int c = grid_->active_col();
    if (key == kEnter || key == kRight) {
        walk_to_next_input_cell(*grid_, c, r, last_input_col());
        key = 0;
    } else if (key == kHome) {
        r = 1;
        c = 1;
        key = 0;
    } else if (key == kEnd) {
        r = rows;
        c = 1;
        key = 0;
    }
    // Line feed, Left, Up and Down go on to the grid, whose LeaveCell moves the highlight.
    highlight_row(std::min(r, rows));
    grid_->set_active_cell(c, std::min(r, rows));
}

void GridScreen::on_key_press(int& key_ascii) {
    const int c = grid_->active_col(), r = grid_->active_row();
    if (key_ascii == '.' && grid_->cell_type(c, r) == CellType::Picture) {
        key_ascii = 0;
        forms::beep();
    } else if (key_ascii == '0' && spec_.drop_zero_after_negative_zero &&
               (grid_->edit_mode() ? grid_->edit_text() : grid_->text(c, r)) == "-0.00") {
        key_ascii = 0;
    }
}

// ---- Sorting and the width toggle ------------------------------------------------------------

// Only a click on the header row sorts.
void GridScreen::sort_ascending(int col, int row) {
    if (row == 0) sort(col, true);
}
void GridScreen::sort_descending(int col, int row) {
    if (row == 0) sort(col, false);
}

void GridScreen::sort(int col, bool ascending) {
    grid::Sheet& g = *grid_;
    const int n = row_count_;
    const int pos = spec_.position_col;
    if (col < 1 || col > g.max_cols() || pos < 1) return;
    // A header click counts as an edit, rows to move or not.
    set_changed();
    if (n < 1) return;
    const int key = sort_key_col(col);
    // The sheet's sort is stable, so rows alike in the key keep their order
    // without a second key, and it says where each row came from: the
    // hidden positions are only numbered again, 1 to n, once.
    const std::vector<int> order = g.sort_rows(grid::Block{1, 1, g.max_cols(), n}, {{key, ascending}});
    std::vector<int> old_row_of(static_cast<size_t>(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        old_row_of[static_cast<size_t>(i)] = order.empty() ? i : order[static_cast<size_t>(i - 1)] + 1;
        if (g.number(pos, i) != i) g.set_value(pos, i, std::to_string(i));
    }
    rows_reordered(old_row_of);
    g.set_active_cell(1, 1);
    // The highlight turns every yellow cell white first.
    highlight_row(1);
}

int GridScreen::sort_key_col(int col) {
    const int key = spec_.month_year_key_col;
    if (col != spec_.month_year_sort_col || key < 1) return col;
    grid::Sheet& g = *grid_;
    // Month in characters 1-2, year in 4-5; a blank date is month 0 of 2000.
    for (int r = 1; r <= row_count_; ++r) {
        Long month = 0, year = 0;
        split_yy_mm(g.text(col, r), month, year);
        g.set_value(key, r, std::to_string(common::expand_year(year) * 10000 + month * 100));
    }
    return key;
}

void GridScreen::expand_col(int col, int row) {
    if (col >= 1 && col <= static_cast<int>(spec_.columns.size())) {
        const GridColumn& gc = spec_.columns[static_cast<size_t>(col - 1)];
        if (gc.toggle_above > 0) {
            const bool narrows = grid_->col_width(col) > gc.toggle_above;
            grid_->set_col_width(col, narrows ? gc.toggle_narrow : gc.toggle_wide);
            if (!gc.narrow_header.empty()) grid_->set_text(col, 0, grid_header_lines_text(narrows ? gc.narrow_header : gc.header));
            width_toggled(col);
            grid_->set_active_cell(col, row);
            B_Locate_Controls();
        }
    }
    highlight_row(row);
    if (spec_.right_click_activates) grid_->set_active_cell(col, row);
}

// ---- Row operations ----------------------------------------------------------------------------

void GridScreen::add_row() {
    // A row without a type shows its own class columns now, as a delete or a
    // load would, not at its first entry: the window would then widen and
    // move under the user's next click.
    if (append_row() && spec_.has_class_widths()) reset_form();
}

bool GridScreen::append_row() {
    if (row_count_ >= spec_.max_rows) {
        show_reminder(spec_.too_many_rows_message);
        return false;
    }
    ++row_count_;
    grid_->set_max_rows(row_count_);
    grid_->set_row_height(row_count_, 11);
    B_Locate_Controls();
    set_new_row_to_default();
    grid_->set_active_cell(1, row_count_);
    set_changed();
    highlight_row(row_count_);
    focus_grid();
    return true;
}

void GridScreen::delete_row() {
    if (row_count_ < 1) return;
    const int row = grid_->active_row();
    if (row < 1 || row > row_count_) return;
    if (dialogs::msgbox("Do you wish to delete the highlighted row?", dialogs::Buttons::YesNo,
                        dialogs::Icon::None, app_title) != dialogs::Answer::Yes)
        return;
    grid_->delete_rows(row);
    --row_count_;
    reset_form();
    const int current = std::min<int>(row, row_count_);
    grid_->set_active_cell(1, current);
    set_changed();
    if (row_count_ > 0) {
        highlight_row(current);
        row_deleted(row);
    }
    focus_grid();
}

void GridScreen::clear_all_rows() {
    if (row_count_ < 1) return;
    if (dialogs::msgbox(spec_.clear_all_question, dialogs::Buttons::YesNo,
                        dialogs::Icon::None, app_title) != dialogs::Answer::Yes)
        return;
    grid_->delete_rows(1, grid_->max_rows());
    row_count_ = 0;
    reset_form();
    grid_->set_active_cell(1, 0);
    set_changed();
    focus_grid();
}

void GridScreen::reset_form() {
    if (spec_.class_widths)
        for (const auto& [c, width] : spec_.class_widths(*grid_)) grid_->set_col_width(c, width);
    else if (spec_.class_of_text)
        for (const auto& [c, width] : class_widths_of(spec_, *grid_)) grid_->set_col_width(c, width);
    // Columns that come and go with the classes change the tallest caption
    // shown; the other grids keep the header row their layout gives.
    if (spec_.has_class_widths()) fit_header_row();
    B_Locate_Controls();
}

void GridScreen::fit_header_row() {
    // The cell's text margins, about three pixels each side.
    constexpr int margin_twips = 90;
    const forms::TextMeasurer& m = forms::app().text_measurer();
    int lines = 0;
    for (int c = 1; c <= static_cast<int>(spec_.columns.size()); ++c) {
        const double width = grid_->col_width(c);
        if (width <= 0) continue;
        const int room = static_cast<int>(width * grid::kTwipsPerWidthUnit) - 2 * margin_twips;
        lines = std::max(lines, m.wrapped_lines(grid_->font(), grid_->text(c, 0), room));
    }
    const int needed = m.height_twips(grid_->font(), std::string(static_cast<size_t>(std::max(lines - 1, 0)), '\n'));
    const double units = std::ceil((needed + 2 * margin_twips / 3) / grid::kTwipsPerHeightUnit);
    grid_->set_row_height(0, std::max<double>(spec_.header_height, units));
}

// ---- Imported rows ------------------------------------------------------------------------------

void GridScreen::offer_imports() {
    const bool waiting = import::offer_imported_rows(*spec_.import_part);
    button(ButtonRole::Update).set_enabled(waiting);
    if (waiting) show_reminder(spec_.import_reminder);
}

void GridScreen::reset_update_status() {
    if (!spec_.import_part) return;
    try {
        import::reset_update_status(*spec_.import_part);
    } catch (const rt::RuntimeError& e) {
        tell(import::update_status_file(*spec_.import_part) + " could not be written:\n" + e.what());
    }
}

// ---- Save and the draft sheet -------------------------------------------------------------------

bool GridScreen::run_writer(Integer& status) {
    const ScreenWriter writer = screen_writer(spec_.screen);
    if (!writer) {
        tell(missing_writer_message(spec_.part_title));
        return false;
    }
    writer(spec_.data_file, status);
    return true;
}

bool GridScreen::run_writer_reporting(Integer& status) {
    try {
        return run_writer(status);
    } catch (const rt::RuntimeError& e) {
        tell(spec_.data_file + " could not be saved:\n" + e.what());
        return false;
    }
}

std::string GridScreen::cell_name(int col, int row) const { return grid_cell_name(*grid_, col, row); }

bool GridScreen::write_for_save() {
    save_refusal_.clear();
    Integer status = 0;
    const bool written = run_writer_reporting(status);
    // A refused save may keep the grid as a draft, which clears the flags itself.
    if (written && status != 0) SaveGrid();
    if (written) reset_update_status();
    return written && status == 0;
}

void GridScreen::SaveGrid() {
    const std::string where = save_refusal_.empty() ? "" : "\n" + save_refusal_;
    if (dialogs::msgbox(spec_.draft_question + where + "\nDo you wish to save the data anyway?",
                        dialogs::Buttons::YesNo, dialogs::Icon::None, app_title) != dialogs::Answer::Yes)
        return;
    if (!write_draft()) return;
    reset_update_status();
    button(ButtonRole::Save).set_enabled(false);
    part_changed[spec_.screen] = false;
}

bool GridScreen::write_draft() {
    try {
        // The data file, the sheet and the files beside it are one unit: a
        // sheet beside the schedules of another save would hand one row's
        // schedule to another after a sort. The data file's validity line
        // says the others hold the rows, so it goes in last.
        rt::SaveUnit unit;
        write_draft_extra(unit);
        unit.add(sheet_path(), grid_->to_ss2());
        rt::TextWriter& data = unit.add(common::open_data_file_out(spec_.data_file));
        write_holdings_head(data, true, row_count_);
        unit.commit();
        return true;
    } catch (const rt::RuntimeError& e) {
        const std::string& path = e.detail();
        const std::string file = path.empty() ? spec_.sheet_file : path.substr(path.find_last_of('/') + 1);
        tell(file + " could not be saved:\n" + e.what());
        return false;
    }
}

void GridScreen::LoadGrid() {
    const auto loaded = grid_->load_from_file(sheet_path());
    if (!loaded) throw rt::RuntimeError(loaded.error());
    row_count_ = static_cast<Integer>(std::min(grid_->max_rows(), spec_.max_rows));
    read_draft_extra();
    B_Locate_Controls();
}

// ---- The program's grid screens ---------------------------------------------------------------

GridScreen* grid_screen_of(const std::string& window) { return dynamic_cast<GridScreen*>(live_grid_of(window)); }

ScreenModule grid_screen_module(const std::string& window, std::function<std::unique_ptr<GridScreen>()> make) {
    ScreenModule m = grid_base_module(window, [make]() -> std::unique_ptr<GridBase> { return make(); });
    m.grid_screen = make;
    return m;
}

}  // namespace tessaly::alm
