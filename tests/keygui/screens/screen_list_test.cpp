// What every row of Ostrina's screen list must hold, and how the menus reach
// the windows of its table: each row names a window of the table once, each
// link topic that Help knows has its context, each changeable screen has a
// way to be closed with its prompt and the run's writer where the run writes
// it, and each opener is reached by a menu item or says where it is opened
// from.
#include "keygui/screens/screen_list.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "common/window_registry.h"
#include "keygui/core/program_state.h"
#include "keygui/output/view_reports.h"
#include "keygui/shell/main_menu.h"

namespace tessaly::key {
namespace {

// The windows the menus show, by name (the View Reports items show the viewer).
std::set<std::string> windows_of_the_menus() {
    std::set<std::string> out;
    for (const auto& e : key_menu_table()) {
        if (!e.window.empty()) out.insert(std::string(e.window));
        if (!e.report.empty()) out.insert(report_viewer_window);
    }
    return out;
}

// The screens the analysis run writes when they are open and changed.
const std::set<KeyWindow> written_by_the_run{KeyWindow::Key_financial, KeyWindow::Key_growth, KeyWindow::Key_ratios,
                                             KeyWindow::HistoricalALM};

TEST(KeyScreenList, EveryRowNamesAWindowOfTheTableOnceAndHoldsWhatItNeeds) {
    const std::set<std::string> menus = windows_of_the_menus();
    std::map<KeyWindow, int> rows;
    for (const KeyScreenModule& m : key_screen_modules()) {
        const KeyWindowInfo& info = key_window_info(m.window);
        SCOPED_TRACE(info.name);
        EXPECT_EQ(++rows[m.window], 1) << "two rows for one window";
        ASSERT_TRUE(m.open) << "a row without an opener";
        EXPECT_TRUE(menus.count(info.name) || !m.reached_from.empty())
            << "no menu item reaches it and the row does not say where it is opened from";
        if (info.has_changed_flag) {
            EXPECT_TRUE(m.closer.close) << "a changeable screen the close-all cannot close";
        }
        if (info.close_place > 0) {
            EXPECT_TRUE(m.closer.close) << "a place of the close-all without its closer";
        }
        if (written_by_the_run.count(m.window)) {
            EXPECT_TRUE(m.run_writer) << "the run cannot write it";
        }
    }
}

TEST(KeyScreenList, EveryMenuWindowIsOneOfTheTable) {
    for (const std::string& name : windows_of_the_menus()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(key_window_of(name).has_value());
    }
}

TEST(KeyScreenList, EveryTopicHelpKnowsHasItsContext) {
    // Help's table of Ostrina: a topic outside it takes the general context.
    const std::map<std::string, int> help{
        {"Key_dates", 11},       {"Backup", 60},          {"BackupGraphs", 61},   {"Re_store", 70},
        {"RestoreGraphs", 71},   {"RestoreV6x", 80},      {"Key_financial", 101}, {"YTDIncome", 150},
        {"Key_growth", 201},     {"LoanSal", 210},        {"HistoricalALM", 220}, {"Key_ratios", 301},
        {"GetExcelGraphs", 1703}, {"TextControl", 2200},  {"KR_Reports", 2230},   {"KRInputPlots", 2240},
        {"KRRatioPlots", 2240},  {"KRGetLineIndex", 2240}, {"KRGetPieIndex", 2240}, {"AlmGraph", 2240},
        {"GraphToPDF", 2240},    {"YTDDate", 151},        {"LoanSalDate", 211},   {"HISTALMDate", 221},
        {"TransferToKey", 102},  {"TransferHistToKey", 222}};
    std::set<std::string> topics;
    for (const auto& info : key_window_table) topics.insert(info.topic);
    for (const auto& [topic, context] : help) {
        SCOPED_TRACE(topic);
        EXPECT_TRUE(topics.count(topic)) << "no window carries this topic";
        EXPECT_EQ(help_context_of_topic(topic), context);
    }
    for (const auto& info : key_window_table)
        if (!help.count(info.topic)) {
            EXPECT_EQ(info.help_context, general_help_context) << info.name;
        }
}

TEST(KeyScreenList, InstallingTheListRegistersEveryOpenerByItsName) {
    install_key_screens();
    for (const KeyScreenModule& m : key_screen_modules())
        EXPECT_TRUE(common::is_window_registered(key_window_info(m.window).name)) << key_window_info(m.window).name;
}

}  // namespace
}  // namespace tessaly::key
