#include "almgui/shell/analysis_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/application.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"
#include "common/work_lock.h"
#include "tests/almgui/shell/analysis_rig.h"
#include "tests/support/other_process_lock.h"

namespace tessaly::alm {
namespace {

using testing::AnalysisRig;
using testing::WriterLog;

forms::MousePointer pointer() { return forms::Application::instance().screen().mouse_pointer(); }

class AnalysisRun : public AnalysisRig {
protected:
    void SetUp() override {
        AnalysisRig::SetUp();
        // Leftovers of an earlier run and the institution's identification.
        program("IDENT.DAT", "Sample Credit Union\r\n");
        program("stale.dat", "from another scenario\r\n");
        program("keep.ttl", "title file the scenario lacks\r\n");
        for (const char* old : {"old.rpt", "old.grf", "old.xgrf", "old.bud"}) program(old, std::string("previous ") + old);
        scenario("earlier.rpt", "report of an earlier run\r\n");
    }

    // An engine that counts its calls, notes what it found and writes outputs.
    void install_engine(std::vector<std::string> outputs = {"almexec.rpt", "income.grf", "niichg.xgrf", "plan.bud"}) {
        loader.add(engine_library, engine_entry, [this, outputs](std::string* text) {
            EXPECT_EQ(text, nullptr);
            ++engine_calls;
            seen_at_call = folder_contents(dir.path());
            pointer_at_call = pointer();
            for (const std::string& name : outputs) program(name, "new " + name);
        });
    }

