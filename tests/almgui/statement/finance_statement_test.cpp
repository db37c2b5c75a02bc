/*
 * Checks how the finance statement is read, totalled and written, how the closed Part 1 screens
 * are rebuilt, and which lines carry asterisks. The amounts live in the global finance_amount,
 * indexed by line number from 1 to 119. Most statement tests fill it from a file or by hand, let
 * update_finance_totals work out the totals and write finance.dat, and then compare amounts and
 * bytes. The rebuild tests put recorders in place of the real rebuilds and look at the order of
 * the calls. Because this state is global, both fixtures reset it before and after each test.
 */
#include "almgui/statement/finance_statement.h"

#include <gtest/gtest.h>

#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

using test::fixture;
using test::golden;
using test::read_bytes;

// Gives each test an empty scenario folder ALM00 inside a temporary program folder, with the data
// location pointing at the scenario.
class Statement : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, as it would otherwise undo the folders and the location set
        // below.
        reset_program_state();
        program_folder = dir.path().string();
        scenario_folders[0] = "ALM00";
        current_scenario = 0;
        data_location = "alm";
        std::filesystem::create_directory(dir / "ALM00");
    }
    void TearDown() override {
        // A test may leave a write failure armed, as the one that stops at the 40th write does;
        // without this it could strike in a later test.
        rt::fail_nth_write_for_tests(0);
        reset_program_state();
    }
    std::string finance_file() const { return dir.read("ALM00/finance.dat"); }
    // Used before reading back, so that amounts left in memory cannot pass for amounts read from
    // the file.
    void clear_amounts() { finance_amount.fill(0); }

    test::TempDir dir;
};

TEST_F(Statement, TotalsOfAMixedFormFile_MatchTheGoldenPrintForm) {
    dir.write("ALM00/finance.dat", read_bytes(fixture("statement/finance_mixed.dat")));
    read_finance_statement();
    EXPECT_EQ(finance_amount[1], -5);
    EXPECT_EQ(finance_amount[85], 12345);  // a stored total is read as it stands
    ASSERT_TRUE(update_finance_totals());
    EXPECT_BYTES_EQ(read_bytes(golden("statement/finance_print.dat")), finance_file());
    EXPECT_EQ(finance_amount[77], -11122);
    EXPECT_EQ(finance_amount[80], finance_amount[119]);

    // Written and read back, the statement is the same.
    const auto amounts = finance_amount;
    clear_amounts();
    read_finance_statement();
    EXPECT_EQ(finance_amount, amounts);
}

TEST_F(Statement, PlainForm_MatchesGoldenAndKeepsEveryDigit) {
    // Wider than the 32 bits an amount may have, so that a caller can hand over a value too large
    // and have it refused. Index 0 belongs to no line.
    std::array<std::int64_t, 120> amounts{};
    for (int line = 1; line <= 119; ++line) amounts[line] = line * 1001;
    amounts[1] = -250;
    amounts[2] = 16777217;  // beyond what single precision holds exactly
    amounts[3] = 9999999;
    amounts[113] = -9999999;
    amounts[50] = 0;
    // The largest amount that fits in 32 signed bits; the next test goes one above it and is
    // refused.
    amounts[119] = 2147483647;
    write_finance_plain("finance.dat", amounts);
    EXPECT_BYTES_EQ(read_bytes(golden("statement/finance_plain.dat")), finance_file());

    read_finance_statement();
    EXPECT_EQ(finance_amount[2], 16777217);
    EXPECT_EQ(finance_amount[113], -9999999);
    EXPECT_EQ(finance_amount[119], 2147483647);
}

TEST_F(Statement, PlainForm_RefusesAnAmountBeyondThirtyTwoBitsAndKeepsTheFile) {
    dir.write("ALM00/finance.dat", "old");
    std::array<std::int64_t, 120> amounts{};
    amounts[80] = 2147483648LL;
    // Caught by hand because the number and the text of the error are both checked; the text has
    // to name the line at fault.
    try {
        write_finance_plain("finance.dat", amounts);
        ADD_FAILURE() << "written";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), 6);
        EXPECT_NE(std::string(e.what()).find("line 80"), std::string::npos) << e.what();
    }
    // The refusal leaves the old content whole, with no part of the new statement written over it.
    EXPECT_EQ(finance_file(), "old");
}

