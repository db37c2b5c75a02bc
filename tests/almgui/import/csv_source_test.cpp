// The CSV file read a piece at a time gives the lines that the whole-file
// split gives, also where a line end or the byte-order mark falls across
// the boundary of two pieces.
#include <gtest/gtest.h>

#include "almgui/import/csv_source.h"
#include "common/csv_text.h"
#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::alm::import {
namespace {

constexpr size_t kPiece = 65536;

std::vector<std::string> lines_of_file(const test::TempDir& dir, const std::string& bytes) {
    dir.write("x.csv", bytes);
    CsvFileLines in((dir / "x.csv").string());
    std::vector<std::string> lines;
    std::string line;
    while (in.next(line)) lines.push_back(line);
    return lines;
}

TEST(CsvFileLines, GiveTheLinesOfTheWholeFileSplit) {
    // A line that fills the first piece up to `n` bytes.
    auto fill = [](size_t n) { return std::string(n, 'a'); };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"one line without an end", "x,y"},
        {"every line end", "a\r\nb\nc\rd\r\n\r\ne"},
        {"blank lines kept", "\r\n\r\nz\r\n"},
        {"byte-order mark dropped", "\xEF\xBB\xBF" "h\r\nr\r\n"},
        {"mark alone", "\xEF\xBB\xBF"},
        {"part of a mark is text", "\xEF\xBB" "x\r\n"},
        {"Ctrl-Z ends the file", "a\r\nb\x1A" "c\r\nd\r\n"},
        {"CR LF across two pieces", fill(kPiece - 1) + "\r\nnext\r\n"},
        {"lone CR at a piece's end", fill(kPiece - 1) + "\rnext"},
        {"CR the very last byte of a piece and of the file", fill(kPiece - 1) + "\r"},
        {"LF first of a piece", fill(kPiece) + "\nnext"},
        {"line over three pieces", fill(3 * kPiece + 7) + "\r\nb"},
        {"Ctrl-Z in the second piece", fill(kPiece + 3) + "\r\nb\x1A\r\nc"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines_of_file(dir, c.bytes), common::csv_lines(c.bytes));
    }
}

TEST(CsvFileLines, FirstLinesAndAMissingFile) {
    test::TempDir dir;
    dir.write("x.csv", "one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(first_csv_lines((dir / "x.csv").string(), 2), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(first_csv_lines((dir / "x.csv").string(), 9), (std::vector<std::string>{"one", "two", "three"}));
    try {
        first_csv_lines((dir / "missing.csv").string(), 1);
        ADD_FAILURE() << "a missing file was read";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), rt::err::file_not_found);
    }
}

}  // namespace
}  // namespace tessaly::alm::import
