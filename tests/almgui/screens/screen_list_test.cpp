// The list of screen modules as the program installs it: what every row must
// hold, and the real windows behind the menus of the real main window.
#include "almgui/screens/screen_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "almgui/bonds/bond_tables.h"
#include "almgui/bonds/fixed_rate_bonds.h"
#include "almgui/core/kept_files.h"
#include "almgui/core/part1_rebuild.h"
#include "almgui/core/window_registry.h"
#include "almgui/output/input_report.h"
#include "almgui/scenarios/changed_screens.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/backup/folder_picker.h"
#include "almgui/shell/main_menu.h"
#include "almgui/shell/main_window_commands.h"
#include "almgui/scenarios/scenario_screens.h"
#include "almgui/statement/screen_rules.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/help/help.h"
#include "platform/library/library.h"
#include "platform/runtime/encoding.h"
#include "tests/almgui/bonds/bond_rig.h"
#include "tests/almgui/bonds/statement_fixture.h"
#include "tests/almgui/shell/analysis_rig.h"
#include "almgui/bonds/stepup.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

// Screens whose writer is not in the program yet. Their Save, the run and the
// save-all refuse their edits with a message; the list is to shrink, never grow.
const std::set<std::string> writer_not_built = {};

// Windows that no item shows by name: the View Reports items show the viewer
// through view_report, the statement notes open from the Part 4 screen,
// File > Download shows its screen after its warning, Part 12A's button its
// quarter dialog, Part 13's Edit Notes button its notes, and the yield-curve
// and fixed-rate MBS yield tables open from Part 5A's buttons.
const std::set<std::string> reached_otherwise = {"TextControl", "FinanceNotes", "Download", "NMDDecayDate",
                                                 "StressNotes", "YieldCurve", "YieldFRMBS",
                                                 // The Part 5B command chooses one of the two by feeexptp.dat.
                                                 "Fees_and_expenses", "Fees_and_expenses_2"};

bool menu_reaches(const std::string& window) {
    for (const MainMenuEntry& e : main_menu_table())
        if (e.action == MenuAction::Window && e.target == window) return true;
    return false;
}

TEST(ScreenModules, EachRowNamesAKnownWindowOnlyOnce) {
    std::set<std::string> seen;
    for (const ScreenModule& m : screen_modules()) {
        SCOPED_TRACE(m.window);
        EXPECT_TRUE(seen.insert(m.window).second) << "two modules for one window";
        EXPECT_NE(help_key_of(m.window), nullptr) << "a window in neither window table";
    }
}

// The hand tables that name screens again (the two save sequences, the input
// report) name only screens of the list, and their files are files of the
// files table: a screen renamed or a file added cannot be missed by one road.
TEST(ScreenModules, HandTablesNameScreensOfTheListAndFilesOfTheTable) {
    const auto has_module = [](Screen screen) {
        for (const ScreenModule& m : screen_modules())
            if (screen_of(m.window) == screen) return true;
        return false;
    };
    for (const auto* rows : {&run_save_rows(), &save_all_extra_rows()}) {
        for (const SaveRow& r : *rows) {
            SCOPED_TRACE(r.what);
            EXPECT_TRUE(has_module(r.screen)) << "a save row of a screen the list lacks";
            if (*r.file_name) {
                EXPECT_NE(kept_file(r.file_name), nullptr) << r.file_name;
            }
        }
    }
    for (const InputReportRow& r : input_report_rows()) {
        SCOPED_TRACE(r.key);
        // Its key is the window's link topic: the window's name or its help
        // key, in the spelling of the old links; the step-up and cap tables
        // are places of their bond screens.
        const auto names = [&r](const std::string& name) {
            return rt::same_name(name, r.key) || (r.alt_key && rt::same_name(name, r.alt_key));
        };
        bool listed = names(slot_name(CloseSlot::stepup())) || names(slot_name(CloseSlot::life_cap()));
        for (const ScreenModule& m : screen_modules()) {
            const char* help = help_key_of(m.window);
            listed = listed || names(m.window) || (help && names(help));
        }
        EXPECT_TRUE(listed) << "an input report of a window the list lacks";
        for (const auto* names : {&r.before, &r.after})
            for (const char* name : *names) EXPECT_NE(kept_file(name), nullptr) << name;
    }
}

