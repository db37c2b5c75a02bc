#pragma once
// The lines of a CSV file one at a time, for the header check and the
// parsers: a file of 100,000 holdings is read a piece at a time and never
// held whole, as lines or as bytes.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/textfile.h"

namespace tessaly::alm::import {

// The lines as common::csv_lines gives them (no line ends; CR LF, LF or a
// lone CR end a line; a Ctrl-Z byte ends the file; a UTF-8 byte-order mark
// at the start is dropped; a last line without an end is a line).
class CsvLines {
public:
    virtual ~CsvLines() = default;
    // The next line into `line`; false when there is none left.
    virtual bool next(std::string& line) = 0;
};

// Over lines already in memory (tests, and the callers that have them).
class CsvLinesOf final : public CsvLines {
public:
    explicit CsvLinesOf(const std::vector<std::string>& lines) : lines_(lines) {}
    bool next(std::string& line) override;

private:
    const std::vector<std::string>& lines_;
    std::size_t at_ = 0;
};

// Over a file, read a piece at a time. Opening throws as rt::TextReader
// does; a failed read throws 57.
class CsvFileLines final : public CsvLines {
public:
    explicit CsvFileLines(const std::string& path);
    bool next(std::string& line) override;

    // Every byte read from the file from now on, as it is on disk (a
    // byte-order mark and whatever follows a Ctrl-Z included), also goes to
    // `sink`: a copy of exactly the bytes the lines came from.
    void copy_to(std::function<void(std::string_view)> sink) { sink_ = std::move(sink); }
    // Reads what is left of the file to its end, for the copy alone.
    void read_rest();

private:
    // Reads the next piece after what is left unread; false at the end.
    bool fill();

    rt::ByteReader file_;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool started_ = false;  // the byte-order mark has been looked for
    bool ended_ = false;    // nothing more to read: end of file or Ctrl-Z
    std::function<void(std::string_view)> sink_;
};

// The first `count` lines of a file (fewer when it has fewer).
std::vector<std::string> first_csv_lines(const std::string& path, std::size_t count);

}  // namespace tessaly::alm::import
