// The sample scenario shipped beside the empty base scenario: a small credit
// union whose figures agree with each other the way the program's writers
// would have left them, so that a first Analyze runs through without a word.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "almgui/bonds/frbonds_file.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/core/cross_check_registry.h"
#include "almgui/screens/screen_list.h"
#include "almgui/core/program_state.h"
#include "almgui/core/window_registry.h"
#include "almgui/scenarios/scenario_store.h"
#include "platform/forms/application.h"
#include "platform/forms/forms.h"
#include "almgui/statement/finance_statement.h"
#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/library/library.h"
#include "platform/runtime/file_reads.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/bonds/vr_bond_rig.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace tessaly;
using namespace tessaly::alm;

namespace {

// The shipped program folder of the source tree.
const fs::path shipped = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";

class ShippedSample : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        clear_cross_checks();
        fs::copy(shipped, folder.path(), fs::copy_options::recursive);
        program_folder = folder.path().string();
        data_location = "alm";
        app_title = edition_title(false);
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        user.install();
        read_scenario_list();
        current_scenario = sample_index();
    }
    void TearDown() override {
        rt::watch_file_reads_for_tests({});
        library::set_loader(nullptr);
        clear_screen_modules();
        reset_program_state();
    }

    static int sample_index() {
        for (int i = 0; i <= last_scenario_index; ++i)
            if (scenario_names[i] == "Sample Credit Union") return i;
        return -1;
    }
    fs::path sample() const { return folder.path() / "ALM01"; }

    test::TempDir folder;
    dialogs::ScriptedUser user;
};

TEST_F(ShippedSample, IsListedBesideTheBaseScenarioWhichStaysCurrent) {
    EXPECT_EQ(last_scenario_index, 1);
    EXPECT_EQ(scenario_names[0], "Base Scenario");
    EXPECT_EQ(scenario_folders[1], "ALM01");
    ASSERT_EQ(sample_index(), 1);
    auto list = rt::TextReader((folder.path() / "scenario.ctl").string());
    EXPECT_EQ(list.input_integer(), 0) << "a first start opens the empty base scenario";
    auto version = rt::TextReader((sample() / "version.dat").string());
    EXPECT_EQ(version.input_integer(), 1027);
    // The sample carries every file the base scenario carries.
    for (const auto& entry : fs::directory_iterator(folder.path() / "ALM00"))
        EXPECT_TRUE(fs::exists(sample() / entry.path().filename())) << entry.path().filename();
    for (const auto& entry : fs::directory_iterator(sample())) {
        const std::string data = test::read_bytes(entry.path());
        EXPECT_EQ(data.substr(data.size() - 2), "\r\n") << entry.path().filename();
    }
}

// The statement balances and its totals are what the program computes: saving
// it again through the program's own totals writer changes no byte.
TEST_F(ShippedSample, StatementBalancesAndItsTotalsAreThoseTheProgramWrites) {
    const std::string before = test::read_bytes(sample() / "finance.dat");
    read_finance_statement();
    EXPECT_EQ(finance_amount[80], 57750);
    EXPECT_EQ(finance_amount[80], finance_amount[119]);
    EXPECT_GT(finance_amount[47], 0);
    EXPECT_LT(std::abs(finance_amount[77]) * 200, finance_amount[80]) << "balancing line below 0.5% of assets";
    ASSERT_TRUE(update_finance_totals());
    EXPECT_BYTES_EQ(before, test::read_bytes(sample() / "finance.dat"));
}

// Lines 48-54 and their yields are what the Part 1A holdings add up to, so
// the rebuild from the holdings file leaves them as they are.
TEST_F(ShippedSample, BondLinesAndYieldsAgreeWithTheHoldings) {
    auto in = common::open_data_file_in("frbonds.dat");
    const Part1aFile bonds = read_frbonds(in);
    EXPECT_EQ(bonds.validity, 0);
    ASSERT_EQ(bonds.records.size(), 7u);
    std::map<int, double> par, weighted_yield;
    for (const auto& r : bonds.records) {
        SCOPED_TRACE(r.id);
        EXPECT_GE(r.line, 48);
        EXPECT_LE(r.line, 54);
        EXPECT_EQ(r.flag, " ");
        EXPECT_EQ(r.id.size(), 12u);
        EXPECT_GT(r.par, 0);
        EXPECT_GE(r.interest_paid, 1);
        EXPECT_LE(r.interest_paid, 6);
        par[r.line] += r.par;
        weighted_yield[r.line] += r.par * r.yield;
    }
    EXPECT_EQ(bonds.records[1].callable, 1);
    EXPECT_EQ(bonds.records[1].call_type, 2);

    read_finance_statement();
    read_fmvinc();
    for (int line = 48; line <= 54; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(finance_amount[line], std::lround(par[line]));
        const double expected = par[line] > 0 ? weighted_yield[line] / par[line] : 0;
        EXPECT_NEAR(part5c_yield[line - 4], expected, 0.005);
    }
}

