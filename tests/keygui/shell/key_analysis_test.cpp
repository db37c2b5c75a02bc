// Ostrina's analysis run over a program folder of its own and a fake
// key-ratio engine that records what it finds staged: which screens reach
// the engine and how, what keydata ends with, and that a run that cannot go
// on (no engine, an unbalanced column, a refused writer, the other program
// at work) leaves both folders as they were.
#include "keygui/analysis/key_analysis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "common/data_files.h"
#include "common/work_lock.h"
#include "keygui/core/key_commands.h"
#include "keygui/core/screen_module.h"
#include "keygui/entry/key_financial_data.h"
#include "keygui/shell/main_menu.h"
#include "platform/dialogs/dialogs.h"
#include "platform/forms/forms.h"
#include "platform/library/library.h"
#include "platform/runtime/textfile.h"
#include "tests/support/other_process_lock.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;

// Maps each file's relative path to its bytes, so comparing two trees finds files that were added,
// removed or altered. Folders are not listed, so an empty one makes no difference.
Tree tree_of(const fs::path& root) {
    Tree out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = test::read_bytes(e.path());
    return out;
}

// keyfinc.dat with total assets against total liabilities of each column
// as given (balanced elsewhere).
std::string keyfinc_bytes(const std::map<int, std::pair<Single, Single>>& unbalanced = {}) {
    KeyFinancialData d;
    // 100 of cash against 100 of share drafts balances every column. An entry such as {2, {1000,
    // 999}} then replaces both figures of column 2 and leaves it off by one.
    for (int c = 1; c <= key_financial_columns; ++c) {
        d.value(kf_row::cash, c) = 100;
        d.value(kf_row::share_drafts, c) = 100;
    }
    for (const auto& [c, totals] : unbalanced) {
        d.value(kf_row::cash, c) = totals.first;
        d.value(kf_row::share_drafts, c) = totals.second;
    }
    // The totals are worked out after the last figure is set, since they would otherwise miss the
    // replaced columns.
    compute_key_financial_totals(d);
    // Written under the program folder, so that folder must be set before this is called. The
    // scratch file is removed again below to keep it out of the trees the tests compare.
    rt::TextWriter out(common::program_folder + "/scratch.dat");
    write_keyfinc(out, d);
    out.close();
    std::string bytes = test::read_bytes(common::program_folder + "/scratch.dat");
    fs::remove(common::program_folder + "/scratch.dat");
    return bytes;
}

const std::filesystem::path analysis_shipped_keydata =
    std::filesystem::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program" / "keydata";

class KeyAnalysisRun : public ::testing::Test {
protected:
    // Texts that differ from what the open screens write, so a test can tell from the staged bytes
    // whether the engine was given the saved file or the unsaved edits.
    const std::string saved_rates = " 5 \r\n 4.5 \r\n";
    const std::string saved_ytd = test::read_bytes(analysis_shipped_keydata / "ytdinc.dat");
    const std::string saved_titles = test::read_bytes(analysis_shipped_keydata / "kr1rowt.ttl");

