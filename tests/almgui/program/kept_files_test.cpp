// The files table against everything that names a file: the shipped
// scenarios, the two save sequences, the files a run stages for the engine
// and the backup set. A file any of them names that the table lacks, or
// holds without a reader, is one a road would pass over.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "almgui/backup/backup_readers.h"
#include "almgui/backup/folder_picker.h"
#include "almgui/backup/scenario_restore.h"
#include "almgui/backup/upgrade.h"
#include "almgui/core/kept_files.h"
#include "almgui/core/part1_rebuild.h"
#include "almgui/core/program_state.h"
#include "almgui/output/input_report.h"
#include "almgui/scenarios/changed_screens.h"
#include "almgui/scenarios/open_scenario.h"
#include "almgui/scenarios/scenario_store.h"
#include "almgui/screens/screen_list.h"
#include "almgui/shell/analysis_run.h"
#include "almgui/shell/main_menu.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/library/library.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/file_reads.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace tessaly;
using namespace tessaly::alm;

namespace kept_files_walk {

const fs::path shipped = fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program";

// The backup set as the Backup Scenario screen's documentation lists it, in
// its order.
// clang-format off
const std::vector<std::string> documented_backup_set = {
    "ALLOC.DAT", "ALMDATES.DAT", "ALMPOLCY.DAT", "ARMCAP.DAT", "BORROW.DAT", "CERTS.DAT", "CERTWITH.DAT",
    "FEEEXP.DAT", "FINANCE.DAT", "FMVINC.DAT", "FRATE.DAT", "FRBONDS.DAT", "FRMBS.DAT", "PREPAY.DAT",
    "RATESHOK.DAT", "RISK.DAT", "SEASON.DAT", "SHOCK.DAT", "VRATE.DAT", "VRBONDS.DAT", "VRMBS.DAT",
    "BORRTIT.DAT", "VALUE.DAT", "DECAY.DAT", "FINANCEX.TTL", "ALMASSUM.RPT", "ALMAVGMR.RPT", "ALMCASH.RPT",
    "ALMCASHS.RPT", "ALMEXEC.RPT", "ALMFMV.RPT", "ALMGAP.RPT", "ALMGAPS.RPT", "ALMINKR.RPT", "ALMINMO.RPT",
    "ALMINSCA.RPT", "ALMMULTI.RPT", "ALMPT10.RPT", "ALMPT11.RPT", "ALMPT12B.RPT", "ALMPT1A.RPT",
    "ALMPT1B.RPT", "ALMPT1C.RPT", "ALMPT1D.RPT", "ALMPT2.RPT", "ALMPT3.RPT", "ALMPT4.RPT", "ALMPT5.RPT",
    "ALMPT6.RPT", "ALMPT7.RPT", "ALMPT8.RPT", "ALMPT9.RPT", "ALMSHOCK.RPT", "BORRCASH.RPT", "BORRCSHS.RPT",
    "BORRM.RPT", "BORRMS.RPT", "CERTM.RPT", "CERTMS.RPT", "CONVEX.RPT", "FINNOPCT.RPT", "FINPCT.RPT",
    "FINSHORT.RPT", "FRINVM.RPT", "FRINVMS.RPT", "HEADER.RPT", "INVCASH.RPT", "INVCASHS.RPT", "MULTI3.RPT",
    "MULTIP.RPT", "NMDVALUE.RPT", "VRINVM.RPT", "VRINVMS.RPT", "INCOME.GRF", "NICHG.GRF", "NIICHG.GRF",
    "BORROW.SS2", "FRBONDS.SS2", "FRMBS.SS2", "VRBONDS.SS2", "VRMBS.SS2", "STEPUP.SS2", "NMDDATE.DAT",
    "TAXRATES.DAT", "VALUATON.DAT", "ADJUST.DAT", "RISKWGT.DAT", "FRMBLS.DAT", "FRMBLS.SS2", "VRMBLS.DAT",
    "VRMBLS.SS2", "MBLLINES.DAT", "YLDCURVE.DAT", "YLDCURVE.RPT", "ALMPT1E.RPT", "ALMPT1F.RPT",
    "FEEEXPTP.DAT", "FEEEXP2.DAT", "VERSION.DAT", "ALMEXECA.XGRF", "ALMEXECB.XGRF", "ALMEXECC.XGRF",
    "ALMEXECD.XGRF", "ALMEXECE.XGRF", "ALMEXECF.XGRF", "ALMEXECG.XGRF", "ALMASSUM.XGRF", "NMDVALUE.XGRF",
    "FINPCT.XGRF", "FRINVM.XGRF", "FRINVMS.XGRF", "VRINVM.XGRF", "VRINVMS.XGRF", "CERTM.XGRF",
    "CERTMS.XGRF", "BORRM.XGRF", "BORRMS.XGRF", "MULTI.XGRF", "MULTIR.XGRF", "ALMINKRX.XGRF",
    "ALMAVGMR.XGRF", "ALMINSCA.XGRF", "ALMFMV.XGRF", "ALMSHOCK.XGRF", "ALMINMO.XGRF", "ALMCASH.XGRF",
    "ALMCASHS.XGRF", "ALMGAP.XGRF", "ALMGAPS.XGRF", "INC.BUD", "INCS.BUD", "MBLSFLG.BUD", "MBLSRNF.BUD",
    "MBLSRNFS.BUD", "MBSRNF.BUD", "MBSRNFS.BUD", "MKT.BUD", "MKTS.BUD", "VRFLOOR.BUD", "INVINT.RPT",
    "INVINTS.RPT", "HISTKEY.RPT", "IFRMBLS.DAT", "IFRMBLS.SS2", "IVRMBLS.DAT", "IVRMBLS.SS2",
    "FINNOTES.DAT", "FMVINVLN.DAT", "STRESS.DAT", "almpt13c.rpt", "stress.rpt", "strnotes.dat",
    "MULTI3Z.RPT", "MULTIPZ.RPT", "ALMMULTZ.RPT", "vrlifecap.ss2", "almpt1g.RPT", "almpt1h.RPT",
    "finnw.RPT", "ALMINMOZ.RPT", "ALMTERMS.RPT", "convswch.dat", "ALMP12A1.RPT", "ALMP12A2.RPT",
    "offer.dat", "frmbsyld.dat", "index.dat", "contents.rpt", "InvestFile.dat", "Part1AInvest.dat",
    "Part1BInvest.dat", "Part1CInvest.dat", "Part1DInvest.dat", "InvestImportStatus.dat",
    "Part1A_update_status.dat", "Part1B_update_status.dat", "Part1C_update_status.dat",
    "Part1D_update_status.dat", "Part1G_update_status.dat", "Part1H_update_status.dat", "Part1GMBLs.dat",
    "Part1HMBLs.dat", "pct30day.dat", "pt1gttl.dat", "pt1httl.dat",
};
// clang-format on

class KeptFilesRig : public ::testing::Test {
protected:
    // The shipped program folder with its two scenarios, the sample current.
    test::TempDir folder;
    dialogs::ScriptedUser user;
    library::FakeLoader loader;

