// The import run: the choice, the name and header checks, the copy, the
// staging, import status and update-status files, and the reminder.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "almgui/import/import_run.h"
#include "almgui/import/invest_formats.h"
#include "almgui/shell/main_menu.h"
#include "common/csv_text.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/save_unit.h"
#include "tests/almgui/import/import_rig.h"

namespace tessaly::alm::import {
namespace {

using dialogs::Answer;
using test_rig::header_of;
using test_rig::ImportRig;

// A stand-in parser over rows "identifier,part": the identifier is staged
// as the record of the Part with that index; a part of "bad" cannot be read.
ParseOutcome stage_by_part(CsvLines& lines, int skip, size_t parts, const RecordSink& sink) {
    // The row function tells parse_rows what to do by how it ends: true goes on to the next row,
    // false ends the parse without a failure, and a thrown RowError makes the file fail at that
    // row's line.
    return parse_rows(
        lines, skip, parts,
        [](const std::string& line, ParseOutcome& out) {
            const auto f = common::split_csv_fields(line, 2);
            if (f[1] == "bad") throw RowError("the par value is unreadable");
            // The stopping row stages nothing itself, and rows after it are not read.
            if (f[1] == "stop") return false;
            // Row "ID2,3" puts "record ID2" into records[3]. The checked at() throws for an index
            // outside the Parts of the stub, so test rows must stay within 0 to parts - 1.
            out.records.at(static_cast<size_t>(common::leading_integer(f[1]))).push_back("record " + f[0]);
            return true;
        },
        sink);
}
// The indexes 0 to 3 stand for Parts 1A, 1B, 1C and 1D. Exactly one line is skipped, so this stub
// suits a format whose header is its first line; with lines before the header, the header would be
// read as a row.
ParseOutcome investments_stub(CsvLines& lines, const RecordSink& sink) { return stage_by_part(lines, 1, 4, sink); }
// Index 0 is Part 1G and index 1 is Part 1H, the order of the business-loan staging files.
ParseOutcome mbls_stub(CsvLines& lines, const RecordSink& sink) { return stage_by_part(lines, 1, 2, sink); }
// Runs the stub over lines in memory. The empty sink leaves the records in the returned outcome,
// where a test can compare them. The two overloads share a name, and the Parser type that
// with_parser expects picks the streaming one when its address is taken.
ParseOutcome investments_stub(const std::vector<std::string>& lines) {
    CsvLinesOf in(lines);
    return investments_stub(in, {});
}

// Copies the table row and changes only the copy, so the real table keeps its parser while the
// header, name and kind checks still run on the format's own values. The code must be one that
// exists: import_format gives null for others, such as 10, and the result is dereferenced
// unchecked.
ImportFormat with_parser(Integer code, Parser parser) {
    ImportFormat f = *import_format(code);
    f.parser = parser;
    return f;
}

std::string finser_file(const std::string& rows) { return header_of(*import_format(1)) + rows; }

// The full text for exactly two Parts. The names of the Parts and the plural "screens", "Parts"
// and "Commands" vary with how many Parts received records.
const char* const kPluralReminder =
    "REMINDER MESSAGE!\n\nIn order to complete the Investment Import Process,\n"
    "activate the Enter Data screens for Parts 1B and 1D\nand click the Update with Imported Data Commands.";

// Ties three tables together: the formats, the main menu and the help topics. A new format needs a
// row in the first, a menu entry with the same code and the action of its kind, and its code in
// the set below.
TEST(ImportFormats, EveryCodeHasItsRowAndItsMenuItem) {
    std::set<int> codes;
    for (const ImportFormat& f : import_formats()) {
        SCOPED_TRACE(f.code);
        codes.insert(f.code);
        // The header check compares the first 100 characters of a line, so the expected text must
        // have exactly that length.
        EXPECT_EQ(std::string(f.expected_header).size(), 100u);
        EXPECT_EQ(f.kind, f.code < 10 ? ImportKind::Investments : ImportKind::BusinessLoans);
        const MainMenuEntry* item = main_menu_entry(f.menu_item);
        // The entry is dereferenced next, so a missing one has to end the test here.
        ASSERT_NE(item, nullptr) << f.menu_item;
        EXPECT_EQ(item->code, f.code);
        EXPECT_EQ(item->action, f.code < 10 ? MenuAction::ImportInvestments : MenuAction::ImportMbls);
        EXPECT_EQ(import_help_topic(f.code), f.help_topic);
    }
    // Code 10 is a gap between the two kinds: 1 to 9 are investments and 11 to 17 are business
    // loans.
    EXPECT_EQ(codes, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(import_format(10), nullptr);
    // A code without a format falls back to help topic 10. For code 10 the topic merely equals the
    // code; code 0 shows that it is a fixed fallback.
    EXPECT_EQ(import_help_topic(10), 10);
    EXPECT_EQ(import_help_topic(0), 10);
    // The formats with lines ahead of their header. The header check looks for the names after
    // that many lines.
    EXPECT_EQ(import_format(6)->lines_before_header, 1);
    EXPECT_EQ(import_format(9)->lines_before_header, 4);
    EXPECT_EQ(import_format(12)->lines_before_header, 1);
    EXPECT_EQ(import_format(15)->lines_before_header, 1);
}

TEST(ParseRows, SkipsLeadingLinesStopsAndReportsTheLineOfABadRow) {
    const std::vector<std::string> lines{"header", "A,1", "B,3", "C,stop", "D,0"};
    ParseOutcome out = investments_stub(lines);
    EXPECT_FALSE(out.failed());
    EXPECT_EQ(out.records, (std::vector<std::vector<std::string>>{{}, {"record A"}, {}, {"record B"}}));

    out = investments_stub({"header", "A,1", "B,bad", "C,2"});
    // The line is counted from the start of the file with the header included: header 1, "A,1" 2,
    // "B,bad" 3.
    EXPECT_EQ(out.failed_line, 3);
    EXPECT_EQ(out.failure, "the par value is unreadable");
    // "A,1" had been read before the bad row, yet its record is gone: a failed outcome keeps its
    // four Parts, all of them empty, so a caller cannot stage half a file.
    EXPECT_EQ(out.records, std::vector<std::vector<std::string>>(4));

    // An overflow of the runtime is a bad row as well.
    out = parse_rows({"h", "x"}, 1, 2, [](const std::string&, ParseOutcome&) -> bool {
        // The year 40000 overflows while the date is parsed, so the comparison is not reached. The
        // error comes from the runtime and not from a RowError, and must still be reported with
        // its line.
        return common::parse_slash_date("40000/1/1").month != 0;
    });
    EXPECT_EQ(out.failed_line, 2);
    EXPECT_EQ(out.failure, "Overflow");

    // A file that ends within its leading lines has no rows.
    out = parse_rows({"title"}, 3, 4, [](const std::string&, ParseOutcome&) -> bool { throw RowError("no"); });
    // The row function throws whenever it is called, so the absence of a failure proves that it
    // was not called. The outcome still has its four Parts, which lets a caller index them without
    // a check.
    EXPECT_FALSE(out.failed());
    EXPECT_EQ(out.records.size(), 4u);
}

class CsvName : public ImportRig {};

// A refused name shows one message box and returns false; an accepted one shows nothing. The
// ending .lnk is looked through, so what stands before it must itself be a .csv name.
TEST_F(CsvName, EndsInCsvInAnyCaseAlsoBehindAShortcut) {
    struct Case {
        const char* path;
        bool accepted;
    };
    // An ending alone is no name, so ".csv" and ".csv.lnk" are refused, and so are a folder and
    // the empty path.
    const Case cases[] = {
        {"holdings.CSV", true},      {"holdings.csv", true},   {"a.csv", true},       {"holdings.csv.lnk", true},
        {"holdings.CSV.LNK", true},  {"holdings.txt", false},  {".csv", false},       {".csv.lnk", false},
        {"/data/exports/", false},   {"holdings.csvx", false}, {"holdings.lnk", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        user.clear_log();
        // An answer is queued only where a box is due. For an accepted name a box would find no
        // answer, and the rig turns that into a test failure.
        if (!c.accepted) user.answer(Answer::OK);
        EXPECT_EQ(is_csv_name(c.path), c.accepted);
        if (c.accepted) {
            EXPECT_TRUE(user.boxes().empty());
        } else {
            ASSERT_EQ(user.boxes().size(), 1u);
            EXPECT_EQ(user.boxes()[0].box.text, "The file name " + std::string(c.path) + " must end in .csv.");
            EXPECT_EQ(user.boxes()[0].box.title, "CU/Tessaly");
        }
    }
}

class HeaderCheck : public ImportRig {
protected:
    // Writes the bytes over the same x.csv each time, so the path in the expected message stays
    // the same, and calls the check that belongs to the format's kind.
    bool check(const ImportFormat& f, const std::string& bytes) {
        export_file("x.csv", bytes);
        return f.kind == ImportKind::Investments ? is_valid_investment_csv(f.code, export_path("x.csv"))
                                                 : is_valid_mbl_csv(f.code, export_path("x.csv"));
    }
    std::string refusal(const ImportFormat& f) {
        return "The file " + export_path("x.csv") + " is not a valid " + f.format_name +
               (f.kind == ImportKind::Investments ? " Investment file." : " MBLs file.");
    }
};

// Puts each format through the lines it must accept and then through those it must refuse. Every
// refusal shows a box, so an OK is queued ahead of each such check.
TEST_F(HeaderCheck, EveryFormatIsRecognisedByItsFirstFiveNamesOnItsOwnLine) {
    for (const ImportFormat& f : import_formats()) {
        SCOPED_TRACE(f.format_name);
        const std::string header = header_of(f);
        EXPECT_TRUE(check(f, header));
        // A spreadsheet program's byte-order mark, then the same file.
        EXPECT_TRUE(check(f, "\xEF\xBB\xBF" + header));

        // The first five names in lower case, each quoted.
        const auto names = common::split_csv_fields(f.expected_header, 5);
        // The leading lines are left empty and end in a bare line feed: only their number matters
        // to the check, not their content or their line ending.
        std::string lead(f.lines_before_header, '\n');
        std::string quoted;
        // The space between the closing quote and the comma is deliberate, so quotes, letter case
        // and blanks around a name are shown to make no difference together.
        for (const std::string& n : names) quoted += "\"" + rt::lcase(n) + "\" ,";
        // (Only the first 100 characters are compared, so where the quotes
        // push the fifth name past them the line is another header.)
        if (quoted.size() <= 100) { EXPECT_TRUE(check(f, lead + quoted + std::string(100, 'x') + "\r\n")); }
        // The check above is skipped for formats whose quoted names grow too long. This makes sure
        // that it runs for at least one format, instead of silently for none.
        if (f.code == 1) { EXPECT_LE(quoted.size(), 100u); }

        // The fifth name differs.
        std::string other = lead;
        // Four right names are not enough. The 100 characters of padding make the line long
        // enough, so the changed fifth name is the only reason for the refusal.
        for (size_t i = 0; i < 4; ++i) other += names[i] + ",";
        other += names[4] + "X," + std::string(100, 'x') + "\r\n";
        user.clear_log();
        user.answer(Answer::OK);
        EXPECT_FALSE(check(f, other));
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text, refusal(f));
        // This differs from the box of the name check, which carries the program's title.
        EXPECT_EQ(user.boxes()[0].box.title, "") << "the refusal carries no title of its own";

        // The five names alone are shorter than 100 characters.
        user.answer(Answer::OK);
        EXPECT_FALSE(check(f, lead + names[0] + "," + names[1] + "," + names[2] + "," + names[3] + "," + names[4]));

        // The file ends before its header line.
        user.answer(Answer::OK);
        // For a format without leading lines the text is empty, so this also covers a file of no
        // bytes.
        EXPECT_FALSE(check(f, lead));

        // The header on another line than the format's.
        std::string moved = f.lines_before_header > 0 ? std::string(f.expected_header) + "\r\n" : "Title line\r\n";
        for (int i = 0; i < f.lines_before_header; ++i) moved += "data\r\n";
        if (f.lines_before_header == 0) moved += header;
        user.answer(Answer::OK);
        EXPECT_FALSE(check(f, moved));
    }
}

// A spreadsheet set to a list separator of its country saves semicolons; the
// refusal says so and how to save the file instead. A semicolon that is no
// separator of the format's names is the usual refusal.
TEST_F(HeaderCheck, AHeaderWithSemicolonsForCommasSaysHowToSaveTheFile) {
    for (const ImportFormat& f : import_formats()) {
        SCOPED_TRACE(f.format_name);
        std::string header = header_of(f);
        // The replacement starts at the header and runs to the end, so the format's leading lines
        // stay as they are and the header keeps its place.
        const size_t at = header.find(f.expected_header);
        std::replace(header.begin() + static_cast<std::ptrdiff_t>(at), header.end(), ',', ';');
        user.clear_log();
        user.answer(Answer::OK);
        EXPECT_FALSE(check(f, header + "1;2;3\r\n"));
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text,
                  "The file " + export_path("x.csv") +
                      " separates its columns with semicolons, not commas. Save it again as CSV with commas between "
                      "the columns (in the spreadsheet's CSV options, choose the comma as the field separator), then "
                      "import it.");
        EXPECT_EQ(user.boxes()[0].box.title, "");
    }
    const ImportFormat& finser = *import_format(1);
    user.clear_log();
    user.answer(Answer::OK);
    // These semicolons separate names that are not the format's own, so the hint about saving with
    // commas would mislead. It takes more than a semicolon in the line to earn that message.
    EXPECT_FALSE(check(finser, "CUSIP;Record ID;Description;Major Code;Minor Codes;" + std::string(100, 'x')));
    EXPECT_EQ(user.texts(), (std::vector<std::string>{refusal(finser)}));
}

TEST_F(HeaderCheck, RaymondJamesWithItsFifthNameCutShortIsRefused) {
    const ImportFormat& rj = *import_format(2);
    user.answer(Answer::OK);
    // The padding brings the line past 100 characters, so the refusal is due to the shortened
    // fifth name and not to a short line.
    EXPECT_FALSE(check(rj, "Cusip,ABS RF,Acc Am2,Accretion for Month,Previous Month Accrued Int," +
                               std::string(100, 'z') + "\r\n"));
    EXPECT_EQ(user.texts(), (std::vector<std::string>{"The file " + export_path("x.csv") +
                                                      " is not a valid Raymond James Investment file."}));
}

TEST_F(HeaderCheck, ShortcutFileItselfIsRead) {
    // The name check lets a shortcut through; the header check then reads it.
    const ImportFormat& finser = *import_format(1);
    // The file has a shortcut's name but holds the header itself. The check passes because it
    // reads these bytes and does not follow a link.
    export_file("h.csv.lnk", header_of(finser));
    EXPECT_TRUE(is_valid_investment_csv(1, export_path("h.csv.lnk")));
}

class FileChoice : public ImportRig {};

// Walks through the dialog as a user would. The script must be queued before choose_csv_file is
// called, because the call shows the dialog and returns only once it has closed; what the script
// collects is compared afterwards.
TEST_F(FileChoice, ListsTheCsvFilesOfTheProgramFolderAndHandsBackTheHighlightedOne) {
    dir.write("a.csv", "x");
    dir.write("B.CSV", "x");
    dir.write("c.txt", "x");
    export_file("holdings.csv", "x");
    std::vector<std::string> listed, listed_after_move;
    std::string folder_label, file_label_before, file_label_after, moved_folder_label;
    forms::app().script_modal("SelectCSVFile", [&](forms::Form& f) {
        // The cast to a reference throws if a different form is shown under this name, so the
        // script cannot go on with the wrong one.
        auto& d = dynamic_cast<SelectCSVFile&>(f);
        EXPECT_EQ(d.caption(), "Select  CSV File");
        EXPECT_EQ(d.top(), 1000);
        EXPECT_EQ(d.width(), 8000);
        // The dialog is centred across the screen from its fixed width of 8000.
        EXPECT_EQ(d.left(), (forms::screen().width() - 8000) / 2);
        EXPECT_EQ(d.Command1.caption(), "&Select");
        EXPECT_EQ(d.Command2.caption(), "&Cancel");
        EXPECT_EQ(d.Command3.caption(), "&Help");
        for (int i = 0; i < d.File1.list_count(); ++i) listed.push_back(d.File1.list(i));
        folder_label = d.Label6.caption();
        EXPECT_EQ(d.Label1.caption(), "Select CSV File") << "before a file is clicked";
        EXPECT_FALSE(d.max_button());
        d.File1.user_select(0);
        file_label_before = d.Label1.caption();
        // Opening another folder drops the highlighted file and empties its label. The file has to
        // be selected again below before Select can give its full path.
        d.Dir1.user_open("exports");
        moved_folder_label = d.Label6.caption();
        file_label_after = d.Label1.caption();
        for (int i = 0; i < d.File1.list_count(); ++i) listed_after_move.push_back(d.File1.list(i));
        d.File1.user_select(0);
        d.Command1.user_click();
    });
    EXPECT_EQ(choose_csv_file(1), export_path("holdings.csv"));
    // The text file is filtered out. The order ignores letter case: by byte value "B" (66) would
    // come before "a" (97).
    EXPECT_EQ(listed, (std::vector<std::string>{"a.csv", "B.CSV"}));
    EXPECT_EQ(folder_label, program_folder);
    EXPECT_EQ(file_label_before, "a.csv");
    EXPECT_EQ(moved_folder_label, exports());
    EXPECT_EQ(file_label_after, "");
    EXPECT_EQ(listed_after_move, (std::vector<std::string>{"holdings.csv"}));
}

TEST_F(FileChoice, SelectWithNothingHighlightedGivesTheFolderWhichTheNameCheckRefuses) {
    forms::app().script_modal("SelectCSVFile",
                              [](forms::Form& f) { dynamic_cast<SelectCSVFile&>(f).Command1.user_click(); });
    const std::string path = choose_csv_file(1);
    // With no file name to add, the path is the folder and a closing slash. The dialog reports no
    // error itself; it is the name check that stops the import.
    EXPECT_EQ(path, program_folder + "/");
    user.answer(Answer::OK);
    EXPECT_FALSE(is_csv_name(path));
}

// Both ways out give the same empty path, so a caller needs only one test for a choice that was
// not made.
TEST_F(FileChoice, CancelAndTheCloseBoxGiveNothing) {
    cancel_choice();
    EXPECT_EQ(choose_csv_file(1), "");
    forms::app().script_modal("SelectCSVFile", [](forms::Form& f) { f.user_close(); });
    EXPECT_EQ(choose_csv_file(1), "");
}

TEST_F(FileChoice, HelpOpensTheTopicOfTheFormat) {
    // The codes cover both kinds, with 10 as the one without a format. Help leaves the dialog
    // open, so each script must also press Cancel to let the call return.
    for (Integer code : {Integer(1), Integer(9), Integer(17), Integer(10)}) {
        forms::app().script_modal("SelectCSVFile", [](forms::Form& f) {
            auto& d = dynamic_cast<SelectCSVFile&>(f);
            d.Command3.user_click();
            d.Command2.user_click();
        });
        choose_csv_file(code);
    }
    std::vector<int> topics;
    for (const auto& call : help::stand_in().calls()) {
        EXPECT_EQ(call.help_file, "almhelp.chm");
        topics.push_back(call.context);
    }
    EXPECT_EQ(topics, (std::vector<int>{90, 105, 104, 10}));
}

TEST_F(FileChoice, ADriveThatCannotBeReadSaysSoAndKeepsTheFolder) {
    // Drive c can be read and drive a cannot.
    forms::set_drives({{'c', "/", true, ""}, {'a', (dir / "floppy").string(), false, ""}});
    std::string folder_after;
    forms::app().script_modal("SelectCSVFile", [&](forms::Form& f) {
        auto& d = dynamic_cast<SelectCSVFile&>(f);
        // The message box appears inside set_drive, so its answer has to be queued first.
        user.answer(Answer::OK);
        d.Drive1.set_drive("a");
        folder_after = d.Dir1.path();
        d.Command2.user_click();
    });
    choose_csv_file(1);
    // The drive list is shared by the whole test program. It is put back before the checks, since
    // a failing ASSERT leaves the test at once.
    forms::set_drives({{'c', "/", true, ""}});
    EXPECT_EQ(folder_after, program_folder);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, "Drive not ready");
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(user.boxes()[0].box.title, "CU/Tessaly");
}

class ImportRun : public ImportRig {
protected:
    // Builds the state after an import that staged records for Parts 1A and 1C only. The four
    // lines of the status file follow the order 1A, 1B, 1C, 1D, hence 1, 0, 1, 0. No
    // InvestFile.csv is written, so a later comparison with this state also shows that no copy was
    // left behind.
    void earlier_import() {
        scenario_file("Part1AInvest.dat", "old 1A\r\n");
        scenario_file("Part1CInvest.dat", "old 1C\r\n");
        scenario_file("Part1BInvest.dat", "");
        scenario_file("Part1DInvest.dat", "");
        scenario_file("InvestImportStatus.dat", "1\r\n0\r\n1\r\n0\r\n");
        for (const char* p : {"1A", "1C"}) scenario_file(std::string("Part") + p + "_update_status.dat", "1\r\n");
        for (const char* p : {"1B", "1D"}) scenario_file(std::string("Part") + p + "_update_status.dat", "0\r\n");
    }
};

// A cancelled choice is no error: no box appears, and no file is touched, the offers of the
// earlier import included.
TEST_F(ImportRun, CancelOnTheChoiceLeavesTheScenarioFolderAsItWas) {
    earlier_import();
    const auto before = scenario_snapshot();
    cancel_choice();
    run_import(with_parser(1, &investments_stub));
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_EQ(scenario_snapshot(), before);
}

// Follows one import from the chosen file to every file it leaves: the copy, a staging file for
// each Part, the status file and the update-status files. Index 1 is Part 1B and index 3 is Part
// 1D.
TEST_F(ImportRun, RowsForPartsOneBAndOneDRaiseTheirOffersWithThePluralReminder) {
    const std::string csv = finser_file("ID1,1\r\nID2,3\r\nID3,1\r\n");
    export_file("holdings.csv", csv);
    choose("holdings.csv");
    user.answer(Answer::OK);
    run_import(with_parser(1, &investments_stub));

    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, kPluralReminder);
    EXPECT_EQ(user.boxes()[0].box.title, "CU/Tessaly");
    EXPECT_BYTES_EQ(csv, scenario_bytes("InvestFile.csv"));
    // A Part without records gets an empty staging file, not a missing one, so nothing staged
    // earlier can remain in it.
    EXPECT_BYTES_EQ("", scenario_bytes("Part1AInvest.dat"));
    EXPECT_BYTES_EQ("record ID1\r\nrecord ID3\r\n", scenario_bytes("Part1BInvest.dat"));
    EXPECT_BYTES_EQ("", scenario_bytes("Part1CInvest.dat"));
    EXPECT_BYTES_EQ("record ID2\r\n", scenario_bytes("Part1DInvest.dat"));
    EXPECT_BYTES_EQ("0\r\n1\r\n0\r\n1\r\n", scenario_bytes("InvestImportStatus.dat"));
    EXPECT_EQ(scenario_bytes("Part1A_update_status.dat"), "0\r\n");
    EXPECT_EQ(scenario_bytes("Part1B_update_status.dat"), "1\r\n");
    EXPECT_EQ(scenario_bytes("Part1C_update_status.dat"), "0\r\n");
    EXPECT_EQ(scenario_bytes("Part1D_update_status.dat"), "1\r\n");
    // An import of investments leaves the business-loan files alone.
    EXPECT_FALSE(scenario_has("Part1G_update_status.dat"));
    EXPECT_FALSE(scenario_has("MblsFile.csv"));
}