TEST_F(Statement, BothNumberForms_ReadBackToTheSameAmounts) {
    for (int line = 1; line <= 119; ++line) finance_amount[line] = (line % 3 == 0 ? -1 : 1) * line * 12345;
    ASSERT_TRUE(update_finance_totals());
    const auto printed = finance_amount;
    std::array<std::int64_t, 120> amounts{};
    for (int line = 1; line <= 119; ++line) amounts[line] = printed[line];
    // Goes to a second name, so that the printed form in finance.dat is read first and this one
    // takes its place through the rename below.
    write_finance_plain("finance.tmp", amounts);

    clear_amounts();
    read_finance_statement();
    EXPECT_EQ(finance_amount, printed);
    std::filesystem::rename(dir / "ALM00/finance.tmp", dir / "ALM00/finance.dat");
    clear_amounts();
    read_finance_statement();
    EXPECT_EQ(finance_amount, printed);
}

TEST_F(Statement, BalancingLine) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, Long>> lines;
        Long line77, line78, line119;
    };
    const Case cases[] = {
        {"all zero", {}, 0, 0, 0},
        // Liabilities 5000 (shares, total taken as stored) against loans of 4000.
        {"liabilities exceed assets by 1000", {{2, 4000}, {86, 5000}, {91, 5000}}, 1000, 1000, 5000},
        {"assets exceed liabilities", {{2, 4000}, {70, 300}, {91, 2000}}, -2300, -2000, 2000},
        {"every asset kind enters", {{1, -10}, {2, 5}, {27, 7}, {46, 2}, {48, 11}, {64, 13}, {72, 17}, {79, 19},
                                     {104, 100}}, 40, 57, 100},
        {"line 85 kept although 81-84 disagree", {{81, 100}, {85, 999}}, 999, 999, 999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clear_amounts();
        for (auto [line, amount] : c.lines) finance_amount[line] = amount;
        ASSERT_TRUE(update_finance_totals());
        EXPECT_EQ(finance_amount[77], c.line77);
        EXPECT_EQ(finance_amount[78], c.line78);
        EXPECT_EQ(finance_amount[119], c.line119);
        EXPECT_EQ(finance_amount[80], c.line119);
        for (auto [line, amount] : c.lines) {
            if (line == 85 || line == 91 || line == 104) {
                EXPECT_EQ(finance_amount[line], amount) << line;
            }
        }
    }
}

TEST_F(Statement, SubtotalsFollowTheirLines) {
    // With 1 on every line, a subtotal equals the number of lines it adds up, which makes a wrong
    // range easy to see.
    for (int line = 1; line <= 119; ++line) finance_amount[line] = 1;
    ASSERT_TRUE(update_finance_totals());
    EXPECT_EQ(finance_amount[26], 24);
    EXPECT_EQ(finance_amount[45], 18);
    EXPECT_EQ(finance_amount[47], 41);
    EXPECT_EQ(finance_amount[58], 10);
    EXPECT_EQ(finance_amount[68], 9);
    // The two subtotals above together, 10 + 9.
    EXPECT_EQ(finance_amount[69], 19);
    EXPECT_EQ(finance_amount[111], 6);
    // 85, 91, 97, 104, 114 and 118 stand as stored (1 each), 111 = 6.
    EXPECT_EQ(finance_amount[119], 12);
    EXPECT_EQ(finance_amount[77], 12 - 1 - 41 - 19 - 7 - 1);
}