// The other way round: every window a menu item shows, every screen the
// menu rules hold items back for and every screen of the window table is a
// row of the list, and every item a rule governs is an item of the bar. A
// screen added to one table and not the list would be one the program
// cannot open, close or save.
TEST(ScreenModules, TheMenuTheMenuRulesAndTheWindowTableNameScreensOfTheList) {
    std::set<std::string> listed;
    for (const ScreenModule& m : screen_modules()) listed.insert(m.window);
    for (const MainMenuEntry& e : main_menu_table()) {
        if (e.action != MenuAction::Window) continue;
        SCOPED_TRACE(std::string(e.name));
        EXPECT_TRUE(listed.count(std::string(e.target))) << "a menu item of a window the list lacks: " << e.target;
    }
    for (const MenuExclusion& rule : menu_exclusions()) {
        SCOPED_TRACE(rule.item);
        EXPECT_NE(main_menu_entry(rule.item), nullptr) << "a rule for an item the bar lacks";
        EXPECT_NE(main_menu_entry(rule.bank_item), nullptr) << "a rule for an item the bar lacks: " << rule.bank_item;
        for (const auto* screens : {&rule.held_back_by, &rule.credit_union_item_only})
            for (Screen screen : *screens)
                EXPECT_TRUE(listed.count(screen_info(screen).name)) << screen_info(screen).name;
    }
    for (const ScreenInfo& row : screen_table) {
        SCOPED_TRACE(row.name);
        // The about box keeps nothing and the close-all leaves it: Help >
        // About shows it as a command, with no module of its own.
        if (row.id == Screen::About) continue;
        EXPECT_TRUE(listed.count(row.name)) << "a screen of the window table that the list lacks";
    }
    for (Part1 part : part1_order) {
        SCOPED_TRACE(part1_name(part));
        bool rebuilt = false;
        for (const ScreenModule& m : screen_modules()) rebuilt = rebuilt || m.part1 == part;
        EXPECT_TRUE(rebuilt) << "a Part 1 screen whose module brings no rebuild";
    }
}

// Changeable screens that neither save sequence writes: only their own Save
// and closing prompt write them. A new screen joins this list, or a save row.
const std::set<std::string> saved_by_own_save_only = {
    // Titles and notes beside a Part's screen.
    "BorrFundTitle", "FinanceNotes", "Part1GTitles", "Part1HTitles", "StressNotes",
    // Switch and small screens of the parameters.
    "CONVEXSwitches", "FMVInvestSwitches", "MBLsSwitches", "NMDDecayDate", "OfferRate", "Pct30Day", "SupTest",
    // Print settings of their own.
    "PrinterFont", "Report_Width", "Underline"};

const SaveRow* save_row_of(Screen screen, const std::vector<SaveRow>& rows) {
    for (const SaveRow& r : rows)
        if (r.screen == screen) return &r;
    return nullptr;
}

const InputReportRow* input_report_row_of(const ScreenModule& m) {
    const char* help = help_key_of(m.window);
    for (const InputReportRow& r : input_report_rows()) {
        const auto names = [&r](const std::string& name) {
            return rt::same_name(name, r.key) || (r.alt_key && rt::same_name(name, r.alt_key));
        };
        if (names(m.window) || (help && names(help))) return &r;
    }
    return nullptr;
}

// From the modules to the hand tables, the way a new screen is added: each
// changeable screen has its save row; a screen whose file the run takes has
// its input report and holds back the Date of Run while open; a print copy
// has its input report row and an input report row its print copy.
TEST(ScreenModules, EachModuleHasItsRowInTheHandTables) {
    const ScreenFlags open_before = part_open;
    for (const ScreenModule& m : screen_modules()) {
        SCOPED_TRACE(m.window);
        const std::optional<Screen> screen = screen_of(m.window);
        EXPECT_EQ(static_cast<bool>(m.print_writer), input_report_row_of(m) != nullptr)
            << (m.print_writer ? "a print copy that no input report row prints"
                               : "an input report row of a screen without a print copy");
        if (!m.writer || !screen) continue;
        const SaveRow* run_row = save_row_of(*screen, run_save_rows());
        const SaveRow* row = run_row ? run_row : save_row_of(*screen, save_all_extra_rows());
        EXPECT_EQ(row != nullptr, saved_by_own_save_only.count(m.window) == 0)
            << (row ? "its save row is there: take it off saved_by_own_save_only"
                    : "a changeable screen that neither the run nor the save-all writes");
        if (!run_row) continue;
        EXPECT_NE(input_report_row_of(m), nullptr) << "a screen of the run without its input report";
        part_open = open_before;
        part_open[*screen] = true;
        EXPECT_FALSE(no_input_form_open()) << "the Date of Run does not wait for a screen of the run";
    }
    part_open = open_before;
}