TEST_F(ImportRun, OnePartGetsTheSingularReminderAndAllFourListed) {
    export_file("loans.csv", header_of(*import_format(14)) + "L1,1\r\nL2,1\r\n");
    choose("loans.csv");
    user.answer(Answer::OK);
    // Both rows carry index 1, which is Part 1H. The reminder therefore speaks of one screen, one
    // Part and one Command.
    run_import(with_parser(14, mbls_stub));
    EXPECT_EQ(user.texts(), (std::vector<std::string>{
                                "REMINDER MESSAGE!\n\nIn order to complete the MBL Import Process,\n"
                                "activate the Enter Data screen for Part 1H\n"
                                "and click the Update with Imported Data Command."}));
    EXPECT_EQ(scenario_bytes("Part1G_update_status.dat"), "0\r\n");
    EXPECT_EQ(scenario_bytes("Part1H_update_status.dat"), "1\r\n");
    EXPECT_BYTES_EQ("0\r\n1\r\n", scenario_bytes("MBLSImportStatus.dat"));
    EXPECT_BYTES_EQ("record L1\r\nrecord L2\r\n", scenario_bytes("Part1HMBLS.dat"));
    EXPECT_BYTES_EQ("", scenario_bytes("Part1GMBLS.dat"));

    // One row for each index from 0 to 3 makes the longest list: commas between the names and
    // "and" before the last.
    export_file("all.csv", finser_file("A,0\r\nB,1\r\nC,2\r\nD,3\r\n"));
    choose("all.csv");
    user.clear_log();
    user.answer(Answer::OK);
    run_import(with_parser(1, &investments_stub));
    EXPECT_EQ(user.texts(), (std::vector<std::string>{
                                "REMINDER MESSAGE!\n\nIn order to complete the Investment Import Process,\n"
                                "activate the Enter Data screens for Parts 1A, 1B, 1C and 1D\n"
                                "and click the Update with Imported Data Commands."}));
}