    int engine_calls = 0;
    std::map<std::string, std::string> seen_at_call;
    forms::MousePointer pointer_at_call = forms::MousePointer::Default;
};

TEST_F(AnalysisRun, NoScreenOpen_StagesScenarioCallsEngineOnceAndCopiesOutputs) {
    install_engine();
    analysis_click();

    ASSERT_EQ(engine_calls, 1);
    EXPECT_EQ(loader.calls().size(), 1u);
    EXPECT_EQ(pointer_at_call, forms::MousePointer::Hourglass);
    EXPECT_EQ(pointer(), forms::MousePointer::Default);
    EXPECT_TRUE(user.boxes().empty());

    // What the engine found in the program folder.
    EXPECT_EQ(seen_at_call.count("IDENT.DAT"), 1u) << "the identification is never deleted";
    EXPECT_EQ(seen_at_call.count("stale.dat"), 0u);
    EXPECT_EQ(seen_at_call.count("keep.ttl"), 1u) << "title files are not deleted first";
    for (const auto& [name, bytes] : testing::valid_scenario()) EXPECT_EQ(seen_at_call[name], bytes) << name;
    for (const char* old : {"old.rpt", "old.grf", "old.xgrf", "old.bud"}) EXPECT_EQ(seen_at_call.count(old), 0u) << old;

    // The outputs are in the scenario; an earlier report stays.
    const auto scen = folder_contents(dir / "ALM01");
    for (const char* out : {"almexec.rpt", "income.grf", "niichg.xgrf", "plan.bud"})
        EXPECT_EQ(scen.count(out) ? scen.at(out) : "", std::string("new ") + out) << out;
    EXPECT_EQ(scen.count("earlier.rpt"), 1u);
    EXPECT_EQ(scen.count("old.rpt"), 0u);
    EXPECT_EQ(data_location, "alm");
}

// An earlier run's copies of the scenario's files are written over: the
// engine finds each with the scenario's bytes alone, under the scenario's
// spelling, and no copy of a scenario file of another spelling stays.
TEST_F(AnalysisRun, StagingOverAnEarlierRunsCopiesLeavesTheScenariosBytesAlone) {
    program("finance.dat", std::string(20000, '9') + "\r\n");  // longer than the scenario's
    program("CERTS.DAT", "an earlier run's copy, spelt otherwise\r\n");
    program("shock.dat", "");
    install_engine();
    analysis_click();
    ASSERT_EQ(engine_calls, 1);
    EXPECT_TRUE(user.boxes().empty());
    for (const auto& [name, bytes] : testing::valid_scenario()) EXPECT_EQ(seen_at_call[name], bytes) << name;
    EXPECT_EQ(seen_at_call.count("CERTS.DAT"), 0u);
    EXPECT_EQ(seen_at_call.count("stale.dat"), 0u);
    for (const auto& [name, bytes] : seen_at_call) EXPECT_NE(name.rfind(".~", 0), 0u) << "a temporary: " << name;
}

// The staged copies are the engine's working copies of files the scenario
// keeps: they cost no sync. What the run copies into the scenario is
// scenario data and is synced.
TEST_F(AnalysisRun, StagingAsksTheDiskForNoSync_OutputsReachTheScenarioSynced) {
    long at_call = -1;
    const long before = rt::syncs_so_far();
    loader.add(engine_library, engine_entry, [&](std::string*) {
        at_call = rt::syncs_so_far();
        for (const char* name : {"almexec.rpt", "income.grf", "niichg.xgrf", "plan.bud"})
            program(name, std::string("new ") + name);
    });
    analysis_click();
    ASSERT_GE(at_call, 0) << "the engine was not called";
    EXPECT_EQ(at_call, before);
    EXPECT_GE(rt::syncs_so_far() - at_call, 4);
    EXPECT_EQ(folder_contents(dir / "ALM01").at("plan.bud"), "new plan.bud");
}

// Each copy of the run goes to a name its folder mostly lacks; the folder is
// read once for them all, so a scenario of many files costs no more passes
// over its folders than one of a few. The spellings stay the disk's own.
TEST_F(AnalysisRun, StagingAndCopyingBackReadEachFolderOnceWhateverTheFileCount) {
    const auto passes_of_a_run = [&](int extra) {
        for (int i = 0; i < extra; ++i) scenario("extra" + std::to_string(i) + ".dat", "x\r\n");
        std::vector<std::string> outputs = {"ALMEXEC.RPT", "income.grf", "niichg.xgrf", "plan.bud"};
        for (int i = 0; i < extra; ++i) outputs.push_back("more" + std::to_string(i) + ".rpt");
        long before = 0, at_call = 0;
        loader.add(engine_library, engine_entry, [&](std::string*) {
            at_call = rt::folder_passes_so_far();
            for (const std::string& name : outputs) program(name, "new " + name);
        });
        before = rt::folder_passes_so_far();
        analysis_click();
        EXPECT_TRUE(user.boxes().empty());
        return std::pair{at_call - before, rt::folder_passes_so_far() - at_call};
    };
    scenario("almexec.rpt", "an earlier run's report\r\n");
    const auto few = passes_of_a_run(0);
    const auto many = passes_of_a_run(40);
    EXPECT_EQ(few, many) << "passes to stage, passes to copy back";
    // Each of the two folders once for the check of the engine's files, once
    // for the staging and once for the copy back.
    EXPECT_LE(few.first + few.second, 6);
    const auto scen = folder_contents(dir / "ALM01");
    EXPECT_EQ(scen.at("almexec.rpt"), "new ALMEXEC.RPT") << "the scenario's own spelling is replaced";
    EXPECT_EQ(scen.count("ALMEXEC.RPT"), 0u);
    EXPECT_EQ(scen.at("more39.rpt"), "new more39.rpt");
    EXPECT_EQ(folder_contents(dir.path()).at("extra39.dat"), "x\r\n");
}

TEST_F(AnalysisRun, FailingWriters_AllStillWriteToStagedCopies_RunStopsBeforeEngine) {
    install_engine();
    WriterLog log;
    for (Screen s : {Screen::Fixed_Rate_Bonds, Screen::Financial_data, Screen::NEV_guidelines, Screen::RiskWgt}) {
        register_screen_writer(s, log.writer(s));
        open_changed(s);
    }
    log.failing[Screen::Fixed_Rate_Bonds] = true;
    log.failing[Screen::NEV_guidelines] = true;
    const auto scenario_before = folder_contents(dir / "ALM01");
    user.answer_when("Fixed_Rate_Bonds", dialogs::Answer::OK).answer_when("NEV_guidelines", dialogs::Answer::OK);

    analysis_click();

    EXPECT_EQ(log.screens(), (std::vector<Screen>{Screen::Fixed_Rate_Bonds, Screen::Financial_data,
                                                  Screen::NEV_guidelines, Screen::RiskWgt}));
    for (const auto& call : log.calls) EXPECT_EQ(call.location, "temp") << screen_info(call.screen).name;
    // The status reaches later validating writers as it stands; Part 4 takes none.
    EXPECT_EQ(log.calls[2].status_seen, -1);
    EXPECT_EQ(log.calls[1].status_seen, 0);
    EXPECT_EQ(user.boxes().size(), 2u) << "no message beyond the writers' own";
    EXPECT_EQ(engine_calls, 0);
    EXPECT_EQ(folder_contents(dir / "ALM01"), scenario_before);
    EXPECT_EQ(test::read_bytes(dir / "finance.dat"), "edited Financial_data\r\n") << "staged copy carries the edits";
    EXPECT_EQ(test::read_bytes(dir / "old.rpt"), "previous old.rpt");
    for (Screen s : {Screen::Fixed_Rate_Bonds, Screen::Financial_data, Screen::NEV_guidelines, Screen::RiskWgt})
        EXPECT_TRUE(part_changed[s]) << screen_info(s).name;
    EXPECT_EQ(data_location, "alm");
    EXPECT_EQ(pointer(), forms::MousePointer::Default);
}

TEST_F(AnalysisRun, EngineMissing_SaysSoAndLeavesEveryOutputInPlace) {
    // The loader knows no Quenlor.
    const auto scenario_before = folder_contents(dir / "ALM01");
    test::write_bytes(dir / "frate.dat", "program folder's own copy");
    user.answer_when(engine_missing_message, dialogs::Answer::OK);

    analysis_click();

    // Nothing was staged: the run stops before it deletes anything.
    EXPECT_EQ(test::read_bytes(dir / "frate.dat"), "program folder's own copy");

    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(user.boxes()[0].box.text.find("Quenlor"), std::string::npos) << user.boxes()[0].box.text;
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    for (const char* old : {"old.rpt", "old.grf", "old.xgrf", "old.bud"})
        EXPECT_EQ(test::read_bytes(dir / old), std::string("previous ") + old) << old;
    EXPECT_EQ(folder_contents(dir / "ALM01"), scenario_before);
    EXPECT_EQ(pointer(), forms::MousePointer::Default);
}

TEST_F(AnalysisRun, EngineMissingEntry_IsReportedTheSameWay) {
    loader.add(engine_library, "other_entry");
    user.answer_when("vorsk", dialogs::Answer::OK);
    analysis_click();
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(test::read_bytes(dir / "old.rpt"), "previous old.rpt");
}

TEST_F(AnalysisRun, EngineLeavesNoReport_RunFailsAndScenarioKeepsItsOutputs) {
    install_engine({"income.grf"});
    scenario("income.grf", "scenario's own chart data");
    const auto scenario_before = folder_contents(dir / "ALM01");
    user.answer_when(engine_no_reports_message, dialogs::Answer::OK);

    analysis_click();

    EXPECT_EQ(engine_calls, 1);
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(folder_contents(dir / "ALM01"), scenario_before);
    EXPECT_FALSE(std::filesystem::exists(dir / "old.rpt")) << "the old report must not pass for this run's";
}

TEST_F(AnalysisRun, StopAtCrossCheck_LeavesPreviousOutputsAndSkipsEngine) {
    install_engine();
    scenario("finance.dat", testing::finance_file({}));  // total assets 0
    user.answer_when("Total Assets Must be > 0", dialogs::Answer::No);

    analysis_click();

    EXPECT_EQ(engine_calls, 0);
    EXPECT_EQ(test::read_bytes(dir / "old.rpt"), "previous old.rpt");
    EXPECT_EQ(test::read_bytes(dir / "old.bud"), "previous old.bud");
    EXPECT_EQ(folder_contents(dir / "ALM01").count("almexec.rpt"), 0u);
    EXPECT_EQ(data_location, "alm");
    EXPECT_EQ(pointer(), forms::MousePointer::Default);
}

TEST_F(AnalysisRun, MissingScenarioFolder_IsToldAndNothingIsDeleted) {
    install_engine();
    scenario_folders[1] = "ALM77";
    user.answer_when(run_failed_message, dialogs::Answer::OK);
    analysis_click();
    EXPECT_EQ(engine_calls, 0);
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir / "stale.dat"));
}

