// Restore VER9.1T20 and Restore Ver 8 as the program reaches them, through
// their hidden File items: which backups each takes, the files it converts
// and marks 910, and the upgrade that takes the current scenario on to 1027.
#include "almgui/backup/older_restores.h"

#include <gtest/gtest.h>

#include "tests/almgui/backup/restore_rig.h"

namespace tessaly::alm {
namespace {

using namespace test_rig;

// ---- Restore VER9.1T20 -------------------------------------------------------------------------

class Restore91T20 : public ScenarioRestore {
protected:
    // A backup of data version 910 whose frmbs.dat still holds version 8
    // records, with modes of the user's own and files the screen leaves.
    fs::path backup_91t20() {
        const fs::path b = backup("t20", "upgrade/scenario_910");
        test::write_bytes(b / "frmbs.dat", read_bytes(fixture("restore/frmbs_v8.dat")));
        test::write_bytes(b / "prepay.dat", read_bytes(fixture("restore/modes_user.dat")));
        test::write_bytes(b / "season.dat", read_bytes(fixture("restore/modes_user.dat")));
        test::write_bytes(b / "almdates.dat", "12\r\n31\r\n4\r\n");
        test::write_bytes(b / "ALMPT12.RPT", "older report\r\n");
        test::write_bytes(b / "pt1gttl.dat", "titles of the backup\r\n");  // past the 152 names
        test::write_bytes(b / "MULTI3Z.RPT", "past the 152 names\r\n");
        return b;
    }
    FolderPicker& restore_t20(int row) {
        main->menu().item("restore_ver_91t20").on_click();  // hidden: no visible menu shows it
        FolderPicker* s = picker_screen("RestoreVER91T20");
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s->form().loaded());
        s->folder_list().user_open("backups");
        s->folder_list().user_open("t20");
        s->form().get<forms::ListBox>("List1").user_select(row);
        s->form().get<forms::CommandButton>("Command1").user_click();
        return *s;
    }
};

TEST_F(Restore91T20, OnlyA910BackupWithVersion8HoldingsIsTaken) {
    struct Case {
        const char* version;
        bool version_8_records;
    };
    for (const Case c : {Case{"1000", true}, Case{"950", true}, Case{"1027", true}, Case{"910", false}}) {
        SCOPED_TRACE(c.version);
        fs::remove_all(folder / "backups" / "t20");
        const fs::path b = backup_91t20();
        test::write_bytes(b / "version.dat", std::string(c.version) + "\r\n");
        if (!c.version_8_records) test::write_bytes(b / "frmbs.dat", read_bytes(golden("restore/frmbs_910_jun05.dat")));
        const auto before = contents(folder / "ALM02");
        user.answer_when(version_9_message, dialogs::Answer::OK);
        FolderPicker& s = restore_t20(2);
        EXPECT_EQ(shown(), std::vector<std::string>{version_9_message});
        EXPECT_EQ(contents(folder / "ALM02"), before);
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
}

TEST_F(Restore91T20, ItRestoresThe152NamesAndConvertsThe1BAnd8And9Files) {
    const fs::path b = backup_91t20();
    scenario_file("pt1gttl.dat", "titles of the target\r\n", 2);
    scenario_file("finnotes.dat", "notes of the target\r\n", 2);
    FolderPicker& s = restore_t20(2);
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(s.form().loaded());

    EXPECT_BYTES_EQ(read_bytes(golden("restore/frmbs_910_dec04.dat")), scenario_bytes("frmbs.dat", 2));
    EXPECT_BYTES_EQ(read_bytes(golden("restore/prepay_restored.dat")), scenario_bytes("PREPAY.DAT", 2));  // the target spells it so
    EXPECT_BYTES_EQ(read_bytes(golden("restore/season_restored.dat")), scenario_bytes("season.dat", 2));
    EXPECT_BYTES_EQ(read_bytes(b / "financex.ttl"), scenario_bytes("financex.ttl", 2));
    EXPECT_BYTES_EQ(read_bytes(b / "shock.dat"), scenario_bytes("shock.dat", 2));
    EXPECT_BYTES_EQ("older report\r\n", scenario_bytes("ALMPT12.RPT", 2));
    EXPECT_BYTES_EQ("910\r\n", scenario_bytes("version.dat", 2));
    EXPECT_BYTES_EQ("titles of the target\r\n", scenario_bytes("pt1gttl.dat", 2));
    EXPECT_FALSE(fs::exists(folder / "ALM02" / "MULTI3Z.RPT"));
    EXPECT_FALSE(fs::exists(folder / "ALM02" / "finnotes.dat"));
}

// The type 3 rule dates from the almdates.dat being restored, whichever
// scenario is the target and whatever date the current one has.
TEST_F(Restore91T20, TheDusRuleTakesTheRestoredStatementDate) {
    open_scenario_data();  // the current scenario's date, 3-31-05
    const fs::path b = backup_91t20();
    test::write_bytes(b / "almdates.dat", "6\r\n30\r\n5\r\n");
    restore_t20(2);
    EXPECT_TRUE(shown().empty());
    EXPECT_BYTES_EQ(read_bytes(golden("restore/frmbs_910_jun05.dat")), scenario_bytes("frmbs.dat", 2));

    // Without a date of its own the backup takes the target's.
    fs::remove(b / "almdates.dat");
    scenario_file("almdates.dat", "12\r\n31\r\n4\r\n", 2);
    restore_t20(2);
    EXPECT_BYTES_EQ(read_bytes(golden("restore/frmbs_910_dec04.dat")), scenario_bytes("frmbs.dat", 2));
    EXPECT_EQ(statement_month, 3);
}

TEST_F(Restore91T20, IntoTheCurrentScenarioTheUpgradeTakesItOnTo1027) {
    backup_91t20();
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    FolderPicker& s = restore_t20(1);
    EXPECT_FALSE(s.form().loaded());
    EXPECT_EQ(shown().size(), 1u);  // the upgrade's reminder, once
    EXPECT_EQ(read_data_version(full("ALM01")), current_data_version);
    EXPECT_EQ(current_scenario, 1);
}

TEST_F(Restore91T20, ABackupLackingAFileTheUpgradeConvertsIsRefused) {
    const fs::path b = backup_91t20();
    fs::remove(b / "decay.dat");
    const auto before = contents(folder / "ALM02");
    user.answer_when("holds no decay.dat", dialogs::Answer::OK);
    FolderPicker& s = restore_t20(2);
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(contents(folder / "ALM02"), before);
    EXPECT_TRUE(s.form().loaded());
}

// ---- Restore Ver 8 -----------------------------------------------------------------------------

class RestoreVer8 : public ScenarioRestore {
protected:
    // A version 8 backup: the 910 fixture's other files, each converted file
    // in its version 8 layout.
    fs::path backup_v8(const char* version = "850") {
        const fs::path b = backup("v8", "upgrade/scenario_910");
        test::write_bytes(b / "version.dat", std::string(version) + "\r\n");
        test::write_bytes(b / "frmbs.dat", read_bytes(fixture("restore/frmbs_v8.dat")));
        test::write_bytes(b / "vrbonds.dat", "0\r\n 1 \r\n" + bond_texts + "1 2.5 3 4 5 6.5 7.5 8 9.5 10 11.5\r\n");
        test::write_bytes(b / "frmbls.dat", "0\r\n 1 \r\n" + loan_text + "22 500 5 1.5 10 0 3 6 7.25 1 1 99 10 20\r\n");
        test::write_bytes(b / "vrmbls.dat", "0\r\n 0 \r\n");
        test::write_bytes(b / "shock.dat", repeated(" 1.5 ", 13));
        test::write_bytes(b / "fmvinc.dat", repeated("5.5 1 6.25 0 0 1 1 0 3", 88));
        test::write_bytes(b / "frate.dat", repeated("1 2.5 3 4 5 6.5 8 9 7 0 11 12 13 14.5", 24));
        test::write_bytes(b / "vrate.dat", repeated("1 2.5 3 4 5 6.5 7 8 9 10 7 0 A 14 15 16 .75 18 19 20 21.5", 18));
        test::write_bytes(b / "mbllines.dat", repeated("1 0", 9));
        test::write_bytes(b / "prepay.dat", read_bytes(fixture("restore/modes_user.dat")));
        test::write_bytes(b / "season.dat", read_bytes(fixture("restore/modes_user.dat")));
        test::write_bytes(b / "almdates.dat", "6\r\n30\r\n5\r\n");
        return b;
    }
    FolderPicker& restore_v8(int row) {
        main->menu().item("restore_ver_8x").on_click();  // hidden: no visible menu shows it
        FolderPicker* s = picker_screen("RestoreVer8");
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s->form().loaded());
        EXPECT_EQ(s->form().caption(), "Restore Ver 8");
        s->folder_list().user_open("backups");
        s->folder_list().user_open("v8");
        s->form().get<forms::ListBox>("List1").user_select(row);
        s->form().get<forms::CommandButton>("Command1").user_click();
        return *s;
    }
};

TEST_F(RestoreVer8, OnlyVersion8DataAreTaken) {
    struct Case {
        const char* version;  // nullptr: no version.dat
        bool accepted;
    };
    for (const Case c : {Case{"800", false}, Case{"900", false}, Case{"910", false}, Case{nullptr, false},
                         Case{"801", true}, Case{"899", true}}) {
        SCOPED_TRACE(c.version ? c.version : "none");
        fs::remove_all(folder / "backups" / "v8");
        const fs::path b = backup_v8(c.version ? c.version : "850");
        if (!c.version) fs::remove(b / "version.dat");
        const auto before = contents(folder / "ALM02");
        if (!c.accepted) user.answer_when(version_8_message, dialogs::Answer::OK);
        FolderPicker& s = restore_v8(2);
        if (c.accepted) {
            EXPECT_TRUE(shown().empty());
            EXPECT_FALSE(s.form().loaded());
            EXPECT_BYTES_EQ("910\r\n", scenario_bytes("version.dat", 2));
        } else {
            EXPECT_EQ(shown(), std::vector<std::string>{version_8_message});
            EXPECT_EQ(contents(folder / "ALM02"), before);
            s.close();
        }
        lay_target(folder / "ALM02");
    }
}

TEST_F(RestoreVer8, IntoAnotherScenarioEveryFileIsConvertedFromTheBackupAndMarked910) {
    open_scenario_data();  // the current scenario is dated 3-31-05
    backup_v8();
    restore_v8(2);
    EXPECT_TRUE(shown().empty());
    // The DUS rule takes the backup's date, 6-30-05.
    EXPECT_BYTES_EQ(read_bytes(golden("restore/frmbs_910_jun05.dat")), scenario_bytes("frmbs.dat", 2));
    EXPECT_EQ(values_of(lines_out(scenario_bytes("vrbonds.dat", 2))[2], 38).size(), 27u);
    EXPECT_EQ(lines_out(scenario_bytes("shock.dat", 2)).size(), 20u);
    EXPECT_BYTES_EQ(read_bytes(golden("restore/prepay_restored.dat")), scenario_bytes("PREPAY.DAT", 2));
    EXPECT_EQ(scenario_bytes("financex.ttl", 2).substr(0, 46), std::string(restored_cash_title));
    EXPECT_BYTES_EQ("910\r\n", scenario_bytes("version.dat", 2));
    EXPECT_EQ(statement_month, 3);
}

TEST_F(RestoreVer8, ABackupWhoseStatementDateDoesNotRead_SaysSoForItsDusBondsAndChangesNothing) {
    const fs::path b = backup_v8();
    test::write_bytes(b / "almdates.dat", "June\r\n");
    const auto before = contents(folder / "ALM02");
    user.answer_when("almdates.dat does not read", dialogs::Answer::OK);
    restore_v8(2);
    const std::vector<std::string> texts = shown();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("The DUS bonds of frmbs.dat need the statement date, and the backup's almdates.dat "
                            "does not read ("),
              std::string::npos)
        << texts[0];
    EXPECT_EQ(contents(folder / "ALM02"), before);
}

