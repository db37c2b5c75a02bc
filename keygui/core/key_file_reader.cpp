/*
 * Reads a data file held whole in memory, value by value, from one position, pos_, up to end_. The
 * numeric reads all go through number(), which isolates a field, checks its form, converts it and
 * passes the delimiter; single, whole, cell and integer then add their range checks. Text comes
 * from line() and item(), which check length and control bytes instead. Callers ask for the values
 * in the order of the file's layout and finish with expect_end, and a value that does not fit ends
 * in refuse(), which throws with the file's name and line.
 */
#include "keygui/core/key_file_reader.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/input_delimiter.h"
#include "platform/runtime/textfile.h"

namespace tessaly::key {

namespace {

constexpr char ctrl_z = 26;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// The forms a number takes in our files and in the old runtime's print
// form: a sign, digits with at most one point, an exponent (E or D) with
// its own sign and digits. No thousands separators, no units, no "&H".
bool is_number_text(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Refuses an empty text, a sign or point standing alone, and an exponent with nothing before
    // it.
    if (digits == 0) return false;
    if (i == t.size()) return true;
    if (t[i] != 'E' && t[i] != 'e' && t[i] != 'D' && t[i] != 'd') return false;
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const std::size_t exponent_start = i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    // An exponent letter needs at least one digit after it, and nothing may follow: "1E" and
    // "1E5x" are both refused.
    return i > exponent_start && i == t.size();
}

}  // namespace

KeyFileReader::KeyFileReader(std::string bytes, std::string name) : bytes_(std::move(bytes)), name_(std::move(name)) {
    const std::size_t z = bytes_.find(ctrl_z);
    // The bytes after a Ctrl-Z stay in bytes_ but lie beyond end_, which bounds the reads. Without
    // one, end_ is the size of the file.
    end_ = z == std::string::npos ? bytes_.size() : z;
}

KeyFileReader KeyFileReader::open(const std::string& path, const std::string& name) {
    try {
        return KeyFileReader(rt::read_whole_file(path), name);
    } catch (const rt::RuntimeError& e) {
        // The error number is kept while the detail becomes the bare name.
        throw rt::RuntimeError(e.number(), name);
    }
}

KeyFileReader KeyFileReader::open_data_file(const std::string& name) {
    return open(common::data_file_path(name), name);
}

KeyFileReader KeyFileReader::of_bytes(std::string bytes, std::string name) {
    return KeyFileReader(std::move(bytes), std::move(name));
}

// Counts the line ends before pos, going on from the last position asked for. The counters change
// even in const calls, so one reader must not be used from two threads at once.
int KeyFileReader::line_at(std::size_t pos) const {
    // A position before the last one counted cannot be reached by going on, so the count starts
    // again from the top.
    if (pos < counted_to_) {
        counted_to_ = 0;
        counted_line_ = 1;
    }
    for (; counted_to_ < pos && counted_to_ < bytes_.size(); ++counted_to_) {
        const char c = bytes_[counted_to_];
        // CR LF is one line end, so is a lone CR or LF.
        if (c == '\n' || (c == '\r' && (counted_to_ + 1 >= bytes_.size() || bytes_[counted_to_ + 1] != '\n')))
            ++counted_line_;
    }
    return counted_line_;
}

int KeyFileReader::line_number() const { return line_at(pos_); }

// An empty value leaves out the quotes, as for a control byte, which is reported without being
// shown. With both texts empty the detail ends after the line number.
void KeyFileReader::refuse(int number, int line, std::string_view value, std::string_view why) const {
    std::string detail = name_ + ", line " + std::to_string(line);
    if (!value.empty() || !why.empty()) detail += ": ";
    if (!value.empty()) detail += "\"" + rt::quote_for_message(value) + "\" ";
    detail += why;
    throw rt::RuntimeError(number, detail);
}

void KeyFileReader::skip_blanks() {
    while (pos_ < end_ && is_blank(bytes_[pos_])) ++pos_;
}

// Crosses any number of empty lines, so a number may stand on a later line; skip_blanks stays on
// its line, so that an empty text item is not replaced by the next line's.
void KeyFileReader::skip_line_ends() {
    while (pos_ < end_ && (is_blank(bytes_[pos_]) || is_line_end(bytes_[pos_]))) ++pos_;
}

void KeyFileReader::skip_delimiter() { pos_ = rt::past_delimiter(bytes_, pos_, end_); }

// Called after the leading blanks are skipped where a read skips them, so a file with nothing but
// blanks left counts as ended.
void KeyFileReader::need_more(std::string_view what) const {
    if (pos_ >= end_) refuse(rt::err::input_past_end, line_number(), {}, std::string("ends before ") + std::string(what));
}

// Stops in front of the byte that ends the field and leaves it for skip_delimiter. A blank ends a
// number but belongs to a text: "A B,5" gives "A B" as an item.
std::string KeyFileReader::take_field(bool numeric) {
    const std::size_t start = pos_;
    while (pos_ < end_) {
        const char c = bytes_[pos_];
        if (c == ',' || is_line_end(c) || (numeric && is_blank(c))) break;
        ++pos_;
    }
    return bytes_.substr(start, pos_ - start);
}

double KeyFileReader::number() {
    skip_line_ends();
    need_more("all of its values");
    // Taken before the field and its delimiter are passed, since pos_ may be on the next line
    // afterwards.
    const int line = line_number();
    const std::string field = take_field(true);
    // Must come before the conversion: from_chars would also accept words such as "inf" and "nan".
    if (!is_number_text(field)) refuse(rt::err::type_mismatch, line, field, "is not a number");
    std::string text = field;
    // from_chars knows no D exponent, so "1D+05" becomes "1E+05"; the untouched field is kept for
    // the message.
    std::replace(text.begin(), text.end(), 'D', 'E');
    std::replace(text.begin(), text.end(), 'd', 'E');
    // from_chars takes a leading minus but no plus. The text has at least one digit by now, so its
    // first character exists.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too small is zero; too large is no value this program holds.
        const std::size_t e = text.find('E');
        const bool tiny = e != std::string::npos && text.find('-', e) != std::string::npos;
        if (!tiny) refuse(rt::err::overflow, line, field, "is too large");
        value = 0;
    } else if (ec != std::errc() || ptr != text.data() + text.size()) {
        refuse(rt::err::type_mismatch, line, field, "is not a number");
    }
    if (!std::isfinite(value)) refuse(rt::err::overflow, line, field, "is too large");
    skip_delimiter();
    return value;
}