// Ostrina at work in the program folder holds its work lock: Analyze says
// so and touches no file; once it has finished, Analyze runs.
TEST_F(AnalysisRun, WorkLockHeldByTheOtherProgram_SaysSoAndStagesNothing) {
    install_engine();
    test::OtherProcessHoldsLock other((dir / common::work_lock_file_name).string());
    const auto program_before = folder_contents(dir.path());
    const auto scenario_before = folder_contents(dir / "ALM01");
    user.answer_when(common::work_lock_busy_message, dialogs::Answer::OK);

    analysis_click();

    EXPECT_EQ(engine_calls, 0);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(folder_contents(dir.path()), program_before);
    EXPECT_EQ(folder_contents(dir / "ALM01"), scenario_before);
    EXPECT_EQ(pointer(), forms::MousePointer::Default);

    other.release();
    analysis_click();
    EXPECT_EQ(engine_calls, 1);
    EXPECT_EQ(user.boxes().size(), 1u);
}

TEST_F(AnalysisRun, WriterThatCannotWrite_StopsTheRunWithAMessage) {
    install_engine();
    register_screen_writer(Screen::Interest_rate, [](const std::string&, Integer&) {
        throw rt::RuntimeError(rt::err::permission_denied, "shock.dat");
    });
    open_changed(Screen::Interest_rate);
    user.answer_when("Part 5A", dialogs::Answer::OK);
    analysis_click();
    EXPECT_EQ(engine_calls, 0);
    EXPECT_EQ(data_location, "alm");
}

