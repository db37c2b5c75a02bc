/*
 * Implements the entry fields of a form: two for numbers, one for dates and one for an on/off
 * value. What the user types arrives at user_enter, which parses it, tests the bounds and hands a
 * good value to the same setter that program code calls, so on_change follows one path. Text that
 * fails is kept in refused_, the focus is asked back and on_invalid runs, with the old value
 * untouched. While a number is being typed, accepts_typing judges more loosely, since a half-typed
 * one may still become good.
 */
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace tessaly::forms {

namespace {
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// A plain decimal number, with an optional sign, thousands commas and a
// trailing percent sign left out; nothing else.
bool parse_number(const std::string& raw, double& out) {
    std::string s;
    for (char c : trim(raw))
        if (c != ',') s += c;
    if (s.empty()) return false;
    const char* begin = s.c_str();
    char* end = nullptr;
    // strtod does not reset errno on success, so an old ERANGE would otherwise refuse a good
    // number. The end pointer catches leftovers: "12x" stops at x and fails.
    errno = 0;
    double v = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
    // strtod also takes hex and "inf"/"nan": a number field does not.
    for (char c : s)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return false;
    out = v;
    return true;
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// A number being typed: an optional sign (when negatives are allowed),
// digits with thousands commas, at most one point (when decimals are); it may
// stop anywhere. Once it reads as a number past a bound on its own side of
// zero, more digits only take it further out.
bool could_become(const std::string& text, double min, double max, bool point_allowed) {
    bool point = false, digit = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-' || c == '+') {
            if (i != 0 || (c == '-' && min >= 0)) return false;
        } else if (c == '.') {
            if (point || !point_allowed) return false;
            point = true;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else if (c != ',' || point) {
            return false;
        }
    }
    double v = 0;
    // Only the bound on the far side from zero refuses. With bounds 10 to 50, "5" passes because
    // "50" may follow, while "51" can only grow.
    if (digit && parse_number(text, v) && ((v > 0 && v > max) || (v < 0 && v < min))) return false;
    return true;
}

// m must be 1 to 12, since m - 1 indexes the table; set_date tests the month before it calls this.
// February 1900 has 28 days, February 2000 has 29.
int days_in(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : d[m - 1];
}
}  // namespace

// ---- EditDouble ----

EditDouble::EditDouble(Form& f, std::string name, int index) : Control(f, std::move(name), index) {
    set_back_color(kWhite);
}

// user_enter leaves 0 in value_ when it makes the field null, so was_null is needed for setting 0
// to count as a change. Bounds are not tested here.
void EditDouble::set_value(double v) {
    refused_.clear();
    bool was_null = null_;
    null_ = false;
    if (v == value_ && !was_null) return;
    value_ = v;
    changed();
    if (on_change) on_change();
}

void EditDouble::set_bounds(double min, double max) {
    min_ = min;
    max_ = max;
    changed();
}

void EditDouble::set_decimal_places(int n) {
    decimals_ = n < 0 ? 0 : n;
    changed();
}

void EditDouble::set_shortest_form(bool v) {
    shortest_ = v;
    changed();
}

std::string EditDouble::text() const {
    if (null_) return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals_, value_);
    std::string shown = buf;
    // Without the point test "100" would lose its zeros. With three decimals 2.500 becomes "2.5",
    // 2.000 becomes "2." and then "2", and -0.0001 ends as "0".
    if (shortest_ && shown.find('.') != std::string::npos) {
        while (shown.back() == '0') shown.pop_back();
        if (shown.back() == '.') shown.pop_back();
        if (shown == "-0") shown = "0";
    }
    return shown;
}

bool EditDouble::user_enter(const std::string& t) {
    if (!enabled()) return false;
    if (trim(t).empty() && allow_null_) {
        refused_.clear();
        if (!null_) {
            null_ = true;
            value_ = 0;
            changed();
            if (on_change) on_change();
        }
        return true;
    }
    double v = 0;
    if (!parse_number(t, v) || v < min_ || v > max_) {
        refused_ = t;
        set_focus();
        changed();
        if (on_invalid) on_invalid();
        return false;
    }
    refused_.clear();
    // The field keeps what it shows: the value rounded to its decimals.
    double scale = std::pow(10.0, decimals_);
    // With two decimals 3.14159 scales to 314.159, rounds to 314 and is stored as 3.14.
    set_value(std::round(v * scale) / scale);
    return true;
}

bool EditDouble::accepts_typing(const std::string& text) const {
    return could_become(text, min_, max_, decimals_ > 0);
}

// ---- EditLong ----

EditLong::EditLong(Form& f, std::string name, int index) : Control(f, std::move(name), index) {
    set_back_color(kWhite);
}

void EditLong::set_value(std::int32_t v) {
    refused_.clear();
    if (v == value_) return;
    value_ = v;
    changed();
    if (on_change) on_change();
}