// Analyze on the sample, as the menu runs it: staging, the checks and the
// engine, and the report lands in the scenario without one message box.
TEST_F(ShippedSample, AnalyzeRunsThroughAndBringsTheReportIntoTheScenario) {
    library::FakeLoader loader;
    std::size_t staged_data_files = 0;
    loader.add(engine_library, engine_entry, [&](std::string*) {
        for (const auto& e : fs::directory_iterator(folder.path()))
            if (e.path().extension() == ".dat") ++staged_data_files;
        test::write_bytes(folder.path() / "almexec.rpt", "\\W80 \r\nALM Executive Summary\r\n");
    });
    library::set_loader(&loader);
    install_screens();  // the screens' own checks, as the program plugs them in
    run_analysis();
    EXPECT_TRUE(user.boxes().empty());
    ASSERT_EQ(loader.calls().size(), 1u);
    EXPECT_GT(staged_data_files, 40u);
    EXPECT_TRUE(fs::exists(sample() / "almexec.rpt"));
    EXPECT_FALSE(fs::exists(folder.path() / "ALM00" / "almexec.rpt"));
}


// Opening the sample rebuilds the lines of its eight closed holdings Parts,
// each of which takes the statement and the line data: each file is read
// from the disk once all the same.
TEST_F(ShippedSample, OpeningItReadsEachFileOfItsStatementLinesOnce) {
    install_screens();
    const std::string stored_finance = test::read_bytes(sample() / "finance.dat");
    std::map<std::string, int> reads;
    rt::watch_file_reads_for_tests([&](const std::string& path) { ++reads[fs::path(path).filename().string()]; });
    ASSERT_EQ(open_scenario("Sample Credit Union"), ListChange::Done);
    rt::watch_file_reads_for_tests({});
    for (const char* name : {"finance.dat", "fmvinc.dat", "mbllines.dat", "frbonds.dat", "frmbs.dat", "vrbonds.dat",
                             "vrmbs.dat", "frmbls.dat", "vrmbls.dat", "ifrmbls.dat", "ivrmbls.dat", "index.dat"})
        EXPECT_EQ(reads[name], 1) << name;
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_BYTES_EQ(stored_finance, test::read_bytes(sample() / "finance.dat")) << "its lines were as stored";
}

// Two Parts whose files changed since their lines were written: the rebuild
// of the second takes the statement and the line data as the first left
// them, so the files end as the two Parts rebuilt one call each leave them.
TEST_F(ShippedSample, RebuildOfTwoChangedPartsWritesTheLinesOfBoth) {
    install_screens();
    const fs::path finance = sample() / "finance.dat", fmvinc = sample() / "fmvinc.dat";
    const std::string stored_finance = test::read_bytes(finance), stored_fmvinc = test::read_bytes(fmvinc);
    test::write_bytes(sample() / "frbonds.dat", " 0 \r\n 0 \r\n");  // Part 1A: every bond sold
    test::write_bytes(sample() / "vrbonds.dat", test_rig::vrbonds({test_rig::plain("VR0001", 3)}));  // 1C: one bought
    const auto line_of = [](const std::string& text, int line) {
        std::size_t at = 0;
        for (int l = 1; l < line; ++l) at = text.find("\r\n", at) + 2;
        return text.substr(at, text.find("\r\n", at) - at);
    };
    for (Part1 part : part1_order) {
        for (Part1 other : part1_order) part_open[part1_screen(other)] = other != part;
        rebuild_totals_closed_pt_1();
    }
    for (Part1 other : part1_order) part_open[part1_screen(other)] = false;
    const std::string one_by_one_finance = test::read_bytes(finance), one_by_one_fmvinc = test::read_bytes(fmvinc);
    EXPECT_EQ(line_of(one_by_one_finance, 48), " 0 ");
    EXPECT_EQ(line_of(one_by_one_finance, 59), " 1000 ");
    ASSERT_NE(one_by_one_fmvinc, stored_fmvinc);

    test::write_bytes(finance, stored_finance);
    test::write_bytes(fmvinc, stored_fmvinc);
    rebuild_totals_closed_pt_1();
    EXPECT_BYTES_EQ(one_by_one_finance, test::read_bytes(finance));
    EXPECT_BYTES_EQ(one_by_one_fmvinc, test::read_bytes(fmvinc));
    EXPECT_TRUE(user.boxes().empty());
}