TEST_F(Statement, TotalBeyondThirtyTwoBits_IsRefusedAndNothingChanges) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, Long>> lines;
    };
    // Every amount here fits in 32 bits by itself, but each case leads to 4000000000. In the last
    // one this comes from subtracting a negative asset: 2000000000 - (-2000000000).
    const Case cases[] = {
        {"liability total", {{85, 2000000000}, {91, 2000000000}}},
        {"fixed-rate loans", {{2, 2000000000}, {3, 2000000000}}},
        {"balancing line", {{1, -2000000000}, {85, 2000000000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("ALM00/finance.dat", "old");
        clear_amounts();
        for (auto [line, amount] : c.lines) finance_amount[line] = amount;
        const auto before = finance_amount;

        // A new user for each case, so the count of boxes starts from none.
        dialogs::ScriptedUser user;
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        user.install();
        user.answer_when("larger than the program can hold", dialogs::Answer::OK);
        EXPECT_FALSE(update_finance_totals());
        EXPECT_EQ(user.boxes().size(), 1u);
        // Compares the whole array, so a subtotal stored before the overflow was noticed would
        // show up.
        EXPECT_EQ(finance_amount, before);
        EXPECT_EQ(finance_file(), "old");
    }
}

TEST_F(Statement, WriteFailingHalfWay_LeavesTheOldFileAndTheAmounts) {
    dir.write("ALM00/finance.dat", read_bytes(fixture("statement/finance_mixed.dat")));
    read_finance_statement();
    const auto before = finance_amount;
    // The 40th write falls in the middle of the statement, when part of the new file has already
    // gone out.
    rt::fail_nth_write_for_tests(40);
    // A failed write is thrown to the caller, whereas a total that is too large is reported in a
    // box and returned as false.
    EXPECT_THROW(update_finance_totals(), rt::RuntimeError);
    EXPECT_BYTES_EQ(read_bytes(fixture("statement/finance_mixed.dat")), finance_file());
    EXPECT_EQ(finance_amount, before);
    // Counts the files in the folder: finance.dat alone, so nothing half written stays beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "ALM00"), {}), 1);
}

TEST_F(Statement, DamagedFile_FailsWithTheRuntimeNumberAndKeepsTheAmounts) {
    struct Case {
        const char* name;
        std::string bytes;
        int error;
    };
    std::string short_file, letters, huge;
    // One line short of the 119 a statement needs. The other two files add a bad last line to it,
    // so in all three the trouble comes after 118 good amounts.
    for (int i = 1; i <= 118; ++i) short_file += " 1 \r\n";
    letters = short_file + "abc\r\n";
    huge = short_file + " 3000000000 \r\n";
    const Case cases[] = {
        {"short", short_file, rt::err::input_past_end},
        {"not a number", letters, rt::err::type_mismatch},
        {"beyond 32 bits", huge, rt::err::overflow},
    };
    // The files hold 1 on this line, so 42 survives only if no amount is stored before the whole
    // file has been read.
    finance_amount[5] = 42;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("ALM00/finance.dat", c.bytes);
        try {
            read_finance_statement();
            ADD_FAILURE() << "no error";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_EQ(finance_amount[5], 42);
    }
    std::filesystem::remove(dir / "ALM00/finance.dat");
    try {
        read_finance_statement();
        ADD_FAILURE() << "no error";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), rt::err::file_not_found);
    }
}

TEST_F(Statement, RunsInTheProgramFolderWhileDataLocationIsTemp) {
    dir.write("finance.dat", read_bytes(fixture("statement/finance_mixed.dat")));
    // Set after SetUp chose the scenario, so both the reading and the writing have to turn to the
    // program folder, and ALM00 stays without a file.
    data_location = "temp";
    read_finance_statement();
    ASSERT_TRUE(update_finance_totals());
    EXPECT_BYTES_EQ(read_bytes(golden("statement/finance_print.dat")), dir.read("finance.dat"));
    EXPECT_FALSE(std::filesystem::exists(dir / "ALM00/finance.dat"));
}

// Replaces the rebuild of each Part 1 screen with one that notes its name, so a test sees which
// ones ran and in what order.
class Rebuilds : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        clear_skipped_rebuilds();
        for (Part1 part : part1_order) {
            set_part1_rebuild(part, [this, part] { calls.push_back(part1_name(part)); });
        }
    }
    void TearDown() override {
        // The recorders hold a pointer to this fixture, so they have to be taken out before it is
        // destroyed.
        for (Part1 part : part1_order) set_part1_rebuild(part, nullptr);
        clear_skipped_rebuilds();
        reset_program_state();
    }
    std::vector<std::string> calls;
};

