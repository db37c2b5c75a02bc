#include "platform/runtime/numbers.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <bit>
#include <charconv>
#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/errors.h"

namespace tessaly::rt {

namespace {

// The significant digits of |value| rounded to `precision` digits, without
// trailing zeros, and the decimal exponent of the first digit.
struct Decimal {
    std::string digits;  // at least one digit, no trailing zeros ("0" for zero)
    int exponent = 0;    // value = 0.d1d2d3... * 10^(exponent + 1)
    bool negative = false;
};

// The digits of a Single's value in exact arithmetic, for the print form's
// seven digits or fewer: the value a = m 2^q (m below 2^24) times 10^k for k
// up to 12 is m 5^k 2^(q+k) with m 5^k below 2^52, so the double product is
// exact, and rounding it to a whole number half to even rounds as printf
// does. False outside that range (below 1E-06, from 1E+07 up), for the
// library's road.
bool decompose_exactly(double a, int precision, Decimal& d) {
    static constexpr double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
    constexpr int last_power = 12;
    if (precision < 1 || precision > 7 || !(a >= 1e-6 && a < 1e7) || static_cast<double>(static_cast<float>(a)) != a)
        return false;
    // a in [2^(binary-1), 2^binary): a normal double's exponent bits.
    const int binary = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7FF) - 1022;
    // The decimal exponent is this or one more: floor((binary-1) log10 2).
    int e = ((binary - 1) * 78913) >> 18;
    int k = precision - 1 - e;
    if (k < 0 || k > last_power) return false;
    double scaled = a * powers[k];
    if (scaled >= powers[precision]) {
        ++e;
        if (--k < 0) return false;
        scaled = a * powers[k];
    }
    // Half to even; the fraction is exact, scaled being below 2^53.
    auto whole = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && whole % 2 == 1)) ++whole;
    if (static_cast<double>(whole) == powers[precision]) {
        // Rounded up to the next power of ten: 9999999.5 is 1E+07.
        whole /= 10;
        ++e;
    }
    char text[8];
    int n = precision;
    for (int i = n - 1; i >= 0; --i) {
        text[i] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    while (n > 1 && text[n - 1] == '0') --n;
    d.digits.assign(text, static_cast<std::size_t>(n));
    d.exponent = e;
    return true;
}