// A header without rows is a successful import of nothing. It clears the offers of Parts 1A and 1C
// that the earlier import had raised, instead of leaving them beside a file that no longer
// supports them.
TEST_F(ImportRun, AFileWithoutRowsWithdrawsEveryOfferOfItsKind) {
    earlier_import();
    export_file("empty.csv", finser_file(""));
    choose("empty.csv");
    user.answer(Answer::OK);
    run_import(with_parser(1, &investments_stub));
    EXPECT_EQ(user.texts(), (std::vector<std::string>{"REMINDER MESSAGE!\n\nNo Investments were Imported."}));
    for (const char* p : {"1A", "1B", "1C", "1D"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(scenario_bytes(std::string("Part") + p + "_update_status.dat"), "0\r\n");
        EXPECT_EQ(scenario_bytes(std::string("Part") + p + "Invest.dat"), "");
    }
    EXPECT_EQ(scenario_bytes("InvestImportStatus.dat"), "0\r\n0\r\n0\r\n0\r\n");

    export_file("noloans.csv", header_of(*import_format(14)));
    choose("noloans.csv");
    user.clear_log();
    user.answer(Answer::OK);
    run_import(with_parser(14, mbls_stub));
    EXPECT_EQ(user.texts(), (std::vector<std::string>{"REMINDER MESSAGE!\n\nNo MBLs were Imported."}));
}

TEST_F(ImportRun, ANewImportReplacesAnUnmergedEarlierOneOfItsKind) {
    earlier_import();
    export_file("bonds.csv", finser_file("NEW,0\r\n"));
    choose("bonds.csv");
    user.answer(Answer::OK);
    run_import(with_parser(1, &investments_stub));
    // The earlier records of Part 1A are replaced and not added to. Part 1C has no row in the new
    // file, so its earlier record and offer go too.
    EXPECT_EQ(scenario_bytes("Part1A_update_status.dat"), "1\r\n");
    EXPECT_EQ(scenario_bytes("Part1AInvest.dat"), "record NEW\r\n");
    EXPECT_EQ(scenario_bytes("Part1C_update_status.dat"), "0\r\n");
    EXPECT_EQ(scenario_bytes("Part1CInvest.dat"), "");
}

TEST_F(ImportRun, ANameThatIsNotCsvOrAMissingFileStopsBeforeAnythingIsCopied) {
    export_file("holdings.txt", finser_file("A,0\r\n"));
    forms::app().script_modal("SelectCSVFile", [this](forms::Form& f) {
        auto& d = dynamic_cast<SelectCSVFile&>(f);
        d.Dir1.set_path(exports());
        // The dialog lists only CSV files by default, so the pattern is widened to let the text
        // file be chosen at all. It is the only file in the folder, which makes it index 0.
        d.File1.set_pattern("*.*");
        d.File1.user_select(0);
        d.Command1.user_click();
    });
    user.answer(Answer::OK);
    run_import(with_parser(1, &investments_stub));
    EXPECT_EQ(user.texts(),
              (std::vector<std::string>{"The file name " + export_path("holdings.txt") + " must end in .csv."}));
    EXPECT_TRUE(scenario_snapshot().empty());

    // A file that went away after it was chosen: no message.
    export_file("gone.csv", finser_file("A,0\r\n"));
    // With the default pattern holdings.txt is hidden, so index 0 is gone.csv. The file is deleted
    // between the click on its name and the press of Select, while the list still shows it.
    forms::app().script_modal("SelectCSVFile", [this](forms::Form& f) {
        auto& d = dynamic_cast<SelectCSVFile&>(f);
        d.Dir1.set_path(exports());
        d.File1.user_select(0);
        std::filesystem::remove(export_path("gone.csv"));
        d.Command1.user_click();
    });
    // No answer is queued for this run, so a message box would fail the test by itself.
    user.clear_log();
    run_import(with_parser(1, &investments_stub));
    EXPECT_TRUE(user.boxes().empty());
    EXPECT_TRUE(scenario_snapshot().empty());
}

TEST_F(ImportRun, AFileOfAnotherFormatIsRefusedAndNothingIsCopied) {
    earlier_import();
    const auto before = scenario_snapshot();
    export_file("rj.csv", "Cusip,ABS RF,Acc Am2,Accretion for Month,Previous Month Accrued Int," +
                              std::string(100, 'z') + "\r\nA,0\r\n");
    choose("rj.csv");
    user.answer(Answer::OK);
    // The header check comes before the copy and the parse, so the stub plays no part in the
    // result.
    run_import(with_parser(2, &investments_stub));
    EXPECT_EQ(user.texts(), (std::vector<std::string>{"The file " + export_path("rj.csv") +
                                                      " is not a valid Raymond James Investment file."}));
    EXPECT_EQ(scenario_snapshot(), before);
}

TEST_F(ImportRun, AByteOrderMarkFromASpreadsheetProgramPassesTheCheck) {
    export_file("excel.csv", "\xEF\xBB\xBF" + finser_file("A,0\r\n"));
    choose("excel.csv");
    user.answer(Answer::OK);
    run_import(with_parser(1, &investments_stub));
    // The mark neither hides the header nor shifts the rows: "A,0" is still the first row after
    // it.
    EXPECT_EQ(scenario_bytes("Part1AInvest.dat"), "record A\r\n");
    EXPECT_EQ(scenario_bytes("Part1A_update_status.dat"), "1\r\n");
}

// The copy is written from the bytes the parse read, so it must still be the
// chosen file byte for byte: its mark, a file larger than one read, and what
// follows a Ctrl-Z, which the parse never reaches.
TEST_F(ImportRun, TheCopyIsTheChosenFileByteForByte) {
    std::string rows;
    for (int i = 0; i < 6000; ++i)
        rows += "ID" + std::to_string(i) + "," + std::to_string(i % 4) + ",padding padding\r\n";
    // The Ctrl-Z stands in a literal of its own because a hexadecimal escape takes every hex digit
    // that follows; joined to the next text, it would swallow the "a" of "after".
    const std::string csv = "\xEF\xBB\xBF" + finser_file(rows) + "\x1A" + "after the end\r\n";
    // The 6000 rows take 23 to 26 bytes each, 154890 in all, which is past the 131072 asked for
    // here. The assertion guards the purpose of the test if the rows are ever made shorter.
    ASSERT_GT(csv.size(), 65536u * 2);
    export_file("holdings.csv", csv);
    choose("holdings.csv");
    user.answer(Answer::OK);
    run_import(with_parser(1, &investments_stub));
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_BYTES_EQ(csv, scenario_bytes("InvestFile.csv"));
}

TEST_F(ImportRun, ACopyThatFailsSaysWhyAndChangesNothing) {
    earlier_import();
    const auto before = scenario_snapshot();
    export_file("holdings.csv", finser_file("A,1\r\n"));
    {
        // Another writer holds the copy's place: permission denied.
        rt::TextWriter holder((dir / "ALM01" / "InvestFile.csv").string());
        // The choice and the answer are queued while the writer still holds the file; the writer
        // closes at the end of this block, before the folder is compared.
        choose("holdings.csv");
        user.answer(Answer::OK);
        run_import(with_parser(1, &investments_stub));
    }
    EXPECT_EQ(user.texts(), (std::vector<std::string>{"There was a problem opening the CSV file " +
                                                      export_path("holdings.csv") +
                                                      ". The file may already open in another application."}));
    EXPECT_EQ(user.boxes()[0].box.title, "CU/Tessaly");
    EXPECT_EQ(scenario_snapshot(), before);

    // A full disk is named as the cause, not the chosen file.
    choose("holdings.csv");
    user.clear_log();
    user.answer(Answer::OK);
    // The failure is set up last, so that the first write counted is one of the import.
    rt::fail_nth_write_for_tests(1);
    run_import(with_parser(1, &investments_stub));
    // Switched off before the checks, so that later writes are not affected.
    rt::fail_nth_write_for_tests(0);
    ASSERT_EQ(user.boxes().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so the result 0 means that
    // the text begins with this sentence. What follows the cause is not fixed here.
    EXPECT_EQ(user.boxes()[0].box.text.rfind("The CSV file " + export_path("holdings.csv") +
                                                 " could not be copied into the scenario folder: Disk full",
                                             0),
              0u)
        << user.boxes()[0].box.text;
    EXPECT_NE(user.boxes()[0].box.text.find("\nNothing was imported; the data of the last import is kept."),
              std::string::npos);
    EXPECT_EQ(scenario_snapshot(), before);
}

TEST_F(ImportRun, AnUnreadableRowNamesItsLineAndKeepsTheEarlierImport) {
    earlier_import();
    const auto before = scenario_snapshot();
    const std::string csv = finser_file("A,1\r\nB,bad\r\nC,3\r\n");
    export_file("holdings.csv", csv);
    choose("holdings.csv");
    user.answer(Answer::OK);
    run_import(with_parser(1, &investments_stub));
    EXPECT_EQ(user.texts(), (std::vector<std::string>{"Line 3 of the CSV file " + export_path("holdings.csv") +
                                                      " could not be read: the par value is unreadable\n"
                                                      "Nothing was imported; the data of the last import is kept."}));
    // The copy of the chosen file goes with the import: the earlier one stays.
    EXPECT_EQ(scenario_snapshot(), before);
}

// Runs the import once to count its writes, then once for each write with that write failing, and
// compares the whole folder with the earlier import every time. The count adapts itself, so a new
// file in the import is covered without a change here.
TEST_F(ImportRun, ADiskThatFillsAtAnyWriteKeepsTheEarlierImportWholeAndSaysTheDiskIsFull) {
    earlier_import();
    const auto earlier = scenario_snapshot();
    // Rows for every Part, enough for the staging files to need several
    // writes each, then the status and update-status files.
    std::string rows;
    // The remainder of i by 4 deals the 40 rows out evenly, ten to each Part.
    for (int i = 0; i < 40; ++i) rows += "ID" + std::to_string(i) + "," + std::to_string(i % 4) + "\r\n";
    const std::string csv = finser_file(rows);
    export_file("holdings.csv", csv);

    // The writes of one whole import, counted on a copy of the scenario.
    choose("holdings.csv");
    user.answer(Answer::OK);
    // The counter keeps running across imports, so one import's share is the difference between
    // two readings.
    const std::int64_t start = rt::writes_counted_for_tests();
    run_import(with_parser(1, &investments_stub));
    const int writes = static_cast<int>(rt::writes_counted_for_tests() - start);
    const auto imported = scenario_snapshot();
    // An import puts ten files in place: the copy, four staging files, the status file and four
    // update-status files. A count of ten or less would mean that the loop misses some writes.
    ASSERT_GT(writes, 10);

    // The disk fills at every write in turn, from the copy's to the last
    // update-status file's: each run finds the earlier import on disk.
    int copy_failures = 0;
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE(n);
        for (const auto& [name, bytes] : earlier) scenario_file(name, bytes);
        // The earlier state has no copy, and writing its files back does not remove the one left
        // by the complete run above.
        std::filesystem::remove(dir / "ALM01" / "InvestFile.csv");
        choose("holdings.csv");
        user.clear_log();
        user.answer(Answer::OK);
        rt::fail_nth_write_for_tests(n);
        run_import(with_parser(1, &investments_stub));
        rt::fail_nth_write_for_tests(0);
        ASSERT_EQ(user.boxes().size(), 1u);
        const std::string& text = user.boxes()[0].box.text;
        EXPECT_NE(text.find(": Disk full"), std::string::npos) << text;
        EXPECT_NE(text.find("Nothing was imported; the data of the last import is kept."), std::string::npos);
        // The copy is one file of the unit: the scenario holds none, as
        // before this run, never the new one beside the earlier import.
        if (text.starts_with("The CSV file ")) ++copy_failures;
        // Snapshots hold every name and its bytes, so a leftover temporary file fails this just as
        // a changed one does.
        EXPECT_EQ(scenario_snapshot(), earlier) << "no file of the import is new, none is left half-written";
    }
    // The two kinds of failure have different opening words. At least one run must have failed in
    // the copy itself, or the loop did not start early enough.
    EXPECT_GE(copy_failures, 1);

    // The same import on a disk with room puts every file in place.
    choose("holdings.csv");
    user.clear_log();
    user.answer(Answer::OK);
    run_import(with_parser(1, &investments_stub));
    // After all those failures a normal run gives the same bytes as the first one, so none of them
    // left anything behind that disturbs a later import.
    EXPECT_EQ(scenario_snapshot(), imported);
}

// The import in a child process ended at its nth rename or remove, as a
// kill would end it: 10 when it was ended there, 20 when it ran through.
int import_killed_at(int n, const ImportFormat& format) {
    // The child gets its own copy of the queued choice and answer, so they must be queued before
    // this call. What it uses up there stays pending in the parent, while the files it writes are
    // shared.
    const pid_t child = ::fork();
    if (child == 0) {
        // _exit runs no destructors and no exit handlers, so temporary files stay where they are,
        // as they would after a kill, and the child does not go on into the test framework.
        rt::end_at_nth_replace_for_tests(n, [] { ::_exit(10); });
        run_import(format);
        ::_exit(20);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which is neither 10 nor 20 and fails the caller's
    // assertion.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Ends the import at its first rename or remove, then at its second, and so on, and reopens the
// folder each time. Two reference snapshots, the earlier import and a complete new one, decide
// whether the result is old, new or a mixture.
TEST_F(ImportRun, AKillAtAnyRenameOrRemoveLeavesTheImportAllOldOrAllNewOnceTheFolderIsReopened) {
    earlier_import();
    const auto earlier = scenario_snapshot();
    const std::string csv = finser_file("A,0\r\nB,1\r\nC,3\r\n");
    export_file("holdings.csv", csv);
    const ImportFormat format = with_parser(1, &investments_stub);
    choose("holdings.csv");
    user.answer(Answer::OK);
    run_import(format);
    const auto imported = scenario_snapshot();

    int tried = 0, all_old = 0, all_new = 0, mixed = 0;
    // There is no fixed upper bound: the loop ends when the child runs through, which means that n
    // has passed the last rename or remove.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        // The folder is rebuilt from nothing, because files left by the previous killed run could
        // otherwise be recovered into this one.
        std::filesystem::remove_all(dir / "ALM01");
        std::filesystem::create_directory(dir / "ALM01");
        for (const auto& [name, bytes] : earlier) scenario_file(name, bytes);
        choose("holdings.csv");
        user.answer(Answer::OK);
        const int ended = import_killed_at(n, format);
        // The child showed the choice and the box; here they stay unanswered.
        forms::app().reset();
        user.clear_log();
        // Drops the OK that only the child used. Without this the answers would pile up from one
        // round to the next, as the scripted choices would without the reset above.
        user.forget_script();
        ASSERT_TRUE(ended == 10 || ended == 20) << ended;
        if (ended == 20) break;
        ++tried;
        rt::recover_interrupted_units((dir / "ALM01").string());
        // The copy goes with the unit: the earlier one or the new one.
        auto now = scenario_snapshot();
        // The save unit's own working files are left out, since neither reference snapshot speaks
        // of them.
        std::erase_if(now, [](const auto& f) { return f.first.starts_with(".~tsy."); });
        if (now == earlier) ++all_old;
        else if (now == imported) ++all_new;
        else ++mixed;
    }
    std::printf("kill points %d: all-old %d, all-new %d, mixed %d\n", tried, all_old, all_new, mixed);
    EXPECT_GT(tried, 9) << "every file of the unit is put in place by a rename";
    EXPECT_EQ(mixed, 0);
    // The unit's intent is on disk before its first rename: the reopening
    // finishes what a kill stopped.
    EXPECT_EQ(all_new, tried);
}

// Uses the real parsers through the function behind the menu, with one sample file for each
// investment format. The staged files are compared with a second parse made in memory.
TEST_F(ImportRun, EachInvestmentFormatThroughTheMenuRunStagesWhatItsParserGives) {
    const std::pair<Integer, const char*> formats[] = {
        {1, "finser"}, {2, "raymond_james"}, {3, "alloya"},       {4, "vining_sparks"},    {5, "amherst"},
        {6, "ftn"},    {7, "fimac"},         {8, "first_empire"}, {9, "performance_trust"}};
    for (const auto& [code, name] : formats) {
        SCOPED_TRACE(name);
        const std::string file = std::string(name) + ".csv";
        const std::string bytes = test::read_bytes(test::fixture("import/invest/" + file));
        export_file(file, bytes);
        choose(file);
        user.clear_log();
        user.answer(Answer::OK);
        import_investments(code);
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text.rfind("REMINDER MESSAGE!", 0), 0u) << user.boxes()[0].box.text;
        // Read a piece at a time, the file stages what the parse of its
        // lines in memory gives, byte for byte.
        const ParseOutcome whole = stage_invest_lines(*invest_format(code), common::csv_lines(bytes));
        ASSERT_FALSE(whole.failed());
        std::string status;
        // The index of a Part in the outcome is also its place in staging_files and its line in
        // the status file, so one loop can check all three.
        for (size_t i = 0; i < 4; ++i) {
            std::string expected;
            for (const std::string& r : whole.records[i]) expected += r + "\r\n";
            const char* staging = kind_info(ImportKind::Investments).staging_files[i];
            EXPECT_BYTES_EQ(expected, scenario_bytes(staging));
            // A Part's line is 1 exactly when it has records.
            status += whole.records[i].empty() ? "0\r\n" : "1\r\n";
        }
        EXPECT_EQ(scenario_bytes("InvestImportStatus.dat"), status);
    }
}

// Empty lines at a file's end (spreadsheet programs write some) are no
// holdings: before, each became a record of a nine-zero identifier.
TEST_F(ImportRun, TrailingEmptyLinesOfAnInvestmentFileAddNoRecord) {
    const std::string bytes = test::read_bytes(test::fixture("import/invest/vining_sparks.csv"));
    const ParseOutcome whole = stage_invest_lines(*invest_format(4), common::csv_lines(bytes));
    ASSERT_FALSE(whole.failed());
    // Four kinds of tail are added: an empty line, one of blanks, one of commas only, and another
    // empty line. The commas matter because such a line is not empty, yet all its fields are.
    export_file("holdings.csv", bytes + "\r\n  \r\n,,,,,,,,,,,,,\r\n\r\n");
    choose("holdings.csv");
    user.answer(Answer::OK);
    import_investments(4);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text.rfind("REMINDER MESSAGE!", 0), 0u) << user.boxes()[0].box.text;
    // The expected records come from the file without its tail, so one additional record in any
    // Part shows up as a difference.
    for (size_t i = 0; i < 4; ++i) {
        std::string expected;
        for (const std::string& r : whole.records[i]) expected += r + "\r\n";
        const std::string staged = scenario_bytes(kind_info(ImportKind::Investments).staging_files[i]);
        EXPECT_BYTES_EQ(expected, staged);
        EXPECT_EQ(staged.find("000000000"), std::string::npos);
    }
}

