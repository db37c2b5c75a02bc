// Start-up in its fixed order, the program-data chain, the close-all and the
// Exit command, driven headless over a program folder laid in a scratch
// folder from the shipped defaults.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_registry.h"
#include "almgui/shell/main_menu.h"
#include "almgui/scenarios/open_scenario.h"
#include "almgui/shell/program_upgrade.h"
#include "almgui/scenarios/scenario_screens.h"
#include "almgui/scenarios/scenario_store.h"
#include "almgui/shell/startup.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printers.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/textfile.h"
#include "platform/settings/settings.h"
#include "common/work_lock.h"
#include "tests/support/other_process_lock.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace tessaly;
using namespace tessaly::alm;

namespace {

const fs::path startup_defaults = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";

// A program folder laid from the shipped defaults, the program state reset,
// a scripted user and a settings store of its own.
class ShellRig : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        clear_screen_registry();
        destroy_scenario_dialogs();
        forms::app().reset();
        pdf::reset_driver();
        print::printers().clear();
        fs::copy(startup_defaults, folder.path(), fs::copy_options::recursive);
        program_folder = folder.path().string();
        store = std::make_unique<settings::IniStore>(settings_dir.path());
        settings::set_store(store.get());
        user.install();
        user.on_unexpected([](const std::string& what) { ADD_FAILURE() << what; });
        set_scenario_upgrade({});
    }
    void TearDown() override {
        destroy_scenario_dialogs();
        main.reset();
        set_caption_windows(nullptr, nullptr);
        settings::set_store(nullptr);
        clear_screen_registry();
        forms::app().reset();
    }
    void set_edition(bool bank) {
        bank_edition = bank;
        app_title = edition_title(bank);
    }
    // The main window as main.cpp makes it, shown (which runs start-up).
    void start() {
        main = std::make_unique<forms::Form>("main", forms::FormKind::MdiMain);
        build_main_menu(main->menu(), bank_edition);
        prepare_main_window(*main);
        main->show();
    }
    std::string file(const std::string& name) const { return folder.read(name); }
    void put(const std::string& name, const std::string& bytes) const { folder.write(name, bytes); }

    test::TempDir folder;
    test::TempDir settings_dir;
    std::unique_ptr<settings::IniStore> store;
    dialogs::ScriptedUser user;
    std::unique_ptr<forms::Form> main;
};

std::string log_of(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) out += std::string(l) + "\r\n";
    return out;
}

const char* const upgrade_lines[] = {
    "Checkpoint U.0 => Start Update Data",         "Checkpoint U.1 => Get Alm Dates",
    "Checkpoint U.2 => Check for Invalid Screens", "Checkpoint U.3 => 1024 to 1025",
    "Checkpoint U.4 => 1025 to 1026",              "Checkpoint U.5 => 1026 to 1027",
    "Checkpoint U.6 => End Update Data",
};

std::string normal_start_log() {
    std::string u;
    for (const char* l : upgrade_lines) u += std::string(l) + "\r\n";
    return log_of({"Checkpoint 0 => Enter Program", "Checkpoint 1 => Initialization",
                   "Checkpoint 2 => Put Bank Flag", "Checkpoint 3 => Update Program Version",
                   "Checkpoint 4 => Set Registry", "Checkpoint 5 => Initialize Printer",
                   "Checkpoint 6 => Read Ident.dat", "Checkpoint 7 => Read Scenario Data",
                   "Checkpoint 7.1 => Start Open Scenario"}) +
           u +
           log_of({"Checkpoint 7.2 => Update Data", "Checkpoint 7.3 => Current Data Version",
                   "Checkpoint 7.4 => Update Part1AH", "Checkpoint 7.5 => Init Data",
                   "Checkpoint 7.6 => Get alm Dates", "Checkpoint 7.7 => End of Open Scenario",
                   "Checkpoint 8A => Open Scenario", "Checkpoint 8B => Read ALM Dates",
                   "Checkpoint 9 => Read Alm Dates a second time", "Checkpoint 10 => Kill Temp Files",
                   "Checkpoint 11 => Program Opened"});
}

}  // namespace