Decimal decompose(double value, int precision) {
    Decimal d;
    d.negative = std::signbit(value) && value != 0.0;
    if (value == 0.0) {
        d.digits.assign(1, '0');
        return d;
    }
    if (decompose_exactly(std::fabs(value), precision, d)) return d;
    // The digits of printf's "%.*e", by the library's shortest road to them.
    char buf[64];
    const char* const end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, precision - 1).ptr;
    // buf is "d.ddddde+XX"
    const char* p = buf;
    for (; p != end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    if (p != end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, d.exponent);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// The number without a sign, in the runtime's display rules, after `out`:
// exponent form when the whole part needs more digits than the precision or
// the value is below .0001 (the rule of C's %G, which the old conversion
// followed); `leading_zero` chooses "0.25" (CStr) or ".25" (Str$, Print).
void append_unsigned_text(std::string& out, const Decimal& d, int precision, bool leading_zero) {
    const std::string& s = d.digits;
    if (s == "0") {
        out += '0';
        return;
    }
    const int e = d.exponent;
    if (e >= precision || e < -4) {
        out += s[0];
        if (s.size() > 1) out.append(1, '.').append(s, 1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
        out += exp;
        return;
    }
    if (e < 0) {
        out += leading_zero ? "0." : ".";
        out.append(static_cast<std::size_t>(-e - 1), '0');
        out += s;
        return;
    }
    const std::size_t whole = static_cast<std::size_t>(e) + 1;
    if (s.size() <= whole) {
        out += s;
        out.append(whole - s.size(), '0');
        return;
    }
    out.append(s, 0, whole).append(1, '.').append(s, whole);
}

// After `out`; `trailing_blank`: the blank the print form puts after a number.
void append_signed_text(std::string& out, double value, int precision, bool sign_blank, bool leading_zero,
                        bool trailing_blank = false) {
    if (std::isnan(value)) {
        out += sign_blank ? " NaN" : "NaN";
    } else if (std::isinf(value)) {
        out += value < 0 ? "-" : (sign_blank ? " " : "");
        out += "Inf";
    } else {
        const Decimal d = decompose(value, precision);
        if (d.negative)
            out += '-';
        else if (sign_blank)
            out += ' ';
        append_unsigned_text(out, d, precision, leading_zero);
    }
    if (trailing_blank) out += ' ';
}

std::string signed_text(double value, int precision, bool sign_blank, bool leading_zero, bool trailing_blank = false) {
    std::string out;
    append_signed_text(out, value, precision, sign_blank, leading_zero, trailing_blank);
    return out;
}

void append_signed_integer(std::string& out, std::int64_t value, bool sign_blank, bool trailing_blank = false) {
    char buf[24];
    char* p = buf;
    if (value >= 0 && sign_blank) *p++ = ' ';
    p = std::to_chars(p, buf + sizeof buf - 1, value).ptr;
    if (trailing_blank) *p++ = ' ';
    out.append(buf, p);
}

std::string signed_integer(std::int64_t value, bool sign_blank, bool trailing_blank = false) {
    std::string out;
    append_signed_integer(out, value, sign_blank, trailing_blank);
    return out;
}

constexpr int single_digits = 7;
constexpr int double_digits = 15;

}  // namespace

// ---- Print form ----------------------------------------------------------------

std::string print_form(Integer value) { return signed_integer(value, true, true); }
std::string print_form(Long value) { return signed_integer(value, true, true); }
std::string print_form(std::int64_t value) { return signed_integer(value, true, true); }
std::string print_form(Single value) { return signed_text(value, single_digits, true, false, true); }
std::string print_form(double value) { return signed_text(value, double_digits, true, false, true); }

void append_print_form(std::string& out, Integer value) { append_signed_integer(out, value, true, true); }
void append_print_form(std::string& out, Long value) { append_signed_integer(out, value, true, true); }
void append_print_form(std::string& out, Single value) {
    append_signed_text(out, value, single_digits, true, false, true);
}

std::string str(Integer value) { return signed_integer(value, true); }
std::string str(Long value) { return signed_integer(value, true); }
std::string str(std::int64_t value) { return signed_integer(value, true); }
std::string str(Single value) { return signed_text(value, single_digits, true, false); }
std::string str(double value) { return signed_text(value, double_digits, true, false); }

std::string cstr(Single value) { return signed_text(value, single_digits, false, true); }
std::string cstr(double value) { return signed_text(value, double_digits, false, true); }

double cstr_value(Single value) {
    if (!std::isfinite(value)) return value;
    // A whole number of seven digits or fewer is written as its digits.
    if (value == std::trunc(value) && std::fabs(value) < 1e7f) return value == 0 ? 0.0 : value;
    // The digits decompose takes, read back: a text that drops trailing
    // zeros or moves the point spells the same decimal.
    char buf[64];
    const char* const end = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                                          std::chars_format::scientific, single_digits - 1).ptr;
    double v = 0;
    std::from_chars(buf, end, v);
    return v == 0 ? 0.0 : v;
}

// ---- Val -------------------------------------------------------------------------

namespace {

bool val_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

struct Scan {
    double value = 0.0;
    std::size_t consumed = 0;  // bytes of the text taken, blanks included
    bool any_digit = false;
};

int digit_value(char c, int base) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    return v < base ? v : -1;
}