    void SetUp() override {
        forms::app().reset();
        // The folder and the data location come first: keyfinc_bytes below writes its scratch file
        // under the program folder.
        common::program_folder = dir.path().string();
        common::data_location = key_data_location;
        user.install();
        library::set_loader(&fake);
        dir.write("keydata/keyfinc.dat", keyfinc_bytes());
        // Saved files the engine reads, each as its reader reads it.
        dir.write("keydata/keygrwth.dat", saved_rates);
        dir.write("keydata/ytdinc.dat", saved_ytd);
        dir.write("keydata/kr1rowt.ttl", saved_titles);
        dir.write("keydata/krpage1.rpt", "previous report\r\n");
        dir.write("keydata/krinput.grf", "previous chart\r\n");
        // Left in the working folder by an earlier run.
        dir.write("donekey.rpt", "done\r\n");
        dir.write("notes.dat", "stale notes\r\n");
        dir.write("krpage2.rpt", "stale report\r\n");
        dir.write("ident.dat", "Sample\r\n");
        fake.add(key_engine_library, key_engine_entry, [this](std::string*) {
            ++engine_calls;
            // What is staged is recorded before the outputs are written. In the other order, the
            // donekey.rpt written here would hide whether the one from the earlier run had been
            // cleared away. The marker keeps a missing file apart from an empty one.
            for (const char* name : {"keygrwth.dat", "ytdinc.dat", "notes.dat", "krpage2.rpt", "donekey.rpt", "kr1rowt.ttl",
                                     "histprt.dat"})
                staged[name] = fs::exists(dir / name) ? dir.read(name) : "<none>";
            for (const char* name : {"krpage1.rpt", "krinput.grf", "keyratio.xrpt", "donekey.rpt"})
                dir.write(name, std::string("new ") + name + "\r\n");
            // The failure is set only now, after the engine's own files are written, so the count
            // starts with the writes that follow the engine. Zero sets none.
            if (fail_output_write > 0) rt::fail_nth_write_for_tests(fail_output_write);
        });
    }
    void TearDown() override {
        // The write failure and the loader are kept outside the fixture. Both are reset so that no
        // later test meets the failure or a loader that went with this object.
        rt::fail_nth_write_for_tests(0);
        library::set_loader(nullptr);
        forms::app().reset();
    }
    // A screen that is open and changed, whose run writer writes `bytes`.
    static void open_changed(KeyWindow w, const std::string& bytes, Integer refuse = 0) {
        KeyScreenModule m;
        m.window = w;
        m.open = [] {};
        // The text and the status are captured by value, because the module keeps the writer after
        // this helper has returned. The file lands wherever the data location points when the run
        // calls it. A refusal is reported after the bytes are written, so a refused file exists
        // all the same.
        m.run_writer = [bytes, refuse](const std::string& name, Integer& status) {
            rt::TextWriter out = common::open_data_file_out(name);
            out.write_bytes(bytes);
            out.close();
            if (refuse) status = refuse;
        };
        install_key_screen_module(m);
        part_open[w] = true;
        part_changed[w] = true;
    }

public:
    // Public because the cases' arrange functions reach dir and fake through a KeyAnalysisRun&,
    // which a derived test class may not do with protected members.
    test::TempDir dir;
    dialogs::ScriptedUser user;
    library::FakeLoader fake;
    int engine_calls = 0;
    // Number of the write after the engine call that is to fail, counted from 1. Zero lets them
    // all succeed.
    int fail_output_write = 0;
    std::map<std::string, std::string> staged;
};

// Two screens are open and changed, but they are treated differently: the growth rates are staged
// as edited, while the year-to-date income comes from keydata as saved.
TEST_F(KeyAnalysisRun, ABalancedRunStagesTheOpenScreensEditsCallsTheEngineOnceAndCollectsIntoKeydata) {
    open_changed(KeyWindow::Key_growth, "unsaved rates\r\n");
    // Part 2's edits never reach the engine: it reads the saved file.
    open_changed(KeyWindow::YTDIncome, "unsaved ytd\r\n");
    const Tree keydata_before = tree_of(dir / "keydata");

    run_key_analysis();

    EXPECT_TRUE(user.boxes().empty()) << user.texts()[0];
    EXPECT_EQ(engine_calls, 1);
    EXPECT_EQ(staged["keygrwth.dat"], "unsaved rates\r\n");
    EXPECT_EQ(staged["ytdinc.dat"], saved_ytd);
    EXPECT_EQ(staged["kr1rowt.ttl"], saved_titles);
    EXPECT_EQ(staged["notes.dat"], "<none>") << "only notes saved in keydata reach the engine";
    EXPECT_EQ(staged["krpage2.rpt"], "<none>");
    EXPECT_EQ(staged["donekey.rpt"], "<none>");
    // The staged input stays in the working folder after the run. Only the outputs go to keydata.
    EXPECT_EQ(dir.read("keygrwth.dat"), "unsaved rates\r\n");

    // Expects the old tree plus the four outputs: two replace the previous report and chart, two
    // are new. Comparing whole trees also catches an unsaved edit or any extra file that reached
    // keydata.
    Tree expected = keydata_before;
    expected["krpage1.rpt"] = "new krpage1.rpt\r\n";
    expected["krinput.grf"] = "new krinput.grf\r\n";
    expected["keyratio.xrpt"] = "new keyratio.xrpt\r\n";
    expected["donekey.rpt"] = "new donekey.rpt\r\n";
    EXPECT_EQ(tree_of(dir / "keydata"), expected) << "the saved inputs keep their bytes";
    // The edits went to the engine but were not saved, so the screen must still count as changed.
    EXPECT_TRUE(part_changed[KeyWindow::Key_growth]);
    EXPECT_FALSE(fs::exists(dir / common::work_lock_file_name));
}