// A changed screen whose writer is not in the program is never left out.
TEST_F(AnalysisRun, ChangedScreenWithoutWriter_StopsTheRunNamingIt) {
    install_engine();
    WriterLog log;
    register_screen_writer(Screen::Financial_data, log.writer(Screen::Financial_data));
    open_changed(Screen::Fixed_Rate_Bonds);  // no writer
    open_changed(Screen::Financial_data);
    user.answer_when(missing_writer_message("Part 1A"), dialogs::Answer::OK);
    analysis_click();
    EXPECT_EQ(engine_calls, 0);
    EXPECT_EQ(user.boxes().size(), 1u);
    EXPECT_TRUE(log.calls.empty()) << "the run ends at the first screen it cannot write";
    EXPECT_TRUE(part_changed[Screen::Fixed_Rate_Bonds]);
    EXPECT_EQ(data_location, "alm");
}

}  // namespace
}  // namespace tessaly::alm

namespace tessaly::alm {
namespace {

// A full disk while the outputs are copied back: the scenario keeps all of
// its previous outputs (none half replaced, none new beside old ones) and the
// message says so; once the copy goes through, it has all of the new ones.
TEST_F(AnalysisRun, CopyBackFailingAtAnyOutput_LeavesThePreviousOutputsWhole) {
    scenario("almexec.rpt", "previous report\r\n");
    scenario("income.grf", "previous chart data\r\n");
    const auto before = folder_contents(dir / "ALM01");
    const std::vector<std::string> outputs = {"almexec.rpt", "income.grf", "niichg.xgrf", "plan.bud"};
    for (int n = 1; n <= static_cast<int>(outputs.size()) + 1; ++n) {
        SCOPED_TRACE("failing write " + std::to_string(n));
        const bool fails = n <= static_cast<int>(outputs.size());
        loader = library::FakeLoader();
        loader.add(engine_library, engine_entry, [this, outputs, n](std::string*) {
            for (const std::string& name : outputs) program(name, "new " + name);
            rt::fail_nth_write_for_tests(n);
        });
        user.clear_log();
        if (fails) user.answer_when(outputs_not_copied_message, dialogs::Answer::OK);

        analysis_click();
        rt::fail_nth_write_for_tests(0);

        const auto after = folder_contents(dir / "ALM01");
        if (fails) {
            ASSERT_EQ(user.texts().size(), 1u);
            EXPECT_NE(user.texts()[0].find("The scenario keeps the outputs of its previous run."), std::string::npos)
                << user.texts()[0];
            EXPECT_EQ(after, before);
        } else {
            EXPECT_TRUE(user.boxes().empty());
            for (const std::string& name : outputs)
                EXPECT_EQ(after.count(name) ? after.at(name) : "", "new " + name) << name;
        }
    }
}

}  // namespace
}  // namespace tessaly::alm