Scan scan_radix(std::string_view t, std::size_t i, int base) {
    Scan sc;
    std::uint64_t acc = 0;
    int count = 0;
    std::size_t last = i;
    for (; i < t.size(); ++i) {
        if (val_blank(t[i])) continue;
        int v = digit_value(t[i], base);
        if (v < 0) break;
        acc = acc * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(v);
        if (acc > 0xFFFFFFFFull) throw RuntimeError(err::overflow, quote_for_message(t));
        ++count;
        last = i + 1;
    }
    sc.any_digit = count > 0;
    sc.consumed = last;
    if (acc <= 0xFFFFull) sc.value = static_cast<Integer>(static_cast<std::uint16_t>(acc));
    else sc.value = static_cast<Long>(static_cast<std::uint32_t>(acc));
    return sc;
}

// `convert`: false when only the extent of the number is wanted, not its
// value (one that overflows still throws).
Scan scan_number(std::string_view t, bool convert = true) {
    // A field of digits alone (a month, a year, a whole amount) is its
    // whole number, exact in a double.
    if (!t.empty() && t.size() <= 15) {
        std::uint64_t whole = 0;
        std::size_t k = 0;
        for (; k < t.size() && t[k] >= '0' && t[k] <= '9'; ++k) whole = whole * 10 + static_cast<std::uint64_t>(t[k] - '0');
        if (k == t.size()) return Scan{static_cast<double>(whole), t.size(), true};
    }
    std::size_t i = 0;
    auto skip = [&] {
        while (i < t.size() && val_blank(t[i])) ++i;
    };
    skip();
    if (i + 1 < t.size() && t[i] == '&') {
        char k = t[i + 1];
        if (k == 'H' || k == 'h') return scan_radix(t, i + 2, 16);
        if (k == 'O' || k == 'o') return scan_radix(t, i + 2, 8);
        return scan_radix(t, i + 1, 8);
    }
    // The number's characters without its blanks, kept on the stack for
    // the usual short field: every character of the text at most once.
    char on_stack[64];
    std::unique_ptr<char[]> on_heap;
    char* const clean = t.size() <= sizeof on_stack ? on_stack : (on_heap = std::make_unique<char[]>(t.size())).get();
    std::size_t n = 0;
    const auto put = [&](char c) { clean[n++] = c; };
    Scan sc;
    if (i < t.size() && t[i] == '-') put('-');
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t last = 0;
    bool point = false;
    // The digits as a whole number and the count after the point, for the
    // usual short number without an exponent (below).
    std::uint64_t whole = 0;
    int digits = 0, decimals = 0;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (val_blank(c)) continue;
        if (c >= '0' && c <= '9') {
            put(c);
            sc.any_digit = true;
            last = i + 1;
            if (++digits <= 15) whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
            if (point) ++decimals;
        } else if (c == '.' && !point) {
            point = true;
            put(c);
        } else {
            break;
        }
    }
    bool exponent = false;
    if (sc.any_digit && i < t.size() && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        const std::size_t mantissa = n;
        std::size_t j = i + 1;
        put('e');
        while (j < t.size() && val_blank(t[j])) ++j;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
            if (t[j] == '-') put('-');
            ++j;
        }
        bool exp_digit = false;
        std::size_t exp_last = 0;
        for (; j < t.size(); ++j) {
            if (val_blank(t[j])) continue;
            if (t[j] < '0' || t[j] > '9') break;
            put(t[j]);
            exp_digit = true;
            exp_last = j + 1;
        }
        exponent = exp_digit;
        if (exp_digit)
            last = exp_last;
        else
            n = mantissa;
    }
    if (!sc.any_digit) return Scan{};
    sc.consumed = last;
    static constexpr double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (!exponent && digits <= 15 && decimals <= 22) {
        // Both the digits (below 10^15) and the power of ten are exact
        // doubles, so the one division is the nearest double to the text,
        // as the full conversion below gives it.
        if (!convert) return sc;
        const double magnitude = decimals == 0 ? static_cast<double>(whole) : static_cast<double>(whole) / tens[decimals];
        sc.value = clean[0] == '-' ? -magnitude : magnitude;
        return sc;
    }
    // The nearest double, as strtod gives it in the C locale; a value out of
    // range is left to strtod, which says which way.
    const char* const end = clean + n;
    const auto [parsed_to, ec] = std::from_chars(clean, end, sc.value);
    if (ec != std::errc{} || parsed_to != end) sc.value = std::strtod(std::string(clean, n).c_str(), nullptr);
    if (std::isinf(sc.value)) throw RuntimeError(err::overflow, quote_for_message(t));
    return sc;
}

}  // namespace