    void SetUp() override {
        reset_program_state();
        for (const auto& e : fs::directory_iterator(shipped))
            if (e.is_regular_file()) fs::copy_file(e.path(), folder.path() / e.path().filename());
        for (const char* scenario : {"ALM00", "ALM01"}) fs::copy(shipped / scenario, folder.path() / scenario);
        program_folder = folder.path().string();
        data_location = "alm";
        app_title = edition_title(false);
        user.install();
        read_scenario_list();
        current_scenario = 1;
        install_screens();
        library::set_loader(&loader);
    }
    void TearDown() override {
        clear_screen_modules();
        library::set_loader(nullptr);
        reset_program_state();
    }
};

void expect_kept_with_reader(const std::string& name, const std::string& named_by) {
    SCOPED_TRACE(named_by + ": " + name);
    const KeptFile* row = kept_file(name);
    ASSERT_NE(row, nullptr) << "the files table lacks it";
    EXPECT_NE(file_reader(name), nullptr) << "the files table holds it without a reader";
}

TEST_F(KeptFilesRig, BackupSetIsTheDocumentedOneInItsOrder) {
    EXPECT_EQ(backup_set_names(), documented_backup_set);
    const std::span<const char* const> screen_set = backup_set();
    EXPECT_EQ(std::vector<std::string>(screen_set.begin(), screen_set.end()), documented_backup_set);
}

TEST_F(KeptFilesRig, EveryFileNamedAnywhereHasARowAndAReader) {
    for (const std::string& name : documented_backup_set) expect_kept_with_reader(name, "the backup set");
    for (const char* scenario : {"ALM00", "ALM01"})
        for (const auto& e : fs::directory_iterator(shipped / scenario))
            expect_kept_with_reader(e.path().filename().string(), std::string("the shipped ") + scenario);
    for (const InputReportRow& r : input_report_rows())
        for (const auto* names : {&r.before, &r.after})
            for (const char* name : *names) expect_kept_with_reader(name, std::string("the input report ") + r.key);
    for (const auto* rows : {&run_save_rows(), &save_all_extra_rows()})
        for (const SaveRow& r : *rows)
            if (*r.file_name) expect_kept_with_reader(r.file_name, std::string("the save of ") + r.what);

    // What the engine finds where it runs: the staged scenario and the
    // program folder's own files beside it.
    std::vector<std::string> staged;
    loader.add(engine_library, engine_entry, [&](std::string*) {
        for (const auto& e : fs::directory_iterator(folder.path())) {
            const std::string name = e.path().filename().string();
            const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
            if (e.is_regular_file() && (rt::same_name(ext, ".dat") || rt::same_name(ext, ".ttl"))) staged.push_back(name);
        }
        test::write_bytes(folder.path() / "almexec.rpt", "\\W80 \r\nALM Executive Summary\r\n");
    });
    run_analysis();
    ASSERT_EQ(loader.calls().size(), 1u) << (user.texts().empty() ? "" : user.texts().front());
    ASSERT_FALSE(staged.empty());
    for (const std::string& name : staged) expect_kept_with_reader(name, "the staged run");

    // Every row the other way round: a reader, and a bound that a file of
    // the program's own can stay within.
    for (const KeptFile& f : kept_files()) {
        SCOPED_TRACE(f.name);
        EXPECT_NE(file_reader(f.name), nullptr);
        EXPECT_GE(f.bound, 1024 * 1024);
    }
}

// The opening, its upgrade and the rebuild of the statement lines of every
// closed Part 1 screen read their files by name: each file they read from the
// scenario's folder is a row with a reader, so that every other road (the
// backup, the restore's checks, Analyze) knows it too.
TEST_F(KeptFilesRig, EveryFileTheOpeningReadsFromTheScenarioIsARowWithAReader) {
    // The upgrade and its version reader as the program sets them up.
    set_scenario_upgrade({[] {
                              auto r = update_scenario_data();
                              return UpgradeOutcome{r.ok, r.message, r.ok ? std::optional(r.version) : std::nullopt};
                          },
                          [] { return read_data_version(); }});
    const fs::path scenario = folder.path() / "ALM01";
    std::set<std::string> read, read_beside;
    rt::watch_file_reads_for_tests([&](const std::string& path) {
        const fs::path p = fs::path(path).lexically_normal();
        if (p.parent_path() == scenario.lexically_normal()) read.insert(p.filename().string());
        if (p.parent_path() == folder.path().lexically_normal()) read_beside.insert(p.filename().string());
    });
    open_scenario_data();
    rt::watch_file_reads_for_tests({});
    set_scenario_upgrade({});
    ASSERT_TRUE(user.texts().empty()) << user.texts().front();
    EXPECT_TRUE(skipped_rebuilds().empty()) << skipped_rebuilds().front();
    // The version, the statement date and the holdings of a Part 1 screen.
    for (const char* name : {"version.dat", "almdates.dat", "frbonds.dat"})
        EXPECT_TRUE(read.count(name)) << name << " was not read: the watch missed the opening";
    for (const std::string& name : read) expect_kept_with_reader(name, "the opening");
    // What it reads of the program folder's own files is theirs.
    for (const std::string& name : read_beside) {
        expect_kept_with_reader(name, "the opening, in the program folder");
        const KeptFile* row = kept_file(name);
        if (row) { EXPECT_EQ(row->home, FileHome::ProgramFolder) << name; }
    }
}

// The roads that still name their files by hand: the restore's list of what
// an older backup must hold, the red-cell reset of the upgrade and the
// reports the View Reports items show. Each name is a row with a reader, and
// a file a restore must find in a backup is one the backup holds.
TEST_F(KeptFilesRig, TheHandListsOfTheRestoreTheUpgradeAndTheMenuNameRowsWithReaders) {
    // Both staged files waiting, so that their rows are named too.
    for (const char* status : {"Part1G_update_status.dat", "Part1H_update_status.dat"})
        test::write_bytes(folder.path() / "ALM01" / status, "1\r\n");
    const std::string backup = (folder.path() / "ALM01").string();
    std::set<std::string> converted;
    for (Integer version = 0; version < current_data_version; ++version)
        for (const std::string& name : files_the_upgrade_converts(version, backup)) converted.insert(name);
    ASSERT_FALSE(converted.empty());
    for (const std::string& name : converted) {
        expect_kept_with_reader(name, "the files an older backup must hold");
        const KeptFile* row = kept_file(name);
        if (row) { EXPECT_TRUE(row->backed_up && row->home == FileHome::Scenario) << name << " is not in a backup"; }
    }

    for (const auto& [name, label] : red_cell_files()) {
        expect_kept_with_reader(name, std::string("the red-cell reset of ") + label);
        EXPECT_TRUE(converted.count(name)) << name << ": the upgrade resets it, so an older backup must hold it";
    }

    int reports = 0;
    for (const MainMenuEntry& e : main_menu_table()) {
        if (e.action != MenuAction::Report) continue;
        ++reports;
        expect_kept_with_reader(std::string(e.target), "the menu item " + std::string(e.name));
    }
    EXPECT_GT(reports, 0);
}

// The engine's inputs are read by their layouts, never as free text: a
// damaged one would otherwise reach the engine.
TEST_F(KeptFilesRig, EveryFileTheEngineReadsHasALayoutReader) {
    for (const KeptFile& f : kept_files()) {
        if (!f.engine_reads) continue;
        SCOPED_TRACE(f.name);
        // The stress notes are text the reports print as it stands.
        const bool free_text = rt::same_name(f.name, "strnotes.dat");
        EXPECT_EQ(file_reader_kind(f.name), free_text ? ReaderKind::Text : ReaderKind::Layout);
    }
}

// A pipe, a device or a socket in a backup or a scenario is refused by its
// name before anything opens it: opening a FIFO would wait for ever.
TEST_F(KeptFilesRig, SpecialFileRefusedByNameWithoutOpeningIt) {
    const fs::path fifo = folder.path() / "ALM01" / "certwith.dat";
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string refusal = backup_file_refusal(fifo.string());
    EXPECT_NE(refusal.find("certwith.dat"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("not a plain file"), std::string::npos) << refusal;

    loader.add(engine_library, engine_entry, [](std::string*) {});
    run_analysis();
    EXPECT_TRUE(loader.calls().empty());
    ASSERT_FALSE(user.texts().empty());
    EXPECT_NE(user.texts().back().find("certwith.dat"), std::string::npos) << user.texts().back();
    fs::remove(fifo);
}

}  // namespace kept_files_walk
