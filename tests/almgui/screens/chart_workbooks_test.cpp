// "Select Excel Graph" as the program installs it: opened from the Present
// Results menu over the program folder's almgraphs folder, with the desktop
// opener recorded and a settings store of the test's own.
#include "tests/almgui/screens/chart_rig.h"

#include "almgui/output/chart_workbooks.h"
#include "platform/process/process.h"
#include "platform/settings/settings.h"

namespace tessaly::alm {
namespace {

// Says what the settings store held when each document was opened.
class Opener : public process::RecordingLauncher {
public:
    // One entry per open_document call, in call order, so its last entry belongs to the latest
    // press.
    std::vector<std::string> settings_at_open;
    process::Started open_document(const std::string& path) override {
        // The store is read before the call is passed on, so the entry shows what had been written
        // by the time the document was opened. The "(none)" fallback tells a value never written
        // from one that was.
        settings_at_open.push_back(settings::get_setting("ZometApps", "VORSK8", "CurrentDirectory", "(none)"));
        return process::RecordingLauncher::open_document(path);
    }
};

// The store and the launcher are installed as raw pointers to this fixture's members, so both must
// be taken out again before the members are destroyed.
class ChartWorkbooks : public ChartRig {
protected:
    void SetUp() override {
        ChartRig::SetUp();
        store = std::make_unique<settings::IniStore>(settings_dir.path());
        settings::set_store(store.get());
        process::set_launcher(&opener);
    }
    void TearDown() override {
        // The window goes first, while the launcher, the store and the rig's main window it was
        // opened from are still in place.
        destroy_chart_workbooks();
        process::set_launcher(nullptr);
        settings::set_store(nullptr);
        ChartRig::TearDown();
    }
    void workbook(const std::string& name) {
        // Creating a folder that exists does nothing, so a test may call this for as many
        // workbooks as it likes.
        std::filesystem::create_directories(dir / "almgraphs");
        dir.write("almgraphs/" + name, "workbook " + name);
    }
    GetExcelGraphs& open() {
        // The window is opened through its menu item, as a user would. A refused click is recorded
        // as a failure, but the call still goes on to return the window.
        EXPECT_TRUE(main->menu().item("ExcelGraphs").user_click());
        return chart_workbooks();
    }
    std::vector<std::string> listed(GetExcelGraphs& w) {
        std::vector<std::string> out;
        for (int i = 0; i < w.List1().list_count(); ++i) out.push_back(w.List1().list(i));
        return out;
    }
    void select(GetExcelGraphs& w, const std::string& name) {
        // A name that is not in the list selects nothing and raises no failure here, so the row
        // selected before stays the chosen one.
        for (int i = 0; i < w.List1().list_count(); ++i)
            if (w.List1().list(i) == name) w.List1().user_select(i);
    }

    test::TempDir settings_dir;
    std::unique_ptr<settings::IniStore> store;
    Opener opener;
};

TEST(ChartWorkbookLabel, ShortNamesStandBehindBlanksLongOnesDoNot) {
    struct Case {
        size_t length;
        size_t blanks;
    };
    // The counts fit two thirds of what the name lacks to 24 characters, rounded to the nearest
    // whole: 11 characters lack 13, which gives 8.67 and so 9 blanks. From 24 characters on there
    // is nothing to pad.
    for (const Case& k : {Case{0, 16}, Case{1, 15}, Case{2, 15}, Case{11, 9}, Case{24, 0}, Case{25, 0}, Case{40, 0}}) {
        SCOPED_TRACE(k.length);
        const std::string name(k.length, 'x');
        EXPECT_EQ(centred_workbook_label(name), std::string(k.blanks, ' ') + name);
    }
}

TEST_F(ChartWorkbooks, ListsTheWorkbooksAndStartOpensTheChosenOneAfterWritingTheFolder) {
    workbook("default.xls");
    workbook("a.xls");
    workbook("notes.txt");
    GetExcelGraphs& w = open();
    EXPECT_EQ(main->active_child(), &w.form());
    EXPECT_EQ(w.form().caption(), "Select Excel Graph");
    EXPECT_FALSE(w.form().max_button());
    // The text file is left out, and a.xls comes first although it was written second.
    EXPECT_EQ(listed(w), (std::vector<std::string>{"a.xls", "default.xls"}));
    // The first row is chosen on opening without a click, and the label already names it.
    EXPECT_EQ(w.List1().list_index(), 0);
    EXPECT_EQ(w.Label1().caption(), std::string(13, ' ') + "a.xls");

    select(w, "default.xls");
    EXPECT_EQ(w.Label1().caption(), std::string(9, ' ') + "default.xls");
    ASSERT_TRUE(w.Command1().user_click());
    ASSERT_EQ(opener.calls().size(), 1u);
    EXPECT_TRUE(opener.calls()[0].document);
    const std::string path = opener.calls()[0].request.arguments.at(0);
    EXPECT_TRUE(std::filesystem::path(path).is_absolute()) << path;
    // This compares the files themselves and not the spelling of the paths, and it needs both to
    // exist.
    EXPECT_TRUE(std::filesystem::equivalent(path, dir / "almgraphs" / "default.xls")) << path;
    // The value was captured inside the opener, so this proves the folder was written before the
    // document was opened and not merely by the end of the click.
    EXPECT_EQ(opener.settings_at_open, (std::vector<std::string>{program_folder}));

    // Every press writes it again.
    settings::save_setting("ZometApps", "VORSK8", "CurrentDirectory", "elsewhere");
    ASSERT_TRUE(w.Command1().user_click());
    EXPECT_EQ(opener.settings_at_open.back(), program_folder);

    // Refresh lists what was copied in from outside.
    workbook("b.xls");
    ASSERT_TRUE(w.Command4().user_click());
    EXPECT_EQ(listed(w), (std::vector<std::string>{"a.xls", "b.xls", "default.xls"}));
    EXPECT_TRUE(user.boxes().empty());
}

TEST_F(ChartWorkbooks, DeleteRefusesTheDefaultAsksForAnotherAndReportsOneAlreadyGone) {
    workbook("default.xls");
    workbook("a.xls");
    GetExcelGraphs& w = open();

    select(w, "default.xls");
    user.answer_when(cannot_delete_default_workbook, dialogs::Answer::OK);
    ASSERT_TRUE(w.Command3().user_click());
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.title, app_title);
    EXPECT_TRUE(std::filesystem::exists(dir / "almgraphs" / "default.xls"));

