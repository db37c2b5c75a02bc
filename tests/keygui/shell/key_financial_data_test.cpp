// The Part 1 financial data apart from its window: keyfinc.dat and its print
// copy byte for byte, the reader's refusals, the totals in single precision
// and the balance questions of Save and of the analysis run.
#include "keygui/entry/key_financial_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/runtime/errors.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace {

// Every figure different, wide ones and negative ones among them: a value
// beyond single precision's whole numbers in exponent form, or a value put
// in the wrong row or column, shows in the golden file.
KeyFinancialData sample_data() {
    // The figures are left inconsistent on purpose: the stored totals are not the sums of their
    // parts until a test calls compute_key_financial_totals.
    KeyFinancialData d;
    // Counts the rows in file order, not by screen row number. Row 11 is the ninth row of the
    // file, so its column 1 gets 9001, and the last row, 36, gets 32001 to 32016.
    int n = 0;
    for (int row : keyfinc_rows()) {
        ++n;
        for (int c = 1; c <= key_financial_columns; ++c) d.value(row, c) = static_cast<Single>(n * 1000 + c);
    }
    d.value(kf_row::cash, 1) = 70000000;  // "7e+07" in the shortest form
    // Eight characters with the sign, and still below 2^24, so single precision holds it exactly
    // and the file must show each digit.
    d.value(kf_row::cash, 2) = -9999999;
    d.value(kf_row::net_worth, 16) = -42;
    // A zero in the last column must still be written as a value. A blank zone there would leave
    // the line one value short.
    d.value(kf_row::salaries, 16) = 0;
    return d;
}

// Splits on CR LF only, so a lone LF stays inside its line and upsets the length and content
// checks.
std::vector<std::string> lines_of(const std::string& bytes) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            // A tail without its line end is kept with a marker instead of dropped, so a file that
            // lost its final CR LF can't pass as complete.
            out.push_back(bytes.substr(start) + "<no CR LF>");
            break;
        }
        out.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return out;
}

// Gives each test a temporary program folder with its own keydata and a scripted user in place of
// real message boxes. The balance tests further down build on the same fixture.
class KeyFinancialFile : public ::testing::Test {
protected:
    void SetUp() override {
        forms::app().reset();
        // The program folder and data location are globals that the file functions work from. They
        // must point into the temporary folder before anything is read or written.
        common::program_folder = dir.path().string();
        common::data_location = key_data_location;
        dir.write("keydata/krdates.dat", " 3  31  5 \r\n");
        user.install();
    }
    void TearDown() override { forms::app().reset(); }
    // Writes the figures by one of the two writers and returns the bytes found in keydata. The
    // data file goes through the real save, so its columns must balance, or the save asks a
    // question for which no answer is queued.
    std::string write_to_bytes(bool print_copy, const KeyFinancialData& d) {
        if (print_copy)
            write_key_financial_print_file(d, keyfinc_print_file_name);
        else {
            // The save gets a copy, so the caller's constant figures stay as they are whatever the
            // save does to its argument.
            KeyFinancialData copy = d;
            Integer status = 0;
            save_key_financial_data(copy, header, keyfinc_file_name, status);
            EXPECT_EQ(status, 0);
        }
        return dir.read(std::string("keydata/") + (print_copy ? keyfinc_print_file_name : keyfinc_file_name));
    }
    // Stands in for the screen's column headings. The leading blank is part of the heading and
    // shows up in the question's text, as in " -  Col-3".
    static std::string header(int column) { return " Col-" + std::to_string(column); }
    test::TempDir dir;
    dialogs::ScriptedUser user;
};