TEST_F(ShellRig, NormalStart_CreditUnion_WritesEveryCheckpointAndCaptions) {
    set_edition(false);
    put("vorsklog.log", "old run\r\n");
    put("TEMP1.tmp", "x");
    put("stray.TMP", "y");
    start();
    ASSERT_FALSE(forms::app().ended());
    EXPECT_BYTES_EQ(normal_start_log(), file("vorsklog.log"));
    EXPECT_BYTES_EQ(std::string("0\r\n"), file("bank.ctl"));
    EXPECT_EQ(main->caption(), "CU/Tessaly Ver 10.2[Base Scenario]");
    ASSERT_NE(about_box(), nullptr);
    EXPECT_TRUE(about_box()->visible());
    EXPECT_EQ(about_box()->caption(), "CU/Tessaly Ver 10.2 [Base Scenario]");
    EXPECT_FALSE(fs::exists(folder / "TEMP1.tmp"));
    EXPECT_FALSE(fs::exists(folder / "stray.TMP"));
    EXPECT_EQ(settings::get_setting("ZometApps", "VORSK10", "DownloadDirectory"),
              (folder.path() / "download").string());
    EXPECT_EQ(main->left(), 0);
    EXPECT_EQ(main->width(), forms::screen().width());
    EXPECT_EQ(prepayment_mode_names[10], "(P -  10)     High");
    EXPECT_EQ(seasonality_mode_names[1], "(S -  1)      Zero Seasonality");
    EXPECT_EQ(seasonality_mode_names[25], " ");
    EXPECT_EQ(month_abbrev[12], "Dec");
    EXPECT_TRUE(user.boxes().empty());
}

// Ostrina printing in the program folder holds the work lock: its packet is
// no stray, and the sweep of the program folder waits for the next start.
TEST_F(ShellRig, StartWhileTheOtherProgramWorks_LeavesTheProgramFoldersTempFiles) {
    set_edition(false);
    put("TEMP1.tmp", "Ostrina's report packet");
    {
        test::OtherProcessHoldsLock other((folder.path() / common::work_lock_file_name).string());
        start();
        ASSERT_FALSE(forms::app().ended());
        EXPECT_EQ(file("TEMP1.tmp"), "Ostrina's report packet");
    }
}

TEST_F(ShellRig, NormalStart_Bank_WritesOneAndBankCaption) {
    set_edition(true);
    start();
    EXPECT_BYTES_EQ(std::string("1\r\n"), file("bank.ctl"));
    EXPECT_EQ(main->caption(), "BANK/Tessaly Ver 10.2T17 [Base Scenario]");
    EXPECT_EQ(about_box()->caption(), "BANK/Tessaly Ver 10.2T17 [Base Scenario]");
    EXPECT_TRUE(fs::exists(folder / "pellor102.bmp"));
    EXPECT_EQ(dialogs::default_title(), "BANK/Tessaly");
}

TEST_F(ShellRig, SplashClosesAfterFifteenSecondsOnce_AboutFromHelpStays) {
    set_edition(false);
    start();
    forms::app().advance(14999);
    EXPECT_TRUE(about_box()->loaded());
    forms::app().advance(1);
    EXPECT_FALSE(about_box()->loaded());
    EXPECT_FALSE(part_open[Screen::About]);
    ASSERT_TRUE(main->menu().item("HelpAbout").user_click());
    EXPECT_EQ(about_box()->caption(), "CU/Tessaly Ver 10.2");  // the design caption again
    forms::app().advance(60000);
    EXPECT_TRUE(about_box()->visible());
}

TEST_F(ShellRig, IdentificationLabels_AmpersandShownAndTrailingBlanksDropped) {
    set_edition(false);
    put("ident.dat", "Smith & Jones CU   \r\naddr\r\ncity\r\nzip\r\nPat Doe  \r\ntitle\r\n 555-1234 \r\nmail\r\n");
    start();
    EXPECT_EQ(main->get<forms::Label>("Label1").caption(), "Smith && Jones CU");
    EXPECT_EQ(main->get<forms::Label>("Label1").display_text(), "Smith & Jones CU");
    EXPECT_EQ(main->get<forms::Label>("Label2").caption(), "Pat Doe");
    EXPECT_EQ(main->get<forms::Label>("Label3").caption(), " 555-1234 ");
}