double val(std::string_view text) { return scan_number(text).value; }

bool is_numeric(std::string_view text) {
    Scan sc;
    try {
        sc = scan_number(text, false);
    } catch (const RuntimeError&) {
        return true;  // a number, only too large
    }
    if (!sc.any_digit) return false;
    for (std::size_t i = sc.consumed; i < text.size(); ++i)
        if (text[i] != ' ' && text[i] != '\t') return false;
    return true;
}

// ---- Conversions ---------------------------------------------------------------

Integer cint(double value) {
    if (std::isnan(value)) throw RuntimeError(err::overflow);
    double r = std::nearbyint(value);  // the default mode rounds half to even
    if (r < -32768.0 || r > 32767.0) throw RuntimeError(err::overflow);
    return static_cast<Integer>(r);
}

Long clng(double value) {
    if (std::isnan(value)) throw RuntimeError(err::overflow);
    double r = std::nearbyint(value);
    if (r < -2147483648.0 || r > 2147483647.0) throw RuntimeError(err::overflow);
    return static_cast<Long>(r);
}

Single csng(double value) {
    if (std::isfinite(value) && std::fabs(value) > static_cast<double>(FLT_MAX))
        throw RuntimeError(err::overflow);
    return static_cast<Single>(value);
}

double int_floor(double value) { return std::floor(value); }
double fix(double value) { return std::trunc(value); }

void refuse_sng_div_by_zero(Single a) { throw RuntimeError(a == 0.0f ? err::overflow : err::division_by_zero); }

// ---- Format ----------------------------------------------------------------------

