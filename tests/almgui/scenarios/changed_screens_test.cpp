// The two saves of the open, changed screens, the run's into the staged
// copies and the save-all into the scenario before a backup: which screens
// each writes in which edition and order, the flags each clears or keeps,
// and where a screen without a writer or a failing writer stops it.
#include "almgui/scenarios/changed_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "tests/almgui/shell/analysis_rig.h"

namespace tessaly::alm {
namespace {

using testing::AnalysisRig;
using testing::WriterLog;

// A missing writer ends the walk, unlike a failing writer, after which the later screens are still
// written. Fixed_Rate_Bonds is written and loses its flag, Financial_data stops the save, and
// Interest_rate stays unwritten and flagged although its own writer is registered.
TEST_F(AnalysisRig, SaveAll_ChangedScreenWithoutWriterStopsWithItsNameAndKeepsItsFlag) {
    WriterLog log;
    register_screen_writer(Screen::Fixed_Rate_Bonds, log.writer(Screen::Fixed_Rate_Bonds));
    register_screen_writer(Screen::Interest_rate, log.writer(Screen::Interest_rate));
    open_changed(Screen::Fixed_Rate_Bonds);
    open_changed(Screen::Financial_data);  // no writer
    open_changed(Screen::Interest_rate);
    user.answer_when(missing_writer_message("Part 4"), dialogs::Answer::OK);
    Integer status = 0;
    save_all_changed(status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(log.screens(), std::vector<Screen>{Screen::Fixed_Rate_Bonds});
    EXPECT_FALSE(part_changed[Screen::Fixed_Rate_Bonds]);
    EXPECT_TRUE(part_changed[Screen::Financial_data]);
    EXPECT_TRUE(part_changed[Screen::Interest_rate]);
}

// ---- Edition rules of the two save sequences ----------------------------------

struct EditionCase {
    // Becomes the suffix of the generated test name, so it may hold letters and digits but no
    // spaces or dashes, which GoogleTest rejects.
    const char* name;
    bool bank;
    // Listed in the order the writers must be called. The log is compared with it as a whole, so
    // two swapped screens fail just as a missing or extra one does.
    std::vector<Screen> written;
};

class SaveEdition : public AnalysisRig, public ::testing::WithParamInterface<EditionCase> {};

// This order differs from the save order: IndexRates is opened first here, yet both cases expect
// it to be written last. The order in which screens are opened or registered therefore must not
// decide the order of writing.
const std::vector<Screen> edition_screens = {Screen::IndexRates, Screen::TaxRates, Screen::Valuation,
                                             Screen::AdjustCapital, Screen::StressTestParameters,
                                             Screen::RiskWgt, Screen::YieldCurve};

TEST_P(SaveEdition, RunWritesOnlyTheEditionsScreens) {
    bank_edition = GetParam().bank;
    WriterLog log;
    for (Screen s : edition_screens) {
        register_screen_writer(s, log.writer(s));
        open_changed(s);
    }
    Integer status = 0;
    save_changed_for_run(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(log.screens(), GetParam().written);
    // The run's save goes to staged copies, so the scenario still lacks the edits and the flags
    // must stay set, for the written screens as well as for those the edition leaves out.
    for (Screen s : edition_screens) EXPECT_TRUE(part_changed[s]) << screen_info(s).name;
}

TEST_P(SaveEdition, SaveAllWritesTheSameScreensAndClearsOnlyTheirFlags) {
    bank_edition = GetParam().bank;
    WriterLog log;
    for (Screen s : edition_screens) {
        register_screen_writer(s, log.writer(s));
        open_changed(s);
    }
    // Starts at a value other than 0, so the check below proves that a successful save sets the
    // status and does not merely leave it alone.
    Integer status = 7;
    save_all_changed(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(log.screens(), GetParam().written);
    for (Screen s : edition_screens) {
        // For the credit union, TaxRates, Valuation and AdjustCapital are not in the list, so
        // their flags must survive. For the bank all seven screens are listed and no flag remains.
        const bool written = std::count(GetParam().written.begin(), GetParam().written.end(), s) != 0;
        EXPECT_EQ(part_changed[s], !written) << screen_info(s).name;
    }
    for (const auto& call : log.calls) EXPECT_EQ(call.location, "alm");
}

INSTANTIATE_TEST_SUITE_P(
    Editions, SaveEdition,
    ::testing::Values(
        // The yield-curve table and Part 5D are written too: the run and a
        // backup take what they show.
        EditionCase{"Bank", true,
                    {Screen::TaxRates, Screen::Valuation, Screen::AdjustCapital, Screen::StressTestParameters,
                     Screen::RiskWgt, Screen::YieldCurve, Screen::IndexRates}},
        EditionCase{"CreditUnion", false,
                    {Screen::StressTestParameters, Screen::RiskWgt, Screen::YieldCurve, Screen::IndexRates}}),
    [](const ::testing::TestParamInfo<EditionCase>& info) { return std::string(info.param.name); });

TEST_F(AnalysisRig, SaveChangedForRun_WalksTableOrderWithEachRowsFileAndSkipsClosedOrUnchanged) {
    WriterLog log;
    // Each row of the table gets a writer and an open, changed screen, so what the save leaves out
    // is due to its own rules and not to a missing writer.
    for (const SaveRow& row : run_save_rows()) {
        register_screen_writer(row.screen, log.writer(row.screen));
        open_changed(row.screen);
    }
    // Changed but not open, open but unchanged.
    part_open[Screen::Fixed_Rate_MBS] = false;
    part_changed[Screen::Borrowed_Funds] = false;
    Integer status = 0;
    save_changed_for_run(status);

    std::vector<std::pair<Screen, std::string>> expected;
    for (const SaveRow& row : run_save_rows()) {
        // The expectation is rebuilt from the same table. This test does not set bank_edition, so
        // the false here has to agree with the edition the fixture starts in.
        if (!row_in_edition(row, false) || row.screen == Screen::Fixed_Rate_MBS || row.screen == Screen::Borrowed_Funds)
            continue;
        expected.emplace_back(row.screen, row.file_name);
    }
    std::vector<std::pair<Screen, std::string>> got;
    for (const auto& c : log.calls) got.emplace_back(c.screen, c.file_name);
    // Comparing pairs checks the order of the screens and the file name handed to each writer at
    // once.
    EXPECT_EQ(got, expected);
    // Part 4 comes after Parts 1A-3, so its statement wins in the staged copy.
    EXPECT_EQ(test::read_bytes(dir / "finance.dat"), "edited Financial_data\r\n");
}

// ---- save_all_changed -----------------------------------------------------------

TEST_F(AnalysisRig, SaveAll_FailedCheckKeepsThatScreensFlagAndReturnsMinusOne) {
    WriterLog log;
    for (Screen s : {Screen::Fixed_Rate_Bonds, Screen::Fixed_rate, Screen::Prepayment_modes, Screen::ALM_dates}) {
        register_screen_writer(s, log.writer(s));
        open_changed(s);
    }
    // The first screen written is the one that fails, so the three after it show whether the save
    // goes on.
    log.failing[Screen::Fixed_Rate_Bonds] = true;
    part_changed[Screen::Caps_on_Arms] = true;  // changed but not open: nothing to save
    user.answer_when("Fixed_Rate_Bonds", dialogs::Answer::OK);

    Integer status = 0;
    EXPECT_EQ(save_all_changed(status), "Part 1A") << "names the screen that stopped it";

    EXPECT_EQ(status, -1);
    // All four writers ran despite the failure of the first. The failure still decides the result:
    // the status is -1 and the returned name is that of the failed screen, even though later
    // writers succeeded.
    EXPECT_EQ(log.screens(), (std::vector<Screen>{Screen::Fixed_Rate_Bonds, Screen::Fixed_rate,
                                                  Screen::Prepayment_modes, Screen::ALM_dates}));
    EXPECT_TRUE(part_changed[Screen::Fixed_Rate_Bonds]) << "its edits were not saved";
    EXPECT_FALSE(part_changed[Screen::Prepayment_modes]) << "takes no status, was written";
    // Written after an earlier failure, with a status of its own: its file
    // holds the edits, so closing it must not ask again.
    EXPECT_FALSE(part_changed[Screen::Fixed_rate]);
    EXPECT_EQ(test::read_bytes(dir / "ALM01" / "frate.dat"), "edited Fixed_rate\r\n");
    EXPECT_FALSE(part_changed[Screen::ALM_dates]);
    // The flag of a closed screen is dropped without a write. No writer is registered for this
    // screen either, so being closed must also keep it from stopping the save as a missing writer
    // would.
    EXPECT_FALSE(part_changed[Screen::Caps_on_Arms]);
    EXPECT_EQ(test::read_bytes(dir / "ALM01" / "prepay.dat"), "edited Prepayment_modes\r\n");
}

TEST_F(AnalysisRig, SaveAll_NothingOpenAndChanged_WritesNothingShowsNothingStatusZero) {
    WriterLog log;
    register_screen_writer(Screen::Financial_data, log.writer(Screen::Financial_data));
    part_open[Screen::Financial_data] = true;
    // Starts at the failure value, so a save with nothing to do has to reset the status to 0
    // itself.
    Integer status = -1;
    save_all_changed(status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(user.boxes().empty());
}

TEST_F(AnalysisRig, SaveAll_ChartOfAccounts_RemindsOnceAfterWriting) {
    WriterLog log;
    // The order can only be checked from inside the write, since afterwards the box is there
    // either way. The wrapper therefore looks at the boxes first and then passes the call on to
    // the logging writer.
    register_screen_writer(Screen::Finance_titles, [&](const std::string& file, Integer& status) {
        EXPECT_TRUE(user.boxes().empty()) << "the reminder comes after the write";
        log.writer(Screen::Finance_titles)(file, status);
    });
    open_changed(Screen::Finance_titles);
    user.answer_when("You have changed the Chart of Accounts.  Be sure to change the corresponding parameters.",
                     dialogs::Answer::OK);
    Integer status = 0;
    save_all_changed(status);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_FALSE(part_changed[Screen::Finance_titles]);
}

// The exception must not leave save_all_changed. It has to end as a box naming Part 15 and a
// status of -1, although the writer never touched the status it was given.
TEST_F(AnalysisRig, SaveAll_WriterThatThrows_KeepsFlagTellsAndStopsTheBackup) {
    register_screen_writer(Screen::RiskWgt, [](const std::string&, Integer&) {
        throw rt::RuntimeError(rt::err::disk_full, "riskwgt.dat");
    });
    open_changed(Screen::RiskWgt);
    user.answer_when("Part 15", dialogs::Answer::OK);
    Integer status = 0;
    save_all_changed(status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(part_changed[Screen::RiskWgt]);
}

}  // namespace
}  // namespace tessaly::alm
