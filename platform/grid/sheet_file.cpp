// The .ss2 sheet file: a plain-text dump of everything a sheet holds, so a
// screen kept as a draft comes back exactly as it was saved. The format is
// described in ss2_format.md beside this file.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "platform/grid/sheet.h"
#include "platform/runtime/textfile.h"

namespace tessaly::grid {

namespace {

// read() compares the first line with this text exactly, so a change here makes it refuse the
// files already saved.
constexpr const char* kMagic = "TESSALY SHEET 1";
constexpr int kMaxRowsLimit = 100000;
constexpr int kMaxColsLimit = 1000;
// Counts row 0 and column 0 too, and is tighter than the two limits above taken together: with
// 100000 rows a sheet may have 18 columns (19 * 100001 = 1900019) but not 19 (20 * 100001 =
// 2000020).
constexpr long long kMaxCellsLimit = 2000000;

// Blanks, control bytes and the percent sign become a percent sign and two hex digits, so "a b" is
// written as "a%20b". That keeps a value free of the blanks split_blanks() cuts at and of line
// ends. Bytes from 0x80 up, such as those of UTF-8 text, pass unchanged.
std::string escape(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : s) {
        // Where char is signed, a byte such as 0xC3 is negative and would pass the test for
        // control bytes, so the comparison is made on the unsigned value.
        unsigned char u = static_cast<unsigned char>(ch);
        if (u <= 0x20 || u == 0x7F || u == '%') {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

// Undoes escape() and also takes lower-case hex digits. On false, out holds whatever was decoded
// before the bad spot, so callers must not use it.
bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // Both digits must be inside the string: for "a%2" the sign is at 1, and 1 + 2 reaches the
        // size 3, so it is refused.
        if (i + 2 >= s.size()) return false;
        int v = 0;
        for (int k = 1; k <= 2; ++k) {
            char h = s[i + k];
            // Each digit fills the low four bits after the earlier one has moved up: "2F" gives 2,
            // then 32 + 15 = 47, a slash.
            v <<= 4;
            if (h >= '0' && h <= '9') v |= h - '0';
            else if (h >= 'A' && h <= 'F') v |= h - 'A' + 10;
            else if (h >= 'a' && h <= 'f') v |= h - 'a' + 10;
            else return false;
        }
        out += static_cast<char>(v);
        i += 2;
    }
    return true;
}

// Without a precision, to_chars gives the shortest text that reads back as the same double, and it
// ignores the locale. It writes no terminating NUL, hence the string is built from the end
// pointer.
std::string num(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The whole string must be a number: "1.5x" stops at the x and fails. from_chars also reads "inf"
// and "nan", which is why the value must be finite as well.
bool read_double(const std::string& s, double& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// A leading plus sign or blank, text left over after the digits and a value too large for long
// long are all refused, the last through r.ec.
bool read_long(const std::string& s, long long& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

const char* halign_name(HAlign a) {
    return a == HAlign::Left ? "left" : (a == HAlign::Center ? "center" : "right");
}
const char* valign_name(VAlign a) { return a == VAlign::Top ? "top" : (a == VAlign::Center ? "center" : "bottom"); }

// A run of blanks separates like a single one, and a line of nothing but blanks gives an empty
// list. Tabs do not separate.
std::vector<std::string> split_blanks(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ') ++j;
        // Blanks at the end of the line leave i and j both at its size, and this test keeps them
        // from adding an empty word.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

}  // namespace

// fields() and apply() are two halves of one format: a key added to the first needs a branch in
// the second, or read() refuses the files write() makes.
struct SheetFile {
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // Gives the same keys in the same order for every cell, because write() compares two of these
    // lists by position. A key left out for some cells would shift the rest. An empty "number"
    // means the cell has none, which is different from 0.
    static Fields fields(const Cell& c) {
        return {
            {"type", type_name(c.type_)},
            {"text", c.text_.str()},
            {"number", c.has_number_ ? num(c.number_) : std::string()},
            {"date", to_mmddyyyy(c.date())},
            {"index", std::to_string(c.combo_index_)},
            {"checked", c.checked_ ? "1" : "0"},
            {"button", c.format_->button_text_},
            {"back", std::to_string(c.back_color)},
            {"fore", std::to_string(c.fore_color)},
            {"lock", c.lock ? "1" : "0"},
            {"align", halign_name(c.h_align)},
            {"valign", valign_name(c.v_align)},
            {"wrap", c.word_wrap ? "1" : "0"},
            {"shadow", c.shadow ? "1" : "0"},
            {"maxlen", std::to_string(c.format_->max_length_)},
            {"decimals", std::to_string(c.format_->decimals_)},
            {"min", c.format_->min_},
            {"max", c.format_->max_},
            {"imin", std::to_string(c.format_->int_min_)},
            {"imax", std::to_string(c.format_->int_max_)},
            {"dmin", c.format_->date_min_},
            {"dmax", c.format_->date_max_},
            {"dsep", std::string(1, c.format_->date_separator_)},
            {"century", c.format_->date_century_ ? "1" : "0"},
            {"items", c.items_joined()},
            {"maxdrop", std::to_string(c.format_->max_drop_)},
            {"btncolor", std::to_string(c.format_->button_color_)},
            {"mask", c.format_->mask_},
        };
    }

    // Applies one key of a cell line, the settings to `f` (shared once the
    // whole line is read); false with `why` when the value is bad.
    static bool apply(Cell& c, CellFormat& f, const std::string& key, const std::string& v, std::string& why) {
        long long n = 0;
        // Leaves the value in n for the branch that called it, which then narrows it with a cast.
        // Both bounds are inclusive and must fit the field's type, since nothing checks the value
        // after that.
        auto int_field = [&](long long lo, long long hi) {
            if (!read_long(v, n) || n < lo || n > hi) {
                why = "bad " + key + " \"" + v + "\"";
                return false;
            }
            return true;
        };
        // Flags are set through `set`: most are bit-fields of the cell.
        auto flag = [&](auto set) {
            if (v != "0" && v != "1") {
                why = "bad " + key + " \"" + v + "\"";
                return false;
            }
            set(v == "1");
            return true;
        };
        if (key == "type") {
            CellType t;
            // The comma operator stores the message first and then returns false; the other
            // branches of this form work the same way.
            if (!type_from_name(v, t)) return why = "unknown cell type \"" + v + "\"", false;
            c.type_ = t;
        } else if (key == "text") {
            c.text_ = v;
        } else if (key == "number") {
            double d;
            // Counterpart of the empty text fields() gives for a cell without a number; without
            // this case read_double() would refuse it.
            if (v.empty()) {
                c.has_number_ = false;
                c.number_ = 0;
            } else if (read_double(v, d)) {
                c.has_number_ = true;
                c.number_ = d;
            } else {
                return why = "bad number \"" + v + "\"", false;
            }
        } else if (key == "date") {
            Date d;
            if (v.empty())
                c.hold_date(Date{});
            else if (parse_mmddyyyy(v, d))
                c.hold_date(d);
            else
                return why = "bad date \"" + v + "\"", false;
        } else if (key == "index") {
            // -1 is allowed as the lowest index. The upper bound is only a rough one here, because
            // the items follow later in a written line; read() compares the two once the line is
            // done.
            if (!int_field(-1, 1000000)) return false;
            c.combo_index_ = static_cast<int>(n);
        } else if (key == "checked") {
            return flag([&](bool b) { c.checked_ = b; });
        } else if (key == "button") {
            f.button_text_ = v;
        } else if (key == "back" || key == "fore" || key == "btncolor") {
            // The range covers signed and unsigned 32-bit numbers, so a colour may be written
            // either way.
            if (!int_field(-2147483648LL, 4294967295LL)) return false;
            // The step through unsigned int keeps the low 32 bits: 4294967295 and -1 both end up
            // as -1.
            int bgr = static_cast<int>(static_cast<unsigned int>(n));
            (key == "back" ? c.back_color : key == "fore" ? c.fore_color : f.button_color_) = bgr;
        } else if (key == "lock") {
            return flag([&](bool b) { c.lock = b; });
        } else if (key == "align") {
            if (v == "left") c.h_align = HAlign::Left;
            else if (v == "center") c.h_align = HAlign::Center;
            else if (v == "right") c.h_align = HAlign::Right;
            else return why = "bad align \"" + v + "\"", false;
        } else if (key == "valign") {
            if (v == "top") c.v_align = VAlign::Top;
            else if (v == "center") c.v_align = VAlign::Center;
            else if (v == "bottom") c.v_align = VAlign::Bottom;
            else return why = "bad valign \"" + v + "\"", false;
        } else if (key == "wrap") {
            return flag([&](bool b) { c.word_wrap = b; });
        } else if (key == "shadow") {
            return flag([&](bool b) { c.shadow = b; });
        } else if (key == "maxlen") {
            if (!int_field(0, 1000000)) return false;
            f.max_length_ = static_cast<int>(n);
        } else if (key == "decimals") {
            // Unlike the other counts this one stops at 15, so "decimals=16" makes the whole file
            // fail.
            if (!int_field(0, 15)) return false;
            f.decimals_ = static_cast<int>(n);
        } else if (key == "min") {
            f.min_ = v;
        } else if (key == "max") {
            f.max_ = v;
        } else if (key == "imin" || key == "imax") {
            // The bounds are those of a 32-bit integer even where long is wider.
            if (!int_field(-2147483648LL, 2147483647LL)) return false;
            (key == "imin" ? f.int_min_ : f.int_max_) = static_cast<long>(n);
        } else if (key == "dmin") {
            f.date_min_ = v;
        } else if (key == "dmax") {
            f.date_max_ = v;
        } else if (key == "dsep") {
            // The value is already unescaped here, so a blank written as "%20" arrives as one byte
            // and passes. An empty value or a separator of several bytes does not.
            if (v.size() != 1) return why = "bad dsep \"" + v + "\"", false;
            f.date_separator_ = v[0];
        } else if (key == "century") {
            return flag([&](bool b) { f.date_century_ = b; });
        } else if (key == "items") {
            // Takes the joined form that fields() gets from items_joined().
            f.set_items(v);
        } else if (key == "maxdrop") {
            if (!int_field(0, 1000000)) return false;
            f.max_drop_ = static_cast<int>(n);
        } else if (key == "mask") {
            f.mask_ = v;
        } else {
            // An unknown key is an error and is not skipped, so a file with a key this code does
            // not know is refused as a whole.
            why = "unknown cell field \"" + key + "\"";
            return false;
        }
        return true;
    }

    // The order of the lines matters to read(): both counts must come before the first ColWidth,
    // RowHeight or Cell line, and nothing but blank lines may follow End.
    static std::string write(const Sheet& s) {
        std::string out;
        auto line = [&](const std::string& l) {
            out += l;
            out += "\r\n";
        };
        line(kMagic);
        line("MaxCols " + std::to_string(s.max_cols()));
        line("MaxRows " + std::to_string(s.max_rows()));
        line("ScrollBars " + std::to_string(static_cast<int>(s.scroll_bars_)));
        line("ActiveCell " + std::to_string(s.active_col_) + " " + std::to_string(s.active_row_));
        // One line per column and row, declared ones too: built in place,
        // as a sheet may declare 100,000 rows.
        auto size_line = [&](const char* keyword, int index, double size) {
            // Index, blank and size are put together in this buffer, "3 64.5" for instance,
            // without a temporary string for each line. Both numbers in their shortest form fit
            // well within 96 bytes.
            char buf[96];
            auto r = std::to_chars(buf, buf + sizeof buf, index);
            *r.ptr++ = ' ';
            r = std::to_chars(r.ptr, buf + sizeof buf, size);
            out += keyword;
            out.append(buf, r.ptr);
            out += "\r\n";
        };
        for (int c = 0; c <= s.max_cols(); ++c) size_line("ColWidth ", c, s.widths_[c]);
        for (int r = 0; r <= s.max_rows(); ++r) size_line("RowHeight ", r, s.heights_[r]);
        // Header cells and data cells have different defaults, so each kind has its own base. A
        // field equal to its base is left out of the file, and read() then relies on the fresh
        // cell from store_up_to() to supply it.
        const Fields header_base = fields(Cell::header());
        const Fields data_base = fields(Cell());
        // Only stored cells can differ from their default; a stored one
        // that equals it is passed over before its fields are spelled out.
        for (int r = 0; r <= s.max_rows(); ++r)
            for (int c = 0; c < static_cast<int>(s.cells_[static_cast<size_t>(r)].size()); ++c) {
                const Cell& cell = s.cells_[static_cast<size_t>(r)][static_cast<size_t>(c)];
                if (cell == Sheet::default_cell(c, r)) continue;
                const Fields f = fields(cell);
                const Fields& base = (r == 0 || c == 0) ? header_base : data_base;
                std::string l;
                // Only the differences are written: a data cell at column 2, row 5 that differs
                // just by its text "A b" becomes "Cell 2 5 text=A%20b".
                for (size_t i = 0; i < f.size(); ++i)
                    if (f[i].second != base[i].second) l += " " + f[i].first + "=" + escape(f[i].second);
                // A cell can be unequal to its default and still have no field that differs in its
                // written form; it then gets no line.
                if (!l.empty()) line("Cell " + std::to_string(c) + " " + std::to_string(r) + l);
            }
        // This line is how read() tells a complete file from one cut short.
        line("End");
        return out;
    }

    // Everything is parsed into local variables, and the sheet is touched only after the last
    // check, so a refused file leaves it as it was. name is used for messages alone.
    static rt::Result<void> read(Sheet& s, const std::string& bytes, const std::string& name) {
        std::vector<std::string> lines;
        size_t start = 0;
        // A line end at the very end of the bytes adds no empty line, and a last line without one
        // is still taken. Both CR LF and a bare LF are accepted.
        while (start < bytes.size()) {
            size_t lf = bytes.find('\n', start);
            std::string l = bytes.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(std::move(l));
            if (lf == std::string::npos) break;
            start = lf + 1;
        }
        // Line numbers in messages count from 1. The error number is type_mismatch unless the
        // caller passes another.
        auto fail = [&](size_t line_no, const std::string& why, int number = rt::err::type_mismatch) {
            std::string where = name.empty() ? std::string("sheet file") : name;
            return rt::Result<void>(
                rt::Error{number, where + ", line " + std::to_string(line_no) + ": " + why});
        };
        if (lines.empty() || lines[0] != kMagic) return fail(1, "not a sheet file");

        // -1 means the count has not been read yet; 0 is a real count, a sheet with headers only.
        int max_cols = -1, max_rows = -1;
        // These starting values stay in force when the file has no ScrollBars or ActiveCell line.
        int scroll = static_cast<int>(ScrollBars::Both);
        int active_col = 1, active_row = 1;
        std::vector<double> widths, heights;
        std::vector<std::vector<Cell>> cells;
        bool ended = false;
        // Builds the three containers once, as soon as both counts are known, and tells whether
        // they exist. cells then has at least the header row, so its not being empty serves as the
        // mark that the shape is fixed.
        auto shaped = [&] {
            if (cells.empty() && max_cols >= 0 && max_rows >= 0) {
                widths.assign(static_cast<size_t>(max_cols) + 1, Sheet::kDefaultColWidth);
                heights.assign(static_cast<size_t>(max_rows) + 1, Sheet::kDefaultRowHeight);
                // Rows of default cells, none of them stored.
                cells.resize(static_cast<size_t>(max_rows) + 1);
            }
            return !cells.empty();
        };
        for (size_t i = 1; i < lines.size(); ++i) {
            const size_t no = i + 1;
            if (lines[i].empty()) continue;
            if (ended) return fail(no, "text after End");
            std::vector<std::string> w = split_blanks(lines[i]);
            // A line of blanks is as empty as an empty one.
            if (w.empty()) continue;
            const std::string& kw = w[0];
            long long a = 0, b = 0;
            if (kw == "End") {
                if (w.size() != 1) return fail(no, "bad End line");
                ended = true;
            } else if (kw == "MaxCols" || kw == "MaxRows") {
                const long long limit = kw == "MaxCols" ? kMaxColsLimit : kMaxRowsLimit;
                // The containers already have their sizes by now, and a new count would no longer
                // agree with them.
                if (!cells.empty()) return fail(no, kw + " after the cells");
                if (w.size() != 2 || !read_long(w[1], a) || a < 0 || a > limit) return fail(no, "bad " + kw);
                (kw == "MaxCols" ? max_cols : max_rows) = static_cast<int>(a);
                // The two counts may come in either order, so the product is checked after each
                // line and takes effect at the second one.
                if (max_cols >= 0 && max_rows >= 0 &&
                    (static_cast<long long>(max_cols) + 1) * (max_rows + 1) > kMaxCellsLimit)
                    return fail(no, "too many cells");
            } else if (kw == "ScrollBars") {
                if (w.size() != 2 || !read_long(w[1], a) || a < 0 || a > 3) return fail(no, "bad ScrollBars");
                scroll = static_cast<int>(a);
            } else if (kw == "ActiveCell") {
                // Only the general limits apply here, because the sheet's own counts may still be
                // to come. The position is brought inside the sheet at the end.
                if (w.size() != 3 || !read_long(w[1], a) || !read_long(w[2], b) || a < 0 || b < 0 ||
                    a > kMaxColsLimit || b > kMaxRowsLimit)
                    return fail(no, "bad ActiveCell");
                active_col = static_cast<int>(a);
                active_row = static_cast<int>(b);
            } else if (kw == "ColWidth" || kw == "RowHeight" || kw == "Cell") {
                if (!shaped()) return fail(no, kw + " before MaxCols and MaxRows");
                if (w.size() < 3 || !read_long(w[1], a)) return fail(no, "bad " + kw + " line");
                if (kw == "Cell") {
                    // w[2] is a row number on a Cell line but a size on the other two kinds, so it
                    // is parsed separately in each branch.
                    if (!read_long(w[2], b) || a < 0 || b < 0 || a > max_cols || b > max_rows)
                        return fail(no, "cell outside the sheet");
                    // A row not yet stored is empty, and indexing it would run past its end. It is
                    // filled up to max_cols first, and the reference below stays good because the
                    // row does not grow again while this line is read.
                    Sheet::store_up_to(cells[static_cast<size_t>(b)], max_cols, static_cast<int>(b));
                    Cell& c = cells[static_cast<size_t>(b)][static_cast<size_t>(a)];
                    // apply() changes this copy, so the format the cell points to stays untouched
                    // until the whole line has been read.
                    CellFormat f = *c.format_;
                    for (size_t k = 3; k < w.size(); ++k) {
                        // The first equals sign separates key and value; escape() leaves that sign
                        // alone, so "text=a=b" is the key "text" with the value "a=b". When a key
                        // is repeated, the later value replaces the earlier one.
                        size_t eq = w[k].find('=');
                        std::string value, why;
                        if (eq == std::string::npos || !unescape(w[k].substr(eq + 1), value))
                            return fail(no, "bad field \"" + w[k] + "\"");
                        if (!apply(c, f, w[k].substr(0, eq), value, why)) return fail(no, why);
                    }
                    c.format_ = CellFormat::shared(f);
                    // Three items allow the indexes -1 to 2. The size is cast to int because
                    // against an unsigned size -1 would turn into a huge number and always be
                    // refused.
                    if (c.combo_index_ >= static_cast<int>(c.items().size()))
                        return fail(no, "combo index beyond its items");
                } else {
                    double size;
                    const int limit = kw == "ColWidth" ? max_cols : max_rows;
                    // Index 0, the header, has a size like the rest. The index is checked here
                    // before it is used below.
                    if (w.size() != 3 || a < 0 || a > limit || !read_double(w[2], size) || size < 0 ||
                        size > 100000)
                        return fail(no, "bad " + kw + " line");
                    (kw == "ColWidth" ? widths : heights)[a] = size;
                }
            } else {
                return fail(no, "unknown line \"" + kw + "\"");
            }
        }
        // A file cut short has its own error number, so callers can tell it from one with bad
        // contents.
        if (!ended) return fail(lines.size(), "the file ends before End", rt::err::input_past_end);
        // A file without ColWidth, RowHeight or Cell lines gets its containers here; the call
        // fails only when a count is missing.
        if (!shaped()) return fail(lines.size(), "no MaxCols or MaxRows");

        // The open edit belongs to a cell about to be replaced, so it is closed while the old
        // cells are still there.
        s.user_cancel_edit();
        s.cells_ = std::move(cells);
        // The marks kept for the rows describe the old cells and would be wrong for the new ones.
        s.forget_clean_rows();
        s.widths_ = std::move(widths);
        s.heights_ = std::move(heights);
        s.scroll_bars_ = static_cast<ScrollBars>(scroll);
        // Must come after the moves above, since max_cols() and max_rows() have to give the new
        // counts. An "ActiveCell 1 50" in a sheet of 20 rows ends up on row 20.
        s.active_col_ = std::min(active_col, s.max_cols());
        s.active_row_ = std::min(active_row, s.max_rows());
        // The notices go out last, when cells, sizes and active cell agree, so a listener that
        // looks at the sheet finds the new state whole.
        s.notify_shape();
        s.notify_cells({0, 0, s.max_cols(), s.max_rows()});
        s.notify_active();
        return {};
    }
};

std::string Sheet::to_ss2() const { return SheetFile::write(*this); }

rt::Result<void> Sheet::from_ss2(const std::string& bytes) { return SheetFile::read(*this, bytes, {}); }

// The text is complete before the file is written to, so the file is not touched while the sheet
// is still being spelled out.
rt::Result<void> Sheet::save_to_file(const std::string& path) const {
    const std::string bytes = to_ss2();
    return rt::attempt([&] { rt::write_whole_file(path, bytes); });
}

// A file that cannot be read returns its error before the sheet is changed. The path goes along as
// the name that begins any message about a bad line.
rt::Result<void> Sheet::load_from_file(const std::string& path) {
    auto bytes = rt::attempt([&] { return rt::read_whole_file(path); });
    if (!bytes) return bytes.error();
    return SheetFile::read(*this, bytes.value(), path);
}

}  // namespace tessaly::grid