namespace {

struct Token {
    enum Kind { Zero, Hash, Point, Comma, Percent, Literal } kind;
    std::string text;  // Literal only
};

std::vector<std::string_view> split_sections(std::string_view pattern) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == '\\') ++i;
        else if (!quoted && c == ';') {
            out.push_back(pattern.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(pattern.substr(start));
    return out;
}

std::vector<Token> tokenize(std::string_view section) {
    std::vector<Token> out;
    auto literal = [&](std::string_view s) {
        if (!out.empty() && out.back().kind == Token::Literal) out.back().text += s;
        else out.push_back(Token{Token::Literal, std::string(s)});
    };
    for (std::size_t i = 0; i < section.size(); ++i) {
        char c = section[i];
        switch (c) {
        case '0': out.push_back(Token{Token::Zero, {}}); break;
        case '#': out.push_back(Token{Token::Hash, {}}); break;
        case '.': out.push_back(Token{Token::Point, {}}); break;
        case ',': out.push_back(Token{Token::Comma, {}}); break;
        case '%': out.push_back(Token{Token::Percent, {}}); break;
        case '"': {
            std::size_t end = section.find('"', i + 1);
            if (end == std::string_view::npos) end = section.size();
            literal(section.substr(i + 1, end - i - 1));
            i = end;
            break;
        }
        case '\\':
            if (i + 1 < section.size()) literal(section.substr(++i, 1));
            break;
        default: literal(section.substr(i, 1)); break;
        }
    }
    return out;
}

// Whole and fraction digits of |value| at `decimals` places, rounded half away
// from zero on the value's decimal form of `precision` digits.
void round_decimal(double value, int precision, int decimals, std::string& whole, std::string& frac) {
    Decimal d = decompose(value, precision);
    whole.clear();
    frac.clear();
    if (d.digits != "0") {
        const int e = d.exponent;
        const std::string& s = d.digits;
        if (e >= 0) {
            std::size_t w = static_cast<std::size_t>(e) + 1;
            whole = s.size() >= w ? s.substr(0, w) : s + std::string(w - s.size(), '0');
            frac = s.size() > w ? s.substr(w) : std::string();
        } else {
            frac = std::string(static_cast<std::size_t>(-e - 1), '0') + s;
        }
    }
    const std::size_t keep = static_cast<std::size_t>(decimals);
    bool up = frac.size() > keep && frac[keep] >= '5';
    if (frac.size() > keep) frac.resize(keep);
    frac.append(keep - frac.size(), '0');
    if (up) {
        int i = static_cast<int>(frac.size()) - 1;
        for (; i >= 0; --i) {
            if (frac[static_cast<std::size_t>(i)] == '9') frac[static_cast<std::size_t>(i)] = '0';
            else {
                ++frac[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            int j = static_cast<int>(whole.size()) - 1;
            for (; j >= 0; --j) {
                if (whole[static_cast<std::size_t>(j)] == '9') whole[static_cast<std::size_t>(j)] = '0';
                else {
                    ++whole[static_cast<std::size_t>(j)];
                    break;
                }
            }
            if (j < 0) whole.insert(whole.begin(), '1');
        }
    }
    std::size_t nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? std::string() : whole.substr(nz);
}

std::string format_number(double value, int precision, std::string_view pattern) {
    if (pattern.empty()) return precision == single_digits ? cstr(static_cast<Single>(value)) : cstr(value);
    if (std::isnan(value) || std::isinf(value)) return cstr(value);
    auto sections = split_sections(pattern);
    std::string_view section = sections[0];
    bool show_minus = value < 0;
    if (value < 0 && sections.size() >= 2 && !sections[1].empty()) {
        section = sections[1];
        show_minus = false;
    } else if (value == 0 && sections.size() >= 3 && !sections[2].empty()) {
        section = sections[2];
    }
    std::vector<Token> tokens = tokenize(section);

    // Where the whole part ends, how many placeholders there are on each side.
    std::size_t point_at = tokens.size();
    for (std::size_t i = 0; i < tokens.size(); ++i)
        if (tokens[i].kind == Token::Point) {
            point_at = i;
            break;
        }
    int whole_slots = 0, min_whole = 0, frac_slots = 0, min_frac = 0;
    bool percent = false, grouping = false, seen_zero = false;
    int first_slot = -1;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Percent) percent = true;
        if (t.kind != Token::Zero && t.kind != Token::Hash) continue;
        if (first_slot < 0) first_slot = static_cast<int>(i);
        if (i < point_at) {
            ++whole_slots;
            if (t.kind == Token::Zero) seen_zero = true;
            if (seen_zero) ++min_whole;
        } else {
            ++frac_slots;
            if (t.kind == Token::Zero) min_frac = frac_slots;
        }
    }
    for (std::size_t i = 0; i < point_at; ++i)
        if (tokens[i].kind == Token::Comma && static_cast<int>(i) > first_slot && first_slot >= 0) {
            for (std::size_t j = i + 1; j < point_at; ++j)
                if (tokens[j].kind == Token::Zero || tokens[j].kind == Token::Hash) grouping = true;
        }

    double v = std::fabs(value);
    if (percent) v *= 100.0;
    std::string whole, frac;
    round_decimal(v, precision, frac_slots, whole, frac);
    if (static_cast<int>(whole.size()) < min_whole)
        whole.insert(0, static_cast<std::size_t>(min_whole) - whole.size(), '0');
    if (grouping && whole.size() > 3) {
        std::string g;
        int n = 0;
        for (auto it = whole.rbegin(); it != whole.rend(); ++it) {
            if (n && n % 3 == 0) g.insert(g.begin(), ',');
            g.insert(g.begin(), *it);
            ++n;
        }
        whole = g;
    }
    while (static_cast<int>(frac.size()) > min_frac && !frac.empty() && frac.back() == '0') frac.pop_back();

    // Whole-part placeholders take digits from the right; the leftmost takes the rest.
    std::vector<std::string> slot_text(tokens.size());
    {
        std::size_t remaining = whole.size();
        int leftmost_whole = -1;
        for (std::size_t i = 0; i < point_at; ++i)
            if (tokens[i].kind == Token::Zero || tokens[i].kind == Token::Hash) {
                leftmost_whole = static_cast<int>(i);
                break;
            }
        for (int i = static_cast<int>(point_at) - 1; i >= 0; --i) {
            const Token& t = tokens[static_cast<std::size_t>(i)];
            if (t.kind != Token::Zero && t.kind != Token::Hash) continue;
            if (i == leftmost_whole) {
                slot_text[static_cast<std::size_t>(i)] = whole.substr(0, remaining);
                remaining = 0;
            } else if (remaining > 0) {
                slot_text[static_cast<std::size_t>(i)] = whole.substr(remaining - 1, 1);
                --remaining;
            }
        }
        std::size_t k = 0;
        for (std::size_t i = point_at; i < tokens.size(); ++i) {
            const Token& t = tokens[i];
            if (t.kind != Token::Zero && t.kind != Token::Hash) continue;
            if (k < frac.size()) slot_text[i] = frac.substr(k, 1);
            ++k;
        }
        if (leftmost_whole < 0 && !whole.empty()) {
            // No whole-part placeholder (".00"): the whole digits go before the point,
            // or at the first fraction slot when the pattern has no point either.
            std::size_t at = point_at < tokens.size() ? point_at : static_cast<std::size_t>(std::max(first_slot, 0));
            slot_text[at] = whole + slot_text[at];
        }
    }

    std::string out;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        switch (t.kind) {
        case Token::Zero:
        case Token::Hash: out += slot_text[i]; break;
        case Token::Point: out += slot_text[i] + "."; break;
        case Token::Comma:
            if (!grouping) out += ",";
            break;
        case Token::Percent: out += "%"; break;
        case Token::Literal: out += t.text; break;
        }
    }
    return show_minus ? "-" + out : out;
}

}  // namespace