void EditLong::set_bounds(std::int32_t min, std::int32_t max) {
    min_ = min;
    max_ = max;
    changed();
}

std::string EditLong::text() const { return std::to_string(value_); }

bool EditLong::user_enter(const std::string& t) {
    if (!enabled()) return false;
    std::string s;
    for (char c : trim(t))
        if (c != ',') s += c;
    bool ok = !s.empty();
    // Skips one sign, so a lone "-" has start equal to the size and is refused rather than read as
    // 0.
    size_t start = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (start == s.size()) ok = false;
    for (size_t i = start; ok && i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) ok = false;
    long long v = 0;
    if (ok) {
        // strtoll clamps on overflow and reports it through errno, hence the reset. The bounds are
        // 32-bit, so once v lies between them the cast below loses nothing.
        errno = 0;
        v = std::strtoll(s.c_str(), nullptr, 10);
        if (errno == ERANGE || v < min_ || v > max_) ok = false;
    }
    if (!ok) {
        refused_ = t;
        set_focus();
        changed();
        if (on_invalid) on_invalid();
        return false;
    }
    set_value(static_cast<std::int32_t>(v));
    return true;
}

bool EditLong::accepts_typing(const std::string& text) const { return could_become(text, min_, max_, false); }

// ---- EditDate ----

EditDate::EditDate(Form& f, std::string name, int index) : Control(f, std::move(name), index) {
    set_back_color(kWhite);
}

bool EditDate::set_date(int year, int month, int day) {
    refused_.clear();
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > days_in(year, month))
        return false;
    // Packed as yyyymmdd, integer order matches date order: 7 March 2024 is 20240307. A bound of 0
    // means no limit on that side.
    int key = year * 10000 + month * 100 + day;
    if ((min_ && key < min_) || (max_ && key > max_)) return false;
    if (year == year_ && month == month_ && day == day_) return true;
    year_ = year;
    month_ = month;
    day_ = day;
    changed();
    if (on_change) on_change();
    return true;
}

void EditDate::set_bounds(int min_yyyymmdd, int max_yyyymmdd) {
    min_ = min_yyyymmdd;
    max_ = max_yyyymmdd;
    changed();
}

std::string EditDate::text() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", month_, day_, year_);
    return buf;
}

bool EditDate::user_enter(const std::string& raw) {
    if (!enabled()) return false;
    std::string t = trim(raw);
    int m = 0, d = 0, y = 0;
    bool parsed = false;
    if (t.size() == 8 && t.find_first_not_of("0123456789") == std::string::npos) {
        m = std::stoi(t.substr(0, 2));
        d = std::stoi(t.substr(2, 2));
        y = std::stoi(t.substr(4, 4));
        parsed = true;
    } else {
        char tail = 0;
        // The trailing %c must find nothing: "3/7/2024x" converts four items and fails. %d skips
        // blanks, so the search for a space is what refuses "3/ 7/2024".
        parsed = std::sscanf(t.c_str(), "%d/%d/%d%c", &m, &d, &y, &tail) == 3 && t.find(' ') == std::string::npos;
    }
    if (!parsed || !set_date(y, m, d)) {
        // Stored after the set_date call, which clears refused_ even when it returns false.
        refused_ = raw;
        set_focus();
        changed();
        if (on_invalid) on_invalid();
        return false;
    }
    if (!refused_.empty()) {
        refused_.clear();
        changed();
    }
    return true;
}

// ---- EditBoolean ----

void EditBoolean::set_value(bool v) {
    // Turning one on first turns off the others in the same nonzero group, so their on_change runs
    // before this value changes. The nested call passes false and so skips this loop.
    if (v && group_ != 0) {
        for (const auto& c : form().controls()) {
            auto* b = dynamic_cast<EditBoolean*>(c.get());
            if (b && b != this && b->group_ == group_ && b->value_) b->set_value(false);
        }
    }
    if (v == value_) return;
    value_ = v;
    changed();
    if (on_change) on_change();
}

void EditBoolean::set_caption(std::string c) {
    caption_ = std::move(c);
    changed();
}

void EditBoolean::set_texts(std::string when_true, std::string when_false) {
    text_true_ = std::move(when_true);
    text_false_ = std::move(when_false);
    changed();
}

std::string EditBoolean::display_text() const {
    const std::string& t = value_ ? text_true_ : text_false_;
    return t.empty() ? caption_ : t;
}

bool EditBoolean::user_click() {
    if (!enabled() || !really_visible()) return false;
    set_focus();
    // Clicking a grouped field that is already on leaves it on, so a click cannot empty the group;
    // on_click still runs, after any on_change.
    if (group_ != 0) {
        if (!value_) set_value(true);
    } else {
        set_value(!value_);
    }
    if (on_click) on_click();
    return true;
}

}  // namespace tessaly::forms
