// The data-processor download: the extracts taken into a stored scenario,
// the statement recomputed from its detail lines, the extracts moved to .bak
// copies, and what is refused or reported instead of half done.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "almgui/core/screen_module.h"
#include "almgui/shell/download.h"
#include "almgui/statement/line_data.h"
#include "tests/almgui/shell/small_screen_rig.h"

using namespace tessaly;
using namespace tessaly::alm;

namespace {

using Statement = std::array<long, 120>;

std::string print_form(const Statement& s) {
    std::string out;
    for (int line = 1; line <= 119; ++line)
        out += (s[line] < 0 ? "" : " ") + std::to_string(s[line]) + " \r\n";
    return out;
}

// A statement whose subtotals are stale, so a recompute shows.
Statement stored_statement() {
    Statement s{};
    s[1] = 10;
    s[2] = 100;
    s[3] = 50;
    s[12] = 7;
    s[48] = 20;
    s[70] = 30;
    s[81] = 500;
    s[85] = 999;  // stale: must become 500
    s[98] = 1;    // replaced by the certificate totals
    s[104] = 888;
    s[112] = 7;
    // A plug amount that fits nothing else here; a recompute replaces it with whatever balances
    // the assets.
    s[77] = 12345;
    return s;
}

// 68 rows "1 2 3 4 5 6": column totals 68, 136, ..., 408.
std::string cert_extract() {
    std::string out;
    for (int row = 0; row < 68; ++row) out += "1 2 3 4 5 6 \r\n";
    return out;
}

// 88 records whose first field, the yield, equals the record number. A record that a download left
// alone can therefore be told from one it changed: record 44 still reads 44.
std::string fmvinc_file() {
    std::string out;
    for (int r = 1; r <= 88; ++r)
        out += " " + std::to_string(r) + " .5  1  2  98  0  0  0  0  0  0 \r\n";
    return out;
}

// Value i is first_value + i, so numbers(63, 100) runs from 101 to 163. Values are parted by
// commas, with a line end after each tenth. Position 0 overrides nothing because counting starts
// at 1; any other position puts the given text there as it stands, even text that is no number.
std::string numbers(int count, int first_value, int overridden_position = 0, const std::string& overridden = "") {
    std::string out;
    for (int i = 1; i <= count; ++i)
        out += (i == overridden_position ? overridden : std::to_string(first_value + i)) + (i % 10 ? "," : "\r\n");
    return out;
}

// The reverse of print_form: reads 119 values in order and leaves index 0 at zero, so the indexes
// in the tests are statement line numbers.
Statement parse(const std::string& bytes) {
    auto in = rt::TextReader::from_bytes(bytes);
    Statement s{};
    for (int line = 1; line <= 119; ++line) s[line] = in.input_long();
    return s;
}

// Two scenarios start with identical files, so a change in one shows against the other. Tests lay
// extracts in the download folder, run the screen or download_into_scenario, then read the
// scenario's files back from disk. A test that expects a message must queue its answer before the
// download starts.
class Download : public test::SmallScreenRig {
protected:
    void SetUp() override {
        SmallScreenRig::SetUp();
        for (int i = 1; i <= 2; ++i) {
            scenario_file("finance.dat", print_form(stored_statement()), i);
            scenario_file("certs.dat", "old certs\r\n", i);
            scenario_file("fmvinc.dat", fmvinc_file(), i);
        }
        // Created empty, so a test that adds no extract exercises the plain recompute, and one
        // that removes the folder exercises the refusal.
        std::filesystem::create_directory(folder / "download");
    }
    void TearDown() override {
        destroy_download();
        SmallScreenRig::TearDown();
    }
    void extract(const std::string& name, const std::string& bytes) const { folder.write("download/" + name, bytes); }
    bool in_download(const std::string& name) const { return std::filesystem::exists(folder / "download" / name); }
    // Through the screen: pick the scenario's row and press Download.
    void download_into(int scenario) {
        open_download();
        auto& list = download_form().get<forms::ListBox>("List1");
        // Scenarios count from 1 and list rows from 0. The label has to name the picked row before
        // the button is pressed.
        list.user_select(scenario - 1);
        EXPECT_NE(download_form().get<forms::Label>("Label1").caption().find(list.text()), std::string::npos);
        download_form().get<forms::CommandButton>("Command1").user_click();
    }
    Statement statement(int scenario) { return parse(scenario_bytes("finance.dat", scenario)); }
};

TEST_F(Download, CertsOnly_ReplacesTheDistributionAndRecomputesTheWholeStatement) {
    extract("certs.dat", cert_extract());
    // A marker in the program's own statement. Scenario 2 is not the current one, so the marker
    // must survive the download.
    finance_amount[1] = 4242;  // the current scenario's statement
    download_into(2);

    EXPECT_TRUE(shown().empty());
    EXPECT_BYTES_EQ(cert_extract(), scenario_bytes("certs.dat", 2));
    const Statement s = statement(2);
    const long certs[] = {68, 136, 204, 272, 340, 408};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(s[98 + c], certs[c]) << "line " << 98 + c;
    // Each of the 68 rows adds up to 21, and 68 * 21 = 1428, which replaces the stale 888.
    EXPECT_EQ(s[104], 1428);
    EXPECT_EQ(s[85], 500);
    EXPECT_EQ(s[26], 157);
    EXPECT_EQ(s[47], 157);
    EXPECT_EQ(s[58], 20);
    EXPECT_EQ(s[114], 7);
    // Liabilities and capital 500 + 1428 + 7; line 77 balances the assets.
    EXPECT_EQ(s[80], 1935);
    EXPECT_EQ(s[119], 1935);
    EXPECT_EQ(s[77], 1935 - 10 - 157 - 20 - 30);
    EXPECT_EQ(s[78], 30 + s[77]);
    EXPECT_EQ(scenario_bytes("fmvinc.dat", 2), fmvinc_file());
    EXPECT_BYTES_EQ(cert_extract(), folder.read("download/certs.bak"));
    EXPECT_FALSE(in_download("certs.dat"));
    EXPECT_FALSE(download_form().loaded());
    // Another scenario's download leaves the program's statement alone.
    EXPECT_EQ(finance_amount[1], 4242);
    EXPECT_EQ(scenario_bytes("certs.dat", 1), "old certs\r\n");
}

// The counterpart of the marker check above: here the target is the current scenario, so the
// statement in memory has to follow the file, or open parts of the program would work with old
// amounts.
TEST_F(Download, IntoTheCurrentScenario_TheProgramStatementIsTheNewOne) {
    extract("certs.dat", cert_extract());
    download_into(1);
    EXPECT_EQ(finance_amount[103], 408);
    EXPECT_EQ(finance_amount[119], 1935);
}

TEST_F(Download, EmptyFolder_StillRewritesTheStatementWithItsTotals) {
    download_into(1);
    const Statement s = statement(1);
    EXPECT_EQ(s[85], 500);
    EXPECT_EQ(s[104], 1);
    EXPECT_EQ(s[80], 508);
    EXPECT_EQ(s[119], 508);
    EXPECT_EQ(s[78], 30 + s[77]);
    EXPECT_EQ(scenario_bytes("certs.dat"), "old certs\r\n");
}

// One extract size and the amounts expected afterwards on the three lines that tell the two forms
// apart.
struct FinanceForm {
    const char* name;
    int values;
    long line12, line48, line70;
};

class DownloadFinanceForm : public Download, public ::testing::WithParamInterface<FinanceForm> {};

// Value 12 is -1 in every file; value 48 is 1048 (line 48 in the full form,
// line 70 in the short one).
TEST_P(DownloadFinanceForm, CountOfValuesDecidesTheForm) {
    const FinanceForm& c = GetParam();
    extract("finance.dat", numbers(c.values, 1000, 12, "-1"));
    download_into(1);
    EXPECT_TRUE(shown().empty());
    const Statement s = statement(1);
    EXPECT_EQ(s[12], c.line12);
    EXPECT_EQ(s[48], c.line48);
    EXPECT_EQ(s[70], c.line70);
    EXPECT_TRUE(in_download("finance.bak"));
    EXPECT_FALSE(in_download("finance.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, DownloadFinanceForm,
    ::testing::Values(FinanceForm{"Full119", 119, 7, 1048, 1070}, FinanceForm{"Short81", 81, -1, 20, 1048},
                      FinanceForm{"Short118", 118, -1, 20, 1048}, FinanceForm{"Short120", 120, -1, 20, 1048},
                      FinanceForm{"Short30", 30, -1, 20, 30}),
    [](const ::testing::TestParamInfo<FinanceForm>& info) { return std::string(info.param.name); });

TEST_F(Download, ShortFormFillsItsLinesInOrderAndIgnoresTheRest) {
    // 81 values: lines 1-47, 70-79, 81-97, 112-118.
    extract("finance.dat", numbers(90, 0));
    download_into(1);
    const Statement s = statement(1);
    EXPECT_EQ(s[46], 46);
    EXPECT_EQ(s[48], 20);
    EXPECT_EQ(s[70], 48);
    EXPECT_EQ(s[79], 57);
    EXPECT_EQ(s[80], s[119]);
    EXPECT_EQ(s[81], 58);
    EXPECT_EQ(s[96], 73);
    EXPECT_EQ(s[97], 69 + 70 + 71 + 72 + 73);
    EXPECT_EQ(s[110], 0);
    EXPECT_EQ(s[112], 75);
    EXPECT_EQ(s[117], 80);
    EXPECT_EQ(s[118], 78 + 79 + 80);
}

TEST_F(Download, YieldsReplaceFieldOneOfTheirRecordsOnly) {
    // The 63 values fill records 1 to 43 with 101 to 143, then records 63 to 82 with 144 to 163.
    // Records 44 to 62 and 83 onward keep their own yields.
    extract("yldcost.dat", numbers(63, 100));
    download_into(2);
    auto in = rt::TextReader::from_bytes(scenario_bytes("fmvinc.dat", 2));
    const FmvincRecords r = read_fmvinc_records(in);
    EXPECT_FLOAT_EQ(r[1].yield, 101);
    EXPECT_FLOAT_EQ(r[43].yield, 143);
    EXPECT_FLOAT_EQ(r[44].yield, 44);
    EXPECT_FLOAT_EQ(r[62].yield, 62);
    EXPECT_FLOAT_EQ(r[63].yield, 144);
    EXPECT_FLOAT_EQ(r[82].yield, 163);
    EXPECT_FLOAT_EQ(r[83].yield, 83);
    EXPECT_FLOAT_EQ(r[82].offer_rate, 0.5F);
    EXPECT_FLOAT_EQ(r[82].pct_of_par, 98);
    EXPECT_TRUE(in_download("yldcost.bak"));
    EXPECT_FALSE(in_download("yldcost.dat"));
}

// A missing folder differs from an empty one: the statement is not even recomputed, so its stale
// subtotals stay, and the screen remains open.
TEST_F(Download, NoDownloadFolder_SaysSoAndChangesNothing) {
    std::filesystem::remove_all(folder / "download");
    user.answer(dialogs::Answer::OK);
    download_into(1);
    EXPECT_EQ(shown(), std::vector<std::string>{no_download_folder_message});
    EXPECT_BYTES_EQ(print_form(stored_statement()), scenario_bytes("finance.dat"));
    EXPECT_TRUE(download_form().loaded());
}

TEST_F(Download, CurrentScenarioWithAnOpenScreenWritingItsFiles_IsRefused) {
    extract("certs.dat", cert_extract());
    // Each screen is tried alone, which is why its flag is cleared at the end of the round. The
    // count of one message per round also needs shown() not to carry texts over from the round
    // before.
    for (Screen open : {Screen::Member_certs, Screen::Financial_data, Screen::Yields_Rates}) {
        part_open[open] = true;
        user.answer(dialogs::Answer::OK);
        EXPECT_FALSE(download_into_scenario(1));
        const auto texts = shown();
        ASSERT_EQ(texts.size(), 1U);
        EXPECT_NE(texts[0].find("Nothing was downloaded"), std::string::npos) << texts[0];
        part_open[open] = false;
    }
    EXPECT_EQ(scenario_bytes("certs.dat"), "old certs\r\n");
    EXPECT_TRUE(in_download("certs.dat"));
    // Another scenario is not what those screens show.
    part_open[Screen::Financial_data] = true;
    EXPECT_TRUE(download_into_scenario(2));
    EXPECT_BYTES_EQ(cert_extract(), scenario_bytes("certs.dat", 2));
}

TEST_F(Download, ExtractWithALetter_IsReportedAndLeftWhileTheOthersAreTaken) {
    extract("certs.dat", cert_extract());
    extract("finance.dat", numbers(119, 0, 5, "12x"));
    user.answer(dialogs::Answer::OK);
    download_into(1);
    const auto texts = shown();
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_NE(texts[0].find("finance.dat could not be taken"), std::string::npos) << texts[0];
    EXPECT_TRUE(in_download("finance.dat"));
    EXPECT_FALSE(in_download("finance.bak"));
    EXPECT_EQ(statement(1)[5], 0);
    EXPECT_EQ(statement(1)[103], 408);
    EXPECT_FALSE(in_download("certs.dat"));
}

TEST_F(Download, ShortCertExtract_IsNotTaken) {
    extract("certs.dat", "1 2 3\r\n");
    user.answer(dialogs::Answer::OK);
    download_into(1);
    EXPECT_EQ(shown().size(), 1U);
    EXPECT_EQ(scenario_bytes("certs.dat"), "old certs\r\n");
    EXPECT_EQ(statement(1)[98], 1);
    EXPECT_TRUE(in_download("certs.dat"));
}

TEST_F(Download, FailedWrite_LeavesEveryScenarioFileAndEveryExtract) {
    extract("certs.dat", cert_extract());
    extract("yldcost.dat", numbers(63, 100));
    // The first four writes go through and the fifth fails, so the checks below prove that work
    // already done does not show in the scenario's files and that no extract has been renamed.
    rt::fail_nth_write_for_tests(5);
    user.answer(dialogs::Answer::OK);
    download_into(1);
    // Zero disarms the failure at once, so that later writes work again.
    rt::fail_nth_write_for_tests(0);
    const auto texts = shown();
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_NE(texts[0].find("could not be written"), std::string::npos) << texts[0];
    EXPECT_EQ(scenario_bytes("certs.dat"), "old certs\r\n");
    EXPECT_EQ(scenario_bytes("fmvinc.dat"), fmvinc_file());
    EXPECT_BYTES_EQ(print_form(stored_statement()), scenario_bytes("finance.dat"));
    EXPECT_TRUE(in_download("certs.dat"));
    EXPECT_FALSE(in_download("certs.bak"));
    EXPECT_TRUE(download_form().loaded());
}

TEST_F(Download, UnreadableScenarioStatement_DownloadsNothing) {
    // Two values instead of 119. The statement is the base for the recompute, so a good
    // certificate extract must not be taken either.
    scenario_file("finance.dat", " 1 \r\n 2 \r\n");
    extract("certs.dat", cert_extract());
    user.answer(dialogs::Answer::OK);
    download_into(1);
    EXPECT_EQ(shown().size(), 1U);
    EXPECT_EQ(scenario_bytes("certs.dat"), "old certs\r\n");
    EXPECT_TRUE(in_download("certs.dat"));
}

TEST_F(Download, TheProgramsModuleOpensItFromFileDownload) {
    install_screen_module(download_module());
    // Queued first because download_click asks before it opens the screen.
    user.answer(dialogs::Answer::Yes);
    download_click();
    EXPECT_TRUE(download_form().visible());
    EXPECT_EQ(download_form().caption(), "Download Scenario");
    auto& list = download_form().get<forms::ListBox>("List1");
    ASSERT_EQ(list.list_count(), 2);
    EXPECT_EQ(list.text(), "Scenario 1");
    // Command2 leaves without downloading, so the stale subtotals are still in the file.
    download_form().get<forms::CommandButton>("Command2").user_click();
    EXPECT_FALSE(download_form().loaded());
    EXPECT_BYTES_EQ(print_form(stored_statement()), scenario_bytes("finance.dat"));
    clear_screen_modules();
}

}  // namespace