rt::Single KeyFileReader::single() {
    skip_line_ends();
    const int line = line_number();
    const std::size_t start = pos_;
    const double v = number();
    // Checked before the cast, because converting a Double beyond the Single range is undefined in
    // C++. 1E39 is a valid number() but is refused here.
    if (std::fabs(v) > static_cast<double>(FLT_MAX))
        refuse(rt::err::overflow, line, std::string_view(bytes_).substr(start, std::min<std::size_t>(pos_ - start, 64)),
               "is beyond the range of its field");
    return static_cast<rt::Single>(v);
}

// A number with the line it stands on and its own text (at most 64 bytes,
// without the delimiter after it), for a refusal that quotes it.
double KeyFileReader::bounded_number(int& line, std::string_view& field) {
    // Skipped here as well as in number(), so that the line and the start are those of the value
    // and not of the line ends before it.
    skip_line_ends();
    line = line_number();
    const std::size_t start = pos_;
    const double v = number();
    // The view points into bytes_ and is valid only as long as the reader. pos_ is already past
    // the delimiter, so "12," is cut back to "12" below.
    field = std::string_view(bytes_).substr(start, std::min<std::size_t>(pos_ - start, 64));
    while (!field.empty() && (is_blank(field.back()) || is_line_end(field.back()) || field.back() == ','))
        field.remove_suffix(1);
    return v;
}

std::int64_t KeyFileReader::whole(std::int64_t least, std::int64_t greatest) {
    int line = 0;
    std::string_view field;
    const double v = bounded_number(line, field);
    // The value decides, not the spelling: "5.0" and "1E2" are whole. A fraction is reported as a
    // type mismatch even when the value is out of range too.
    if (std::nearbyint(v) != v) refuse(rt::err::type_mismatch, line, field, "is not a whole number");
    if (v < static_cast<double>(least) || v > static_cast<double>(greatest))
        refuse(rt::err::overflow, line, field,
               "is outside " + std::to_string(least) + " to " + std::to_string(greatest));
    return static_cast<std::int64_t>(v);
}

