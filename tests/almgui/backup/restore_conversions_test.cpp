// The conversions of a restore from an older backup, each from a small
// input to a golden file or to the values of its lines: the Part 8 and 9
// mode files, the chart of accounts, the version 8 holdings and parameter
// files, and the files each refuses rather than converting them cut short.
#include "almgui/backup/restore_conversions.h"

#include <gtest/gtest.h>

#include "tests/almgui/backup/restore_rig.h"

namespace tessaly::alm {
namespace {

using namespace test_rig;

// ---- The conversions ------------------------------------------------------------------------------

TEST(RestoreConversions, TheModeFilesGetTheStandardModesAndKeepTheUsersLines) {
    const std::string user_modes = read_bytes(fixture("restore/modes_user.dat"));
    EXPECT_BYTES_EQ(read_bytes(golden("restore/prepay_restored.dat")), Restore_Pt_8(user_modes));
    EXPECT_BYTES_EQ(read_bytes(golden("restore/season_restored.dat")), Restore_Pt_9(user_modes));
    // Lines past the 24th go; a file ending in LF alone reads the same.
    std::string thirty = user_modes + lines(6, "extra");
    EXPECT_BYTES_EQ(read_bytes(golden("restore/prepay_restored.dat")), Restore_Pt_8(thirty));
    std::string lf = user_modes;
    for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
    EXPECT_BYTES_EQ(read_bytes(golden("restore/season_restored.dat")), Restore_Pt_9(lf));
}

TEST(RestoreConversions, AModeFileShortOfTwentyFourLinesIsRefused) {
    const std::string short_file = lines(23, "mode");
    for (auto convert : {Restore_Pt_8, Restore_Pt_9}) {
        try {
            convert(short_file);
            ADD_FAILURE() << "a 23-line file was converted";
        } catch (const RestoreConversionError& e) {
            EXPECT_NE(std::string(e.what()).find("23 lines"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(Restore_Pt_8(""), RestoreConversionError);
}

TEST(RestoreConversions, TheChartOfAccountsGetsTheCashLineFirstAndKeepsTheRest) {
    EXPECT_EQ(restored_cash_title.size(), 46u);
    const std::string ttl = "  1,CASH AND DUE          ,CASH+DUE        ,\r\n" + lines(118, "  n,TITLE");
    const std::string out = Restore_Finance_titles(ttl);
    EXPECT_BYTES_EQ(std::string(restored_cash_title) + "\r\n" + lines(118, "  n,TITLE"), out);
    EXPECT_BYTES_EQ(std::string(restored_cash_title) + "\r\n", Restore_Finance_titles("anything\r\n"));
    EXPECT_THROW(Restore_Finance_titles(""), RestoreConversionError);
}

TEST(RestoreConversions, Part1bRecordsGainTheInterestOnlyDateAndTradeTermForOrigination) {
    struct Case {
        const char* almdates;
        const char* golden_file;
    };
    // A DUS bond maturing 6-15-15 dates from June 2005: after a statement of
    // 12-31-04 it takes the statement date, from one of 6-30-05 on its own.
    for (const Case c : {Case{"12\r\n31\r\n4\r\n", "restore/frmbs_910_dec04.dat"},
                         Case{"6\r\n30\r\n5\r\n", "restore/frmbs_910_jun05.dat"}}) {
        SCOPED_TRACE(c.golden_file);
        const RestoreStatementDate date = restore_statement_date(c.almdates);
        EXPECT_BYTES_EQ(read_bytes(golden(c.golden_file)),
                        restore_pt_1b(read_bytes(fixture("restore/frmbs_v8.dat")), &date));
    }
}

TEST(RestoreConversions, Part1bRefusesAFileThatIsNotCompleteInTheVersion8Layout) {
    const std::string v8 = read_bytes(fixture("restore/frmbs_v8.dat"));
    const std::string v910 = read_bytes(golden("restore/frmbs_910_jun05.dat"));
    const RestoreStatementDate date = restore_statement_date("6\r\n30\r\n5\r\n");
    EXPECT_TRUE(frmbs_holds_version_8_records(v8));
    EXPECT_FALSE(frmbs_holds_version_8_records(v910));  // 23 values a record
    const std::string one_short = v8.substr(0, v8.rfind(" 20\r\n")) + "\r\n";
    const std::string a_record_short = v8.substr(0, v8.rfind("GNMA"));  // counts 3, holds 2
    for (const std::string& bad : {v910, one_short, a_record_short, std::string("0\r\n")}) {
        EXPECT_FALSE(frmbs_holds_version_8_records(bad));
        EXPECT_THROW(restore_pt_1b(bad, &date), RestoreConversionError);
    }
    // Without a statement date only a DUS bond is refused.
    EXPECT_THROW(restore_pt_1b(v8, nullptr), RestoreConversionError);
    EXPECT_THROW(restore_statement_date("13\r\n1\r\n5\r\n"), RestoreConversionError);
}

// ---- The other version 8 conversions ----------------------------------------------------------

TEST(RestoreConversions, Version8HoldingsRecordsTakeThe910Layout) {
    struct Case {
        const char* what;
        std::string (*convert)(std::string_view);
        std::string record;
        size_t texts;
        const char* values_out;
    };
    const Case cases[] = {
        {"1C gains sixteen values and type 1", restore_pt_1c, bond_texts + "1 2.5 3 4 5 6.5 7.5 8 9.5 10 11.5", 38,
         "1 2.5 1 3 4 5 6.5 7.5 8 9.5 10 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 11.5"},
        {"1E code 5 becomes 6, the term twice", restore_pt_1e, loan_text + "22 500 5 1.5 10 0 3 6 7.25 1 1 99 10 20",
         24, "22 500 6 1.5 10 0 3 6 3 6 7.25 1 1 99 10 20"},
        {"1E codes 1-4 stay", restore_pt_1e, loan_text + "22 500 4 0 10 0 0 0 7.25 1 1 99 10 20", 24,
         "22 500 4 0 10 0 0 0 0 0 7.25 1 1 99 10 20"},
        {"1F code 7 becomes 8", restore_pt_1f, loan_text + "38 900 7 0 20 0 5 0 2 6 4.25 1 3 5 1 0 1 0 2 18 0 0 100",
         24, "38 900 8 0 20 0 5 0 2 6 2 6 4.25 1 3 5 1 0 1 0 2 18 0 0 100"},
        {"1F code 6 stays", restore_pt_1f, loan_text + "38 900 6 0 20 0 5 0 0 0 4.25 1 3 5 1 0 1 0 2 18 0 0 100", 24,
         "38 900 6 0 20 0 5 0 0 0 0 0 4.25 1 3 5 1 0 1 0 2 18 0 0 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> out = lines_out(c.convert("0\r\n 1 \r\n" + c.record + "\r\n"));
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[0], "0");
        EXPECT_EQ(out[1], " 1 ");
        EXPECT_EQ(out[2].substr(0, c.texts == 38 ? 12 : 24), c.record.substr(0, c.texts == 38 ? 12 : 24));
        EXPECT_EQ(values_of(out[2], c.texts == 38 ? 38 : 24), split(c.values_out));
        // One record gives one line, the last value ending it.
        EXPECT_EQ(out[2].back(), ' ');
        // A count of 0: the two header lines alone.
        EXPECT_BYTES_EQ("0\r\n 0 \r\n", c.convert("0\r\n 0 \r\n"));
        // A record short of a value, or one missing, refuses the file.
        EXPECT_THROW(c.convert("0\r\n 1 \r\n" + c.record.substr(0, c.record.rfind(' ')) + "\r\n"),
                     RestoreConversionError);
        EXPECT_THROW(c.convert("0\r\n 2 \r\n" + c.record + "\r\n"), RestoreConversionError);
    }
    // The inserted values are texts, without the sign blank of numbers.
    EXPECT_NE(restore_pt_1c("0\r\n 1 \r\n" + bond_texts + "1 2.5 3 4 5 6.5 7.5 8 9.5 10 11.5\r\n")
                  .find(" 2.5  1  3 "),
              std::string::npos);
}

TEST(RestoreConversions, Version8ParameterFilesTakeThe910Layout) {
    // shock.dat: 15 lines in, 20 out, lines 14 and 15 dropped.
    std::string shock;
    for (int i = 1; i <= 15; ++i) shock += "s" + std::to_string(i) + "\r\n";
    EXPECT_BYTES_EQ("s1\r\n0\r\ns2\r\n0\r\n0\r\ns3\r\ns4\r\ns5\r\ns6\r\ns7\r\ns8\r\ns9\r\ns10\r\ns11\r\n"
                    "s12\r\ns13\r\n50\r\n4\r\n35\r\n6\r\n",
                    restore_pt_5a(shock));

    // fmvinc.dat by rate mode.
    for (const auto& [in, out] : {std::pair{"5.5 1 6.25 0 0 1 1 0 3", "5.5 1 6.25 100 0 0 1 1 0 3"},
                                  std::pair{"5.5 2 6.25 0 0 1 1 0 3", "5.5 2 5.5 6.25 0 0 1 1 0 3"}}) {
        const std::vector<std::string> lines = lines_out(restore_pt_5c(repeated(in, 88)));
        ASSERT_EQ(lines.size(), 88u);
        EXPECT_EQ(values_of(lines[87]), split(out)) << in;
    }

    // frate.dat: the balloon term again as the interest-only term.
    const std::vector<std::string> frate = lines_out(restore_pt_6(repeated("1 2.5 3 4 5 6.5 8 9 7 0 11 12 13 14.5", 24)));
    ASSERT_EQ(frate.size(), 24u);
    EXPECT_EQ(values_of(frate[0]), split("1 2.5 3 4 5 6.5 8 9 7 0 7 0 11 12 13 14.5"));
    EXPECT_EQ(frate[0].back(), ' ');

    // vrate.dat: the code kept between the repeated term and field 16.
    const std::vector<std::string> vrate =
        lines_out(restore_pt_7(repeated("1 2.5 3 4 5 6.5 7 8 9 10 7 0 A 14 15 16 .75 18 19 20 21.5", 18)));
    ASSERT_EQ(vrate.size(), 18u);
    EXPECT_EQ(values_of(vrate[17]), split("1 2.5 3 4 5 6.5 7 8 9 10 7 0 7 0 A 14 15 16 .75 18 19 20 21.5"));

    // mbllines.dat: the individual-loan switch between the two, off.
    const std::vector<std::string> mbl = lines_out(restore_mbllines(repeated("1 0", 4) + repeated("0 1", 5)));
    ASSERT_EQ(mbl.size(), 9u);
    EXPECT_EQ(values_of(mbl[0]), split("1 0 0"));
    EXPECT_EQ(values_of(mbl[8]), split("0 0 1"));

    // Fewer lines than version 8 wrote refuse each file.
    EXPECT_THROW(restore_pt_5a(repeated("x", 12)), RestoreConversionError);
    EXPECT_THROW(restore_pt_5c(repeated("5.5 1 6.25 0 0 1 1 0 3", 87)), RestoreConversionError);
    EXPECT_THROW(restore_pt_6(repeated("1 2.5 3 4 5 6.5 8 9 7 0 11 12 13 14.5", 23)), RestoreConversionError);
    EXPECT_THROW(restore_pt_7(repeated("1 2.5 3 4 5 6.5 7 8 9 10 7 0 A 14 15 16 .75 18 19 20 21.5", 17)),
                 RestoreConversionError);
    EXPECT_THROW(restore_mbllines(repeated("1 0", 8)), RestoreConversionError);
    EXPECT_THROW(restore_pt_6(repeated("1 2.5 3 4 5 6.5 8 9 7 0 11 12 13", 24)), RestoreConversionError);
}

}  // namespace
}  // namespace tessaly::alm