// A maturity written year first ("2031/06/15", as gnumeric writes it) would
// stage as month 2031 of 2015: the file is refused by line and column.
TEST_F(ImportRun, AnInvestmentDateInAnotherFormIsRefusedByLineAndColumn) {
    earlier_import();
    const auto before = scenario_snapshot();
    const std::string header = test_rig::header_of(*import_format(4));
    export_file("holdings.csv", header + "912828AB1,Treasury,100000,99000,6/15/2031,2,2,0,1,1/1/2020,0,,\r\n" +
                                    "912828AB2,Treasury,100000,99000,2031/06/15,2,2,0,1,1/1/2020,0,,\r\n");
    choose("holdings.csv");
    user.answer(Answer::OK);
    import_investments(4);
    EXPECT_EQ(user.texts(), (std::vector<std::string>{
                                "Line 3 of the CSV file " + export_path("holdings.csv") +
                                " could not be read: the maturity date \"2031/06/15\" in column 5 is not a date in "
                                "the form month/day/year, such as 06/15/2031\nNothing was imported; the data of the last import is kept."}));
    EXPECT_EQ(scenario_snapshot(), before);
}

// A par written with its dollar sign read as 0 by the leading-number rule,
// a holding staged at no value without a word: the file is refused by line
// and column, and the last import stays as it was.
TEST_F(ImportRun, AnInvestmentNumberThatIsNoNumberIsRefusedByLineAndColumn) {
    earlier_import();
    const auto before = scenario_snapshot();
    const std::string header = test_rig::header_of(*import_format(4));
    export_file("holdings.csv", header + "912828AB1,Treasury,100000,99000,6/15/2031,2.5%,2,0,1,1/1/2020,0,,\r\n" +
                                    "912828AB2,Treasury,$1000,99000,6/15/2031,2,2,0,1,1/1/2020,0,,\r\n");
    choose("holdings.csv");
    user.answer(Answer::OK);
    import_investments(4);
    EXPECT_EQ(user.texts(), (std::vector<std::string>{
                                "Line 3 of the CSV file " + export_path("holdings.csv") +
                                " could not be read: the par value \"$1000\" in column 3 is not a number\n"
                                "Nothing was imported; the data of the last import is kept."}));
    EXPECT_EQ(scenario_snapshot(), before);
}

