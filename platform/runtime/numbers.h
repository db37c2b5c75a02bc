#pragma once
// Numbers as the old runtime showed, converted and rounded them. Every number
// that reaches a data file goes through these functions, so the files the
// outside engines and older versions read keep their exact bytes.
#include <cstdint>
#include <string>
#include <string_view>

namespace tessaly::rt {

using Integer = std::int16_t;  // 16-bit signed
using Long = std::int32_t;     // 32-bit signed
using Single = float;          // 32-bit float

// ---- Print form -------------------------------------------------------------
// The form Print # and Str$ give a number: "-" or a blank for the sign, the
// digits, and (print form only) one trailing blank.
//   - no zero before the point of a value between -1 and 1: " .25 ", "-.5 "
//   - no trailing zeros and no point for a whole value: " 3 ", " 0 "
//   - a Single shows at most 7 significant digits, a Double at most 15
//   - exponent form when the value needs more digits before the point than
//     that, or is below .0001 in size: Single 10000000 -> " 1E+07 ",
//     12345678 -> " 1.234568E+07 ", 0.00001 -> " 1E-05 ", 0.000012 -> " 1.2E-05 ",
//     but 0.0001 -> " .0001 "
//     (mantissa without trailing zeros, "E", sign, at least two exponent digits)
std::string print_form(Integer value);
std::string print_form(Long value);
std::string print_form(std::int64_t value);
std::string print_form(Single value);
std::string print_form(double value);
std::string print_form(bool) = delete;  // a flag is written as a number or a text, by choice
std::string print_form(char) = delete;
// The print form after `out`, for a writer that puts many numbers on a line.
void append_print_form(std::string& out, Integer value);
void append_print_form(std::string& out, Long value);
void append_print_form(std::string& out, Single value);
void append_print_form(std::string&, bool) = delete;
void append_print_form(std::string&, char) = delete;

// Str$: the print form without the trailing blank (" 5", "-5", " .25").
std::string str(Integer value);
std::string str(Long value);
std::string str(std::int64_t value);
std::string str(Single value);
std::string str(double value);

// CStr: like Str$ without the sign blank and with the zero before the point
// ("5", "-5", "0.25", "-0.5", "1E+07"). This is what a grid cell's value text
// and a number put into a caption look like.
std::string cstr(Single value);
std::string cstr(double value);
// The number cstr(value)'s text reads back as (its seven significant digits,
// nearest double), without making the text: what a cell given that text
// holds, for a loader that hands cells their numbers.
double cstr_value(Single value);

// ---- Conversions ------------------------------------------------------------
// Val: blanks, tabs and line feeds are skipped anywhere; then an optional sign,
// digits with at most one point, an optional exponent (E or D, optional sign,
// digits); the longest such prefix is the value, 0 when there is none.
// "&H" / "&O" prefixes read hexadecimal / octal (up to four digits as a 16-bit
// value, so "&HFFFF" is -1, longer as a 32-bit value).
// "1,234" -> 1, " 1 2 3" -> 123, "12.5%" -> 12.5, "abc" -> 0.
double val(std::string_view text);
// True when the text, blanks aside, is wholly a number as Val reads it
// (IsNumeric for plain numbers; an empty text is not numeric).
bool is_numeric(std::string_view text);

// CInt / CLng: round half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2); a result out
// of range (or a NaN) throws RuntimeError 6 (Overflow).
Integer cint(double value);
Long clng(double value);
// CSng: nearest Single; a finite value beyond the Single range throws 6.
Single csng(double value);

// Int: the largest whole number not above the value (Int(-2.5) = -3).
double int_floor(double value);
// Fix: the whole part, toward zero (Fix(-2.5) = -2).
double fix(double value);

// Single-precision arithmetic where a Part computes in Single: every step is
// rounded to Single, as the old runtime stored each intermediate.
inline Single sng_add(Single a, Single b) { return static_cast<Single>(a + b); }
inline Single sng_sub(Single a, Single b) { return static_cast<Single>(a - b); }
inline Single sng_mul(Single a, Single b) { return static_cast<Single>(a * b); }
// A zero divisor throws RuntimeError 11 (Division by zero), as the old runtime did.
// Inline, so that a loop dividing by a constant pays neither the call nor the check.
[[noreturn]] void refuse_sng_div_by_zero(Single a);
inline Single sng_div(Single a, Single b) {
    if (b == 0.0f) [[unlikely]]
        refuse_sng_div_by_zero(a);
    return static_cast<Single>(a / b);
}

// ---- Format -----------------------------------------------------------------
// Format$ of a number with a pattern of the old runtime:
//   0  a digit, shown even when it is a leading or trailing zero
//   #  a digit, shown only when significant ("#" of 0 is "")
//   .  the decimal point (kept even with no decimals after it: "##0." of 100 is "100.")
//   ,  between digit placeholders of the whole part: thousands separators ("#,##0")
//   %  multiplies by 100 and shows "%"
//   "text", \c  literal text; any other character is shown as it is
//   ;  separates sections for positive;negative;zero values (the negative
//      section shows no minus sign of its own)
// The whole part gets at least as many digits as there are placeholders from the
// leftmost "0" on ("0#" of 5 is "05"); digits beyond the placeholders all go to
// the leftmost one. Rounding is half away from zero on the decimal form of the
// value (15 significant digits for a Double, 7 for a Single), so 2.675 with
// "0.00" gives "2.68". A negative value that rounds to zero keeps its "-".
// An empty pattern gives cstr of the value.
std::string format(double value, std::string_view pattern);
std::string format(Single value, std::string_view pattern);
std::string format(Long value, std::string_view pattern);
std::string format(Integer value, std::string_view pattern);
std::string format(std::int64_t value, std::string_view pattern);

// A calendar date with an optional time of day.
struct DateTime {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Format$ of a date: d dd (day), m mm (month; after h or before s they are
// minutes), mmm mmmm (month name), yy yyyy (year), h hh, n nn (minutes),
// s ss, AM/PM am/pm A/P a/p (12-hour clock), "/" ":" "-" and other characters as
// they are, "text" and \c literal. Examples: "mm-dd-yy" -> "03-31-05",
// "mm/dd/yyyy" -> "03/31/2005", "MM/YY" -> "03/05", "yy-mm" -> "05-03".
std::string format_date(const DateTime& when, std::string_view pattern);

// Now: the local date and time, or the clock a test set.
DateTime now();
// Tests pin "today"; pass nullptr to return to the real clock.
void set_clock_for_tests(const DateTime* fixed);

}  // namespace tessaly::rt