TEST_F(KeyFinancialFile, BothLayoutsMatchTheirGoldenFilesAndPlaceEveryValueInItsZone) {
    KeyFinancialData d = sample_data();
    compute_key_financial_totals(d);
    // Balanced in every column, so Save asks nothing.
    for (int c = 1; c <= key_financial_columns; ++c) d.value(kf_row::net_worth, c) = 0;
    // With net worth at zero, this pass gives the liabilities without it. The loop below then sets
    // net worth to the difference from total assets, and the next pass brings it into the total.
    compute_key_financial_totals(d);
    for (int c = 1; c <= key_financial_columns; ++c) {
        d.value(kf_row::net_worth, c) = d.value(kf_row::total_assets, c) - d.value(kf_row::total_liabilities, c);
    }
    compute_key_financial_totals(d);
    // Rounding in single precision could leave a column slightly off, and the save would then ask.
    // Checked here so that such a failure is not mistaken for a layout error.
    ASSERT_TRUE(key_financial_imbalances(d).empty());

    struct Layout {
        bool print_copy;
        const char* golden;
        int first_columns[3];
        size_t line_length;  // the zones end at 15, 29, ...; the data file adds its blank
    };
    // The first zone of the data file is 15 wide and the others 14, so values begin at 1, 16, 30
    // and a line has 15 + 15 * 14 = 225 characters. In the print copy all sixteen zones are 14
    // wide: 1, 15, 29 and 224 characters.
    for (const Layout& l : {Layout{false, "keygui/keyfinc.dat", {1, 16, 30}, 15 + 15 * 14},
                            Layout{true, "keygui/keyfinc.tmp", {1, 15, 29}, 16 * 14}}) {
        SCOPED_TRACE(l.golden);
        const std::string bytes = write_to_bytes(l.print_copy, d);
        test::expect_golden(l.golden, bytes);
        const std::vector<std::string> lines = lines_of(bytes);
        // One line for each row of keyfinc_rows(). Asserted, because lines[0] is read next.
        ASSERT_EQ(lines.size(), 32u);
        EXPECT_EQ(lines[0].substr(0, 8), "70000000");
        for (const std::string& line : lines) {
            SCOPED_TRACE(line);
            // An exponent such as 7e+07 is the one way a letter e could get into a line of
            // figures.
            EXPECT_EQ(line.find('e'), std::string::npos);
            // No blank is kept for the sign of a positive number: the first digit or the minus
            // stands in column 1.
            EXPECT_NE(line[0], ' ');
            for (int col : l.first_columns) {
                // The listed columns count from 1, string positions from 0.
                const size_t at = static_cast<size_t>(col - 1);
                EXPECT_NE(line[at], ' ') << "a value begins at column " << col;
                if (at > 0) {
                    EXPECT_EQ(line[at - 1], ' ') << "and not before it";
                }
            }
            EXPECT_EQ(line.size(), l.line_length);
            // Even the widest value leaves a blank at the end of its zone, which keeps
            // neighbouring values apart when the file is read.
            EXPECT_EQ(line.back(), ' ');
        }
    }
}

TEST_F(KeyFinancialFile, WhatIsWrittenReadsBackValueForValue) {
    const KeyFinancialData d = sample_data();
    // Written in the print layout and read by the ordinary reader, so the reader must not depend
    // on the data file's wider first zone.
    write_key_financial_print_file(d, "copy.dat");
    const KeyFinancialData back = read_keyfinc_file("copy.dat");
    // The totals in this sample don't match their parts, so equality here also shows that neither
    // the writer nor the reader recomputes them.
    for (int row : keyfinc_rows())
        for (int c = 1; c <= key_financial_columns; ++c) ASSERT_EQ(back.value(row, c), d.value(row, c)) << row << "/" << c;
}