// A folder in a file's place is no file the backup lacks: it is refused by
// name, whether the restore converts the file or copies it as it is.
TEST_F(RestoreVer8, ABackupLackingOrShortOfAConvertedFileOrWithAFolderInAFilesPlaceIsRefusedNamingIt) {
    constexpr const char* a_folder = "";
    struct Case {
        const char* file;
        const char* bytes;  // nullptr: the backup lacks it; a_folder: a folder of that name
    };
    for (const Case c : {Case{"vrate.dat", nullptr}, Case{"frmbs.dat", "0\r\n 2 \r\n"},
                         Case{"fmvinc.dat", "5.5 1 6.25 0 0 1 1 0 3\r\n"}, Case{"vrate.dat", a_folder},
                         Case{"certs.dat", a_folder}}) {
        SCOPED_TRACE(std::string(c.file) + (c.bytes == a_folder ? " as a folder" : ""));
        fs::remove_all(folder / "backups" / "v8");
        const fs::path b = backup_v8();
        if (c.bytes == a_folder) {
            fs::remove(b / c.file);
            fs::create_directory(b / c.file);
        } else if (c.bytes) {
            test::write_bytes(b / c.file, c.bytes);
        } else {
            fs::remove(b / c.file);
        }
        const auto before = contents(folder / "ALM01");
        user.answer_when(c.file, dialogs::Answer::OK);
        FolderPicker& s = restore_v8(1);
        const auto texts = shown();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(c.file), std::string::npos) << texts[0];
        if (c.bytes == a_folder) {
            EXPECT_NE(texts[0].find("is a folder, not a file"), std::string::npos) << texts[0];
        }
        EXPECT_NE(texts[0].find("Nothing was restored"), std::string::npos) << texts[0];
        EXPECT_EQ(contents(folder / "ALM01"), before);
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
}