TEST_F(ShellRig, PdfDriver_InstalledPrinterTakesDriverInit_OtherwisePdfDriverInit) {
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        pdf::reset_driver();
        print::printers().clear();
        if (installed) print::printers().add(pdf::make_pdf_printer());
        initialise_pdf_driver();
        const auto& log = pdf::call_log();
        ASSERT_GE(log.size(), 5u);
        EXPECT_EQ(log[0].rfind(installed ? "DriverInit(\"ZOMETPDF450\")" : "PDFDriverInit(\"ZOMETPDF450\")", 0), 0u)
            << log[0];
        const std::string h = std::to_string(pdf_driver_handle);
        EXPECT_EQ(log[log.size() - 4], "SetResolution(" + h + ", 300)");
        EXPECT_EQ(log[log.size() - 3], "SetDefaultConfig(" + h + ")");
        EXPECT_EQ(log[log.size() - 2], "SetFontEmbedding(" + h + ", -1)");
        EXPECT_EQ(log[log.size() - 1], "SetDefaultConfig(" + h + ")");
    }
}

TEST_F(ShellRig, EditionMenus_AgreeWithTheMainMenuInBothEditions) {
    for (bool bank : {false, true}) {
        SCOPED_TRACE(bank);
        set_edition(bank);
        forms::MenuBar bar;
        build_main_menu(bar, bank);
        set_edition_menus(bar);
        for (const auto& e : edition_menu_items()) {
            forms::MenuItem* item = bar.find(e.name);
            if (!item) continue;  // the View Reports items come with their own menu
            EXPECT_EQ(item->caption(), e.caption) << e.name;
            const auto show = bank ? e.bank : e.credit_union;
            if (show != EditionMenuItem::Keep) { EXPECT_EQ(item->visible(), show == EditionMenuItem::Shown) << e.name; }
        }
        for (const char* hidden : {"WebDownload", "restore_ver_91t20", "restore_ver_8x", "restore_ver_7x", "restore_ver_62"})
            if (auto* item = bar.find(hidden)) { EXPECT_FALSE(item->visible()) << hidden; }
    }
}

// ---- The program-data chain ---------------------------------------------------

namespace {
std::string selection(int count, int base) {
    std::string s;
    for (int i = 1; i <= count; ++i) s += " " + std::to_string(base + i) + " \r\n";
    return s;
}
// Entries as a rewrite leaves them: what it read in print form, the zeros it
// inserted itself (-1 here) as the plain "0".
std::string entries(const std::vector<int>& values) {
    std::string s;
    for (int v : values) s += (v == -1 ? std::string("0") : " " + std::to_string(v) + " ") + "\r\n";
    return s;
}
}  // namespace

TEST_F(ShellRig, ProgramData910_ReachesTheCurrentVersionWithSelectionsRewrittenThreeTimes) {
    set_edition(false);
    put("version.ctl", "910\r\n");
    put("suptest.ctl", "0\r\n");
    put("reports.ctl", " 1 \r\n 2 \r\n");
    fs::create_directory(folder / "reports");
    for (int k = 0; k <= 2; ++k) put("reports/rports0" + std::to_string(k) + ".ctl", selection(52, 100 * k));
    start();
    ASSERT_FALSE(forms::app().ended());
    EXPECT_BYTES_EQ(std::string("1022\r\n"), file("version.ctl"));
    EXPECT_BYTES_EQ(std::string("1\r\n"), file("suptest.ctl"));
    for (int k = 0; k <= 2; ++k) {
        SCOPED_TRACE(k);
        // 930: e1..e23, 0, e24..e30, 0, e31..e50, 0, 0, e51, e52 (56 entries)
        std::vector<int> v;
        auto e = [&](int i) { return 100 * k + i; };
        for (int i = 1; i <= 23; ++i) v.push_back(e(i));
        v.push_back(0);
        for (int i = 24; i <= 30; ++i) v.push_back(e(i));
        v.push_back(0);
        for (int i = 31; i <= 50; ++i) v.push_back(e(i));
        v.push_back(0);
        v.push_back(0);
        v.push_back(e(51));
        v.push_back(e(52));
        // 1010: entry 24 moves to position 5.
        std::vector<int> w(v.begin(), v.begin() + 4);
        w.push_back(v[23]);
        w.insert(w.end(), v.begin() + 4, v.begin() + 23);
        w.insert(w.end(), v.begin() + 24, v.end());
        // 1013: a 0 at position 2.
        // The zeros of the earlier steps are read back as entries by the later
        // ones; only the last step's own zero stays plain.
        std::vector<int> x{w[0], -1};
        x.insert(x.end(), w.begin() + 1, w.end());
        ASSERT_EQ(x.size(), 57u);
        EXPECT_BYTES_EQ(entries(x), file("reports/rports0" + std::to_string(k) + ".ctl"));
        EXPECT_TRUE(fs::exists(folder / "reports" / ("rports0" + std::to_string(k) + ".tmp")));
    }
}

