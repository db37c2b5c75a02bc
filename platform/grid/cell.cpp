/*
 * Turns a text or a number into what a cell of a given type holds, and that content back into
 * shown text, a stored value or a number. Input goes through set_text, set_value or set_number,
 * which parse it and end in store_number, hold_date, a combo index or the packed text; text() and
 * value() read the same fields back. Type settings sit in shared copies that cells only point at,
 * so a setter moves the cell to another copy and leaves its neighbours alone. Changing the type
 * re-reads the shown text under the new type, which makes the order of settings and type matter in
 * the make_ methods. accepts_char and accepts_entry judge typing without altering the cell.
 */
#include "platform/grid/cell.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

namespace tessaly::grid {

namespace {

struct TypeName {
    CellType type;
    const char* name;
};
// Read in both directions, by type_name and type_from_name. A type added to the enum needs an
// entry here, or type_name would answer "edit" for it and its name could not be read back.
constexpr TypeName kTypeNames[] = {
    {CellType::Edit, "edit"},         {CellType::Float, "float"},    {CellType::Integer, "integer"},
    {CellType::Date, "date"},         {CellType::Combo, "combo"},    {CellType::Button, "button"},
    {CellType::StaticText, "static"}, {CellType::CheckBox, "check"}, {CellType::Picture, "picture"},
};

std::string trim(const std::string& s) {
    // The second loop stops at b, so a text of blanks alone gives an empty range and not a
    // negative length.
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\n' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\n' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // Bytes from 0xC0 up count as letters too. The test needs the unsigned copy, since a plain
    // char may be signed and would then be negative there.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || u >= 0xC0;
}

// Rounded as the grid control rounds a number cell: half away from zero, on
// the decimal digits the number reads as (0.125 shows 0.13 with two
// decimals, where rounding the binary value half to even would give 0.12).
std::string fixed(double v, int decimals) {
    // Minus zero compares equal to zero, so this assignment replaces it with plain zero.
    if (v == 0) v = 0;  // no "-0.00"
    if (decimals < 0) decimals = 0;
    // Without an exponent a double can take 309 digits before the point, and for the tiniest
    // values well over 300 after it; 400 characters hold either.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string s(buf, r.ptr);
    const bool negative = !s.empty() && s[0] == '-';
    // The rounding works on the digits alone, so the sign comes off here and goes back at the end.
    // That is what makes halves go away from zero on both sides.
    if (negative) s.erase(0, 1);
    const size_t point = s.find('.');
    std::string whole = point == std::string::npos ? s : s.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : s.substr(point + 1);
    if (static_cast<int>(fraction.size()) > decimals) {
        // Only the first dropped digit decides. This is enough because the digits are the shortest
        // text of the number and a half rounds up.
        const bool up = fraction[static_cast<size_t>(decimals)] >= '5';
        fraction.resize(static_cast<size_t>(decimals));
        if (up) {
            // Whole part and fraction are joined so that a carry can cross the point. With 9.996
            // and two decimals, "9" and "99" make "999", the carry turns it into "1000", and the
            // split below gives "10" and "00".
            std::string digits = whole + fraction;
            int i = static_cast<int>(digits.size()) - 1;
            for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
            // The number was all nines, so every digit is now 0 and the carry becomes a new
            // leading digit.
            if (i < 0) digits.insert(0, "1");
            else ++digits[static_cast<size_t>(i)];
            // The fraction keeps its length through the carry, so counting from the end puts the
            // point back in the right place even when a digit was added in front.
            whole = digits.substr(0, digits.size() - fraction.size());
            fraction = digits.substr(digits.size() - fraction.size());
        }
    } else {
        fraction.append(static_cast<size_t>(decimals) - fraction.size(), '0');
    }
    s = whole + (decimals > 0 ? "." + fraction : std::string());
    // A negative number that rounds to nothing loses its sign: -0.004 with two decimals shows
    // "0.00".
    if (negative && s.find_first_not_of("0.") != std::string::npos) s.insert(0, "-");
    return s;
}

std::string shortest(double v) {
    if (v == 0) v = 0;
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

// The decimals of v's shortest fixed text ("85.1": 1), made on the stack: a
// number with no more decimals than its cell shows is held as it is, and a
// grid of thousands of rows loads without a text per cell.
int shortest_decimals(double v) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    const char* point = std::find(buf, r.ptr, '.');
    // A text without a point leaves `point` at the end, which means no decimals.
    return point == r.ptr ? 0 : static_cast<int>(r.ptr - point - 1);
}

// Dates typed or given as text: mm-dd-yy, mm-dd-yyyy (separator "-" or "/"),
// mmddyy or mmddyyyy.
bool parse_date_text(const std::string& raw, Date& out) {
    std::string t = trim(raw);
    if (t.empty()) return false;
    bool all_digits = true;
    for (char c : t)
        if (!is_digit(c)) all_digits = false;
    // Filled in apart from `out`, so that a text that fails leaves the caller's date as it was.
    Date d;
    if (all_digits) {
        // Eight digits are the value form with a full year; six have a two-digit year, so "030524"
        // is March 5, 2024. Any other count of bare digits is refused.
        if (t.size() == 8) return parse_mmddyyyy(t, out);
        if (t.size() != 6) return false;
        d.month = std::stoi(t.substr(0, 2));
        d.day = std::stoi(t.substr(2, 2));
        d.year = widen_year(std::stoi(t.substr(4, 2)));
    } else {
        // One running number and digit count for month, day and year; n is the part being read.
        int parts[3] = {0, 0, 0};
        size_t lens[3] = {0, 0, 0};
        int n = 0;
        for (char c : t) {
            if (is_digit(c)) {
                // Four digits at most per part, which also keeps the running number far from
                // overflow.
                if (lens[n] >= 4) return false;
                parts[n] = parts[n] * 10 + (c - '0');
                ++lens[n];
            } else if (c == '-' || c == '/') {
                // A separator must follow at least one digit, so "3--24" fails. A third separator
                // is refused before n could index past the arrays.
                if (lens[n] == 0 || ++n > 2) return false;
            } else {
                return false;
            }
        }
        // Month and day may have one or two digits and the year must be there: "3/5/24" passes,
        // "3/5" does not.
        if (n != 2 || lens[2] == 0 || lens[0] > 2 || lens[1] > 2) return false;
        if (lens[2] == 3) return false;
        d.month = parts[0];
        d.day = parts[1];
        // The digit count decides, not the value: "24" is widened to 2024, while a year typed with
        // four digits is taken as it stands.
        d.year = lens[2] <= 2 ? widen_year(parts[2]) : parts[2];
    }
    if (!valid_date(d)) return false;
    out = d;
    return true;
}

// These are the characters fits_slot knows. The two lists must agree, since a slot missing from
// fits_slot would refuse every character.
bool is_mask_slot(char m) { return m == '9' || m == '#' || m == 'A' || m == '?' || m == '&'; }

bool fits_slot(char m, char c) {
    switch (m) {
        case '9': return is_digit(c);
        case '#': return is_digit(c) || c == ' ' || c == '+' || c == '-';
        case 'A': return is_digit(c) || is_letter(c);
        case '?': return is_letter(c);
        case '&': return static_cast<unsigned char>(c) >= 32;
        default: return false;
    }
}

}  // namespace

const char* type_name(CellType t) {
    for (const auto& n : kTypeNames)
        if (n.type == t) return n.name;
    // A value outside the table is named as a plain edit cell, so the caller gets a usable name
    // and not a null pointer.
    return "edit";
}

// The match is exact, case included; an unknown name leaves `out` untouched.
bool type_from_name(const std::string& name, CellType& out) {
    for (const auto& n : kTypeNames)
        if (name == n.name) {
            out = n.type;
            return true;
        }
    return false;
}

bool parse_number(const std::string& raw, double& out) {
    std::string t = trim(raw);
    // std::from_chars takes no leading plus sign, so one is removed first. A second one is refused
    // just below, so "++2" is no number.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty() || t[0] == '+') return false;
    double v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be used up, which refuses "12 pcs". The finite test is needed because
    // from_chars also reads "inf" and "nan"; a number too large for a double comes back as an
    // error.
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool valid_date(const Date& d) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it serves as an index into the table of days.
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    int dim = days[d.month - 1];
    // Century years are leap years only when 400 divides them: 2000 was one, 1900 was not.
    bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    if (d.month == 2 && leap) dim = 29;
    return d.day <= dim;
}

bool parse_mmddyyyy(const std::string& raw, Date& out) {
    std::string t = trim(raw);
    if (t.size() != 8) return false;
    for (char c : t)
        if (!is_digit(c)) return false;
    // Date lists its year first while the text has it last, so "03052024" is cut at 4, 0 and 2.
    // The digit test above means stoi gets nothing it could throw on.
    Date d{std::stoi(t.substr(4, 4)), std::stoi(t.substr(0, 2)), std::stoi(t.substr(2, 2))};
    if (!valid_date(d)) return false;
    out = d;
    return true;
}

std::string to_mmddyyyy(const Date& d) {
    if (d.empty()) return {};
    char buf[16];
    // The remainders hold each part to its width, which gives eight characters for a valid date.
    // "No date" became an empty text above, not a row of zeros.
    std::snprintf(buf, sizeof buf, "%02d%02d%04d", d.month % 100, d.day % 100, d.year % 10000);
    return buf;
}

// Years from 100 up pass through unchanged, so 24 becomes 2024, 85 becomes 1985 and 1985 stays
// 1985.
int widen_year(int y) { return y < 70 ? 2000 + y : (y < 100 ? 1900 + y : y); }

const CellFormat* CellFormat::shared(const CellFormat& f) {
    // Never emptied: the settings in use are few (a screen's columns), and
    // every cell may point at its copy for as long as the program runs.
    static std::mutex lock;
    // A set keeps its elements where they are when others are added, so a pointer handed out stays
    // good. Equal settings find the element already there, which gives each combination of
    // settings exactly one address.
    static std::set<CellFormat> formats;
    // The set serves every thread, unlike the notes of recent changes further down, which each
    // thread keeps for itself and reads without a lock.
    const std::lock_guard<std::mutex> hold(lock);
    return &*formats.insert(f).first;
}

namespace {

// The changes made last, per thread: shared settings are never freed, so a
// note stays true for the program's life. A few dozen cover the columns of
// any one screen; the oldest note gives way.
struct FormatChange {
    const CellFormat* from = nullptr;
    std::string key;
    const CellFormat* to = nullptr;
};
constexpr size_t kRememberedChanges = 64;
thread_local std::vector<FormatChange> format_changes;
thread_local size_t next_format_change = 0;

// A change's key: its letter, then each argument as its bytes (a text with
// its length first, so that two texts never run into one another).
void add_key_part(std::string& key, long n) { key.append(reinterpret_cast<const char*>(&n), sizeof n); }
// Without the length, bounds "1" and "23" would spell the same bytes as "12" and "3", and one
// change would be given the other's settings.
void add_key_part(std::string& key, std::string_view text) {
    add_key_part(key, static_cast<long>(text.size()));
    key.append(text);
}
// Spelt into one buffer of the thread, so that the thousands of cells of a
// load make no key text each: a key lives until the next one is spelt, and
// change_format spells none while it holds one.
template <class... Parts>
std::string_view format_key(char letter, const Parts&... parts) {
    // The view returned points into this buffer, so whoever keeps a key longer must copy it, as
    // note_change does.
    thread_local std::string key;
    // The letter keeps apart changes whose arguments look alike. A new call of change_format needs
    // a letter of its own and must spell every argument its function uses, or a remembered result
    // of another change would be taken for its own.
    key.assign(1, letter);
    (add_key_part(key, parts), ...);
    return key;
}

}  // namespace

// `from` is compared by address alone, which is enough because equal settings share one copy. The
// scan is linear over a short list.
const CellFormat* CellFormat::changed_before(const CellFormat* from, std::string_view key) {
    for (const FormatChange& c : format_changes)
        if (c.from == from && c.key == key) return c.to;
    return nullptr;
}

void CellFormat::note_change(const CellFormat* from, std::string_view key, const CellFormat* to) {
    if (format_changes.size() < kRememberedChanges) {
        format_changes.push_back({from, std::string(key), to});
        return;
    }
    // Once the list is full the slots are reused in turn from the first. A note lost this way
    // costs only a new copy and a search in shared(), which finds the same address again.
    format_changes[next_format_change] = {from, std::string(key), to};
    next_format_change = (next_format_change + 1) % kRememberedChanges;
}

void PackedText::assign(std::string_view s) {
    static_assert(std::endian::native == std::endian::little,
                  "the inline tag is the lowest byte of a block's address, which is even");
    // The new word is built apart and put in place last. Should the allocation fail, the old text
    // is still whole.
    unsigned char raw[sizeof raw_] = {};
    if (s.size() <= kInline && !s.empty()) {
        // The length goes into the upper seven bits and the low bit marks an inline text: three
        // characters give 7, seven give 15.
        raw[0] = static_cast<unsigned char>(s.size() << 1 | 1u);
        std::memcpy(raw + 1, s.data(), s.size());
    } else if (!s.empty()) {
        // The length goes in front of the characters, where view() reads it back; the block has no
        // closing zero.
        const auto n = static_cast<std::uint32_t>(s.size());
        char* block = new char[sizeof n + s.size()];
        std::memcpy(block, &n, sizeof n);
        std::memcpy(block + sizeof n, s.data(), s.size());
        // Only the address is kept in the word. Its low byte comes first and is even, so view()
        // and release() see the tag bit clear and treat the word as a pointer.
        std::memcpy(raw, &block, sizeof block);
    }
    // `s` may be this text's own view: the old block goes only now.
    release();
    std::memcpy(raw_, raw, sizeof raw_);
}

// A date's year (1-9999, 14 bits), month (4) and day (5); only valid dates
// and the empty one are ever held.
Date Cell::date() const {
    // Undoes hold_date's packing: March 5, 2024 is held as 2024 * 512 + 3 * 32 + 5 = 1036389. A
    // held 0 unpacks to an all-zero Date, which counts as empty.
    return Date{static_cast<int>(date_ >> 9), static_cast<int>((date_ >> 5) & 15u), static_cast<int>(date_ & 31u)};
}

// Does no checking of its own: `d` must be empty or have passed valid_date, as the parsers ensure.
// Year, month and day together fill the 23 bits of the field.
void Cell::hold_date(const Date& d) {
    date_ = d.empty() ? 0u
                      : (static_cast<unsigned>(d.year) << 9) | (static_cast<unsigned>(d.month) << 5) |
                            static_cast<unsigned>(d.day);
}

// Looked up once and then handed out, because every new cell asks for it through its member
// initialiser.
const CellFormat* Cell::default_format() {
    static const CellFormat* const format = CellFormat::shared(CellFormat{});
    return format;
}

// A limit of 0 or less means none, as accepts_char and accepts_entry read it. Text already in the
// cell is not cut.
void Cell::set_max_length(int n) {
    change_format(format_key('L', long{n}), [&](CellFormat& f) { f.max_length_ = n; });
}
void Cell::set_max_drop(int n) {
    change_format(format_key('D', long{n}), [&](CellFormat& f) { f.max_drop_ = n; });
}
void Cell::set_button_color(int bgr) {
    change_format(format_key('C', long{bgr}), [&](CellFormat& f) { f.button_color_ = bgr; });
}

Cell Cell::header() {
    Cell c;
    c.type_ = CellType::StaticText;
    c.shadow = true;
    c.h_align = HAlign::Center;
    c.back_color = kLightGrey;
    return c;
}

// The limit binds what a user types. Text carried over from the old type goes through set_text,
// which stores it whole.
void Cell::make_edit(int max_length) {
    set_max_length(max_length);
    set_type(CellType::Edit);
}

void Cell::make_float(int decimals, const std::string& min, const std::string& max) {
    make_number(decimals, min, max, false);
}

void Cell::make_percent(int decimals, const std::string& min, const std::string& max) {
    make_number(decimals, min, max, true);
}

void Cell::make_number(int decimals, const std::string& min, const std::string& max, bool percent) {
    // The settings come before the type because set_type reads the old text back through set_text,
    // which already needs the new decimals and the percent flag.
    change_format(format_key('N', long{decimals}, std::string_view(min), std::string_view(max), long{percent}),
                  [&](CellFormat& f) {
        // Held to 0 to 15, since fixed() pads and cuts by this number and a double is exact to
        // about 15 decimal digits.
        f.decimals_ = decimals < 0 ? 0 : (decimals > 15 ? 15 : decimals);
        f.min_ = min;
        f.max_ = max;
        f.percent_ = percent;
    });
    set_type(CellType::Float);
    // Matters most for a cell that was a float already, where set_type returns at once. The held
    // number is fitted to the new decimals: 1.238 made with three becomes 1.24 with two.
    if (has_number_) store_number(number_);
}

void Cell::make_integer(long min, long max) {
    // The bounds are checked while typing and on entry; a number set by code is stored even when
    // it lies outside them.
    change_format(format_key('R', min, max), [&](CellFormat& f) {
        f.int_min_ = min;
        f.int_max_ = max;
    });
    set_type(CellType::Integer);
}

void Cell::make_date(const std::string& min, const std::string& max) {
    // The bounds are kept as text and parsed only in accepts_entry, where one that does not read
    // as "mmddyyyy" sets no limit.
    change_format(format_key('A', std::string_view(min), std::string_view(max)), [&](CellFormat& f) {
        f.date_min_ = min;
        f.date_max_ = max;
    });
    set_type(CellType::Date);
}

void Cell::make_combo(const std::string& tab_joined_items) {
    // Taken before the list changes, so that the choice follows the item's text and not its
    // position. With "B" chosen from "A", "B" and a new list "B", "C", the index goes from 1 to 0;
    // if the text is gone, nothing is chosen.
    std::string shown = text();
    set_items(tab_joined_items);
    if (type_ != CellType::Combo) set_type(CellType::Combo);
    set_text(shown);
}

void Cell::make_button(const std::string& text, int button_color) {
    // The type comes first here: set_type writes the old text into the button's caption, and would
    // overwrite the new one if it ran afterwards.
    set_type(CellType::Button);
    change_format(format_key('B', std::string_view(text), long{button_color}), [&](CellFormat& f) {
        f.button_text_ = text;
        f.button_color_ = button_color;
    });
}

void Cell::make_static() { set_type(CellType::StaticText); }

void Cell::make_check_box(const std::string& caption) {
    // As with a button, set_type carries the old text over as the caption, so the given caption
    // must be stored after it, even an empty one.
    set_type(CellType::CheckBox);
    text_ = caption;
}

void Cell::make_picture(const std::string& mask) {
    // The mask governs typing only; text already in the cell is carried over without being fitted
    // to it.
    change_format(format_key('M', std::string_view(mask)), [&](CellFormat& f) { f.mask_ = mask; });
    set_type(CellType::Picture);
}

void Cell::set_type(CellType t) {
    // The same type again keeps the content untouched, which the make_ methods rely on when they
    // only change settings.
    if (t == type_) return;
    // Must be read before type_ changes, because text() picks its source by the type. A float
    // holding 12.5 with two decimals hands "12.50" to the new type.
    std::string shown = type_ == CellType::CheckBox ? text_.str() : text();
    type_ = t;
    // All content of the old type is cleared, not just left unread: number_ serves both numbers
    // and picture fields, and the defaulted comparison of cells looks at every member.
    has_number_ = false;
    has_fields_ = false;
    number_ = 0;
    date_ = 0;
    text_.clear();
    combo_index_ = -1;
    if (t == CellType::CheckBox)
        text_ = shown;
    else
        set_text(shown);
}

void Cell::set_date_format(char separator, bool four_digit_year) {
    // Only the display changes, since the date is held as numbers and value() stays "mmddyyyy".
    change_format(format_key('S', long{separator}, long{four_digit_year}), [&](CellFormat& f) {
        f.date_separator_ = separator;
        f.date_century_ = four_digit_year;
    });
}

std::string Cell::items_joined() const {
    std::string s;
    const auto& items = format_->items_;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) s += '\t';
        s += items[i];
    }
    return s;
}