TEST_F(KeyAnalysisRun, ACopyAnEarlierRunLeftOfAFileKeydataNoLongerHoldsNeverReachesTheEngine) {
    dir.write("histprt.dat", "1\r\n");  // staged by an earlier run; keydata has none now
    run_key_analysis();
    EXPECT_EQ(engine_calls, 1);
    EXPECT_EQ(staged["histprt.dat"], "<none>");
}

TEST_F(KeyAnalysisRun, AFailedCopyOfTheSecondOutputLeavesKeydataWithThePreviousOutputs) {
    // The second write fails when the first output has already been copied. The unchanged tree
    // shows that even the first one does not take the place of its predecessor unless all of them
    // can be copied.
    fail_output_write = 2;
    const Tree keydata_before = tree_of(dir / "keydata");
    user.answer(dialogs::Answer::OK);

    run_key_analysis();

    EXPECT_EQ(engine_calls, 1);
    EXPECT_EQ(tree_of(dir / "keydata"), keydata_before);
    ASSERT_EQ(user.boxes().size(), 1u);
    // rfind with position 0 can match only at the very start, so a result of 0 means the message
    // begins with this text.
    EXPECT_EQ(user.boxes()[0].box.text.rfind(key_outputs_not_copied_message, 0), 0u) << user.boxes()[0].box.text;
    EXPECT_NE(user.boxes()[0].box.text.find("keydata keeps the outputs of its previous run."), std::string::npos);
}