TEST_F(ShellRig, ProgramData1021_OnlySwitchesTheSupervisoryTestOn) {
    set_edition(false);
    put("version.ctl", "1021\r\n");
    put("suptest.ctl", "0\r\n");
    const std::string selection = file("reports/rports00.ctl");
    EXPECT_TRUE(upgrade_program_data());
    EXPECT_BYTES_EQ(std::string("1022\r\n"), file("version.ctl"));
    EXPECT_BYTES_EQ(std::string("1\r\n"), file("suptest.ctl"));
    // The shipped report selection is left as it is.
    EXPECT_BYTES_EQ(selection, file("reports/rports00.ctl"));
    EXPECT_FALSE(fs::exists(folder / "reports" / "rports00.tmp"));
}

TEST_F(ShellRig, ProgramDataUnknownVersion_ShowsMessageEndsAndKeepsFiles) {
    for (const char* version : {"1018", "1023", "800"}) {
        SCOPED_TRACE(version);
        set_edition(false);
        put("version.ctl", std::string(version) + "\r\n");
        forms::app().reset();
        user.clear_log();
        user.answer_when("The Program could not be updated to Version 10.2\nInstall the program from the CD.",
                         dialogs::Answer::OK);
        start();
        EXPECT_TRUE(forms::app().ended());
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text,
                  "The Program could not be updated to Version 10.2\nInstall the program from the CD.");
        EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
        EXPECT_BYTES_EQ(std::string(version) + "\r\n", file("version.ctl"));
        EXPECT_BYTES_EQ(log_of({"Checkpoint 0 => Enter Program", "Checkpoint 1 => Initialization",
                                "Checkpoint 2 => Put Bank Flag"}),
                        file("vorsklog.log"));
        EXPECT_EQ(main->caption(), "");  // no scenario was opened
    }
}

TEST_F(ShellRig, ProgramDataShortSelection_ChangesNoSelectionAndStopsTheStart) {
    set_edition(false);
    put("version.ctl", "1012\r\n");
    put("reports.ctl", " 1 \r\n 1 \r\n");
    fs::create_directory(folder / "reports");
    put("reports/rports00.ctl", selection(56, 0));
    put("reports/rports01.ctl", selection(20, 0));  // short: the step cannot be done
    user.answer(dialogs::Answer::OK);
    start();
    EXPECT_TRUE(forms::app().ended());
    EXPECT_BYTES_EQ(selection(56, 0), file("reports/rports00.ctl"));
    EXPECT_BYTES_EQ(std::string("1012\r\n"), file("version.ctl"));
    EXPECT_NE(user.texts().at(0).find("Install the program from the CD."), std::string::npos);
}