rt::Single KeyFileReader::cell(std::string_view least, std::string_view greatest, int decimals) {
    int line = 0;
    std::string_view field;
    const double v = bounded_number(line, field);
    // The bounds come as texts so that the refusal can quote them just as the cell states them.
    const double lo = rt::val(least), hi = rt::val(greatest);
    if (v < lo || v > hi)
        refuse(rt::err::overflow, line, field,
               "is outside " + std::string(least) + " to " + std::string(greatest));
    if (decimals == 0) {
        if (std::nearbyint(v) != v) refuse(rt::err::type_mismatch, line, field, "is not a whole number");
        // A Single holds whole numbers without gaps only up to 16777216; 16777217 would come back
        // as 16777216 and is refused.
        if (static_cast<double>(static_cast<rt::Single>(v)) != v)
            refuse(rt::err::overflow, line, field, "has more digits than its field holds");
    }
    return static_cast<rt::Single>(v);
}

rt::Integer KeyFileReader::integer(rt::Integer least, rt::Integer greatest) {
    // The bounds are themselves Integers and whole() has enforced them, so the cast loses nothing.
    return static_cast<rt::Integer>(whole(least, greatest));
}

// Nothing is skipped first: leading blanks are kept and an empty line comes back as an empty text.
// A last line without a line end is still accepted.
std::string KeyFileReader::line(std::size_t max_chars) {
    need_more("all of its lines");
    const int at = line_number();
    const std::size_t start = pos_;
    while (pos_ < end_ && !is_line_end(bytes_[pos_])) ++pos_;
    std::string text = bytes_.substr(start, pos_ - start);
    // Passes exactly one line end. An LF left behind after its CR would make the next call return
    // an empty line that the file does not have.
    if (pos_ < end_ && bytes_[pos_] == '\r') {
        ++pos_;
        if (pos_ < end_ && bytes_[pos_] == '\n') ++pos_;
    } else if (pos_ < end_ && bytes_[pos_] == '\n') {
        ++pos_;
    }
    if (text.size() > max_chars)
        refuse(rt::err::type_mismatch, at, text, "is longer than its " + std::to_string(max_chars) + " characters");
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
    // would be refused as control bytes.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') refuse(rt::err::type_mismatch, at, {}, "holds a control byte");
    return text;
}

std::string KeyFileReader::item(std::size_t max_chars) {
    skip_blanks();
    need_more("all of its values");
    const int at = line_number();
    std::string text = take_field(false);
    const std::size_t last = text.find_last_not_of(" \t");
    // An empty field has no last character to find, and the erase then starts at 0.
    text.erase(last == std::string::npos ? 0 : last + 1);
    if (text.size() > max_chars)
        refuse(rt::err::type_mismatch, at, text, "is longer than its " + std::to_string(max_chars) + " characters");
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') refuse(rt::err::type_mismatch, at, {}, "holds a control byte");
    skip_delimiter();
    return text;
}

// Looks ahead without moving pos_, so it can end a loop of reads. A comma left over counts as
// content.
bool KeyFileReader::at_end() const {
    for (std::size_t i = pos_; i < end_; ++i)
        if (!is_blank(bytes_[i]) && !is_line_end(bytes_[i])) return false;
    return true;
}

void KeyFileReader::expect_end() {
    // Skipping first makes the message name the line where the extra content stands; at most 64
    // bytes of that line are quoted.
    skip_line_ends();
    if (pos_ < end_) {
        std::size_t stop = pos_;
        while (stop < end_ && stop < pos_ + 64 && !is_line_end(bytes_[stop])) ++stop;
        refuse(rt::err::type_mismatch, line_number(), std::string_view(bytes_).substr(pos_, stop - pos_),
               "follows the last value of the file");
    }
}

// An empty folder drops the " in " part. The closing sentence is fixed, so a caller may use this
// text only when it has changed nothing.
std::string damaged_file_message(std::string_view what, std::string_view file, std::string_view folder,
                                 const std::string& error) {
    std::string text(what);
    text += ": the file ";
    text += file;
    if (!folder.empty()) {
        text += " in ";
        text += folder;
    }
    text += " cannot be read.\n" + error + "\nNothing was changed.";
    return text;
}

}  // namespace tessaly::key
