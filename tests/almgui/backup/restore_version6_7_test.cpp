// Restore Ver 7x and Restore Scenario from Ver 6.x as the program reaches
// them, through their hidden File items: the conversions through the later
// versions to 910, the red cells asked about Part by Part, and what each
// refuses, naming the file.
#include "almgui/backup/older_restores.h"

#include <gtest/gtest.h>

#include "tests/almgui/backup/restore_rig.h"

namespace tessaly::alm {
namespace {

using namespace test_rig;

// ---- Restore Ver 7x and Restore Scenario from Ver 6.x --------------------------------------

class OlderRestore : public ScenarioRestore {
protected:
    // The version 8 files that version 7 kept, and what both versions share.
    fs::path backup_of_older(const char* folder_name) {
        // The base is a full set of files in the 910 layout. The writes below put version 8
        // layouts over some of them, so they must come after this copy, which overwrites files of
        // the same name.
        const fs::path b = backup(folder_name, "upgrade/scenario_910");
        fs::remove(b / "version.dat");  // neither version wrote one
        // One variable-rate bond with 11 values after its 38 characters of text. The step from
        // version 8 adds sixteen, which gives the 27 values of a 910 record.
        test::write_bytes(b / "vrbonds.dat", "0\r\n 1 \r\n" + bond_texts + "15 800 6 30 12 4.5 4.25 2 1 3 20\r\n");
        // The loan has code 5 and 14 values. The step from version 8 turns the code into 6 and
        // writes the term 3 6 twice, which makes 16 values.
        test::write_bytes(b / "frmbls.dat", "0\r\n 1 \r\n" + loan_text + "22 500 5 1.5 10 0 3 6 7.25 1 1 99 10 20\r\n");
        test::write_bytes(b / "shock.dat", repeated(" 1.5 ", 13));
        // The line counts here and below are minimums: the conversions refuse 23 lines of
        // frate.dat, 17 of vrate.dat and 8 of mbllines.dat.
        test::write_bytes(b / "frate.dat", repeated("1 2.5 3 4 5 6.5 8 9 7 0 11 12 13 14.5", 24));
        test::write_bytes(b / "vrate.dat", repeated("1 2.5 3 4 5 6.5 7 8 9 10 7 0 A 14 15 16 .75 18 19 20 21.5", 18));
        test::write_bytes(b / "mbllines.dat", repeated("1 0", 9));
        // Both mode files come from the same user fixture, which must hold at least 24 lines,
        // since the mode conversions refuse 23.
        test::write_bytes(b / "prepay.dat", read_bytes(fixture("restore/modes_user.dat")));
        test::write_bytes(b / "season.dat", read_bytes(fixture("restore/modes_user.dat")));
        // Month, day and year on a line each, here 6-30-05. The Part 1B conversion needs a
        // statement date as soon as the file holds a DUS bond.
        test::write_bytes(b / "almdates.dat", "6\r\n30\r\n5\r\n");
        test::write_bytes(b / "financex.ttl", read_bytes(fixture("restore/v6/financex.ttl")));
        return b;
    }
    fs::path backup_v7() {
        // The shared files go down first, then the version 7 ones replace those of the same name.
        // In the other order the 910 files would win and the version 7 conversions would go
        // untested.
        const fs::path b = backup_of_older("v7");
        for (const char* file : {"frmbs.dat", "vrmbls.dat", "fmvinc.dat", "armcap.dat"})
            test::write_bytes(b / file, read_bytes(fixture(std::string("restore/v7/") + file)));
        // 119 lines is the smallest statement taken as version 7; with 118 the screen refuses the
        // backup.
        test::write_bytes(b / "finance.dat", lines(119, " 0 "));
        return b;
    }
    fs::path backup_v6() {
        const fs::path b = backup_of_older("v6");
        // This list overlaps the shared set: vrbonds.dat, shock.dat, vrate.dat and financex.ttl
        // written by backup_of_older are replaced here by their version 6 forms.
        for (const char* file : {"frbonds.dat", "frmbs.dat", "vrbonds.dat", "vrmbs.dat", "shock.dat", "fmvinc.dat",
                                 "vrate.dat", "armcap.dat", "decay.dat", "value.dat", "financex.ttl"})
            test::write_bytes(b / file, read_bytes(fixture(std::string("restore/v6/") + file)));
        // Version 6 had no business-loan files. They come with the shared set and have to go, so
        // that the restore is made to write its own empty ones.
        for (const char* later : {"frmbls.dat", "vrmbls.dat", "mbllines.dat"}) fs::remove(b / later);
        // The third bond not callable: a callable one of call type 7 has no
        // meaning in the data of today (refused below).
        std::string bonds = read_bytes(b / "frbonds.dat");
        // The search text and its replacement are both 14 characters, so only the third value
        // changes, from 1 to 0, and the rest of the record stays in place. Were the text not in
        // the fixture, find would give npos and replace would throw, so the test cannot go on with
        // an unchanged bond.
        bonds.replace(bonds.find("1 1 1 7 9 30 5"), 14, "1 1 0 7 9 30 5");
        test::write_bytes(b / "frbonds.dat", bonds);
        return b;
    }
    // The screen shown by its hidden File item, the backup folder opened and
    // the scenario's row clicked.
    FolderPicker& open_older(const char* item, const char* window, const char* caption, const char* folder_name,
                             int row) {
        main->menu().item(item).on_click();  // hidden: no visible menu shows it
        FolderPicker* s = picker_screen(window);
        EXPECT_NE(s, nullptr);
        EXPECT_TRUE(s->form().loaded());
        EXPECT_EQ(s->form().caption(), caption);
        s->folder_list().user_open("backups");
        s->folder_list().user_open(folder_name);
        s->form().get<forms::ListBox>("List1").user_select(row);
        return *s;
    }
    // Rows are scenario numbers: 1 is the current scenario, 2 another one. After a restore the
    // form is no longer loaded; after a refusal it stays loaded, and a test that goes on to
    // another case closes it first.
    FolderPicker& restore_v7(int row) {
        FolderPicker& s = open_older("restore_ver_7x", "RestoreVer7x", "Restore Ver 7x  Scenario", "v7", row);
        s.form().get<forms::CommandButton>("Command1").user_click();
        return s;
    }
    FolderPicker& restore_v6(int row) {
        FolderPicker& s = open_older("restore_ver_62", "RestoreVer62", "Restore Scenario from Ver 6.x", "v6", row);
        s.form().get<forms::CommandButton>("Command1").user_click();
        return s;
    }