TEST_F(Rebuilds, OnlyClosedScreensAreRebuiltInOrder) {
    // An open screen is left out of the rebuild; this one stands for Part 1B, the name missing
    // from the calls below.
    part_open[Screen::Fixed_Rate_MBS] = true;
    rebuild_totals_closed_pt_1();
    EXPECT_EQ(calls, (std::vector<std::string>{"1A", "1C", "1D", "1E", "1F", "1G", "1H"}));

    calls.clear();
    // The screen opened above stays open, so these two take 1A and 1H out of the list in addition
    // to 1B.
    part_open[Screen::Fixed_Rate_Bonds] = true;
    part_open[Screen::Ind_Variable_Rate_MBLs] = true;
    part_open[Screen::Financial_data] = true;  // not a Part 1 screen
    rebuild_totals_closed_pt_1();
    EXPECT_EQ(calls, (std::vector<std::string>{"1C", "1D", "1E", "1F", "1G"}));
    EXPECT_TRUE(skipped_rebuilds().empty());
}

TEST_F(Rebuilds, MissingRebuild_IsSkippedAndNoted) {
    // G is removed before C, yet the notes below list C first: they follow the order of the parts,
    // not that of the removals.
    set_part1_rebuild(Part1::G, nullptr);
    set_part1_rebuild(Part1::C, nullptr);
    rebuild_totals_closed_pt_1();
    EXPECT_EQ(calls, (std::vector<std::string>{"1A", "1B", "1D", "1E", "1F", "1H"}));
    ASSERT_EQ(skipped_rebuilds().size(), 2u);
    EXPECT_NE(skipped_rebuilds()[0].find("Part 1C"), std::string::npos);
    EXPECT_NE(skipped_rebuilds()[1].find("Part 1G"), std::string::npos);

    // An open screen's missing rebuild is not needed, so not noted.
    clear_skipped_rebuilds();
    // These two screens belong to the parts whose rebuilds were removed. Their being open is what
    // keeps the list of skipped rebuilds empty.
    part_open[Screen::Variable_Rate_Bonds] = true;
    part_open[Screen::Ind_Fixed_Rate_MBLs] = true;
    rebuild_totals_closed_pt_1();
    EXPECT_TRUE(skipped_rebuilds().empty());
}

TEST(AsteriskLines, MarksByLineAndEdition) {
    struct Case {
        int line;
        bool star_cu, star_bank, double_star;
    };
    const Case cases[] = {
        {1, false, false, false},  {6, false, false, false},  {7, true, true, false},    {15, true, true, false},
        {16, true, false, false},  {17, false, false, false}, {26, false, false, false}, {27, true, true, false},
        {36, true, true, false},   {37, false, false, false}, {54, false, false, false}, {55, true, true, false},
        {57, true, true, false},   {58, false, false, false}, {63, false, false, false}, {64, true, true, false},
        {67, true, true, false},   {68, false, false, false}, {71, false, false, false}, {72, false, false, true},
        {75, false, false, true},  {76, false, false, false}, {98, false, false, false}, {119, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        bank_edition = false;
        EXPECT_EQ(IsAsteriskLine(c.line), c.star_cu);
        // The rule is asked with an int, a double and an Integer, and must give the same answer
        // whichever type the caller has.
        EXPECT_EQ(IsAsteriskLine(static_cast<double>(c.line)), c.star_cu);
        EXPECT_EQ(Is2AsteriskLine(c.line), c.double_star);
        bank_edition = true;
        EXPECT_EQ(IsAsteriskLine(static_cast<Integer>(c.line)), c.star_bank);
        EXPECT_EQ(Is2AsteriskLine(c.line), c.double_star);
    }
    // No fixture resets the program state for this test, so the edition is put back by hand for
    // the tests that follow.
    bank_edition = false;
}

}  // namespace
}  // namespace tessaly::alm