// Every screen of the list, opened on each shipped scenario as its menu item
// opens it and saved through the program's save sequence: the shipped files
// read with the screens' own readers and pass their own checks, so that a
// new scenario copied from either opens and saves without a refusal.
TEST_F(ShippedSample, EveryScreenOpensOnEitherScenarioAndItsSaveAcceptsWhatItShows) {
    // The parameter files laid with the screens' own writers' bytes: saving
    // them again changes none.
    const std::set<std::string> laid_as_the_screen_writes = {"frate.dat", "vrate.dat", "certwith.dat", "alloc.dat",
                                                             "season.dat", "almpolcy.dat"};
    install_screens();
    forms::Form main("main", forms::FormKind::MdiMain);
    main.show();
    std::vector<SaveRow> rows = run_save_rows();
    rows.insert(rows.end(), save_all_extra_rows().begin(), save_all_extra_rows().end());
    auto row_of = [&](Screen screen) -> const SaveRow* {
        for (const SaveRow& r : rows)
            if (r.screen == screen && row_in_edition(r, bank_edition)) return &r;
        return nullptr;
    };
    int saved = 0;
    for (const char* scenario : {"Base Scenario", "Sample Credit Union"}) {
        SCOPED_TRACE(scenario);
        ASSERT_EQ(open_scenario(scenario), ListChange::Done);
        for (const ScreenModule& m : screen_modules()) {
            const std::optional<Screen> screen = screen_of(m.window);
            if (!m.open || !m.writer || !screen) continue;
            SCOPED_TRACE(m.window);
            const SaveRow* row = row_of(*screen);
            if (!row) continue;  // a screen of the other edition
            const fs::path file = folder.path() / scenario_folders[current_scenario] / row->file_name;
            const bool laid_as_written = laid_as_the_screen_writes.count(row->file_name) != 0;
            const std::string shipped_bytes = laid_as_written ? test::read_bytes(file) : "";
            // The save-all tells of a changed chart of accounts once it is written.
            if (*screen == Screen::Finance_titles) user.answer_when("You have changed the Chart of Accounts", dialogs::Answer::OK);
            m.open();
            ASSERT_TRUE(part_open[*screen]) << "did not open";
            part_changed[*screen] = true;
            Integer status = 0;
            save_all_changed(status);
            EXPECT_EQ(status, 0) << "Save refused what the screen opened with";
            if (laid_as_written) {
                EXPECT_BYTES_EQ(shipped_bytes, test::read_bytes(file)) << row->file_name;
            }
            EXPECT_FALSE(part_changed[*screen]);
            user.clear_log();  // any box at all fails through the unexpected hook
            part_changed[*screen] = false;
            if (forms::Form* f = forms::Application::instance().find_form(m.window)) f->unload();
            ++saved;
        }
    }
    EXPECT_GT(saved, 60);
}


// A newly laid program folder carries the chart workbooks' folder, so the
// first Restore Graphs of an installation restores a backup into it.
TEST_F(ShippedSample, RestoreGraphsOnANewlyLaidFolderRestoresAChartBackup) {
    ASSERT_TRUE(fs::is_directory(folder.path() / "almgraphs"));
    EXPECT_TRUE(fs::is_directory(folder.path() / "webdown"));
    fs::create_directory(folder.path() / "saved");
    test::write_bytes(folder.path() / "saved" / "income.xls", "saved income book");
    forms::set_drives({forms::DriveInfo{'c', "/", true, ""}});
    install_screens();
    forms::Form main("main", forms::FormKind::MdiMain);
    main.show();
    ASSERT_TRUE(show_window("RestoreGraphs"));
    forms::Form* restore = forms::Application::instance().find_form("RestoreGraphs");
    ASSERT_NE(restore, nullptr);
    restore->get<forms::DirListBox>("Dir1").user_open("saved");
    ASSERT_TRUE(restore->get<forms::CommandButton>("Command1").user_click());
    EXPECT_BYTES_EQ("saved income book", test::read_bytes(folder.path() / "almgraphs" / "income.xls"));
}

}  // namespace