TEST(ScreenModules, EachChangeableScreenHasAWriterAndEachHelpKeyAContext) {
    for (const ScreenModule& m : screen_modules()) {
        SCOPED_TRACE(m.window);
        const std::string key = help_key_of(m.window) ? help_key_of(m.window) : "";
        EXPECT_TRUE(help_context_of_key(key).has_value()) << "Help would give the general topic";
        const std::optional<Screen> screen = screen_of(m.window);
        // A screen not built yet brings only its checks.
        if (!m.open && !m.grid_screen && !m.writer && !m.checks.empty()) continue;
        if (!screen || !screen_info(*screen).has_changed_flag) {
            EXPECT_FALSE(m.writer) << "a writer for a window that keeps no changes";
            continue;
        }
        EXPECT_EQ(static_cast<bool>(m.writer), writer_not_built.count(m.window) == 0)
            << (m.writer ? "its writer is built: take it off writer_not_built" : "a changeable screen needs a writer");
    }
}

TEST(ScreenModules, EachOpenerIsReachedByAMenuItemOfItsWindow) {
    for (const ScreenModule& m : screen_modules()) {
        SCOPED_TRACE(m.window);
        if (!m.open) continue;
        EXPECT_TRUE(menu_reaches(m.window) || reached_otherwise.count(m.window)) << "nothing shows it";
    }
}

TEST(ScreenModules, Part1ScreensBringTheirRebuildOnlyWithTheirPart) {
    for (const ScreenModule& m : screen_modules()) {
        SCOPED_TRACE(m.window);
        if (m.rebuild) { ASSERT_TRUE(m.part1.has_value()); }
        if (m.part1) { EXPECT_EQ(screen_info(part1_screen(*m.part1)).name, m.window); }
    }
}

TEST(ScreenModules, InstallingTheListRegistersEveryOpenerAndWriter) {
    clear_screen_modules();
    install_screens();
    for (const ScreenModule& m : screen_modules()) {
        SCOPED_TRACE(m.window);
        EXPECT_EQ(is_window_registered(m.window), static_cast<bool>(m.open));
        if (auto screen = screen_of(m.window)) { EXPECT_EQ(has_screen_writer(*screen), static_cast<bool>(m.writer)); }
        for (const auto& [slot, closer] : m.closers) EXPECT_TRUE(is_registered(slot)) << slot_name(slot);
    }
    clear_screen_modules();
}

// ---- The program's own windows ----------------------------------------------------

// The main window as the program builds it, every module installed, on a
// scenario with three Part 1A bonds.
class ProgramWindows : public test_rig::BondRig {
protected:
    void SetUp() override {
        BondRig::SetUp();
        clear_screen_modules();
        set_menu_enabler(nullptr);
        help::stand_in().clear();
        scenario_folders[0] = "ALM00";
        scenario_names[0] = "Default";
        scenario_names[1] = "Bonds";
        last_scenario_index = 1;
        std::filesystem::create_directory(dir / "ALM00");
        scenario_file("frbonds.dat", test_rig::frbonds(test_rig::three_bonds()));
        // What the run's rebuild of the closed Part 1C screen reads.
        scenario_file("vrbonds.dat", "0\r\n 0 \r\n");
        for (const char* name : {"index.dat", "finance.dat", "fmvinc.dat"})
            scenario_file(name, testing::valid_scenario().at(name));
        library::set_loader(&loader);
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        build_main_menu(main->menu(), bank_edition);
        install_screens();
        install_main_window_commands(*main);
        main->show();
    }
    void TearDown() override {
        // The dialogs and the bond screen outlive a test: drop them before the
        // main window they hang under.
        destroy_scenario_dialogs();
        if (FixedRateBonds* s = part1a_screen(); s && s->is_open()) {
            user.answer(dialogs::Answer::No);  // where it holds changes
            s->close();
            user.take_back_unused_answers();
        }
        main.reset();
        library::set_loader(nullptr);
        help::stand_in().clear();
        BondRig::TearDown();
    }