TEST_F(KeyFinancialFile, ADamagedFileIsRefusedNeverReadAsZeros) {
    std::string whole;
    // Each line is sixteen times "5 " plus CR LF, 34 bytes. The damaged cases below are cut and
    // patched by these positions.
    for (int i = 0; i < keyfinc_line_count; ++i) {
        for (int c = 0; c < key_financial_columns; ++c) whole += "5 ";
        whole += "\r\n";
    }
    struct Case {
        const char* name;
        std::string bytes;
        int error;
    };
    std::string letter = whole;
    // Position 40 is the seventh character of the second line, the digit of its fourth value, so
    // the letter replaces a figure and not a separator.
    letter[40] = 'x';
    // Cutting 4 bytes takes away the last "5 " and its CR LF, leaving 511 of the 512 values if the
    // file has 32 lines. One missing value is refused just as an empty file is.
    for (const Case& c : {Case{"short by one value", whole.substr(0, whole.size() - 4), rt::err::input_past_end},
                          Case{"a letter", letter, rt::err::type_mismatch},
                          Case{"empty", "", rt::err::input_past_end}}) {
        SCOPED_TRACE(c.name);
        KeyFileReader in = KeyFileReader::of_bytes(c.bytes, "keyfinc.dat");
        try {
            read_keyfinc(in);
            // Reached only if the reader accepted the damaged bytes. Without it a case that throws
            // nothing would pass.
            ADD_FAILURE() << "read";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
    KeyFileReader ok = KeyFileReader::of_bytes(whole, "keyfinc.dat");
    // The undamaged bytes must read, which shows that the refusals above come from the damage. Row
    // 36, column 16 is the last value of the file.
    EXPECT_EQ(read_keyfinc(ok).value(36, 16), 5.0F);
}

TEST(KeyWholeText, PlainDigitsRoundedHalfToEven) {
    struct Case {
        double value;
        const char* text;
    };
    // Ties go to the even neighbour, 2.5 to 2 and 3.5 to 4. A value that rounds to zero from below
    // must lose its sign, and 1e15 must come out without an exponent.
    for (const Case& c : {Case{0, "0"}, Case{-0.0, "0"}, Case{-0.4, "0"}, Case{2.5, "2"}, Case{3.5, "4"},
                          Case{-5, "-5"}, Case{70000000, "70000000"}, Case{1e15, "1000000000000000"}}) {
        EXPECT_EQ(key_whole_text(c.value), c.text) << c.value;
    }
}

TEST(KeyFinancialTotals, EverySumIsKeptInSinglePrecisionInThePartsOrder) {
    KeyFinancialData d;
    // Summed in double this is 39999997; in single precision, cash first and
    // other assets last, each step rounds: 19999998, 29999996, 39999996,
    // 39999996. Other assets first would give 40000000.
    d.value(kf_row::cash, 4) = 9999999;
    // From the second addition on, the sum is above 2^24 = 16777216, where single precision no
    // longer holds the odd whole numbers. That is why the order of the parts shows in the result.
    d.value(kf_row::loans, 4) = 9999999;
    d.value(kf_row::investments, 4) = 9999999;
    d.value(kf_row::property, 4) = 9999999;
    d.value(kf_row::other_assets, 4) = 1;
    // Lines 2a less 2b, the income totals.
    d.value(kf_row::loans, 1) = 500;
    d.value(kf_row::allowance, 1) = 20;
    d.value(20, 1) = 100;
    d.value(21, 1) = 30;
    d.value(22, 1) = -5;
    d.value(24, 1) = 40;
    d.value(25, 1) = 50;
    d.value(26, 1) = -10;  // a negative provision raises net income
    // Rows 11 to 17 are the parts of total liabilities: 11 + 12 + ... + 17 = 98.
    for (int r = 11; r <= 17; ++r) d.value(r, 2) = static_cast<Single>(r);
    d.value(kf_row::total_assets, 9) = 777;  // a stale stored total

    compute_key_financial_totals(d);

    EXPECT_EQ(d.value(kf_row::total_assets, 4), 39999996.0F);
    EXPECT_EQ(d.value(kf_row::net_loans, 1), 480.0F);
    // Only net loans enter total assets: 500 - 20 = 480. Adding loans or the allowance again would
    // show here.
    EXPECT_EQ(d.value(kf_row::total_assets, 1), 480.0F);
    // 100 + 30 - 5 = 125: the three income rows are added with their own signs.
    EXPECT_EQ(d.value(kf_row::gross_income, 1), 125.0F);
    // 125 - 40 - 50 + 10 = 45: the expenses and the provision are subtracted, so the negative
    // provision adds.
    EXPECT_EQ(d.value(kf_row::net_income, 1), 45.0F);
    EXPECT_EQ(d.value(kf_row::total_liabilities, 2), 98.0F);
    // A column without figures gets a computed zero. The old 777 must not survive just because
    // there is nothing to add up.
    EXPECT_EQ(d.value(kf_row::total_assets, 9), 0.0F);
}

class KeyFinancialBalance : public KeyFinancialFile {
protected:
    // Column c with total assets `assets` and total liabilities `liabilities`.
    static void unbalance(KeyFinancialData& d, int c, Single assets, Single liabilities) {
        // Cash and share drafts are the only figures in the column, so they become its two totals.
        // The totals themselves are not set here: they appear only once something computes them.
        d.value(kf_row::cash, c) = assets;
        d.value(kf_row::share_drafts, c) = liabilities;
    }
};

TEST_F(KeyFinancialBalance, TheRunTellsEachUnbalancedColumnInOrderWithABeep) {
    KeyFinancialData d;
    // Column 5 is set before column 3, yet the boxes must come in column order.
    unbalance(d, 5, 10, 20);
    unbalance(d, 3, 1000, 999);
    // This check is handed totals that are already computed, unlike the save below, which starts
    // from the parts alone.
    compute_key_financial_totals(d);
    user.answer(dialogs::Answer::OK).answer(dialogs::Answer::OK);

    // False tells the caller to stop. It comes after both columns were told, not at the first.
    EXPECT_FALSE(report_key_financial_imbalances(d));

    ASSERT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(user.boxes()[0].box.text,
              "               - DATA ERROR -\n\n Key Ratios Financial Data  - Column 3\n\n"
              "Line   6, TOTAL ASSETS    = 1000\nLine 14, TOTAL LIABILITY = 999\n"
              "              The Discrepancy  = 1\n\nAnalysis Aborted");
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::OK);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    // The discrepancy is assets less liabilities, so 10 - 20 keeps its minus sign.
    EXPECT_NE(user.boxes()[1].box.text.find("Column 5\n\nLine   6, TOTAL ASSETS    = 10\n"
                                            "Line 14, TOTAL LIABILITY = 20\n              The Discrepancy  = -10\n"),
              std::string::npos);
    EXPECT_EQ(forms::app().beeps(), 2);
}

TEST_F(KeyFinancialBalance, SaveAsksOncePerUnbalancedColumnAndACancelWritesNothing) {
    // Known bytes in the file make both outcomes visible: they stay after a cancel and are gone
    // after a save.
    dir.write("keydata/keyfinc.dat", "old bytes\r\n");
    struct Case {
        const char* name;
        std::vector<dialogs::Answer> answers;
        bool written;
    };
    // The cases share one file, so the one that writes must come last. Were it first, the old
    // bytes would be missing for the two that expect them.
    for (const Case& c : {Case{"OK, Cancel", {dialogs::Answer::OK, dialogs::Answer::Cancel}, false},
                          Case{"Cancel at the first", {dialogs::Answer::Cancel}, false},
                          Case{"OK, OK", {dialogs::Answer::OK, dialogs::Answer::OK}, true}}) {
        SCOPED_TRACE(c.name);
        // A fresh script for each case keeps its boxes and unused answers from reaching the next
        // one.
        dialogs::ScriptedUser u;
        u.install();
        for (dialogs::Answer a : c.answers) u.answer(a);
        KeyFinancialData d;
        unbalance(d, 3, 1000, 999);
        unbalance(d, 7, 5, 8);
        Integer status = 0;

        // The totals were not computed beforehand. The $1000 and $999 expected below show that the
        // save works them out before it asks.
        save_key_financial_data(d, header, keyfinc_file_name, status);

        // The caller learns of a cancel only through status: -1 for not written, and 0 left as it
        // was for written.
        EXPECT_EQ(status, c.written ? 0 : -1);
        EXPECT_EQ(dir.read("keydata/keyfinc.dat") == "old bytes\r\n", !c.written);
        // A cancel at column 3 ends the questions, so column 7 is not asked about; an OK goes on
        // to it.
        ASSERT_EQ(u.boxes().size(), c.answers.size());
        EXPECT_EQ(u.boxes()[0].box.text,
                  "    Key Ratios Financial Data  -  Col-3\n\nLine   6, TOTAL ASSETS             = $1000\r"
                  "Line 14, TOTAL LIAB & NET WORTH = $999\n                    The Discrepancy      = $1\n\n"
                  "         Do you want to save the file as is?");
        EXPECT_EQ(u.boxes()[0].box.buttons, dialogs::Buttons::OKCancel);
        EXPECT_EQ(u.boxes()[0].box.icon, dialogs::Icon::None);
        if (u.boxes().size() > 1) {
            EXPECT_NE(u.boxes()[1].box.text.find(" Col-7\n\n"), std::string::npos);
            // Column 7 has 5 - 8 = -3, and the minus sign stands after the dollar sign.
            EXPECT_NE(u.boxes()[1].box.text.find("= $-3\n\n"), std::string::npos) << "liabilities larger";
        }
    }
}

TEST_F(KeyFinancialBalance, StatusAlreadySetStaysSetAfterABalancedSave) {
    KeyFinancialData d;
    // A successful save doesn't clear status, so a caller must set it to 0 first if it wants to
    // tell this save's result from an earlier refusal.
    Integer status = -1;
    save_key_financial_data(d, header, keyfinc_file_name, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(user.boxes().empty());
    // The file was written all the same: empty figures balance at zero and give the full 32 lines.
    EXPECT_EQ(lines_of(dir.read("keydata/keyfinc.dat")).size(), 32u);
}

// A file of `lines` lines of sixteen values, line L column C holding L * 100 + C.
std::string numbered_lines(int lines) {
    std::string out;
    for (int l = 1; l <= lines; ++l) {
        for (int c = 1; c <= key_financial_columns; ++c) out += std::to_string(l * 100 + c) + "            ";
        out += "\r\n";
    }
    return out;
}

TEST(KeyFinancialTransfers, IncomeAndLoanFiguresComeFromTheTwelveMonthRowsOfTheirFiles) {
    struct Case {
        const char* name;
        int lines;
        void (*take)(KeyFinancialData&, KeyFileReader&);
        int first_row, last_row, first_line;
    };
    for (const Case& c : {Case{"ytdinc.dat", 16, take_ytd_income, 20, 27, 9}, Case{"loansal.dat", 6, take_loansal, 34, 36, 4}}) {
        SCOPED_TRACE(c.name);
        KeyFinancialData d;
        // Two marks at the edges of the range: the one in the row before must survive, the one in
        // the last row's last column must be overwritten.
        d.value(c.first_row - 1, 1) = 5;
        d.value(c.last_row, 16) = 5;
        KeyFileReader in = KeyFileReader::of_bytes(numbered_lines(c.lines), "file");
        c.take(d, in);
        for (int r = c.first_row; r <= c.last_row; ++r)
            for (int col = 1; col <= key_financial_columns; ++col)
                ASSERT_EQ(d.value(r, col), static_cast<Single>((c.first_line + r - c.first_row) * 100 + col)) << r << "/" << col;
        EXPECT_EQ(d.value(c.first_row - 1, 1), 5) << "the row before is left alone";

        // A short file changes nothing.
        KeyFinancialData untouched;
        // One line too few makes the read fail at the last row. The figures must still be all
        // empty, so nothing may be stored before the whole file has been read.
        KeyFileReader short_file = KeyFileReader::of_bytes(numbered_lines(c.lines - 1), "file");
        EXPECT_THROW(c.take(untouched, short_file), rt::RuntimeError);
        EXPECT_FALSE(rows_hold_data(untouched, 1, key_financial_rows));
    }
}

TEST(KeyFinancialTransfers, DataInAnyOfTheSixteenColumnsCountsBeforeOverwriting) {
    // Both ends and two neighbouring columns in the middle, so a check that stops part of the way
    // across is caught.
    for (int column : {1, 10, 11, 16}) {
        SCOPED_TRACE(column);
        KeyFinancialData d;
        // A negative figure in the last row of the range: it must count as data, and the range
        // must include its last row.
        d.value(income_last_row, column) = -1;
        EXPECT_TRUE(rows_hold_data(d, income_first_row, income_last_row));
        EXPECT_FALSE(rows_hold_data(d, loansal_first_row, loansal_last_row));
    }
}

TEST(KeyFinancialRows, LabelsLimitsAndTheFileRowsFollowTheScreen) {
    EXPECT_EQ(key_financial_label(key_financial_row(2)), "1  Cash");
    EXPECT_EQ(key_financial_label(key_financial_row(3)), "2a Loans");
    EXPECT_EQ(key_financial_label(key_financial_row(36)), "30 Salaries & Bens Last 12 Mo ($000s)");
    EXPECT_EQ(key_financial_label(key_financial_row(1)), "\n            <<ASSETS>>");
    std::vector<int> open_below;
    for (const auto& r : key_financial_row_table())
        if (r.least < 0) open_below.push_back(r.line);
    EXPECT_EQ(open_below, (std::vector<int>{1, 5, 12, 13, 17, 21}));
    // The file leaves out four of the 36 screen rows, so a position in the file and a screen row
    // drift apart.
    ASSERT_EQ(keyfinc_rows().size(), 32u);
    EXPECT_EQ(keyfinc_rows()[7], kf_row::total_assets);
    EXPECT_EQ(keyfinc_rows()[15], kf_row::total_liabilities);
    // Position 24 has 24 file rows before it but 28 screen rows, so all four omitted rows lie
    // above row 29.
    EXPECT_EQ(keyfinc_rows()[24], 29);
}

}  // namespace
}  // namespace tessaly::key
