#include "platform/grid/sheet.h"

#include "platform/forms/application.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "platform/dialogs/dialogs.h"

namespace tessaly::grid {

namespace {

std::string column_letters(int col) {
    std::string s;
    while (col > 0) {
        --col;
        s.insert(s.begin(), static_cast<char>('A' + col % 26));
        col /= 26;
    }
    return s;
}

// The virtual key code of a typed character, as KeyDown reports it.
int key_code_for(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return u - 'a' + 'A';
    if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ') return u;
    switch (c) {
        case '.': return 190;
        case '-': return 189;
        case ',': return 188;
        case '/': return 191;
        case '+': return 187;
        default: return 0;
    }
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

namespace keys = forms::keys;
constexpr int kEnter = keys::Return, kEscape = keys::Escape, kBack = keys::Back, kTab = keys::Tab, kF2 = keys::F2;
constexpr int kPageUp = keys::PageUp, kPageDown = keys::PageDown, kEnd = keys::End, kHome = keys::Home;
constexpr int kLeft = keys::Left, kUp = keys::Up, kRight = keys::Right, kDown = keys::Down;

// A picture cell shows its whole mask, so an editor opened on it is full:
// the first character typed starts the entry again.
bool opens_selected(const Cell& c) { return c.type() == CellType::Picture; }

}  // namespace

Sheet::Sheet(forms::Form& form, std::string name, int index) : Control(form, std::move(name), index) {
    widths_.assign(11, kDefaultColWidth);
    heights_.assign(11, kDefaultRowHeight);
    cells_.resize(11);
    set_back_color(kWhite);
}

Sheet::~Sheet() {
    auto listeners = listeners_;
    for (SheetListener* l : listeners) l->sheet_destroyed();
}

// ---- Cells ----------------------------------------------------------------

const Cell& Sheet::cell(int col, int row) const {
    if (!valid(col, row))
        throw std::out_of_range("cell " + std::to_string(col) + "," + std::to_string(row) + " outside the sheet");
    return held(col, row);
}

const Cell& Sheet::default_cell(int col, int row) {
    static const Cell header = Cell::header();
    static const Cell data;
    return row == 0 || col == 0 ? header : data;
}

void Sheet::store_up_to(std::vector<Cell>& cells, int last_col, int row) {
    const size_t need = static_cast<size_t>(last_col) + 1;
    if (cells.size() >= need) return;
    cells.reserve(need);
    while (cells.size() < need) cells.push_back(default_cell(static_cast<int>(cells.size()), row));
}

Cell& Sheet::at(int col, int row) {
    // The caller may change the cell's colour.
    row_unclean(row);
    auto& cells = cells_[static_cast<size_t>(row)];
    store_up_to(cells, max_cols(), row);
    return cells[static_cast<size_t>(col)];
}

bool Sheet::clip(const Block& b, int& c1, int& r1, int& c2, int& r2) const {
    c1 = b.col < 0 ? 0 : b.col;
    c2 = b.col2 < 0 ? max_cols() : std::min(b.col2, max_cols());
    r1 = b.row < 0 ? 0 : b.row;
    r2 = b.row2 < 0 ? max_rows() : std::min(b.row2, max_rows());
    if (b.col < 0) c2 = max_cols();
    if (b.row < 0) r2 = max_rows();
    return c1 <= c2 && r1 <= r2;
}

void Sheet::update(int col, int row, const std::function<void(Cell&)>& fn) {
    if (!valid(col, row)) return;
    fn(at(col, row));
    notify_cells(Block::cell(col, row));
}

void Sheet::update(const Block& b, const std::function<void(Cell&)>& fn) {
    int c1, r1, c2, r2;
    if (!clip(b, c1, r1, c2, r2)) return;
    for (int r = r1; r <= r2; ++r) {
        store_up_to(cells_[static_cast<size_t>(r)], max_cols(), r);
        for (int c = c1; c <= c2; ++c) {
            Cell& cell = cells_[static_cast<size_t>(r)][static_cast<size_t>(c)];
            const int before = cell.back_color;
            fn(cell);
            if (cell.back_color != before && cell.back_color == clean_of_) row_unclean(r);
        }
    }
    notify_cells({c1, r1, c2, r2});
}

void Sheet::recolor(const Block& b, int from, int to) {
    int c1, r1, c2, r2;
    if (!clip(b, c1, r1, c2, r2)) return;
    // A pass over whole rows leaves them without `from`; one that gives
    // cells the remembered colour takes its rows off the clean ones.
    const bool whole_rows = c1 == 0 && c2 == max_cols() && from != to &&
                            from != default_cell(0, 0).back_color && from != default_cell(1, 1).back_color;
    if (whole_rows && (from != clean_of_ || clean_.size() != cells_.size())) {
        clean_of_ = from;
        clean_.assign(cells_.size(), 0);
    }
    const bool skip_clean = from == clean_of_;
    for (int r = r1; r <= r2; ++r) {
        if (skip_clean && row_clean(r)) continue;
        if (to == clean_of_) row_unclean(r);
        if (whole_rows) clean_[static_cast<size_t>(r)] = 1;
        auto& cells = cells_[static_cast<size_t>(r)];
        if (cells.empty()) {
            // A row never stored is stored only when one of its default
            // cells changes.
            bool any = false;
            for (int c = c1; c <= c2 && !any; ++c) any = default_cell(c, r).back_color == from;
            if (!any) continue;
        }
        store_up_to(cells, max_cols(), r);
        for (int c = c1; c <= c2; ++c) {
            Cell& cell = cells[static_cast<size_t>(c)];
            if (cell.back_color == from) cell.back_color = to;
        }
    }
    notify_cells({c1, r1, c2, r2});
}

std::string Sheet::text(int col, int row) const { return valid(col, row) ? held(col, row).text() : std::string(); }
void Sheet::set_text(int col, int row, const std::string& t) {
    update(col, row, [&](Cell& c) { c.set_text(t); });
}
std::string Sheet::value(int col, int row) const {
    return valid(col, row) ? held(col, row).value() : std::string();
}
void Sheet::set_value(int col, int row, const std::string& v) {
    update(col, row, [&](Cell& c) { c.set_value(v); });
}
double Sheet::number(int col, int row) const { return valid(col, row) ? held(col, row).number() : 0; }
CellType Sheet::cell_type(int col, int row) const {
    return valid(col, row) ? held(col, row).type() : CellType::Edit;
}
int Sheet::back_color(int col, int row) const { return valid(col, row) ? held(col, row).back_color : kWhite; }
void Sheet::set_back_color(int col, int row, int bgr) {
    update(col, row, [&](Cell& c) { c.back_color = bgr; });
}
void Sheet::set_back_color(const Block& b, int bgr) {
    update(b, [&](Cell& c) { c.back_color = bgr; });
}
int Sheet::fore_color(int col, int row) const { return valid(col, row) ? held(col, row).fore_color : kBlack; }
void Sheet::set_fore_color(int col, int row, int bgr) {
    update(col, row, [&](Cell& c) { c.fore_color = bgr; });
}
bool Sheet::locked(int col, int row) const { return valid(col, row) && held(col, row).lock; }
void Sheet::set_lock(int col, int row, bool lock) {
    update(col, row, [&](Cell& c) { c.lock = lock; });
}
void Sheet::set_lock(const Block& b, bool lock) {
    update(b, [&](Cell& c) { c.lock = lock; });
}

std::string Sheet::display_text(int col, int row) const {
    if (!valid(col, row)) return {};
    std::string t = held(col, row).text();
    if (t.empty() && (row == 0) != (col == 0)) return row == 0 ? column_letters(col) : std::to_string(row);
    return t;
}

void Sheet::clear(const Block& b, bool data_only) {
    update(b, [&](Cell& c) {
        if (!data_only) {
            c = Cell();
            return;
        }
        if (c.type() == CellType::CheckBox) {
            c.set_checked(false);
            c.set_text("");
        } else if (c.type() == CellType::Combo) {
            c.set_combo_index(-1);
        } else {
            c.set_text("");
        }
    });
}

// ---- Rows -----------------------------------------------------------------

void Sheet::insert_rows(int before_row, int count) {
    if (count <= 0) return;
    if (edit_mode_) user_cancel_edit();
    before_row = std::clamp(before_row, 1, max_rows() + 1);
    cells_.insert(cells_.begin() + before_row, static_cast<size_t>(count), std::vector<Cell>());
    if (!clean_.empty()) clean_.insert(clean_.begin() + before_row, static_cast<size_t>(count), 0);
    heights_.insert(heights_.begin() + before_row, static_cast<size_t>(count), kDefaultRowHeight);
    notify_shape();
}

void Sheet::append_rows(int count) { insert_rows(max_rows() + 1, count); }

void Sheet::delete_rows(int first_row, int count) {
    if (first_row < 1) {
        count += first_row - 1;
        first_row = 1;
    }
    count = std::min(count, max_rows() - first_row + 1);
    if (count <= 0) return;
    if (edit_mode_) user_cancel_edit();
    cells_.erase(cells_.begin() + first_row, cells_.begin() + first_row + count);
    if (!clean_.empty()) clean_.erase(clean_.begin() + first_row, clean_.begin() + first_row + count);
    heights_.erase(heights_.begin() + first_row, heights_.begin() + first_row + count);
    if (active_row_ > max_rows()) active_row_ = max_rows();
    notify_shape();
}

namespace {

struct SortValue {
    int rank;  // 0 empty, 1 number, 2 text
    double number;
    std::string text;
};

SortValue sort_value(const Cell& c) {
    if (c.is_empty()) return {0, 0, {}};
    switch (c.type()) {
        case CellType::Float:
        case CellType::Integer: return {1, c.number(), {}};
        case CellType::Date: return {1, static_cast<double>(c.date().key()), {}};
        case CellType::CheckBox: return {1, c.checked() ? 1.0 : 0.0, {}};
        default: return {2, 0, lower(c.text())};
    }
}

int compare(const SortValue& a, const SortValue& b) {
    if (a.rank != b.rank) return a.rank < b.rank ? -1 : 1;
    if (a.rank == 1) return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    if (a.rank == 2) return a.text.compare(b.text) < 0 ? -1 : (a.text == b.text ? 0 : 1);
    return 0;
}

// Row i of the block [r1, r1 + n) takes the row order[i] held, along the
// cycles of the permutation with one row held aside, so the sort needs no
// copy of the block (a fresh buffer of that size costs more in page faults
// than the sort itself).
template <class Aside, class Move>
void follow_cycles(const std::vector<int>& order, Aside&& aside, Move&& move) {
    const int n = static_cast<int>(order.size());
    std::vector<char> placed(static_cast<size_t>(n), 0);
    for (int start = 0; start < n; ++start) {
        if (placed[start]) continue;
        placed[start] = 1;
        if (order[start] == start) continue;
        aside(start, true);
        for (int i = start;;) {
            const int from = order[i];
            placed[i] = 1;
            if (from == start) {
                aside(i, false);
                break;
            }
            move(from, i);
            i = from;
        }
    }
}

// A row's key when one number decides: the number's bits as an unsigned
// whole that orders as the numbers do, and the row's place.
struct NumberKey {
    std::uint64_t bits;
    int place;
};

// Negative numbers turned over whole, the others put above them; 0 and -0
// alike, as compare() has them.
std::uint64_t ordered_bits(double v) {
    if (v == 0) v = 0;
    const auto bits = std::bit_cast<std::uint64_t>(v);
    return bits >> 63 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// Sorts the keys by their bits, a byte at a time from the lowest, each pass
// keeping the order of keys alike: the time grows with the rows alone, and
// keys that tie keep their places' order. A byte all keys share costs no
// pass.
void sort_by_bits(std::vector<NumberKey>& keys) {
    const size_t n = keys.size();
    if (n < 2) return;
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (const NumberKey& k : keys)
        for (int d = 0; d < 8; ++d) ++counts[static_cast<size_t>(d)][(k.bits >> (8 * d)) & 0xff];
    std::vector<NumberKey> other(n);
    for (int d = 0; d < 8; ++d) {
        auto& count = counts[static_cast<size_t>(d)];
        if (count[(keys[0].bits >> (8 * d)) & 0xff] == n) continue;
        std::uint32_t next = 0;
        for (std::uint32_t& c : count) next += std::exchange(c, next);
        for (const NumberKey& k : keys) other[count[(k.bits >> (8 * d)) & 0xff]++] = k;
        keys.swap(other);
    }
}

}  // namespace

// The order of a sort by one key whose cells all hold numbers, dates or
// check boxes (or nothing), the common header click: no text and no
// comparison, only the numbers' bits. Empty when the key is of another
// kind, or there are several; the general sort then decides.
std::vector<int> Sheet::numeric_order(int r1, int n, const std::vector<SortKey>& keys) const {
    if (keys.size() != 1) return {};
    const bool ascending = keys[0].ascending;
    std::vector<NumberKey> numbers;
    numbers.reserve(static_cast<size_t>(n));
    std::vector<int> empty;
    for (int i = 0; i < n; ++i) {
        const SortValue v = sort_value(held(keys[0].col, r1 + i));
        // A number no comparison orders (none the cells take) goes to the general sort.
        if (v.rank == 2 || !std::isfinite(v.number)) return {};
        if (v.rank == 0)
            empty.push_back(i);
        else
            numbers.push_back({ascending ? ordered_bits(v.number) : ~ordered_bits(v.number), i});
    }
    sort_by_bits(numbers);
    // What compare() says: empty cells before the numbers going up, after
    // them going down; rows alike in their first places' order.
    std::vector<int> order;
    order.reserve(static_cast<size_t>(n));
    if (ascending) order = empty;
    for (const NumberKey& k : numbers) order.push_back(k.place);
    if (!ascending) order.insert(order.end(), empty.begin(), empty.end());
    return order;
}

// The block reaches the last column: each row's vector changes hands whole
// (a row never stored stays so), and only the `keep` columns left of the
// block go back to their places. A sort of 1,000 rows then moves 1,000
// vectors and 1,000 header cells, not 40,000 cells.
void Sheet::permute_whole_rows(int r1, int keep, const std::vector<int>& order) {
    const int n = static_cast<int>(order.size());
    // The kept cells of each row that moves, by its place, in one table
    // (`keep` a row); none for a row that stores no cell.
    const auto first_kept = [&](int i) { return static_cast<size_t>(i) * static_cast<size_t>(keep); };
    std::vector<Cell> kept(first_kept(n));
    std::vector<char> has_kept(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        auto& row = cells_[static_cast<size_t>(r1 + i)];
        if (order[i] == i || row.empty()) continue;
        store_up_to(row, max_cols(), r1 + i);
        std::move(row.begin(), row.begin() + keep, kept.begin() + static_cast<long>(first_kept(i)));
        has_kept[static_cast<size_t>(i)] = 1;
    }
    std::vector<Cell> aside;
    const auto row_at = [&](int i) -> std::vector<Cell>& { return cells_[static_cast<size_t>(r1 + i)]; };
    follow_cycles(
        order,
        [&](int i, bool out) {
            if (out)
                aside.swap(row_at(i));
            else
                row_at(i).swap(aside);
        },
        [&](int from, int to) { row_at(to).swap(row_at(from)); });
    // Row by row in the order the rows were before the move, which is the
    // order of their cells in memory: a pass in the sorted order would
    // fetch each row from a place of its own.
    std::vector<int> place_of(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) place_of[static_cast<size_t>(order[i])] = i;
    for (const int i : place_of) {
        if (order[i] == i) continue;
        auto& row = row_at(i);
        if (!has_kept[static_cast<size_t>(i)]) {
            // The place stored nothing: its kept cells are the defaults.
            for (int c = 0; c < keep && static_cast<size_t>(c) < row.size(); ++c) row[c] = default_cell(c, r1 + i);
            continue;
        }
        store_up_to(row, max_cols(), r1 + i);
        const auto from = kept.begin() + static_cast<long>(first_kept(i));
        std::move(from, from + keep, row.begin());
    }
}

// A block short of the last column: its cells move one by one.
void Sheet::permute_cells(int r1, int c1, int width, const std::vector<int>& order) {
    const int n = static_cast<int>(order.size());
    // The rows that move store their cells; the others may stay empty.
    for (int i = 0; i < n; ++i)
        if (order[i] != i) store_up_to(cells_[static_cast<size_t>(r1 + i)], max_cols(), r1 + i);
    const auto cells_of = [&](int i) { return cells_[static_cast<size_t>(r1 + i)].begin() + c1; };
    std::vector<Cell> aside(static_cast<size_t>(width));
    follow_cycles(
        order,
        [&](int i, bool out) {
            if (out)
                std::move(cells_of(i), cells_of(i) + width, aside.begin());
            else
                std::move(aside.begin(), aside.end(), cells_of(i));
        },
        [&](int from, int to) { std::move(cells_of(from), cells_of(from) + width, cells_of(to)); });
}

bool Sheet::sort_block(const Block& b, int& c1, int& r1, int& c2, int& r2) const {
    if (!clip(b, c1, r1, c2, r2)) return false;
    // The header row and header column never move with the data.
    r1 = std::max(r1, 1);
    if (b.col < 0) c1 = 1;
    return r1 < r2 && c1 <= c2;
}

std::vector<int> Sheet::sort_order(const Block& b, const std::vector<SortKey>& keys) const {
    int c1, r1, c2, r2;
    if (!sort_block(b, c1, r1, c2, r2)) return {};
    std::vector<SortKey> used;
    for (const auto& k : keys)
        if (k.col >= 0 && k.col <= max_cols()) used.push_back(k);
    if (used.empty()) return {};

    const int n = r2 - r1 + 1;
    std::vector<int> order = numeric_order(r1, n, used);
    if (!order.empty()) return order;
    // The keys of row i are values[i * used.size() ...].
    const size_t key_count = used.size();
    std::vector<SortValue> values;
    values.reserve(static_cast<size_t>(n) * key_count);
    for (int i = 0; i < n; ++i)
        for (const auto& k : used) values.push_back(sort_value(held(k.col, r1 + i)));
    order.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](int a, int bi) {
        for (size_t k = 0; k < used.size(); ++k) {
            int c = compare(values[static_cast<size_t>(a) * key_count + k],
                            values[static_cast<size_t>(bi) * key_count + k]);
            if (c != 0) return used[k].ascending ? c < 0 : c > 0;
        }
        return false;
    });
    return order;
}

bool Sheet::move_rows(const Block& b, const std::vector<int>& order) {
    int c1, r1, c2, r2;
    if (!sort_block(b, c1, r1, c2, r2)) return false;
    const int n = r2 - r1 + 1;
    // An order that named a row twice would lose another.
    if (order.size() != static_cast<size_t>(n)) return false;
    std::vector<char> named(static_cast<size_t>(n), 0);
    for (const int from : order) {
        if (from < 0 || from >= n || named[static_cast<size_t>(from)]) return false;
        named[static_cast<size_t>(from)] = 1;
    }
    if (edit_mode_) user_cancel_edit();
    const int width = c2 - c1 + 1;
    // A row is clean after the moves when what stays in its place and what
    // comes into it both were.
    if (clean_.size() == cells_.size()) {
        std::vector<char> moved(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            moved[static_cast<size_t>(i)] = clean_[static_cast<size_t>(r1 + i)] &&
                                            clean_[static_cast<size_t>(r1 + order[static_cast<size_t>(i)])];
        std::copy(moved.begin(), moved.end(), clean_.begin() + r1);
    }
    if (c2 == max_cols() && c1 <= width) {
        permute_whole_rows(r1, c1, order);
    } else {
        permute_cells(r1, c1, width, order);
    }
    notify_cells({c1, r1, c2, r2});
    return true;
}

std::vector<int> Sheet::sort_rows(const Block& b, const std::vector<SortKey>& keys) {
    // The keys are what the cells hold, not an open editor's text, which
    // the move lets go.
    std::vector<int> order = sort_order(b, keys);
    if (order.empty() || !move_rows(b, order)) return {};
    return order;
}

// ---- Active cell and edit mode --------------------------------------------

void Sheet::set_active_cell(int col, int row) {
    col = std::clamp(col, 0, max_cols());
    row = std::clamp(row, 0, max_rows());
    if (edit_mode_ && (col != active_col_ || row != active_row_)) commit_edit(edit_text_);
    if (col == active_col_ && row == active_row_) return;
    active_col_ = col;
    active_row_ = row;
    notify_active();
}

void Sheet::set_edit_mode(bool on) {
    if (on == edit_mode_) return;
    if (on) {
        if (valid(active_col_, active_row_) && held(active_col_, active_row_).editable())
            begin_edit(held(active_col_, active_row_).entry_text(), opens_selected(held(active_col_, active_row_)));
    } else {
        commit_edit(edit_text_);
    }
}

void Sheet::begin_edit(const std::string& initial, bool selected) {
    edit_mode_ = true;
    edit_selected_ = selected;
    edit_text_ = initial;
    notify_edit();
}

bool Sheet::commit_edit(std::string entry, bool by_user) {
    if (!edit_mode_) return true;
    const int col = active_col_, row = active_row_;
    std::string shown;
    if (valid(col, row) && !held(col, row).accepts_entry(entry, shown)) {
        if (by_user && held(col, row).type() == CellType::Date) {
            refuse_date(col, row);
            return true;
        }
        if (by_user) {
            // Said, not swallowed: the entry stays for the user to correct.
            forms::beep();
            edit_text_ = entry;
            edit_selected_ = true;
            notify_edit();
            return false;
        }
        // From code the entry is dropped: the cell keeps what it held.
        edit_mode_ = false;
        edit_selected_ = false;
        edit_text_.clear();
        notify_edit();
        notify_cells(Block::cell(col, row));
        return true;
    }
    edit_mode_ = false;
    edit_selected_ = false;
    edit_text_.clear();
    notify_edit();
    if (!valid(col, row)) return true;
    Cell& c = at(col, row);
    const std::string before = c.text();
    // A red cell's rule runs again on an unchanged entry: the value typed
    // over it may be the correction (its rule turns it white), and one
    // still wrong is said again.
    const bool red = c.back_color == kRed;
    c.set_text(shown);
    notify_cells(Block::cell(col, row));
    if ((red || c.text() != before) && on_change) on_change(col, row);
    return true;
}

void Sheet::refuse_date(int col, int row) {
    edit_mode_ = false;
    edit_selected_ = false;
    edit_text_.clear();
    notify_edit();
    // The cell cannot hold the date: it keeps what it held, red, so that no
    // save takes the row until the user types a date over it (the red
    // cell's rule runs again on any entry, the old date too).
    Cell& c = at(col, row);
    c.back_color = kRed;
    notify_cells(Block::cell(col, row));
    forms::beep();
    dialogs::msgbox(date_reminder(col), dialogs::Buttons::OK, dialogs::Icon::None, "Reminder:");
}

// ---- User actions -----------------------------------------------------------

bool Sheet::user_move_to(int col, int row) {
    if (!valid(col, row)) return false;
    if (col == active_col_ && row == active_row_) return true;
    if (edit_mode_ && !commit_edit(edit_text_, true)) return false;
    bool cancel = false;
    if (on_leave_cell) on_leave_cell(active_col_, active_row_, col, row, cancel);
    if (cancel) return false;
    active_col_ = col;
    active_row_ = row;
    notify_active();
    return true;
}

void Sheet::toggle_check(int col, int row) {
    Cell& c = at(col, row);
    c.set_checked(!c.checked());
    notify_cells(Block::cell(col, row));
    if (on_button_clicked) on_button_clicked(col, row, c.checked() ? 1 : 0);
    if (on_change) on_change(col, row);
}

void Sheet::user_click(int col, int row) {
    if (ignore_user() || !valid(col, row)) return;
    set_focus();
    if (row == 0 || col == 0) {
        if (edit_mode_ && !commit_edit(edit_text_, true)) return;
        if (on_click) on_click(col, row);
        return;
    }
    if (!user_move_to(col, row)) return;
    const Cell& c = held(col, row);
    if (!c.lock && c.type() == CellType::Button) {
        if (on_button_clicked) on_button_clicked(col, row, 0);
    } else if (!c.lock && c.type() == CellType::CheckBox) {
        toggle_check(col, row);
    }
    if (on_click) on_click(col, row);
}

void Sheet::user_double_click(int col, int row) {
    if (ignore_user() || !valid(col, row)) return;
    user_click(col, row);
    const bool header = row == 0 || col == 0;
    if (!header && (active_col_ != col || active_row_ != row)) return;
    if (on_dbl_click) on_dbl_click(col, row);
    if (!header && !edit_mode_ && valid(active_col_, active_row_) && held(active_col_, active_row_).editable()) {
        const Cell& c = held(active_col_, active_row_);
        begin_edit(c.entry_text(), opens_selected(c));
    }
}

void Sheet::user_right_click(int col, int row, int click_type) {
    if (ignore_user() || !valid(col, row)) return;
    if (on_right_click) on_right_click(click_type, col, row, 0, 0);
}

void Sheet::type_char(char ch) {
    if (!valid(active_col_, active_row_)) return;
    const Cell& c = held(active_col_, active_row_);
    if (c.type() == CellType::CheckBox && ch == ' ' && !c.lock) {
        toggle_check(active_col_, active_row_);
        return;
    }
    if (c.type() == CellType::Combo && !c.lock) {
        step_list(ch);
        return;
    }
    if (!c.editable()) return;
    std::string out;
    // The first character of an edit replaces what the cell showed, as it
    // replaces a selected entry.
    if (!c.accepts_char(edit_mode_ && !edit_selected_ ? edit_text_ : std::string(), ch, out)) {
        forms::beep();
        return;
    }
    typed_into_editor(out);
}

void Sheet::step_list(char ch) {
    const Cell& c = held(active_col_, active_row_);
    const int n = static_cast<int>(c.items().size());
    const char want = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (int k = 1; k <= n; ++k) {
        // From the item after the chosen one, round to the top.
        const int i = (std::max(c.combo_index(), -1) + k) % n;
        const std::string& item = c.items()[static_cast<size_t>(i)];
        const size_t first = item.find_first_not_of(' ');
        if (first == std::string::npos ||
            std::tolower(static_cast<unsigned char>(item[first])) != static_cast<unsigned char>(want))
            continue;
        if (i == c.combo_index()) return;
        at(active_col_, active_row_).set_combo_index(i);
        notify_cells(Block::cell(active_col_, active_row_));
        if (on_change) on_change(active_col_, active_row_);
        return;
    }
    forms::beep();
}

bool Sheet::takes_entry(int col, int row) const {
    if (!valid(col, row) || col_hidden(col) || row_hidden(row)) return false;
    const Cell& c = held(col, row);
    return !c.lock && c.type() != CellType::StaticText;
}

bool Sheet::next_tab_cell(bool back, int& col, int& row) const {
    const int cols = max_cols(), rows = max_rows();
    const int dir = back ? -1 : 1;
    int c = active_col_, r = std::clamp(active_row_, 1, std::max(rows, 1));
    // On along the row, then on from the first (last) cell of the next
    // (previous) row, over the cells that take no entry (grey, locked, a
    // cell that does not apply): typing there went nowhere.
    for (;;) {
        c += dir;
        if (c < 1 || c > cols) {
            r += dir;
            if (r < 1 || r > rows) return false;
            c = back ? cols : 1;
        }
        if (takes_entry(c, r)) {
            col = c;
            row = r;
            return true;
        }
    }
}

bool Sheet::tab_moves(bool back) const {
    int col = 0, row = 0;
    return next_tab_cell(back, col, row);
}

std::string Sheet::user_copy() const {
    if (!valid(active_col_, active_row_)) return {};
    if (edit_mode_) return edit_text_;
    return held(active_col_, active_row_).entry_text();
}

bool Sheet::open_number_entry_on_key(int key_ascii, int decimals, const std::string& min, const std::string& max) {
    if (!valid(active_col_, active_row_) || edit_mode_) return false;
    if (!((key_ascii >= '0' && key_ascii <= '9') || key_ascii == '.')) return false;
    Cell& c = at(active_col_, active_row_);
    if (c.type() != CellType::StaticText || c.lock) return false;
    c.make_float(decimals, min, max);
    c.set_text("");
    notify_cells(Block::cell(active_col_, active_row_));
    return true;
}

bool Sheet::user_paste(const std::string& text) {
    if (ignore_user() || !valid(active_col_, active_row_)) return false;
    const Cell& c = held(active_col_, active_row_);
    if (!c.editable()) return false;
    std::string chars = text;
    if (!chars.empty() && chars.back() == '\n') chars.pop_back();
    if (!chars.empty() && chars.back() == '\r') chars.pop_back();
    std::string so_far = edit_mode_ && !edit_selected_ ? edit_text_ : std::string();
    for (char ch : chars) {
        std::string out;
        if (!c.accepts_char(so_far, ch, out)) {
            // Refused whole and said: a paste is too much to drop silently.
            forms::beep();
            dialogs::msgbox(paste_reminder(), dialogs::Buttons::OK, dialogs::Icon::None, "Reminder:");
            return false;
        }
        so_far = out;
    }
    if (chars.empty()) return false;
    typed_into_editor(so_far);
    return true;
}

void Sheet::user_type(const std::string& chars) {
    for (char ch : chars) {
        if (ignore_user()) return;
        const int code = key_code_for(ch);
        // A character without a key code of its own ("*", "\\", "#", "é")
        // has nothing a KeyDown handler could swallow: it goes on to KeyPress.
        if (user_key_down(code, 0) == 0 && code != 0) {
            user_key_up(code, 0);
            continue;
        }
        int ascii = user_key_press(static_cast<unsigned char>(ch));
        if (ascii > 0 && ascii < 256) type_char(static_cast<char>(ascii));
        user_key_up(code, 0);
    }
}

int Sheet::user_press_key(int key_code, int shift) {
    if (ignore_user()) return 0;
    // Ctrl+Home and Ctrl+End are the grid's own way to its first and last
    // cells; the screens' KeyDown rules are written for Home and End alone.
    if ((key_code == kHome || key_code == kEnd) && (shift & forms::kCtrlMask)) {
        navigate(key_code, shift);
        return key_code;
    }
    int k = user_key_down(key_code, shift);
    if (k == kEnter || k == kEscape || k == kBack) {
        int ascii = user_key_press(k);
        if (ascii == 0) k = 0;
    }
    if (k != 0) navigate(k, shift);
    user_key_up(key_code, shift);
    return k;
}

void Sheet::navigate(int k, int shift) {
    switch (k) {
        case kEnter: commit_edit(edit_text_, true); return;
        case kEscape: user_cancel_edit(); return;
        case kBack:
            if (edit_mode_ && (edit_selected_ || !edit_text_.empty()))
                typed_into_editor(edit_selected_ ? std::string() : edit_text_.substr(0, edit_text_.size() - 1));
            return;
        case kF2:
            if (!edit_mode_) set_edit_mode(true);
            return;
        default: break;
    }
    int col = active_col_, row = active_row_;
    auto step_col = [&](int from, int dir) {
        for (int c = from + dir; c >= 1 && c <= max_cols(); c += dir)
            if (!col_hidden(c)) return c;
        return from;
    };
    auto step_row = [&](int from, int dir, int times) {
        int r = from;
        for (int i = 0; i < times; ++i) {
            int next = r;
            for (int x = r + dir; x >= 1 && x <= max_rows(); x += dir)
                if (!row_hidden(x)) {
                    next = x;
                    break;
                }
            if (next == r) break;
            r = next;
        }
        return r;
    };
    const bool back = (shift & forms::kShiftMask) != 0;
    switch (k) {
        case kLeft: col = step_col(col, -1); break;
        case kRight: col = step_col(col, 1); break;
        case kTab:
            if (!next_tab_cell(back, col, row)) return;
            break;
        case kUp: row = step_row(row, -1, 1); break;
        case kDown: row = step_row(row, 1, 1); break;
        case kPageUp: row = step_row(row, -1, 10); break;
        case kPageDown: row = step_row(row, 1, 10); break;
        case kHome:
            col = step_col(0, 1);
            if (shift & forms::kCtrlMask) row = step_row(0, 1, 1);
            break;
        case kEnd:
            col = step_col(max_cols() + 1, -1);
            if (shift & forms::kCtrlMask) row = step_row(max_rows() + 1, -1, 1);
            break;
        default: return;
    }
    if (col < 1 || row < 1) return;
    if (col != active_col_ || row != active_row_) user_move_to(col, row);
}

void Sheet::user_enter(int col, int row, const std::string& text) {
    if (ignore_user()) return;
    user_click(col, row);
    if (active_col_ != col || active_row_ != row) return;
    if (text.empty()) {
        // Emptying a cell: open its editor and rub the text out.
        user_press_key(kF2);
        while (edit_mode_ && !edit_text_.empty()) user_press_key(kBack);
    } else {
        user_type(text);
    }
    user_press_key(kEnter);
}

void Sheet::user_pick(int col, int row, int index) {
    if (ignore_user() || !valid(col, row)) return;
    user_click(col, row);
    if (active_col_ != col || active_row_ != row) return;
    const Cell& c = held(col, row);
    if (c.type() != CellType::Combo || c.lock) return;
    if (index < 0 || index >= static_cast<int>(c.items().size()) || index == c.combo_index()) return;
    at(col, row).set_combo_index(index);
    notify_cells(Block::cell(col, row));
    if (on_change) on_change(col, row);
}

void Sheet::user_end_edit(const std::string& text) {
    if (ignore_user()) return;
    if (!edit_mode_) {
        if (!valid(active_col_, active_row_) || !held(active_col_, active_row_).editable()) return;
        begin_edit(text);
    }
    commit_edit(text, true);
}

void Sheet::user_cancel_edit() {
    if (!edit_mode_) return;
    edit_mode_ = false;
    edit_selected_ = false;
    edit_text_.clear();
    notify_edit();
}

bool Sheet::user_leave_grid() {
    if (edit_mode_ && !commit_edit(edit_text_, true)) return false;
    bool cancel = false;
    if (on_leave_cell) on_leave_cell(active_col_, active_row_, -1, -1, cancel);
    return true;
}

// ---- Listeners --------------------------------------------------------------

void Sheet::add_listener(SheetListener* l) {
    if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void Sheet::remove_listener(SheetListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

void Sheet::notify_cells(const Block& b) {
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->cells_changed(b);
}
void Sheet::notify_shape() {
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->shape_changed();
    changed();
}
void Sheet::notify_active() {
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->active_cell_changed();
}
void Sheet::notify_edit() {
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->edit_mode_changed();
}

}  // namespace tessaly::grid