    forms::MenuItem& item(const char* name) { return main->menu().item(name); }
    int help_context_now() {
        help::stand_in().clear();
        EXPECT_TRUE(main->get<forms::ThreeDButton>("help_icon").user_click());
        return help::stand_in().calls().empty() ? -1 : help::stand_in().calls().back().context;
    }
    FixedRateBonds& open_part1a() {
        EXPECT_TRUE(item("enter_part1a").user_click());
        FixedRateBonds* s = part1a_screen();
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s && s->is_open());
        return *s;
    }

    std::unique_ptr<forms::Form> main;
    library::FakeLoader loader;
};

TEST_F(ProgramWindows, HelpFromEachWindowOpensItsOwnTopic) {
    FixedRateBonds& bonds = open_part1a();
    EXPECT_EQ(main->active_child(), &bonds.form());
    EXPECT_EQ(help_context_now(), 110);

    struct Dialog {
        const char* item;
        const char* window;
        int context;
    };
    for (const Dialog& d : {Dialog{"new", "NewScenario", 20}, Dialog{"open", "OpenScenario", 30},
                            Dialog{"delete", "DeleteScenario", 50}}) {
        SCOPED_TRACE(d.window);
        ASSERT_TRUE(item(d.item).user_click());
        ASSERT_NE(main->active_child(), nullptr);
        EXPECT_EQ(main->active_child()->name(), d.window);
        EXPECT_EQ(help_context_now(), d.context);
        main->active_child()->unload();
    }
}

TEST_F(ProgramWindows, TheBackupAndWorkbookItemsShowTheirFolderPickerScreens) {
    struct Item {
        const char* item;
        const char* window;
        const char* caption;
    };
    for (const Item& i : {Item{"back_up", "Backup", "Backup Scenario"}, Item{"Backup_Graphs", "BackupGraphs", "Backup Graphs"},
                          Item{"Restore_Graphs", "RestoreGraphs", "Restore Graphs"}}) {
        SCOPED_TRACE(i.window);
        ASSERT_TRUE(item(i.item).user_click());
        ASSERT_NE(main->active_child(), nullptr);
        EXPECT_EQ(main->active_child()->name(), i.window);
        EXPECT_EQ(main->active_child()->caption(), i.caption);
        main->active_child()->unload();
    }
    destroy_picker_screens();
}

TEST_F(ProgramWindows, APart1ScreenHoldsBackDateOfRunPart4And5CWhileItIsOpen) {
    const char* held[] = {"enter_date_of_run", "enter_part4", "enter_part5c"};
    for (const char* name : held) EXPECT_TRUE(item(name).enabled()) << name;
    FixedRateBonds& bonds = open_part1a();
    for (const char* name : held) EXPECT_FALSE(item(name).enabled()) << name;
    EXPECT_TRUE(item("enter_part1b").enabled());
    ASSERT_TRUE(bonds.close());
    for (const char* name : held) EXPECT_TRUE(item(name).enabled()) << name;
}

TEST_F(ProgramWindows, AnalyzeWithAChangedScreenThatHasNoWriterStopsNamingIt) {
    loader.add(engine_library, engine_entry, [](std::string*) { ADD_FAILURE() << "the engine ran"; });
    std::filesystem::create_directory(dir / "temp");
    open_part1a();
    register_screen_writer(Screen::Fixed_Rate_Bonds, nullptr);
    part1a_screen()->grid().user_enter(part1a_col::issuer, 1, "Changed");
    ASSERT_TRUE(part_changed[Screen::Fixed_Rate_Bonds]);
    const std::string before = scenario_bytes("frbonds.dat");
    user.answer_when(missing_writer_message("Part 1A"), dialogs::Answer::OK);
    ASSERT_TRUE(item("analysis").user_click());
    EXPECT_TRUE(loader.calls().empty());
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_TRUE(part_changed[Screen::Fixed_Rate_Bonds]);
    EXPECT_EQ(scenario_bytes("frbonds.dat"), before);
}