TEST_F(RestoreVer8, IntoTheCurrentScenarioThe910DataAreUpgradedTo1027InTheSameAction) {
    backup_v8();
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    FolderPicker& s = restore_v8(1);
    EXPECT_FALSE(s.form().loaded());
    EXPECT_EQ(shown().size(), 1u);  // the upgrade's reminder, once
    EXPECT_EQ(read_data_version(full("ALM01")), current_data_version);
    EXPECT_EQ(current_scenario, 1);
}


// The type 3 rule dates from the backup's almdates.dat also when the target
// is the current scenario, whose own date is the one loaded.
TEST_F(RestoreVer8, IntoTheCurrentScenarioTheDusRuleTakesTheBackupsDateNotTheLoadedOne) {
    scenario_file("almdates.dat", "12\r\n31\r\n4\r\n", 1);
    open_scenario_data();  // 12-31-04 loaded
    ASSERT_EQ(statement_month, 12);
    backup_v8();  // dated 6-30-05
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    restore_v8(1);
    ASSERT_EQ(read_data_version(full("ALM01")), current_data_version);
    const std::string restored_current = scenario_bytes("frmbs.dat", 1);

    // The same backup restored into another scenario, dated as given, and
    // that scenario opened.
    const auto upgraded = [&](const char* almdates, const char* golden_910) {
        test::write_bytes(folder / "backups" / "v8" / "almdates.dat", almdates);
        restore_v8(2);
        EXPECT_BYTES_EQ(read_bytes(golden(golden_910)), scenario_bytes("frmbs.dat", 2));
        current_scenario = 2;
        user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
        open_scenario_data();
        current_scenario = 1;
        return scenario_bytes("frmbs.dat", 2);
    };
    EXPECT_BYTES_EQ(upgraded("6\r\n30\r\n5\r\n", "restore/frmbs_910_jun05.dat"), restored_current);
    EXPECT_NE(upgraded("12\r\n31\r\n4\r\n", "restore/frmbs_910_dec04.dat"), restored_current);
}

