// Ostrina's window table: Help's contexts go by link topic, which differs
// from the window name for the three backup and restore windows; the table
// is in declared order; the state goes back to its first values.
#include "keygui/core/program_state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "keygui/core/close_forms.h"
#include "keygui/core/key_commands.h"
#include "platform/dialogs/dialogs.h"

namespace tessaly::key {
namespace {

// A window's enum value doubles as its row number, so a window declared at one place in the enum
// and listed at another fails here from the first row that is out of step.
TEST(KeyWindowTable, RowsAreInDeclaredOrderWithUniqueNamesAndTopics) {
    std::set<std::string> names, topics;
    for (size_t i = 0; i < key_window_table.size(); ++i) {
        const auto& info = key_window_table[i];
        SCOPED_TRACE(info.name);
        EXPECT_EQ(static_cast<size_t>(info.id), i);
        // Inserting into a set reports false when the value is already there, so a repeated name
        // or topic fails at the second row that carries it.
        EXPECT_TRUE(names.insert(info.name).second);
        EXPECT_TRUE(topics.insert(info.topic).second);
        EXPECT_EQ(key_window_of(info.name), info.id);
    }
    // An unknown name gives no window at all instead of falling back to some default row.
    EXPECT_EQ(key_window_of("Fixed_Rate_Bonds"), std::nullopt);
}

TEST(KeyWindowTable, HelpContextsGoByTheLinkTopic) {
    struct Case {
        const char* topic;
        int context;
    };
    // Several topics may share one page: the plot and index dialogs, AlmGraph and GraphToPDF all
    // give 2240. A topic without an entry gives 1.
    const Case cases[] = {
        {"Key_dates", 11},      {"Backup", 60},        {"BackupGraphs", 61},   {"Re_store", 70},
        {"RestoreGraphs", 71},  {"RestoreV6x", 80},    {"Key_financial", 101}, {"YTDIncome", 150},
        {"Key_growth", 201},    {"LoanSal", 210},      {"HistoricalALM", 220}, {"Key_ratios", 301},
        {"GetExcelGraphs", 1703}, {"TextControl", 2200}, {"KR_Reports", 2230},  {"KRInputPlots", 2240},
        {"KRRatioPlots", 2240}, {"KRGetLineIndex", 2240}, {"KRGetPieIndex", 2240}, {"AlmGraph", 2240},
        {"GraphToPDF", 2240},
        // A screen's dialogs each have their own page beside the screen's.
        {"YTDDate", 151},       {"LoanSalDate", 211},  {"HISTALMDate", 221},  {"TransferToKey", 102},
        {"TransferHistToKey", 222},
        // The window names of the three whose topic differs match no entry.
        {"Backup_key", 1},      {"Re_store_key", 1},   {"Re_store_key_v6x", 1}, {"PDF_FileKey", 1}, {"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        EXPECT_EQ(help_context_of_topic(c.topic), c.context);
    }
    // The window's row has to supply the topic, because the name will not do: Backup_key carries
    // "Backup", which gives 60 above, while "Backup_key" itself gives 1.
    EXPECT_STREQ(key_window_info(KeyWindow::Backup_key).topic, "Backup");
    EXPECT_STREQ(key_window_info(KeyWindow::Re_store_key).topic, "Re_store");
    EXPECT_STREQ(key_window_info(KeyWindow::Re_store_key_v6x).topic, "RestoreV6x");
}

// Comparing whole vectors pins the sequence as well as the members, so swapping two windows fails
// just as leaving one out does.
TEST(KeyWindowTable, CloseOrderIsTheThirteenPlacesOfTheCloseAll) {
    const std::vector<KeyWindow> expected{
        KeyWindow::Key_financial, KeyWindow::Key_growth,    KeyWindow::Key_ratios,    KeyWindow::Key_dates,
        KeyWindow::YTDDate,       KeyWindow::LoanSalDate,   KeyWindow::YTDIncome,     KeyWindow::LoanSal,
        KeyWindow::HistoricalALM, KeyWindow::KRInputPlots,  KeyWindow::KRRatioPlots,  KeyWindow::KRGetPieIndex,
        KeyWindow::KRGetLineIndex};
    EXPECT_EQ(close_key_order(), expected);
}

// Every value is first moved off its initial one; a variable the reset forgets would otherwise
// pass unnoticed. State added to the reset needs a line in both halves.
TEST(KeyProgramState, ResetPutsEverythingBack) {
    part_open[KeyWindow::Key_ratios] = true;
    part_changed[KeyWindow::HistoricalALM] = true;
    close_cancelled = true;
    pdf_driver_handle = 4;
    report_file_name = "KRPAGE2.RPT";
    toolbar_tip_text = "Help";
    toolbar_tip_top = 420;
    reset_program_state();
    EXPECT_FALSE(part_open.any());
    EXPECT_FALSE(part_changed.any());
    EXPECT_FALSE(close_cancelled);
    EXPECT_EQ(pdf_driver_handle, 0);
    EXPECT_EQ(report_file_name, "");
    EXPECT_EQ(toolbar_tip_text, "");
    EXPECT_EQ(toolbar_tip_top, 0);
}

// The unregistered call has to come first, since the second half registers a handler under the
// same command name.
TEST(KeyCommands, ACommandNothingRegisteredSaysSoUnderTheProgramTitle) {
    dialogs::ScriptedUser user;
    user.install();
    user.answer_when("This screen is not available yet.", dialogs::Answer::OK);
    EXPECT_FALSE(run_key_command("run_key_analysis"));
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");

    // The count shows that a true result means the handler really ran, and ran once.
    int runs = 0;
    register_key_command("run_key_analysis", [&runs] { ++runs; });
    EXPECT_TRUE(run_key_command("run_key_analysis"));
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace tessaly::key