// The run's copy holds what the screen shows, not what was last saved; the
// scenario's own file waits for the screen's Save.
TEST_F(ProgramWindows, AnalyzeWithPart1AChanged_TheEngineReadsTheEditsAndTheScenarioKeepsItsFile) {
    // A scenario the cross checks pass, on the rig's statement date, whose
    // statement still balances once the writer has put the bonds' par on
    // lines 48 and 50 and summed it again.
    for (const auto& [name, bytes] : testing::valid_scenario())
        if (name != "almdates.dat" && name != "financex.ttl") scenario_file(name, bytes);
    scenario_file("finance.dat", testing::finance_file({{2, 1308}, {48, 1000}, {50, 100}, {80, 2408}, {98, 68},
                                                        {99, 68}, {100, 68}, {101, 68}, {102, 68}, {103, 68},
                                                        {104, 408}, {105, 2000}}));
    // Callable bonds need a current market rate on their line.
    std::string fmvinc;
    for (int r = 1; r <= 88; ++r)
        fmvinc += r >= 44 && r <= 50 ? " 5  5  1  5  0  0  0  0  0  0  0 \r\n" : " 0  0  0  0  0  0  0  0  0  0  0 \r\n";
    scenario_file("fmvinc.dat", fmvinc);
    std::string staged;
    loader.add(engine_library, engine_entry, [&](std::string*) {
        staged = dir.read("frbonds.dat");
        dir.write("almexec.rpt", "report\r\n");
    });
    FixedRateBonds& bonds = open_part1a();
    bonds.grid().user_enter(part1a_col::issuer, 1, "Edited Before The Run");
    ASSERT_TRUE(bonds.changed());
    const std::string before = scenario_bytes("frbonds.dat");
    user.answer_when("differs by 15% or more", dialogs::Answer::OK);

    ASSERT_TRUE(item("analysis").user_click());
    ASSERT_EQ(loader.calls().size(), 1u) << "the engine did not run";
    EXPECT_NE(staged.find("Edited Before The Run"), std::string::npos) << staged;
    EXPECT_EQ(scenario_bytes("frbonds.dat"), before);
    EXPECT_TRUE(bonds.changed());
}

TEST_F(ProgramWindows, AnalyzeOverAFailingPart1ABondStopsBeforeTheEngineAndTouchesOnlyTheCopies) {
    loader.add(engine_library, engine_entry, [](std::string*) { ADD_FAILURE() << "the engine ran"; });
    std::filesystem::create_directory(dir / "temp");
    for (const auto& [name, bytes] : testing::valid_scenario()) scenario_file(name, bytes);
    test_rig::Bond matured;  // June 2010, before the statement date of December 2024
    matured.id = "MATURED";
    scenario_file("frbonds.dat", test_rig::frbonds({matured}));
    // Certificates that agree with Part 3, and the statement as the run's
    // rebuild of the closed screen's lines leaves it.
    scenario_file("finance.dat", testing::finance_file({{98, 68}, {99, 68}, {100, 68}, {101, 68}, {102, 68},
                                                        {103, 68}, {104, 408}}));
    rebuild_totals_closed_pt_1();
    const auto folder = [&](const std::filesystem::path& p) {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(p))
            if (e.is_regular_file()) out[e.path().filename().string()] = test::read_bytes(e.path());
        return out;
    };
    const auto before = folder(dir / "ALM01");

    user.answer_when("Balancing Account on Line 77", dialogs::Answer::Yes);
    user.answer_when("In Part 1A, the Bond with ID: MATURED", dialogs::Answer::No);
    ASSERT_TRUE(item("analysis").user_click());
    EXPECT_TRUE(loader.calls().empty());
    ASSERT_EQ(user.boxes().size(), 2u);
    EXPECT_NE(user.boxes()[1].box.text.find("Has a maturity date before the Financial Statement Date."),
              std::string::npos);
    EXPECT_EQ(folder(dir / "ALM01"), before);
    EXPECT_EQ(folder(dir.path()).count("frbonds.dat"), 1u) << "the check read the staged copy";
}

