#pragma once
// The one reading rule of Ostrina's data files (those of keydata and the few
// it reads from Palvera's folders): every value is read as its layout says or
// the file is refused. A letter in a number, a fraction where a whole number
// belongs, a value beyond its field's range, a file that ends early, a text
// line with control bytes or longer than its field, and content after the
// layout's last value are all errors. Each is an rt::RuntimeError with the
// runtime's number (13 type mismatch, 6 overflow, 62 input past end, or what
// the open gave) whose detail names the file and the line:
//     Type mismatch: keypeer.dat, line 1: "121%" is not a number
// so that no screen ever shows, or saves back, a figure a damaged file did
// not hold. Values are separated as Input # separates them: blanks, one
// comma or one line end (CR LF, LF or a lone CR); a Ctrl-Z ends the file.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/numbers.h"

namespace tessaly::key {

// The widest bounds a figure of a key-data file may have: the Single range.
inline constexpr const char* key_file_least = "-3.402823E+38";
inline constexpr const char* key_file_greatest = "3.402823E+38";

class KeyFileReader {
public:
    // Reads the whole file at `path`; `name` is how messages call it (the
    // bare file name). Opening errors are thrown as TextReader throws them,
    // with the name as detail.
    static KeyFileReader open(const std::string& path, const std::string& name);
    // A data file at the data location (keydata, or the working folder
    // during a run), called by its name.
    static KeyFileReader open_data_file(const std::string& name);
    // Over bytes already in memory.
    static KeyFileReader of_bytes(std::string bytes, std::string name);

    // A number of any size a Double holds.
    double number();
    // A Single; beyond its range -> 6.
    rt::Single single();
    // A whole number (no fraction) between `least` and `greatest`.
    std::int64_t whole(std::int64_t least, std::int64_t greatest);
    // The value of a number cell bounded by `least` and `greatest` (the
    // cell's own texts) with `decimals` decimals: with none it must be a
    // whole number a Single holds exactly, since the cell shows and writes
    // back no other.
    rt::Single cell(std::string_view least, std::string_view greatest, int decimals);
    // A 16-bit integer field holding a whole number.
    rt::Integer integer(rt::Integer least = -32768, rt::Integer greatest = 32767);

    // Line Input #: the rest of the line; refused when it holds a control
    // byte (tabs aside) or is longer than `max_chars`.
    std::string line(std::size_t max_chars);
    // An Input # text item (ends at a comma or the line's end, trailing
    // blanks dropped); the same limits as line().
    std::string item(std::size_t max_chars);

    // True when only blanks and line ends are left.
    bool at_end() const;
    // Refuses anything but blanks and line ends after the layout's last value.
    void expect_end();

    // The 1-based line of the next byte to read.
    int line_number() const;
    const std::string& name() const { return name_; }
    // The file as read, for a file whose reader is shared with Palvera.
    const std::string& bytes() const { return bytes_; }

    // Throws the error for a value of this file at line `line`.
    [[noreturn]] void refuse(int number, int line, std::string_view value, std::string_view why) const;

private:
    KeyFileReader(std::string bytes, std::string name);
    void skip_blanks();
    void skip_line_ends();
    void skip_delimiter();
    void need_more(std::string_view what) const;
    std::string take_field(bool numeric);
    double bounded_number(int& line, std::string_view& field);
    int line_at(std::size_t pos) const;

    std::string bytes_;
    std::string name_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    // Line counting resumes where it last stopped: a 10 MB file is not
    // counted again for each value.
    mutable std::size_t counted_to_ = 0;
    mutable int counted_line_ = 1;
};

// A message that names the damaged file and says that nothing was changed:
// "<what>: the file <file> in <folder> cannot be read.", a line feed, the
// error (with the file's line), a line feed and "Nothing was changed."
std::string damaged_file_message(std::string_view what, std::string_view file, std::string_view folder,
                                 const std::string& error);

}  // namespace tessaly::key
