#include "almgui/holdings/grid_screen.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "almgui/holdings/holdings_file.h"
#include "common/data_files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

// ---- Rows and records by the columns' fields ------------------------------------------

void GridScreen::E_set_data_fields() {
    maturity_before_statement_ = false;
    // A screen whose own read_data_file took the records fills its rows from them.
    if (!records_in_file_) {
        for (int r = 1; r <= row_count_; ++r) fill_row(r);
        return;
    }
    if (!spec_.record_layout) throw std::logic_error(spec_.form_name + " has no record layout");
    // The records follow the head in the file the opening keeps open; called
    // on its own, the file is opened again and its head passed over.
    std::optional<rt::TextReader> opened;
    rt::TextReader* in = records_from_;
    if (!in) {
        in = &opened.emplace(common::open_data_file_in(spec_.data_file));
        read_holdings_head(*in, spec_.max_rows);
    }
    // Each record goes into its row as it is read, its numbers read once:
    // no table of records beside the grid, and no second reading. A record
    // that does not read stops the opening (the screen does not open).
    HoldingsRecord record;
    struct Done {
        const HoldingsRecord*& filling;
        ~Done() { filling = nullptr; }
    } done{filling_};
    for (int r = 1; r <= row_count_; ++r) {
        record = read_holdings_record(*in, *spec_.record_layout);
        record_read(*in, record, r);
        filling_ = &record;
        fill_row(r);
    }
}

GridScreen::FileHead GridScreen::read_data_file(rt::TextReader& in) {
    if (!spec_.record_layout) throw std::logic_error(spec_.form_name + " has no record layout");
    // The head alone: E_set_data_fields reads the records from the same open
    // file into the rows (with the lines a record carries after it, the
    // screen's record_read).
    const HoldingsHead head = read_holdings_head(in, spec_.max_rows);
    records_in_file_ = true;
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

// The kinds whose cells show their fields through a mask.
bool kind_is_masked(CellKind k) {
    return k == CellKind::Picture || k == CellKind::Term || k == CellKind::MonthYear || k == CellKind::Window;
}

// The kinds whose cells a record takes as numbers and their value texts.
bool saved_as_number(CellKind k) {
    return k == CellKind::Amount || k == CellKind::Rate || k == CellKind::Percent || k == CellKind::Factor ||
           k == CellKind::Float;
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
    // A value text goes with the number it reads as (`text_number`), as a
    // record read from the file holds it.
    auto put = [&](size_t field, double number, std::string_view text, std::optional<double> text_number = {}) {
        const size_t k = (*column_slots)[field];
        if (k == kNoField) throw std::out_of_range("no holdings field " + putting->fields[field]);
        HoldingsItem& it = rec.items[k];
        switch (layout[k].kind) {
            case FK::Chars: it.text.assign(text); break;
            case FK::ValueText:
                it.text.assign(text);
                it.number = text_number ? *text_number : rt::val(text);
                break;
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
        if (!gc.not_applicable_saves.empty() && g.back_color(c, row) == grid::kDarkGrey) {
            put(0, rt::val(gc.not_applicable_saves), gc.not_applicable_saves);
            continue;
        }
        static const grid::Cell outside;
        const grid::Cell& cell = g.valid(c, row) ? g.cell(c, row) : outside;
        // A number cell is saved from the number it holds, a term, month and
        // year or window from the fields its text was made from, a date from
        // its date: a text is made only for the cells that save what they
        // show (a picture the user typed into among them).
        const bool from_text = (!saved_as_number(gc.kind) && !kind_is_masked(gc.kind) && gc.kind != CellKind::Date) ||
                               gc.saves_shown;
        const std::string text = from_text ? cell.text() : std::string();
        switch (gc.kind) {
            case CellKind::Text: put(0, 0, text); break;
            case CellKind::Picture:
            case CellKind::Term:
            case CellKind::MonthYear:
            case CellKind::Window: {
                Long f[4];
                const bool window = gc.fields.size() == 4;
                fields_of_cell(cell, window, f);
                if (window) {
                    put(2, static_cast<double>(f[2]), {});
                    put(3, static_cast<double>(f[3]), {});
                }
                put(0, static_cast<double>(f[0]), {});
                put(1, static_cast<double>(f[1]), {});
                break;
            }
            case CellKind::Date: {
                Long m = 0, d = 0, y = 0;
                if (cell.type() == grid::CellType::Date && !cell.date_century()) {
                    // Its text is the date's mm-dd-yy, each field two digits.
                    const grid::Date date = cell.date();
                    m = date.month;
                    d = date.day;
                    y = date.year % 100;
                } else {
                    split_mm_dd_yy(cell.text(), m, d, y);
                }
                put(0, static_cast<double>(m), {});
                put(1, static_cast<double>(d), {});
                put(2, static_cast<double>(y), {});
                break;
            }
            case CellKind::List: {
                Integer item = 0;
                if (gc.saves_position) {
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
                    const std::string value = cell.value();
                    const bool holds_number =
                        cell.type() == grid::CellType::Float || cell.type() == grid::CellType::Integer;
                    // The value text of a number cell is its number's: read
                    // back it is that number again.
                    const double value_number = value.empty() ? 0 : holds_number ? cell.number() : rt::val(value);
                    put(0, gc.saves_shown ? rt::val(text) : cell.number(), value.empty() ? "0" : value,
                        value_number);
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

}  // namespace tessaly::alm