TEST_F(ProgramWindows, SaveOfAScreenThatHasNoWriterSaysSoAndKeepsTheEdits) {
    FixedRateBonds& bonds = open_part1a();
    register_screen_writer(Screen::Fixed_Rate_Bonds, nullptr);
    part1a_screen()->grid().user_enter(part1a_col::issuer, 1, "Changed");
    const std::string before = scenario_bytes("frbonds.dat");
    user.answer_when(missing_writer_message("PART 1A - FIXED-RATE BONDS & CDs"), dialogs::Answer::OK);
    EXPECT_TRUE(bonds.button(ButtonRole::Save).user_click());
    EXPECT_TRUE(bonds.changed());
    EXPECT_EQ(scenario_bytes("frbonds.dat"), before);
}

TEST_F(ProgramWindows, Part1A_ANewStepBondSavedWithItsScheduleIsThereAfterAReopenAndFeedsItsLine) {
    namespace p1a = part1a_col;
    scenario_file("finance.dat", test_rig::finance_file());
    scenario_file("fmvinc.dat", test_rig::fmvinc_file());
    FixedRateBonds& bonds = open_part1a();
    grid::Sheet& g = bonds.grid();
    ASSERT_TRUE(bonds.button(ButtonRole::AddRow).user_click());
    const int r = 4;
    g.user_enter(p1a::id, r, "NEW0001");
    g.user_enter(p1a::issuer, r, "New Bank");
    g.user_pick(p1a::line, r, 0);  // line 48
    g.user_enter(p1a::par, r, "250");
    g.user_enter(p1a::book, r, "250");
    g.user_enter(p1a::maturity, r, "06-30-12");
    g.user_enter(p1a::coupon, r, "4");
    g.user_enter(p1a::yield, r, "4");
    g.user_pick(p1a::interest_paid, r, 1);
    g.user_pick(p1a::callable, r, 0);   // "Y"
    g.user_pick(p1a::call_type, r, 6);  // Step Up w/Qtrly Calls
    g.user_enter(p1a::first_call, r, "06-30-07");

    // The schedule, typed into the step-up table the row's button opens.
    g.user_click(p1a::step_table, r);
    Stepup* table = stepup_window();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(main->active_child(), &table->form());
    ASSERT_TRUE(table->number_of_stepups().set_focus());
    table->number_of_stepups().user_enter("2");
    table->number_of_stepups().user_key_down(forms::keys::Return);  // Enter: on to the grid
    table->grid().user_enter(1, 1, "06-30-06");
    table->grid().user_enter(2, 1, "4.5");
    table->grid().user_enter(3, 1, "4.5");
    table->grid().user_enter(1, 2, "06-30-08");
    table->grid().user_enter(2, 2, "5");
    table->grid().user_enter(3, 2, "5");
    ASSERT_TRUE(table->cmdSDF().user_click());
    ASSERT_TRUE(table->cmdOK().user_click());
    EXPECT_EQ(stepup_window(), nullptr);
    EXPECT_EQ(g.cell(p1a::step_table, r).button_text(), "YES");

    user.answer_when("differs by 15% or more", dialogs::Answer::OK);  // two of the stored bonds
    ASSERT_TRUE(bonds.button(ButtonRole::Save).user_click());
    EXPECT_FALSE(bonds.changed());
    const std::string file = scenario_bytes("frbonds.dat");
    EXPECT_NE(file.find("  NEW0001      New Bank                   48  250 250  6   30   12  4 4  "), std::string::npos)
        << file;
    EXPECT_NE(file.find(" 2 \r\n 6  30  6  4.5  4.5 \r\n 6  30  8  5  5 \r\n"), std::string::npos) << file;
    EXPECT_EQ(test_rig::line_of(scenario_bytes("finance.dat"), 48), " 1250 ");

    ASSERT_TRUE(bonds.button(ButtonRole::Close).user_click());
    FixedRateBonds& again = open_part1a();
    EXPECT_EQ(again.row_count(), 4);
    EXPECT_EQ(again.grid().text(p1a::id, r), "NEW0001     ");
    EXPECT_EQ(schedule_of_row(r).count, 2);
    EXPECT_FLOAT_EQ(schedule_of_row(r).yield[1], 4.5f);
}

}  // namespace
}  // namespace tessaly::alm