std::string format(double value, std::string_view pattern) { return format_number(value, double_digits, pattern); }
std::string format(Single value, std::string_view pattern) {
    if (pattern.empty()) return cstr(value);
    return format_number(static_cast<double>(value), single_digits, pattern);
}
std::string format(Long value, std::string_view pattern) {
    if (pattern.empty()) return std::to_string(value);
    return format_number(static_cast<double>(value), double_digits, pattern);
}
std::string format(Integer value, std::string_view pattern) { return format(static_cast<Long>(value), pattern); }
std::string format(std::int64_t value, std::string_view pattern) {
    if (pattern.empty()) return std::to_string(value);
    return format_number(static_cast<double>(value), double_digits, pattern);
}

// ---- Dates -----------------------------------------------------------------------

namespace {

const char* const month_names[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const day_names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

int weekday(int y, int m, int d) {  // 0 = Sunday
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (m < 1 || m > 12) return 0;
    if (m < 3) y -= 1;
    int w = (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
    return w < 0 ? w + 7 : w;
}

std::string two(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

bool starts_with_nocase(std::string_view s, std::size_t at, std::string_view what) {
    if (at + what.size() > s.size()) return false;
    for (std::size_t i = 0; i < what.size(); ++i) {
        char a = s[at + i], b = what[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

}  // namespace

std::string format_date(const DateTime& when, std::string_view pattern) {
    struct Piece {
        char kind;  // 'd','m','y','h','n','s','a' (AM/PM) or 'l' literal
        int count;
        std::string text;
    };
    std::vector<Piece> pieces;
    bool twelve_hour = false;
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        char lc = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (starts_with_nocase(pattern, i, "am/pm")) {
            pieces.push_back(Piece{'a', 5, std::string(pattern.substr(i, 5))});
            twelve_hour = true;
            i += 5;
        } else if (starts_with_nocase(pattern, i, "a/p")) {
            pieces.push_back(Piece{'a', 3, std::string(pattern.substr(i, 3))});
            twelve_hour = true;
            i += 3;
        } else if (lc == 'd' || lc == 'm' || lc == 'y' || lc == 'h' || lc == 'n' || lc == 's') {
            std::size_t j = i;
            while (j < pattern.size() && (pattern[j] == c || pattern[j] == (lc == c ? c - 'a' + 'A' : lc))) ++j;
            pieces.push_back(Piece{lc, static_cast<int>(j - i), {}});
            i = j;
        } else if (c == '"') {
            std::size_t end = pattern.find('"', i + 1);
            if (end == std::string_view::npos) end = pattern.size();
            pieces.push_back(Piece{'l', 0, std::string(pattern.substr(i + 1, end - i - 1))});
            i = end + 1;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            pieces.push_back(Piece{'l', 0, std::string(1, pattern[i + 1])});
            i += 2;
        } else {
            pieces.push_back(Piece{'l', 0, std::string(1, c)});
            ++i;
        }
    }
    // "m" right after an hour or right before a second means minutes.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].kind != 'm' || pieces[i].count > 2) continue;
        for (std::size_t j = i; j-- > 0;) {
            if (pieces[j].kind == 'l') continue;
            if (pieces[j].kind == 'h') pieces[i].kind = 'n';
            break;
        }
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            if (pieces[j].kind == 'l') continue;
            if (pieces[j].kind == 's') pieces[i].kind = 'n';
            break;
        }
    }
    std::string out;
    for (const Piece& p : pieces) {
        switch (p.kind) {
        case 'l': out += p.text; break;
        case 'd':
            if (p.count == 1) out += std::to_string(when.day);
            else if (p.count == 2) out += two(when.day);
            else if (p.count == 3) out += std::string(day_names[weekday(when.year, when.month, when.day)]).substr(0, 3);
            else out += day_names[weekday(when.year, when.month, when.day)];
            break;
        case 'm':
            if (p.count == 1) out += std::to_string(when.month);
            else if (p.count == 2) out += two(when.month);
            else if (when.month >= 1 && when.month <= 12) {
                std::string name = month_names[when.month - 1];
                out += p.count == 3 ? name.substr(0, 3) : name;
            }
            break;
        case 'y':
            if (p.count <= 2) out += two(((when.year % 100) + 100) % 100);
            else out += std::to_string(when.year);
            break;
        case 'h': {
            int h = when.hour;
            if (twelve_hour) {
                h %= 12;
                if (h == 0) h = 12;
            }
            out += p.count == 1 ? std::to_string(h) : two(h);
            break;
        }
        case 'n': out += p.count == 1 ? std::to_string(when.minute) : two(when.minute); break;
        case 's': out += p.count == 1 ? std::to_string(when.second) : two(when.second); break;
        case 'a': {
            bool pm = when.hour >= 12;
            bool upper = p.text[0] >= 'A' && p.text[0] <= 'Z';
            if (p.count == 5) out += upper ? (pm ? "PM" : "AM") : (pm ? "pm" : "am");
            else out += upper ? (pm ? "P" : "A") : (pm ? "p" : "a");
            break;
        }
        }
    }
    return out;
}

namespace {
std::optional<DateTime>& test_clock() {
    static std::optional<DateTime> clock;
    return clock;
}
}  // namespace

DateTime now() {
    if (test_clock()) return *test_clock();
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void set_clock_for_tests(const DateTime* fixed) {
    if (fixed) test_clock() = *fixed;
    else test_clock().reset();
}

}  // namespace tessaly::rt
