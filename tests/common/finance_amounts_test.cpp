/*
 * Feeds finance.dat bytes held in memory to the reader and checks what comes back: 119 numbers
 * from a whole file, or the runtime's error number from a damaged one. File line n lands in
 * element n of the array, and element 0, which no line fills, is zero.
 */
#include "common/finance_amounts.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {
namespace {

std::array<rt::Long, 120> read_of(const std::string& bytes) {
    rt::TextReader in = rt::TextReader::from_bytes(bytes, "finance.dat");
    return read_finance_amounts(in);
}

TEST(FinanceAmounts, BothNumberFormsGiveEveryDigit) {
    // The print form (" 123 ") of the statement screens and the plain form
    // ("123") of the Part 4 screen, mixed line by line.
    std::string bytes;
    for (int line = 1; line <= 119; ++line) {
        const long value = (line % 3 == 0 ? -1 : 1) * line * 1001L;
        bytes += line % 2 ? " " + std::to_string(value) + " \r\n" : std::to_string(value) + "\r\n";
    }
    const auto amounts = read_of(bytes);
    EXPECT_EQ(amounts[0], 0);
    for (int line = 1; line <= 119; ++line) EXPECT_EQ(amounts[line], (line % 3 == 0 ? -1 : 1) * line * 1001L) << line;

    std::string wide;
    for (int line = 1; line <= 119; ++line)
        wide += line == 2 ? "16777217\r\n" : line == 119 ? " 2147483647 \r\n" : line == 113 ? "-2147483648\r\n" : "0\r\n";
    const auto exact = read_of(wide);
    EXPECT_EQ(exact[2], 16777217) << "beyond what single precision holds exactly";
    // Written as a subtraction because 2147483648 alone does not fit a 32-bit long.
    EXPECT_EQ(exact[113], -2147483647L - 1);
    EXPECT_EQ(exact[119], 2147483647);
}

TEST(FinanceAmounts, DamagedFile_FailsWithTheRuntimeNumber) {
    std::string short_file;
    // One line less than the reader wants, so the line a later case appends is the 119th and its
    // own error is raised, not the end of the input.
    for (int i = 1; i <= 118; ++i) short_file += " 1 \r\n";
    const struct {
        const char* name;
        std::string bytes;
        int error;
    } cases[] = {
        {"empty", "", rt::err::input_past_end},
        {"short", short_file, rt::err::input_past_end},
        {"not a number", short_file + "abc\r\n", rt::err::type_mismatch},
        {"beyond 32 bits", short_file + " 3000000000 \r\n", rt::err::overflow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            read_of(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
}

}  // namespace
}  // namespace tessaly::common