// No file choice is scripted here. The missing parser has to be noticed before the dialog opens,
// so the user is not asked for a file that cannot be imported.
TEST_F(ImportRun, AFormatWhoseParserIsNotBuiltSaysSoBeforeTheChoice) {
    user.answer(Answer::OK);
    run_import(with_parser(11, nullptr));
    EXPECT_EQ(user.texts(), (std::vector<std::string>{
                                "The Business Lending Solutions CUSO (ME) import is not available yet."}));
    EXPECT_TRUE(scenario_snapshot().empty());
}

// The business-loan counterpart of the menu test above. The expected staging files are stored as
// golden files, one pair for each format, instead of being worked out by a second parse.
TEST_F(ImportRun, EachLenderFormatThroughTheMenuRunStagesItsGoldenFiles) {
    const std::pair<Integer, const char*> formats[] = {{11, "bls"},        {12, "cbs"},  {13, "mbc"},
                                                       {14, "generic"},    {15, "centennial"},
                                                       {16, "mbfs"},       {17, "commercial_alliance"}};
    for (const auto& [code, name] : formats) {
        SCOPED_TRACE(name);
        const std::string file = std::string(name) + ".csv";
        export_file(file, test::read_bytes(test::fixture("import/mbl/" + file)));
        choose(file);
        user.clear_log();
        user.answer(Answer::OK);
        import_mbls(code);
        ASSERT_EQ(user.boxes().size(), 1u);
        EXPECT_EQ(user.boxes()[0].box.text.rfind("REMINDER MESSAGE!", 0), 0u) << user.boxes()[0].box.text;
        const std::string fixed = scenario_bytes("Part1GMBLS.dat");
        const std::string variable = scenario_bytes("Part1HMBLS.dat");
        test_rig::expect_golden(std::string("mbl/") + name + ".Part1GMBLS.dat", fixed);
        test_rig::expect_golden(std::string("mbl/") + name + ".Part1HMBLS.dat", variable);
        // The flags come from the staged bytes themselves, so the status files are checked to
        // agree with the staging files whichever Parts a sample fills.
        const std::string g = fixed.empty() ? "0" : "1";
        const std::string h = variable.empty() ? "0" : "1";
        EXPECT_EQ(scenario_bytes("MBLSImportStatus.dat"), g + "\r\n" + h + "\r\n");
        EXPECT_EQ(scenario_bytes("Part1G_update_status.dat"), g + "\r\n");
        EXPECT_EQ(scenario_bytes("Part1H_update_status.dat"), h + "\r\n");
    }
}

}  // namespace
}  // namespace tessaly::alm::import