    select(w, "a.xls");
    // The log is emptied before each step so that the box counts below belong to that step alone.
    user.clear_log();
    user.answer_when("Are you sure you want to delete a.xls?", dialogs::Answer::No);
    ASSERT_TRUE(w.Command3().user_click());
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.buttons, dialogs::Buttons::YesNo);
    EXPECT_TRUE(std::filesystem::exists(dir / "almgraphs" / "a.xls"));

    user.clear_log();
    user.answer_when("Are you sure you want to delete a.xls?", dialogs::Answer::Yes);
    ASSERT_TRUE(w.Command3().user_click());
    EXPECT_FALSE(std::filesystem::exists(dir / "almgraphs" / "a.xls"));
    // The list is refilled after the deletion without a press of Command4, and the choice falls
    // back to the first row.
    EXPECT_EQ(listed(w), (std::vector<std::string>{"default.xls"}));
    EXPECT_EQ(w.List1().list_index(), 0);
    EXPECT_EQ(w.Label1().caption(), std::string(9, ' ') + "default.xls");

    // Deleted behind the program's back.
    workbook("c.xls");
    ASSERT_TRUE(w.Command4().user_click());
    select(w, "c.xls");
    // The file goes after the list was filled, so the window still offers a name with nothing
    // behind it.
    std::filesystem::remove(dir / "almgraphs" / "c.xls");
    user.clear_log();
    user.answer_when("Are you sure you want to delete c.xls?", dialogs::Answer::Yes);
    user.answer_when("no longer in the almgraphs folder", dialogs::Answer::OK);
    ASSERT_TRUE(w.Command3().user_click());
    // The two boxes are the question and the message that the file is gone. The stale name leaves
    // the list all the same.
    EXPECT_EQ(user.boxes().size(), 2u);
    EXPECT_EQ(listed(w), (std::vector<std::string>{"default.xls"}));
}

TEST_F(ChartWorkbooks, NoWorkbookOrNoFolderLeavesTheLabelEmptyAndTheButtonsIdle) {
    // The pass without the folder must come first, because the folder made in the second pass
    // would still be there.
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder);
        if (folder) std::filesystem::create_directories(dir / "almgraphs");
        GetExcelGraphs& w = open();
        EXPECT_EQ(w.List1().list_count(), 0);
        // The caption is truly empty here, not the 16 blanks that centred_workbook_label returns
        // for an empty name.
        EXPECT_EQ(w.Label1().caption(), "");
        ASSERT_TRUE(w.Command1().user_click());
        ASSERT_TRUE(w.Command3().user_click());
        EXPECT_TRUE(opener.calls().empty());
        EXPECT_TRUE(user.boxes().empty());
        // The fallback comes back, so Command1 without a chosen workbook does not write the folder
        // either.
        EXPECT_EQ(settings::get_setting("ZometApps", "VORSK8", "CurrentDirectory", "(none)"), "(none)");
        // Command2 unloads the window, so the second pass opens it afresh and reads the folder
        // again.
        ASSERT_TRUE(w.Command2().user_click());
        EXPECT_FALSE(w.form().loaded());
    }
}

}  // namespace
}  // namespace tessaly::alm