    // The identifiers the Part 1A to 1D screens show, opened from the menu.
    std::vector<std::string> identifiers_shown() {
        // The identifiers come in the order of the Parts, 1A to 1D, and by row within each, so a
        // caller can compare the whole list. A Part without holdings adds nothing.
        std::vector<std::string> ids;
        // The screen is passed as a function and called only after the menu click, because the
        // click is what opens it. Each screen is closed before the next opens; one left open would
        // stop a later restore into the current scenario.
        const auto read = [&](const char* item, auto screen, int id_column) {
            EXPECT_TRUE(main->menu().item(item).user_click()) << item;
            auto* s = screen();
            if (!s || !s->is_open()) {
                ADD_FAILURE() << item << " did not open";
                return;
            }
            for (int row = 1; row <= s->row_count(); ++row) ids.push_back(s->grid().text(id_column, row));
            s->close();
        };
        read("enter_part1a", part1a_screen, part1a_col::id);
        read("enter_part1b", part1b_screen, part1b_col::id);
        read("enter_part1c", part1c_screen, part1c_col::id);
        read("enter_part1d", part1d_screen, part1d_col::id);
        return ids;
    }
};

// Checks both sides of the limit, 118 and 119 lines, and a backup with no statement at all. The
// restores go into scenario 2, which is not the current one, so an accepted backup stays at 910
// and is not taken on to 1027.
TEST_F(OlderRestore, Version7IsAStatementOfMoreThan118Lines) {
    struct Case {
        int lines;  // -1: no finance.dat
        bool accepted;
    };
    for (const Case c : {Case{118, false}, Case{-1, false}, Case{119, true}}) {
        SCOPED_TRACE(c.lines);
        // The backup is laid anew for each case, since copying over the old folder would not
        // remove files left there by the case before.
        fs::remove_all(folder / "backups" / "v7");
        const fs::path b = backup_v7();
        if (c.lines < 0) fs::remove(b / "finance.dat");
        else test::write_bytes(b / "finance.dat", lines(c.lines, " 0 "));
        const auto before = contents(folder / "ALM02");
        // An answer is set up only where a message is due; the accepted case then checks that none
        // was shown.
        if (!c.accepted) user.answer_when(version_7_message, dialogs::Answer::OK);
        FolderPicker& s = restore_v7(2);
        if (c.accepted) {
            EXPECT_TRUE(shown().empty());
            EXPECT_FALSE(s.form().loaded());
            EXPECT_BYTES_EQ("910\r\n", scenario_bytes("version.dat", 2));
        } else {
            // Comparing the whole list checks the wording and also that the message came once and
            // alone.
            EXPECT_EQ(shown(), std::vector<std::string>{version_7_message});
            EXPECT_EQ(contents(folder / "ALM02"), before);
            EXPECT_TRUE(s.form().loaded());
            s.close();
        }
    }
}

TEST_F(OlderRestore, Version7IntoAnotherScenarioIsConvertedThroughVersion8To910) {
    backup_v7();
    restore_v7(2);
    EXPECT_TRUE(shown().empty());
    // The type codes raised, then the version 8 record gaining its two values.
    const std::vector<std::string> frmbs = lines_out(scenario_bytes("frmbs.dat", 2));
    // Two header lines and three bonds.
    ASSERT_EQ(frmbs.size(), 5u);
    // A version 8 record has 21 values after its 38 characters of text. The interest-only date and
    // the trade term make it 23.
    EXPECT_EQ(values_of(frmbs[2], 38).size(), 23u);
    // Index 8 is the ninth value, the type code that the step from version 7 raises.
    EXPECT_EQ(values_of(frmbs[2], 38)[8], "4");
    // The 23 values of a version 8 variable-rate loan become 25, as its two-value term is written
    // twice.
    EXPECT_EQ(values_of(lines_out(scenario_bytes("vrmbls.dat", 2))[2], 24).size(), 25u);
    EXPECT_EQ(lines_out(scenario_bytes("armcap.dat", 2)).size(), 72u);
    EXPECT_BYTES_EQ("1\r\n", scenario_bytes("feeexptp.dat", 2));
    EXPECT_EQ(lines_out(scenario_bytes("shock.dat", 2)).size(), 20u);
    const std::vector<std::string> titles = lines_out(scenario_bytes("financex.ttl", 2));
    EXPECT_EQ(titles[0], std::string(restored_cash_title));
    EXPECT_EQ(titles[57], " 58,  TOT  FIXED-RATE INVEST,  TOTAL\\FR INV  ,");
    EXPECT_BYTES_EQ("910\r\n", scenario_bytes("version.dat", 2));
}

// Whether the questions are answered Yes, as for 1A and 1D, or No, as for 1B, the target keeps its
// files and the screen stays open. Parts without a red cell are not asked about.
TEST_F(OlderRestore, Version6RedCellsAreAskedAboutPartByPartAndNothingIsCopied) {
    struct Case {
        const char* what;
        std::vector<const char*> red;
        std::vector<dialogs::Answer> answers;
        std::vector<std::string> asked;
    };
    const Case cases[] = {
        {"1A and 1D, Yes", {"frbonds.dat", "vrmbs.dat"}, {dialogs::Answer::Yes, dialogs::Answer::Yes},
         {ver62::red_cells_question("Part 1A"), ver62::red_cells_question("Part 1D")}},
        {"1B only, No", {"frmbs.dat"}, {dialogs::Answer::No}, {ver62::red_cells_question("Part 1B")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder / "backups" / "v6");
        const fs::path b = backup_v6();
        for (const char* file : c.red) {
            std::string bytes = read_bytes(b / file);
            // The first character of a holdings file is its red-cell mark. Setting it to 1 is the
            // whole change, so the question can come from nothing else.
            bytes[0] = '1';
            test::write_bytes(b / file, bytes);
        }
        const auto before = contents(folder / "ALM02");
        for (size_t i = 0; i < c.asked.size(); ++i) user.answer_when(c.asked[i], c.answers[i]);
        FolderPicker& s = restore_v6(2);
        // The comparison covers order as well as wording: Part 1A is asked about before Part 1D.
        EXPECT_EQ(shown(), c.asked);
        EXPECT_EQ(contents(folder / "ALM02"), before);
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
}

TEST_F(OlderRestore, Version6IntoAnotherScenarioIsConvertedThroughVersions7And8To910) {
    const fs::path backup_folder = backup_v6();
    // The target starts with a loan of its own, in the 16-value layout of 910. Without it, the
    // check below for an empty file could not tell a file the restore wrote from one that was
    // empty before.
    scenario_file("frmbls.dat", "0\r\n 1 \r\n" + loan_text + "22 500 1 0 10 0 0 0 0 0 7.25 1 1 99 10 20\r\n", 2);
    restore_v6(2);
    EXPECT_TRUE(shown().empty());
    // 1A and 1D as version 6 wrote them into the layouts of 910.
    EXPECT_EQ(lines_out(scenario_bytes("frbonds.dat", 2)), lines_out(ver62::Restore_Pt_1a(read_bytes(backup_folder / "frbonds.dat"))));
    EXPECT_BYTES_EQ(read_bytes(golden("restore/v6/vrmbs.dat")), scenario_bytes("vrmbs.dat", 2));
    // 1B through all three links: 3 became 4, then two values more.
    const std::vector<std::string> frmbs = lines_out(scenario_bytes("frmbs.dat", 2));
    // Two header lines and two bonds.
    ASSERT_EQ(frmbs.size(), 4u);
    EXPECT_EQ(values_of(frmbs[2], 38).size(), 23u);
    EXPECT_EQ(values_of(frmbs[2], 38)[8], "4");
    // The 11 values of the version 8 record and the sixteen added to it.
    EXPECT_EQ(values_of(lines_out(scenario_bytes("vrbonds.dat", 2))[2], 38).size(), 27u);
    EXPECT_BYTES_EQ(read_bytes(golden("restore/v6/decay.dat")), scenario_bytes("decay.dat", 2));
    EXPECT_BYTES_EQ(read_bytes(golden("restore/v6/value.dat")), scenario_bytes("value.dat", 2));
    // The business-loan files version 6 did not have, written empty.
    EXPECT_BYTES_EQ(" 0\r\n 0\r\n", scenario_bytes("frmbls.dat", 2));
    EXPECT_EQ(lines_out(scenario_bytes("mbllines.dat", 2)), std::vector<std::string>(9, " 0  0  1 "));
    EXPECT_EQ(lines_out(scenario_bytes("armcap.dat", 2)).size(), 72u);
    EXPECT_EQ(lines_out(scenario_bytes("shock.dat", 2)).size(), 20u);
    EXPECT_BYTES_EQ("910\r\n", scenario_bytes("version.dat", 2));
}

// A restore into another scenario stops at 910. Into the current one it reopens the scenario,
// which upgrades it, so the data can be checked on the screens themselves.
TEST_F(OlderRestore, IntoTheCurrentScenarioEachIsUpgradedTo1027AndItsScreensShowTheBackup) {
    struct Case {
        const char* what;
        bool version_6;
        // Identifiers fill 12 characters, so the shorter ones end in a blank. The order is that of
        // identifiers_shown, Part by Part.
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        {"version 6", true,
         {"FRB-0000001 ", "FRB-0000002 ", "FRB-0000003 ", "FRB-0000004 ", "FRMBS-000001", "FRMBS-000002",
          "VRB-0000001 ", "VRMBS-000001", "VRMBS-000002"}},
        {"version 7", false, {"FRMBS-000001", "FRMBS-000002", "FRMBS-000003", "VRB-0000001 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has restored into this scenario, so it is laid again for a fresh start.
        lay_target(folder / "ALM01");
        c.version_6 ? backup_v6() : backup_v7();
        user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
        FolderPicker& s = c.version_6 ? restore_v6(1) : restore_v7(1);
        EXPECT_FALSE(s.form().loaded());
        // The reminder of the step from 920: the restore wrote 910, and the
        // reopen took it on to 1027 in the same action.
        EXPECT_EQ(shown().size(), 1u);
        EXPECT_EQ(read_data_version(full("ALM01")), current_data_version);
        EXPECT_EQ(current_scenario, 1);
        EXPECT_EQ(identifiers_shown(), c.ids);
        // shown() gives the messages since it was last called. The reminder was taken above, so an
        // empty list means the four data-entry screens opened without a message.
        EXPECT_TRUE(shown().empty());
    }
}

// Each case spoils one file of an otherwise complete backup: frate.dat with 13 values a line where
// 14 are needed, two files missing, and one value that is not a number. The message must name that
// file, and the current scenario must stay byte for byte as it was.
TEST_F(OlderRestore, AVersion6BackupNotOfItsLayoutsIsRefusedNamingTheFile) {
    const struct {
        const char* what;
        const char* file;
        std::string bytes;  // empty: the backup lacks it
    } cases[] = {
        {"frate.dat one value short a line", "frate.dat", repeated("1 2.5 3 4 5 6.5 8 9 7 0 11 12 13", 24)},
        {"no vrbonds.dat", "vrbonds.dat", ""},
        {"no value.dat", "value.dat", ""},
        {"a letter in a bond's par value", "frbonds.dat",
         [] {
             std::string bonds = read_bytes(fixture("restore/v6/frbonds.dat"));
             // Both texts are 11 characters, so the record keeps its length and only the digit 5
             // becomes an X. The refusal then comes from the value and not from shifted columns.
             bonds.replace(bonds.find("13 250 9 30"), 11, "13 2X0 9 30");
             return bonds;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder / "backups" / "v6");
        const fs::path b = backup_v6();
        if (c.bytes.empty()) fs::remove(b / c.file);
        else test::write_bytes(b / c.file, c.bytes);
        const auto before = contents(folder / "ALM01");
        user.answer_when(c.file, dialogs::Answer::OK);
        FolderPicker& s = restore_v6(1);
        const std::vector<std::string> texts = shown();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(texts[0].find(c.file), std::string::npos) << texts[0];
        EXPECT_EQ(contents(folder / "ALM01"), before);
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
}


TEST_F(OlderRestore, Version6HoldingsRecordTheChainCannotTake_IsRefusedNamingThePartAndTheBondsID) {
    const fs::path b = backup_v6();
    std::string bonds = read_bytes(b / "frbonds.dat");
    bonds.replace(bonds.find("13 250 9 30"), 11, "13 2X0 9 30");
    test::write_bytes(b / "frbonds.dat", bonds);
    user.answer_when("frbonds.dat", dialogs::Answer::OK);
    restore_v6(1);
    // The full text is compared, because the user finds the bond by it. Records count from 1, so
    // the third bond is record 3, and its ID appears without the trailing blank.
    EXPECT_EQ(shown(), std::vector<std::string>{"frbonds.dat of the backup does not hold the values of its version 6 "
                                                "layout (Part 1A, record 3, ID FRB-0000003).\nNothing was restored."});
}

TEST_F(OlderRestore, Version6CallableBondOfCallType7WithoutStepTable_RestoresAndWaitsForItsStepTable) {
    const fs::path b = backup_v6();
    // The bond as version 6 wrote it: callable, call type 7, no step table.
    test::write_bytes(b / "frbonds.dat", read_bytes(fixture("restore/v6/frbonds.dat")));
    // Into another scenario: the file of 910, the record as the conversion
    // writes it and an empty step table after it.
    restore_v6(2);
    EXPECT_TRUE(shown().empty());
    const std::vector<std::string> restored = lines_out(scenario_bytes("frbonds.dat", 2));
    const std::vector<std::string> converted = lines_out(ver62::Restore_Pt_1a(read_bytes(b / "frbonds.dat")));
    // Exactly one line more than the conversion gives: the empty step table of the one bond that
    // needs it.
    ASSERT_EQ(restored.size(), converted.size() + 1);
    const auto seventh = std::find_if(converted.begin(), converted.end(),
                                      [](const std::string& l) { return l.starts_with("FRB-0000003"); });
    // This must stop the test if the bond is not found, as its position is used as an index below.
    ASSERT_NE(seventh, converted.end());
    const size_t at = static_cast<size_t>(seventh - converted.begin());
    EXPECT_EQ(restored[at], converted[at]);
    EXPECT_EQ(restored[at + 1], " 0 ");
    // The line that followed the bond in the converted file now stands one further down, so the
    // step table was inserted and overwrote nothing. There is such a line because a fourth bond
    // follows the third.
    EXPECT_EQ(restored[at + 2], converted[at + 1]);
    // Into the current one: taken on to 1027, every bond on its screen.
    user.answer_when("Data has been restored from Ver 9.2", dialogs::Answer::OK);
    FolderPicker& s = restore_v6(1);
    EXPECT_FALSE(s.form().loaded());
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(read_data_version(full("ALM01")), current_data_version);
    const std::vector<std::string> ids = identifiers_shown();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "FRB-0000003 "), ids.end());
}

// As for Restore Scenario: the current scenario's own folder is no backup,
// and a data-entry screen of it left open stops a restore into it.
TEST_F(OlderRestore, TheTargetsOwnFolderAndAnOpenDataEntryScreenRefuseBoth) {
    struct Screen {
        const char* item;
        const char* window;
        const char* backup;
        bool version_6;
    };
    for (const Screen sc : {Screen{"restore_ver_7x", "RestoreVer7x", "v7", false},
                            Screen{"restore_ver_62", "RestoreVer62", "v6", true}}) {
        SCOPED_TRACE(sc.window);
        // The scenario's own folder, holding what each screen's test takes.
        lay_target(folder / "ALM01");
        const fs::path b = sc.version_6 ? backup_v6() : backup_v7();
        // Only files the scenario lacks are copied in, so its own stay. Together with the two
        // files written below, the folder then passes as a backup, and the refusal must come from
        // its being the target's own folder.
        for (const auto& e : fs::directory_iterator(b))
            if (!fs::exists(folder / "ALM01" / e.path().filename()))
                fs::copy_file(e.path(), folder / "ALM01" / e.path().filename());
        test::write_bytes(folder / "ALM01" / "finance.dat", lines(119, " 0 "));
        // No red-cell mark and a count of 0, so neither a question nor a bad record can come
        // before the refusal under test.
        test::write_bytes(folder / "ALM01" / "frbonds.dat", "0\r\n0\r\n");
        const auto before = contents(folder / "ALM01");
        main->menu().item(sc.item).on_click();
        FolderPicker* s = picker_screen(sc.window);
        ASSERT_NE(s, nullptr);
        s->folder_list().user_open("ALM01");
        s->form().get<forms::ListBox>("List1").user_select(1);
        // A part of the message is enough to match it.
        user.answer_when("is the folder of scenario", dialogs::Answer::OK);
        s->form().get<forms::CommandButton>("Command1").user_click();
        EXPECT_EQ(shown().size(), 1u);
        EXPECT_EQ(contents(folder / "ALM01"), before);
        EXPECT_TRUE(s->form().loaded());
        s->close();

        // A backup into the current scenario while its Part 1A screen is open.
        ASSERT_TRUE(main->menu().item("enter_part1a").user_click());
        user.answer_when("Close the data-entry screens", dialogs::Answer::OK);
        // This time the backup is a proper one, so the open Part 1A screen is the only thing that
        // can stop the restore.
        FolderPicker& again = open_older(sc.item, sc.window, s->form().caption().c_str(), sc.backup, 1);
        again.form().get<forms::CommandButton>("Command1").user_click();
        EXPECT_EQ(shown().size(), 1u);
        EXPECT_EQ(contents(folder / "ALM01"), before);
        again.close();
        // Left open, this screen would also stop the next case, whose first check expects a
        // different message.
        part1a_screen()->close();
    }
}

}  // namespace
}  // namespace tessaly::alm