void CellFormat::set_items(const std::string& joined) {
    items_.clear();
    // An empty text means no items; without this return the loop would add one empty item.
    if (joined.empty()) return;
    size_t start = 0;
    for (;;) {
        size_t tab = joined.find('\t', start);
        // Empty pieces are kept, so two tabs in a row or one at the end make an empty item.
        items_.push_back(joined.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
}

void Cell::set_items(const std::string& joined) {
    change_format(format_key('I', std::string_view(joined)), [&](CellFormat& f) { f.set_items(joined); });
    // The index stays a position, so it may now stand for another item; it is dropped only when it
    // lies past the new end. make_combo is the one that follows the text.
    if (combo_index_ >= static_cast<int>(items().size())) combo_index_ = -1;
}

// Anything out of range becomes -1. text() indexes the items without a check beyond that, so a
// stored index must fit the list.
void Cell::set_combo_index(int i) { combo_index_ = (i >= 0 && i < static_cast<int>(items().size())) ? i : -1; }

void Cell::store_number(double v) {
    // `v` has to be finite: the callers get it from parse_number, test it themselves or pass on
    // the number already held. Rounding to the decimals, say 85.126 to 85.13, goes through text so
    // that the held number is the very one its shown text reads as.
    if (type_ == CellType::Float && format_->percent_) {
        // A fraction is held as given (see make_percent).
    } else if (type_ == CellType::Float) {
        // What is held is what is shown: the number rounded to the decimals.
        // One that shows whole already reads back as itself.
        if (v != std::trunc(v) && shortest_decimals(v) > format_->decimals_)
            parse_number(fixed(v, format_->decimals_), v);
    } else if (type_ == CellType::Integer) {
        // Halves go to the even neighbour in the default rounding mode: 2.5 becomes 2 and 3.5
        // becomes 4. The integer bounds are not applied here.
        v = std::nearbyint(v);
    }
    // Rounding -0.4 to a whole number gives minus zero, which is made plain zero before it is
    // held.
    if (v == 0) v = 0;
    has_number_ = true;
    number_ = v;
}

std::string Cell::shown_date() const {
    const Date d = date();
    if (d.empty()) return {};
    // Also used by accepts_entry, so a finished entry and a stored date look alike. With two year
    // digits the century is not visible here; value() gives all four.
    char buf[24];
    if (format_->date_century_)
        std::snprintf(buf, sizeof buf, "%02d%c%02d%c%04d", d.month, format_->date_separator_, d.day, format_->date_separator_,
                      d.year % 10000);
    else
        std::snprintf(buf, sizeof buf, "%02d%c%02d%c%02d", d.month, format_->date_separator_, d.day, format_->date_separator_,
                      d.year % 100);
    return buf;
}

std::string Cell::text() const {
    switch (type_) {
        case CellType::Float:
            if (!has_number_) return {};
            // The scaling is done for display only and the held fraction stays as it is: 0.052
            // with one decimal shows "5.2%".
            if (format_->percent_) return fixed(number_ * 100, format_->decimals_) + "%";
            return fixed(number_, format_->decimals_);
        case CellType::Integer: return has_number_ ? shortest(number_) : std::string();
        case CellType::Date: return shown_date();
        // The test for -1 is enough because set_combo_index, set_items and set_text keep the index
        // inside the list.
        case CellType::Combo: return combo_index_ >= 0 ? format_->items_[combo_index_] : std::string();
        case CellType::Button: return format_->button_text_;
        default: return text_.str();
    }
}

std::string Cell::entry_text() const {
    std::string t = text();
    // accepts_char takes no "%" in a float, so the user could not type the sign back once it was
    // deleted.
    if (type_ == CellType::Float && format_->percent_ && !t.empty() && t.back() == '%') t.pop_back();
    return t;
}

void Cell::set_text(const std::string& t) {
    switch (type_) {
        case CellType::Float:
        case CellType::Integer: {
            double v;
            // Cleared before parsing, so a text that is no number leaves the cell empty and not
            // with its old number.
            has_number_ = false;
            number_ = 0;
            if (type_ == CellType::Float && format_->percent_) {
                // What is shown: the percentage, its "%" sign optional.
                std::string shown = t;
                while (!shown.empty() && shown.back() == ' ') shown.pop_back();
                // One sign is removed, and parse_number drops any blank before it: "5.2 %" is read
                // as 5.2 and held as 0.052.
                if (!shown.empty() && shown.back() == '%') shown.pop_back();
                if (parse_number(shown, v)) store_number(v / 100);
                break;
            }
            if (parse_number(t, v)) store_number(v);
            break;
        }
        case CellType::Date: {
            Date d;
            // A text that is no date clears the cell, as with numbers.
            hold_date(parse_date_text(t, d) ? d : Date{});
            break;
        }
        case CellType::Combo: {
            combo_index_ = -1;
            // The first item with exactly this text wins, so of two equal items the later can be
            // chosen only through set_combo_index.
            for (size_t i = 0; i < format_->items_.size(); ++i)
                if (format_->items_[i] == t) {
                    combo_index_ = static_cast<int>(i);
                    break;
                }
            break;
        }
        case CellType::Button:
            // The caption is part of the shared settings, so each new caption leaves one more copy
            // for the life of the program. An unchanged one is not looked up at all.
            if (t != format_->button_text_)
                change_format(format_key('T', std::string_view(t)), [&](CellFormat& f) { f.button_text_ = t; });
            break;
        default:
            text_ = t;
            // The text is no longer the one the kept numbers made.
            if (has_fields_) {
                has_fields_ = false;
                number_ = 0;
            }
            break;
    }
}

namespace {
constexpr int kFieldBase = 1000;
}  // namespace

void Cell::set_picture_text(const std::string& t, std::initializer_list<int> fields) {
    // Runs first because it also drops the numbers of the previous text. Each early return below
    // therefore leaves a cell with its text and no numbers.
    set_text(t);
    if (type_ != CellType::Picture || fields.size() > 4) return;
    // The fields in one whole number of base 1,000, exact in a double.
    double packed = 0, place = 1;
    // The first field has the lowest place: 30 and 6 pack to 30 + 6 * 1000 = 6030. Four fields
    // stay below 10^12, far under the 2^53 up to which a double holds every whole number.
    for (int f : fields) {
        if (f < 0 || f >= kFieldBase) return;
        packed += f * place;
        place *= kFieldBase;
    }
    number_ = packed;
    has_fields_ = true;
}

bool Cell::picture_fields(int (&out)[4]) const {
    if (!has_fields_ || type_ != CellType::Picture) return false;
    auto packed = static_cast<long long>(number_);
    // Takes the fields out lowest place first, which is the order they were given in: 6030 gives
    // 30, 6, 0, 0. How many were given is not kept, so a missing field and a 0 look the same.
    for (int& f : out) {
        f = static_cast<int>(packed % kFieldBase);
        packed /= kFieldBase;
    }
    return true;
}

std::string Cell::value() const {
    switch (type_) {
        case CellType::Float:
        // The number as held, not as shown: a percentage gives its fraction, "0.052" where text()
        // gives "5.2%". set_value reads it back the same way.
        case CellType::Integer: return has_number_ ? shortest(number_) : std::string();
        case CellType::Date: return to_mmddyyyy(date());
        case CellType::CheckBox: return checked_ ? "1" : "0";
        default: return text();
    }
}

void Cell::set_value(const std::string& v) {
    switch (type_) {
        case CellType::Date: {
            Date d;
            // A value is normally "mmddyyyy"; other forms fall to set_text, which clears the date
            // when it can read none.
            if (parse_mmddyyyy(v, d))
                hold_date(d);
            else
                set_text(v);
            break;
        }
        case CellType::CheckBox: {
            double n;
            // Any number but 0 ticks the box, and a text that is no number unticks it. The caption
            // is left alone.
            checked_ = parse_number(v, n) && n != 0;
            break;
        }
        case CellType::Float:
            if (format_->percent_) {
                // The value is the fraction itself.
                double n;
                // Unlike set_text, nothing is divided by 100 and no "%" is accepted: "0.052" is
                // held as 0.052, and "5.2%" leaves the cell empty.
                has_number_ = false;
                number_ = 0;
                if (parse_number(v, n)) store_number(n);
                break;
            }
            set_text(v);
            break;
        default: set_text(v); break;
    }
}

void Cell::set_number(double v) {
    if (type_ != CellType::Float && type_ != CellType::Integer) {
        // Goes the way of a text value, so a combo given 3 selects the item "3" and a check box
        // given 2 is ticked.
        set_value(shortest(v));
        return;
    }
    has_number_ = false;
    number_ = 0;
    if (std::isfinite(v)) store_number(v);
}

double Cell::number() const {
    switch (type_) {
        case CellType::Float:
        // For a percentage this is the fraction. An empty cell gives 0 too, so only is_empty tells
        // the two apart.
        case CellType::Integer: return has_number_ ? number_ : 0;
        case CellType::CheckBox: return checked_ ? 1 : 0;
        case CellType::Date: return 0;
        default: {
            double v;
            return parse_number(text(), v) ? v : 0;
        }
    }
}

bool Cell::is_empty() const {
    switch (type_) {
        case CellType::Float:
        case CellType::Integer: return !has_number_;
        case CellType::Date: return date_ == 0;
        case CellType::CheckBox: return false;
        // Blanks alone count as empty here, and so does a combo with nothing chosen.
        default: return trim(text()).empty();
    }
}

bool Cell::editable() const {
    if (lock) return false;
    switch (type_) {
        case CellType::Edit:
        case CellType::Float:
        case CellType::Integer:
        case CellType::Date:
        case CellType::Picture: return true;
        default: return false;
    }
}

bool Cell::accepts_char(const std::string& so_far, char c, std::string& out) const {
    // A refused character leaves `out` equal to so_far, so each branch must either refuse before
    // adding to it or put it back.
    out = so_far;
    switch (type_) {
        case CellType::Edit:
            if (format_->max_length_ > 0 && static_cast<int>(so_far.size()) >= format_->max_length_) return false;
            out += c;
            return true;
        case CellType::Float: {
            double lo;
            // A minimum that does not read as a number sets no bound, so the minus sign is then
            // allowed.
            bool negative_allowed = !parse_number(format_->min_, lo) || lo < 0;
            size_t point = so_far.find('.');
            if (c == '-') {
                if (!so_far.empty() || !negative_allowed) return false;
            } else if (c == '.') {
                // One point at most, and none at all when the cell shows whole numbers.
                if (format_->decimals_ == 0 || point != std::string::npos) return false;
            } else if (is_digit(c)) {
                if (point != std::string::npos && static_cast<int>(so_far.size() - point - 1) >= format_->decimals_)
                    return false;
            } else {
                return false;
            }
            out += c;
            // More digits only take a number further from zero: once past a
            // bound on its side no entry can come back within it.
            double v, hi;
            // With bounds 10 and 50, "5" passes although it is below 10, since "50" may follow,
            // while "51" is refused. A lone "-" does not parse yet and passes. accepts_entry
            // checks both bounds at the end.
            if (parse_number(out, v) &&
                ((v > 0 && parse_number(format_->max_, hi) && v > hi) || (v < 0 && parse_number(format_->min_, lo) && v < lo))) {
                out = so_far;
                return false;
            }
            return true;
        }
        case CellType::Integer: {
            if (c == '-' ? (!so_far.empty() || format_->int_min_ >= 0) : !is_digit(c)) return false;
            out += c;
            double v;
            if (parse_number(out, v) && ((v > 0 && v > format_->int_max_) || (v < 0 && v < format_->int_min_))) {
                out = so_far;
                return false;
            }
            return true;
        }
        case CellType::Date:
            // Ten characters is the length of "mm-dd-yyyy". Only the characters and the length are
            // checked here; whether they make a date is for accepts_entry to say.
            if (!(is_digit(c) || c == '-' || c == '/' || c == format_->date_separator_) || so_far.size() >= 10) return false;
            out += c;
            return true;
        case CellType::Picture: {
            // Each mask character stands for one character of text, so the length typed so far is
            // also the next place in the mask.
            size_t pos = so_far.size();
            if (pos >= format_->mask_.size()) return false;
            // A literal the user types is taken as it is; otherwise the loop below fills it in.
            if (!is_mask_slot(format_->mask_[pos]) && c == format_->mask_[pos]) {
                out += c;
                return true;
            }
            while (pos < format_->mask_.size() && !is_mask_slot(format_->mask_[pos])) out += format_->mask_[pos++];
            // With mask "99/99" and "12" so far, typing "3" gives "12/3". A character that does
            // not fit the slot takes the filled-in literals back out, leaving "12".
            if (pos >= format_->mask_.size() || !fits_slot(format_->mask_[pos], c)) {
                out = so_far;
                return false;
            }
            out += c;
            return true;
        }
        default: return false;
    }
}

bool Cell::accepts_entry(const std::string& entry, std::string& out) const {
    switch (type_) {
        case CellType::Edit:
            // An entry that is too long is cut to the limit, not refused.
            out = format_->max_length_ > 0 && static_cast<int>(entry.size()) > format_->max_length_ ? entry.substr(0, format_->max_length_)
                                                                                   : entry;
            return true;
        case CellType::Float:
        case CellType::Integer: {
            // Leaving the field blank is allowed whatever the bounds are, and empties the cell.
            if (trim(entry).empty()) {
                out.clear();
                return true;
            }
            double v, lo, hi;
            std::string number = entry;
            if (type_ == CellType::Float && format_->percent_) {
                while (!number.empty() && number.back() == ' ') number.pop_back();
                if (!number.empty() && number.back() == '%') number.pop_back();
            }
            if (!parse_number(number, v)) return false;
            if (type_ == CellType::Float) {
                // The bounds are held against the number as typed, before rounding: with a maximum
                // of 10, an entry of 10.004 is refused though it would show as 10.00. For a
                // percentage both sides are percentages, so nothing is divided.
                if (parse_number(format_->min_, lo) && v < lo) return false;
                if (parse_number(format_->max_, hi) && v > hi) return false;
                out = fixed(v, format_->decimals_);
                // The sign is put back so that the text matches what text() shows; set_text
                // accepts it.
                if (format_->percent_) out += "%";
            } else {
                if (v < format_->int_min_ || v > format_->int_max_) return false;
                // The same rounding as in store_number, so the text returned and the number later
                // held agree.
                out = shortest(std::nearbyint(v));
            }
            return true;
        }
        case CellType::Date: {
            if (trim(entry).empty()) {
                out.clear();
                return true;
            }
            Date d, lo, hi;
            if (!parse_date_text(entry, d)) return false;
            // key() makes one number of the date, March 5, 2024 being 20240305, so comparing keys
            // compares dates. A bound that does not parse is skipped.
            if (parse_mmddyyyy(format_->date_min_, lo) && d.key() < lo.key()) return false;
            if (parse_mmddyyyy(format_->date_max_, hi) && d.key() > hi.key()) return false;
            // A copy takes the date so that it is spelt with this cell's separator and year form
            // while the cell itself stays unchanged.
            Cell probe = *this;
            probe.hold_date(d);
            out = probe.shown_date();
            return true;
        }
        // Taken as it stands, because the mask does its work character by character in
        // accepts_char.
        case CellType::Picture: out = entry; return true;
        case CellType::Combo:
            // An empty entry means no choice. Anything else must equal an item exactly, as
            // set_text requires too.
            if (entry.empty()) {
                out.clear();
                return true;
            }
            for (const auto& item : format_->items_)
                if (item == entry) {
                    out = entry;
                    return true;
                }
            return false;
        default: return false;
    }
}

}  // namespace tessaly::grid