TEST_F(KeyAnalysisRun, RunsThatCannotGoOnLeaveBothFoldersAsTheyWere) {
    struct Case {
        const char* name;
        std::function<void(KeyAnalysisRun&)> arrange;
        std::vector<std::string> told;  // the start of each message, in order
    };
    // The cases build on one another. The unbalanced file of the first is still there in the
    // second, whose single message shows that a missing writer stops the run before the balance is
    // checked. In the last, keyfinc.dat is still gone, yet only the engine is reported.
    const std::vector<Case> cases{
        {"keyfinc.dat unbalanced in columns 2 and 5",
         [](KeyAnalysisRun& t) { t.dir.write("keydata/keyfinc.dat", keyfinc_bytes({{5, {10, 20}}, {2, {1000, 999}}})); },
         {"               - DATA ERROR -\n\n Key Ratios Financial Data  - Column 2\n",
          "               - DATA ERROR -\n\n Key Ratios Financial Data  - Column 5\n"}},
        {"an open, changed screen without a writer",
         [](KeyAnalysisRun&) {
             part_open[KeyWindow::HistoricalALM] = true;
             part_changed[KeyWindow::HistoricalALM] = true;
         },
         {std::string(key_missing_writer_message) + "HistoricalALM"}},
        {"keydata without keyfinc.dat", [](KeyAnalysisRun& t) { fs::remove(t.dir / "keydata/keyfinc.dat"); },
         {"The analysis cannot be run: the file keyfinc.dat in keydata cannot be read."}},
        // Last: the engine is gone for good.
        {"no engine",
         [](KeyAnalysisRun& t) {
             library::FakeLoader none;
             // Assigned into the same object, so the loader address the library holds stays valid
             // while its engine entry disappears.
             t.fake = none;
         },
         {key_engine_missing_message}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh user for each case, so the boxes are counted from zero and the answers queued
        // for one case cannot serve the next.
        dialogs::ScriptedUser u;
        u.install();
        for (size_t i = 0; i < c.told.size(); ++i) u.answer(dialogs::Answer::OK);
        c.arrange(*this);
        // Taken after the case is arranged, so the comparison shows only what the run itself did
        // to the program folder, keydata included.
        const Tree before = tree_of(dir.path());
        forms::app().reset();

        run_key_analysis();

        EXPECT_EQ(engine_calls, 0);
        EXPECT_EQ(tree_of(dir.path()), before);
        ASSERT_EQ(u.boxes().size(), c.told.size());
        for (size_t i = 0; i < c.told.size(); ++i) EXPECT_EQ(u.boxes()[i].box.text.rfind(c.told[i], 0), 0u) << u.boxes()[i].box.text;
        EXPECT_EQ(u.boxes()[0].shown_title, "CU/Tessaly");
        // Without this, the open and changed part of the second case would stop the later cases
        // with the message about its missing writer.
        part_open.clear();
        part_changed.clear();
    }
}

TEST_F(KeyAnalysisRun, WithoutTheEngine_TheLoadersMessageIsShown) {
    library::FakeLoader none;
    library::set_loader(&none);
    user.answer(dialogs::Answer::OK);
    run_key_analysis();
    ASSERT_EQ(user.boxes().size(), 1u);
    // The expected reason is asked of the same loader, so the test fixes how the two texts are
    // joined without repeating the loader's wording.
    EXPECT_EQ(user.boxes()[0].box.text,
              std::string(key_engine_missing_message) + "\n" + none.probe(key_engine_library, key_engine_entry).message);
}

TEST_F(KeyAnalysisRun, ARefusedPartOneWriteStopsAfterTheOtherScreensWereWrittenIntoTheWorkingFolder) {
    // The refusal of Part 1 ends the run without a message from the run itself, but only after the
    // growth rates were written as well. donekey.rpt is still the old one, so the working folder
    // is not cleared before the writers have succeeded.
    open_changed(KeyWindow::Key_financial, "refused\r\n", -1);
    open_changed(KeyWindow::Key_growth, "unsaved rates\r\n");
    const Tree keydata_before = tree_of(dir / "keydata");

    run_key_analysis();

    EXPECT_EQ(engine_calls, 0);
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(dir.read("keygrwth.dat"), "unsaved rates\r\n");
    EXPECT_EQ(dir.read("donekey.rpt"), "done\r\n");
    EXPECT_EQ(tree_of(dir / "keydata"), keydata_before);
    EXPECT_EQ(common::data_location, key_data_location);
}

TEST_F(KeyAnalysisRun, WritersRunInTheRunsOrderUnderTheWorkingFolder) {
    std::vector<std::string> order;
    // The modules are installed in the reverse of the expected order, so the sequence recorded
    // below cannot come from the order of installation.
    for (KeyWindow w : {KeyWindow::HistoricalALM, KeyWindow::Key_ratios, KeyWindow::Key_growth, KeyWindow::Key_financial}) {
        KeyScreenModule m;
        m.window = w;
        m.open = [] {};
        m.run_writer = [&order](const std::string& name, Integer& status) {
            // Records the file, the folder in force and, with an exclamation mark, a status that
            // was already non-zero on entry. keyfinc.dat sets -1, and keypeer.dat is the one that
            // is handed it.
            order.push_back(name + "@" + common::data_location + (status ? "!" : ""));
            if (name == "keyfinc.dat") status = -1;
        };
        install_key_screen_module(m);
        part_open[w] = part_changed[w] = true;
    }
    Integer status = 0;
    save_changed_for_key_run(status);
    // The refusal from the first writer is still there after the three that follow, so a later
    // success does not cover it up.
    EXPECT_EQ(status, -1);
    // Part 6 and Part 5 take no status: they are handed one of their own.
    EXPECT_EQ(order, (std::vector<std::string>{"keyfinc.dat@temp", "keygrwth.dat@temp", "keypeer.dat@temp!",
                                               "histalm.dat@temp"}));
    EXPECT_EQ(common::data_location, key_data_location);
}

TEST_F(KeyAnalysisRun, WhileTheOtherProgramWorksInTheFolderNothingIsTouched) {
    test::OtherProcessHoldsLock other(rt::join(common::program_folder, common::work_lock_file_name));
    // Taken after the lock is held, because the lock file itself lies in the program folder and
    // would otherwise show as a difference.
    const Tree before = tree_of(dir.path());
    user.answer(dialogs::Answer::OK);
    run_key_analysis();
    EXPECT_EQ(engine_calls, 0);
    EXPECT_EQ(user.texts(), std::vector<std::string>{common::work_lock_busy_message});
    EXPECT_EQ(tree_of(dir.path()), before);
}

TEST_F(KeyAnalysisRun, TheAnalyzeMenuRunsIt) {
    // The menu is built into a bare form, so this checks the link from the menu item through the
    // whole run to the report that lands in keydata.
    forms::Form main("mainkr", forms::FormKind::MdiMain);
    build_key_main_menu(main.menu());
    ASSERT_TRUE(main.menu().item("analysis").user_click());
    EXPECT_EQ(engine_calls, 1);
    EXPECT_EQ(dir.read("keydata/krpage1.rpt"), "new krpage1.rpt\r\n");
}

}  // namespace
}  // namespace tessaly::key