// A journal that an interrupted upgrade step of the target's old data left
// must not put those old files back over the restored ones.
TEST_F(RestoreVer8, AJournalLeftInTheTargetDoesNotUndoTheRestore) {
    const std::string journal =
        "TESSALY UPGRADE JOURNAL 1\nto 920\nbytes frmbs.dat 7\nstale\r\n\nbytes version.dat 5\n910\r\n\nend\n";
    backup_v8();
    struct Case {
        const char* what;
        const char* target_version;  // 910: the journal is of the target's data; 1027: it is not
    };
    for (const Case c : {Case{"its own step", "910"}, Case{"a stray journal", "1027"}}) {
        SCOPED_TRACE(c.what);
        lay_target(folder / "ALM02");
        scenario_file("version.dat", std::string(c.target_version) + "\r\n", 2);
        scenario_file(step_journal_name, journal, 2);
        restore_v8(2);
        EXPECT_TRUE(shown().empty());
        EXPECT_FALSE(fs::exists(folder / "ALM02" / step_journal_name));
        EXPECT_BYTES_EQ(read_bytes(golden("restore/frmbs_910_jun05.dat")), scenario_bytes("frmbs.dat", 2));
        EXPECT_BYTES_EQ("910\r\n", scenario_bytes("version.dat", 2));
    }
    // Into the current scenario, whose reopen would have honoured it.
    scenario_file("version.dat", "910\r\n", 1);
    scenario_file(step_journal_name, journal, 1);
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    restore_v8(1);
    EXPECT_EQ(read_data_version(full("ALM01")), current_data_version);
    EXPECT_NE(scenario_bytes("frmbs.dat", 1).find("FNMA-DUS-001"), std::string::npos) << scenario_bytes("frmbs.dat", 1);
    EXPECT_FALSE(fs::exists(folder / "ALM01" / step_journal_name));
}