// A damaged scenario list is kept for whoever can mend it; the program still
// starts, on the default scenario, with every entry that can be read and every
// scenario folder the list no longer names (under its folder name).
TEST_F(ShellRig, DamagedScenarioList_IsKeptAsBadAndEveryScenarioStaysReachable) {
    set_edition(false);
    fs::create_directory(folder / "ALM07");
    put("ALM07/version.dat", " 1027 \r\n");
    const struct {
        const char* what;
        std::string bytes;
        std::string list;  // the entries after the start, as scenario.ctl holds them
    } cases[] = {
        {"fewer entries than announced", " 1 \r\n 4 \r\nOur Base\r\nALM00\r\nSample Credit Union\r\nALM01\r\n",
         " 2 \r\nOur Base\r\nALM00\r\nSample Credit Union\r\nALM01\r\nALM07\r\nALM07\r\n"},
        {"a count past the limit", " 0 \r\n 5000 \r\n",
         " 2 \r\nBase Scenario\r\nALM00\r\nALM01\r\nALM01\r\nALM07\r\nALM07\r\n"},
        {"an entry 0 whose folder is not there", " 0 \r\n 3 \r\nGone\r\nALM42\r\nQ1\r\nALM07\r\n",
         " 2 \r\nBase Scenario\r\nALM00\r\nQ1\r\nALM07\r\nALM01\r\nALM01\r\n"},
    };
    std::vector<std::string> kept;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put("scenario.ctl", c.bytes);
        user.clear_log();
        user.answer(dialogs::Answer::OK);
        forms::app().reset();
        start();
        ASSERT_FALSE(forms::app().ended());
        ASSERT_GE(user.texts().size(), 1u);
        // Each damaged start keeps its own copy: the earlier ones stay.
        const std::string bad = kept.empty() ? "scenario.ctl.bad" : "scenario.ctl.bad." + std::to_string(kept.size() + 1);
        EXPECT_NE(user.texts()[0].find("scenario.ctl is damaged"), std::string::npos) << user.texts()[0];
        EXPECT_NE(user.texts()[0].find("kept as " + bad + ","), std::string::npos) << user.texts()[0];
        kept.push_back(c.bytes);
        for (size_t i = 0; i < kept.size(); ++i)
            EXPECT_BYTES_EQ(kept[i], file(i == 0 ? "scenario.ctl.bad" : "scenario.ctl.bad." + std::to_string(i + 1)));
        EXPECT_BYTES_EQ(" 0 \r\n" + c.list, file("scenario.ctl"));
        const std::string default_name = c.list.substr(5, c.list.find('\r', 5) - 5);
        EXPECT_EQ(main->caption(), "CU/Tessaly Ver 10.2[" + default_name + "]");
        main.reset();
    }
}

// An entry whose folder is there but holds no scenario (a folder the user
// keeps beside the scenarios) is told at start and leaves the list, the
// file kept first: no road of the program reaches that folder afterwards.
TEST_F(ShellRig, EntriesWhoseFolderHoldsNoScenario_AreToldAndTakenOffTheList) {
    set_edition(false);
    put("exports/finance.dat", "an analyst's own copy\r\n");
    put("exports/notes.txt", "kept here\r\n");
    fs::copy(folder / "ALM01", folder / "ALM02", fs::copy_options::recursive);
    put("ALM03/finance.dat", "only a statement\r\n");
    const std::string listed = " 1 \r\n 4 \r\nBase Scenario\r\nALM00\r\nExports\r\nexports\r\nQ2\r\nALM02\r\n"
                               "Half\r\nALM03\r\nGone\r\nALM09\r\n";
    put("scenario.ctl", listed);
    user.answer(dialogs::Answer::OK);
    start();
    ASSERT_FALSE(forms::app().ended());
    ASSERT_EQ(user.texts().size(), 1u);
    const std::string told = user.texts()[0];
    for (const char* part : {"'Exports' in exports", "'Half' in ALM03", "no version.dat", "kept as scenario.ctl.bad"})
        EXPECT_NE(told.find(part), std::string::npos) << part << " in " << told;
    EXPECT_EQ(told.find("Q2"), std::string::npos) << told;
    EXPECT_BYTES_EQ(listed, file("scenario.ctl.bad"));
    // The current entry went: the default is opened, and an entry whose
    // folder is gone stays for its opening to tell.
    EXPECT_BYTES_EQ(std::string(" 0 \r\n 2 \r\nBase Scenario\r\nALM00\r\nQ2\r\nALM02\r\nGone\r\nALM09\r\n"),
                    file("scenario.ctl"));
    EXPECT_EQ(main->caption(), "CU/Tessaly Ver 10.2[Base Scenario]");
    EXPECT_BYTES_EQ(std::string("an analyst's own copy\r\n"), file("exports/finance.dat"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "exports"), fs::directory_iterator()), 2);
}

