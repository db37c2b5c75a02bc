// Saves of several files killed at every file they put in place or remove:
// after the next start every file of the unit is old, or every one is new.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "almgui/holdings/holdings_writer.h"
#include "almgui/scenarios/open_scenario.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/shell/analysis_rig.h"

namespace tessaly::alm {
namespace {

using testing::AnalysisRig;

const std::vector<std::string> outputs = {"almexec.rpt", "income.grf", "niichg.xgrf", "plan.bud", "cashflow.rpt"};

class KilledRun : public AnalysisRig {
protected:
    void SetUp() override {
        AnalysisRig::SetUp();
        program("IDENT.DAT", "Sample Credit Union\r\n");
        for (const std::string& name : outputs) scenario(name, "previous " + name);
        loader.add(engine_library, engine_entry, [this](std::string*) {
            for (const std::string& name : outputs) program(name, "new " + name);
        });
    }
    void TearDown() override {
        rt::end_at_nth_replace_for_tests(0, {});
        AnalysisRig::TearDown();
    }

    // The run in a child ended at the nth rename or remove as a kill would
    // end it; false when the run went through first.
    bool killed_at(int n) {
        const pid_t child = ::fork();
        if (child == 0) {
            user.on_unexpected([](const std::string&) { ::_exit(30); });
            rt::end_at_nth_replace_for_tests(n, [] { ::_exit(10); });
            analysis_click();
            ::_exit(20);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 10 || WEXITSTATUS(status) == 20));
        return WEXITSTATUS(status) == 10;
    }

    // The outputs of the scenario: "previous" or "new" when all agree.
    std::string outputs_found() {
        std::set<std::string> kinds;
        for (const std::string& name : outputs) {
            const std::string bytes = test::read_bytes(dir / "ALM01" / name);
            kinds.insert(bytes.substr(0, bytes.find(' ')));
        }
        return kinds.size() == 1 ? *kinds.begin() : "mixed";
    }
};

TEST_F(KilledRun, AKillAtEveryRenameAndRemoveLeavesTheOutputsOfOneRun) {
    int tried = 0, all_old = 0, all_new = 0, mixed = 0;
    for (int n = 1; n < 400; ++n) {
        SCOPED_TRACE("killed at " + std::to_string(n));
        for (const std::string& name : outputs) scenario(name, "previous " + name);
        for (const std::string& name : outputs) std::filesystem::remove(dir / name);
        user.clear_log();
        if (!killed_at(n)) break;
        ++tried;
        // The next start: the scenario is settled, then swept.
        dialogs::ScriptedUser reopening;
        reopening.on_unexpected([](const std::string&) {});  // the box takes its default, OK
        reopening.install();
        settle_interrupted_saves((dir / "ALM01").string());
        rt::remove_stale_temporaries((dir / "ALM01").string());
        user.install();
        const std::string found = outputs_found();
        (found == "previous" ? all_old : found == "new" ? all_new : mixed)++;
        EXPECT_NE(found, "mixed");
        // Told once, naming the folder, when the opening finished the unit.
        if (!reopening.boxes().empty()) {
            ASSERT_EQ(reopening.texts().size(), 1u);
            EXPECT_NE(reopening.texts()[0].find("ALM01"), std::string::npos) << reopening.texts()[0];
            EXPECT_EQ(found, "new");
        }
        for (const auto& [name, bytes] : folder_contents(dir / "ALM01"))
            EXPECT_FALSE(name.starts_with(".~tsy.")) << name;
    }
    std::printf("run copy-back kills: %d tried, %d all old, %d all new, %d mixed\n", tried, all_old, all_new, mixed);
    EXPECT_GT(all_new, 0);
    EXPECT_EQ(mixed, 0);
}

// A holdings writer: the data file, finance.dat and fmvinc.dat as one unit.
class KilledHoldingsSave : public AnalysisRig {
protected:
    void TearDown() override {
        rt::end_at_nth_replace_for_tests(0, {});
        AnalysisRig::TearDown();
    }
    static bool save() {
        LineSums sums(1, 5);
        sums.add(3, 1000, 5.0f, 1.0f);
        return save_with_statement_lines(
            "frbonds.dat", [](rt::TextWriter& out) { out.write_line("new rows"); }, sums);
    }
    bool killed_at(int n) {
        const pid_t child = ::fork();
        if (child == 0) {
            user.on_unexpected([](const std::string&) { ::_exit(30); });
            rt::end_at_nth_replace_for_tests(n, [] { ::_exit(10); });
            ::_exit(save() ? 20 : 31);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 10 || WEXITSTATUS(status) == 20));
        return WEXITSTATUS(status) == 10;
    }
};

TEST_F(KilledHoldingsSave, AKillAtEveryRenameAndRemoveLeavesTheThreeFilesAllOldOrAllNew) {
    scenario("frbonds.dat", "old rows\r\n");
    const auto old_files = folder_contents(dir / "ALM01");
    ASSERT_TRUE(save());
    const auto new_files = folder_contents(dir / "ALM01");
    for (const char* name : {"frbonds.dat", "finance.dat", "fmvinc.dat"})
        ASSERT_NE(old_files.at(name), new_files.at(name)) << name;
    int tried = 0, all_old = 0, all_new = 0, mixed = 0;
    for (int n = 1; n < 50; ++n) {
        SCOPED_TRACE("killed at " + std::to_string(n));
        for (const auto& e : std::filesystem::directory_iterator(dir / "ALM01")) std::filesystem::remove(e.path());
        for (const auto& [name, bytes] : old_files) scenario(name, bytes);
        if (!killed_at(n)) break;
        ++tried;
        dialogs::ScriptedUser reopening;
        reopening.on_unexpected([](const std::string&) {});
        reopening.install();
        settle_interrupted_saves((dir / "ALM01").string());
        rt::remove_stale_temporaries((dir / "ALM01").string());
        user.install();
        const auto found = folder_contents(dir / "ALM01");
        const bool is_old = found == old_files, is_new = found == new_files;
        (is_old ? all_old : is_new ? all_new : mixed)++;
        EXPECT_TRUE(is_old || is_new);
    }
    std::printf("holdings writer kills: %d tried, %d all old, %d all new, %d mixed\n", tried, all_old, all_new, mixed);
    EXPECT_EQ(tried, 7);  // three renames, three old files and the intent file dropped
    EXPECT_EQ(mixed, 0);
}

}  // namespace
}  // namespace tessaly::alm