// Version 8 had no stress test: the target's stress.dat stays as it is, and
// the upgrade from 910 that follows does not convert it again when it is in
// the current layout already.
TEST_F(RestoreVer8, TheTargetsStressTestIsNotConvertedAgain) {
    std::string stress = read_bytes(folder / "ALM01" / "stress.dat");
    ASSERT_NE(stress.find("Other Sources II"), std::string::npos);
    const size_t at = stress.find("Other Sources II");
    stress.replace(at, 16, "Grant funding II");  // the user's own row
    scenario_file("stress.dat", stress, 1);
    scenario_file("stress.dat", stress, 2);
    backup_v8();
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    restore_v8(1);
    ASSERT_EQ(read_data_version(full("ALM01")), current_data_version);
    EXPECT_BYTES_EQ(stress, scenario_bytes("stress.dat", 1));
    EXPECT_FALSE(fs::exists(folder / "ALM01" / kept_current_name));

    // Into another scenario the list waits for its opening.
    restore_v8(2);
    EXPECT_BYTES_EQ("stress.dat\r\n", scenario_bytes(kept_current_name, 2));
    current_scenario = 2;
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    open_scenario_data();
    EXPECT_EQ(read_data_version(full("ALM02")), current_data_version);
    EXPECT_BYTES_EQ(stress, scenario_bytes("stress.dat", 2));
    EXPECT_FALSE(fs::exists(folder / "ALM02" / kept_current_name));
    current_scenario = 1;

    // A target not yet brought up to date holds the old layout: converted.
    lay_target(folder / "ALM02");
    std::string old_stress;
    for (int i = 1; i <= 33; ++i) old_stress += (i == 12 ? "Other Sources" : "0") + std::string("\r\n");
    scenario_file("stress.dat", old_stress, 2);
    scenario_file("version.dat", "1020\r\n", 2);
    restore_v8(2);
    EXPECT_FALSE(fs::exists(folder / "ALM02" / kept_current_name));
    current_scenario = 2;
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    open_scenario_data();
    current_scenario = 1;
    EXPECT_EQ(lines_out(scenario_bytes("stress.dat", 2)).size(), 55u);
}

}  // namespace
}  // namespace tessaly::alm