TEST_F(ShellRig, MissingScenarioList_StopsTheStart) {
    set_edition(false);
    fs::remove(folder / "scenario.ctl");
    user.answer(dialogs::Answer::OK);
    start();
    EXPECT_TRUE(forms::app().ended());
    EXPECT_NE(user.texts().at(0).find("scenario.ctl cannot be read"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "scenario.ctl.bad"));
}

// A save killed mid-way leaves its hidden temporary; the next start removes
// it from the program folder and the scenario, and leaves a live writer's.
TEST_F(ShellRig, Start_RemovesTheTemporariesOfKilledSavesOnly) {
    set_edition(false);
    const std::string dead = ".~tsy.finance.dat.999999999.3";
    const std::string live = ".~tsy.finance.dat." + std::to_string(::getpid()) + ".1";
    for (const std::string& where : {std::string(), std::string("ALM00/")}) {
        put(where + dead, "half a file");
        put(where + live, "being written");
    }
    start();
    ASSERT_FALSE(forms::app().ended());
    for (const char* where : {"", "ALM00"}) {
        SCOPED_TRACE(where);
        EXPECT_FALSE(fs::exists(folder / where / dead));
        EXPECT_TRUE(fs::exists(folder / where / live));
    }
}

// A save killed in a scenario other than the one opened is settled at the
// next start as well: its temporaries go, and a unit stopped in its renames
// is finished, with one message naming the folder.
TEST_F(ShellRig, Start_SettlesTheKilledSavesOfEveryListedScenario) {
    set_edition(false);
    const std::string dead = ".~tsy.finance.dat.999999999.3";
    put("ALM01/" + dead, "half a file");
    put("ALM01/a.dat", "old a\r\n");
    put("ALM01/b.dat", "old b\r\n");
    const pid_t child = ::fork();
    if (child == 0) {
        rt::end_at_nth_replace_for_tests(2, [] { ::_exit(10); });
        rt::SaveUnit unit;
        unit.add((folder / "ALM01" / "a.dat").string(), "new a\r\n");
        unit.add((folder / "ALM01" / "b.dat").string(), "new b\r\n");
        unit.commit();
        ::_exit(20);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 10);
    ASSERT_EQ(file("ALM01/b.dat"), "old b\r\n");
    user.answer(dialogs::Answer::OK);
    start();
    ASSERT_FALSE(forms::app().ended());
    ASSERT_EQ(user.texts().size(), 1u);
    EXPECT_NE(user.texts()[0].find("ALM01"), std::string::npos) << user.texts()[0];
    EXPECT_EQ(file("ALM01/a.dat"), "new a\r\n");
    EXPECT_EQ(file("ALM01/b.dat"), "new b\r\n");
    for (const auto& e : fs::directory_iterator(folder / "ALM01"))
        EXPECT_FALSE(e.path().filename().string().starts_with(".~tsy.")) << e.path();
}

// Every sync is a wait on the disk before the window shows. A start on a
// folder started before has nothing to make durable: the log is appended, and
// the edition and the download folder it stores again are already there.
TEST_F(ShellRig, RepeatedStart_AsksTheDiskForNoSync) {
    set_edition(false);
    start();
    ASSERT_FALSE(forms::app().ended());
    main.reset();
    const long syncs = rt::syncs_so_far();
    start();
    ASSERT_FALSE(forms::app().ended());
    EXPECT_EQ(rt::syncs_so_far(), syncs);
    EXPECT_BYTES_EQ(normal_start_log(), file("vorsklog.log"));
    EXPECT_BYTES_EQ(std::string("0\r\n"), file("bank.ctl"));
}
