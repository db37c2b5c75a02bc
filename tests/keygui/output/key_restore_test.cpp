// The restores of the key-data folder, driven through their folder-picker
// screens: which folders are taken, what lands in keydata, and that a
// refused or failed restore leaves keydata byte for byte as it was.
#include "keygui/backup/key_restore.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cctype>

#include <filesystem>
#include <string>
#include <vector>

#include "common/program_start.h"
#include "common/work_lock.h"
#include "tests/keygui/output/key_backup_rig.h"
#include "tests/support/folder_lists.h"
#include "tests/support/other_process_lock.h"

namespace tessaly::key {
namespace {

namespace fs = std::filesystem;
using test::contents;
using test::listing;

// Counts CRLF pairs, going on two bytes past each one found. Text after the last pair is not
// counted: "a\r\nb" gives 1 and an empty string 0.
size_t line_count(const std::string& bytes) {
    size_t n = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++n;
    return n;
}

// Key-data files as their readers read them, told apart by `v`: `rows`
// lines of sixteen whole figures.
std::string figure_rows(int rows, int v) {
    std::string bytes;
    for (int r = 0; r < rows; ++r) {
        // Each figure is followed by a blank, the last one too, so a line ends in blank, CR, LF.
        // With a one-digit `v` a line is 16 * 2 + 2 = 34 bytes.
        for (int q = 0; q < 16; ++q) bytes += std::to_string(v) + " ";
        bytes += "\r\n";
    }
    return bytes;
}
// keypeer.dat: the date line of month 12 and the two-digit year, then
// `ratios` lines of "N/A".
std::string peer_file(int year, int ratios = 58) {
    // The date line comes on top of `ratios`: 58 gives the 59 lines of the current layout, 56 the
    // 57 lines an upgrade starts from, and 52 the 53 lines of the older version. The year is not
    // padded, so it has to be given with two digits.
    std::string bytes = "12            " + std::to_string(year) + "\r\n";
    for (int i = 0; i < ratios; ++i) bytes += "N/A\r\n";
    return bytes;
}
std::string rates_file(int v) { return " " + std::to_string(v) + " \r\n " + std::to_string(v) + " \r\n"; }
// The note's line is followed by an empty one, so the bytes end in two CRLF pairs.
std::string notes_file(const std::string& note) { return note + "\r\n\r\n"; }
const std::string date_lines = " 12            31           05\r\n 1             15           06\r\n";

// Written out by hand because figure_rows(6, 0) would not match: it leaves a blank before each
// line end, and these lines have none.
const std::string zero_lines = [] {
    std::string six;
    for (int i = 0; i < 6; ++i) six += "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";
    return six;
}();

// A keydata folder in which the figures are all 1. The backups laid by the tests use 2, 3 or 9, so
// a single byte comparison tells which source a file came from.
class KeyRestoreRig : public test::KeyBackupRig {
protected:
    // The base set-up runs first, as an override would otherwise replace it, and the key files are
    // then laid in the rig's folder.
    void SetUp() override {
        KeyBackupRig::SetUp();
        key_file("keyfinc.dat", figure_rows(32, 1));
        key_file("keypeer.dat", peer_file(24));
        key_file("histalm.dat", figure_rows(7, 1));
        key_file("loansal.dat", figure_rows(6, 1));
        key_file("keygrwth.dat", rates_file(1));
        key_file("notes.dat", notes_file("current notes"));
        // 1027 is the version an upgrade ends at, so a restore that brings no version.dat of its
        // own leaves the folder at that number.
        key_file("version.dat", "1027\r\n");
        key_file("keyratio.ttl", "titles\r\n");
    }
    // Writes into the folder "saved" with the name's case kept as given, which lets a test lay
    // HISTALM.DAT against keydata's histalm.dat.
    void backup_file(const std::string& name, const std::string& bytes) const { folder.write("saved/" + name, bytes); }
};

// ---- Restore ---------------------------------------------------------------------

class KeyRestore : public KeyRestoreRig {};

// With no backup made yet, the folder offered in Label6 is the program folder itself.
TEST_F(KeyRestore, TheScreenIsItsRowOfTheFrameWithItsTopic) {
    FolderPicker& s = open(restore_key_module());
    forms::Form& f = s.form();
    EXPECT_EQ(f.caption(), "Restore Key Ratios Data");
    EXPECT_EQ(f.link_topic(), "Re_store");
    EXPECT_EQ(f.get<forms::CommandButton>("Command1").caption(), "&Restore");
    EXPECT_EQ(f.get<forms::CommandButton>("Command2").caption(), "&Cancel");
    EXPECT_EQ(f.width(), 9000);
    EXPECT_EQ(f.height(), 6000);
    EXPECT_EQ(f.get<forms::Label>("Label6").caption(), folder.path().string());
}

TEST_F(KeyRestore, AFolderWithoutHistalmIsNoBackupAndNothingChanges) {
    // keyfinc.dat alone does not make a backup: histalm.dat is the file whose absence is refused
    // here.
    backup_file("keyfinc.dat", figure_rows(32, 2));
    const auto before = contents(folder / "keydata");
    user.answer_when("The data in this directory is not a valid backup or \nis from an old version.",
                     dialogs::Answer::OK);
    FolderPicker& s = press_in(restore_key_module(), "saved");
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.text, not_a_key_backup_message);
    // No icon here, unlike the exclamation mark shown when the folder cannot be entered at all.
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::None);
    EXPECT_EQ(user.boxes()[0].shown_title, "CU/Tessaly");
    EXPECT_EQ(contents(folder / "keydata"), before);
    EXPECT_TRUE(s.form().loaded());
}

// The three data files are laid in mixed case and must land on keydata's lower-case names.
// notes.dat is missing from the expected listing: a backup without notes removes the current ones,
// so old notes do not stand beside restored figures.
TEST_F(KeyRestore, ABackupIsCopiedInUnderTheNamesFoundAndItsLackOfNotesLeavesNone) {
    backup_file("HISTALM.DAT", figure_rows(7, 2));
    backup_file("KEYPEER.DAT", peer_file(25));
    backup_file("KeyFinc.Dat", figure_rows(32, 2));
    backup_file("krpage1.rpt", "saved report\r\n");
    backup_file("keyratio.ttl", "saved titles\r\n");  // not in the list
    // Kept to show that the restore leaves the working directory where it found it.
    const fs::path before = fs::current_path();
    FolderPicker& s = press_in(restore_key_module(), "saved");
    EXPECT_TRUE(shown().empty());
    // A file keydata holds in another case is replaced, not doubled.
    EXPECT_EQ(listing(folder / "keydata"),
              (std::vector<std::string>{"histalm.dat", "keyfinc.dat", "keygrwth.dat", "keypeer.dat", "keyratio.ttl",
                                        "krpage1.rpt", "loansal.dat", "version.dat"}));
    EXPECT_BYTES_EQ(figure_rows(7, 2), key_bytes("histalm.dat"));
    EXPECT_BYTES_EQ(peer_file(25), key_bytes("keypeer.dat"));
    EXPECT_BYTES_EQ(figure_rows(32, 2), key_bytes("keyfinc.dat"));
    EXPECT_BYTES_EQ("saved report\r\n", key_bytes("krpage1.rpt"));
    // What the backup lacks stays; the title file is never touched.
    EXPECT_BYTES_EQ(rates_file(1), key_bytes("keygrwth.dat"));
    EXPECT_BYTES_EQ("titles\r\n", key_bytes("keyratio.ttl"));
    // A finished restore closes its screen; after a refusal or a failure it stays loaded for
    // another try.
    EXPECT_FALSE(s.form().loaded());
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(forms::screen().mouse_pointer(), forms::MousePointer::Default);
}

// A backup typed into a folder outside the program folder, the home folder
// and the mounts (a second disk mounted elsewhere, a shared folder): the
// restore opens on it, and the drive and folder lists of this machine reach
// it from the root alone.
TEST_F(KeyRestore, ABackupWrittenOutsideEveryPlaceIsFoundWithTheListsAloneAndRestored) {
    // Stands for a place that the drive list does not name. It is separate from the rig's program
    // folder, which the screens know.
    test::TempDir elsewhere;
    common::show_drives_of_this_machine();
    const fs::path saved = elsewhere / "bk1";
    // Where this machine keeps its temporary folders inside a listed place, the case cannot be set
    // up, and the test is skipped and not failed.
    if (!test::outside_every_place(saved)) GTEST_SKIP() << saved << " lies in a place the drive list names";
    FolderPicker& b = open(backup_key_module());
    b.form().get<forms::EditText>("fpText1").user_replace(saved.string());
    // The typed folder does not exist yet, so the backup asks before making it; the answer has to
    // be waiting before the button is pressed.
    user.answer_when("Create new directory", dialogs::Answer::OK);
    b.form().get<forms::CommandButton>("Command1").user_click();
    ASSERT_TRUE(fs::exists(saved / "histalm.dat"));
    // Taken after the backup and before the two files are changed below, so it is the state the
    // restore has to bring back.
    const auto backed_up = contents(folder / "keydata");
    key_file("histalm.dat", figure_rows(7, 9));
    key_file("keypeer.dat", peer_file(26));
    // Takes away the boxes shown during the backup, so that the empty check further down speaks
    // for the restore alone.
    shown();

    FolderPicker& r = open(restore_key_module());
    EXPECT_EQ(r.form().get<forms::Label>("Label6").caption(), saved.string()) << "the last backup is offered first";
    test::open_from_the_root(r.drive_list(), r.folder_list(), saved);
    r.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(r.form().loaded());
    EXPECT_EQ(contents(folder / "keydata"), backed_up);
}

TEST_F(KeyRestore, AnOlderBackupIsBroughtUpToTheCurrentVersionOnceInPlace) {
    // Each file is one step behind: histalm.dat has six lines where seven are current, keypeer.dat
    // 57 where 59 are current, and version.dat says 1000.
    backup_file("histalm.dat", figure_rows(6, 2));
    backup_file("keypeer.dat", peer_file(25, 56));
    backup_file("version.dat", "1000\r\n");
    FolderPicker& s = press_in(restore_key_module(), "saved");
    EXPECT_TRUE(shown().empty()) << "no warning: the key data are at 1027";
    EXPECT_FALSE(fs::exists(folder / "keydata" / "notes.dat"));
    EXPECT_BYTES_EQ(peer_file(25), key_bytes("keypeer.dat"));
    // Six lines come from the backup and the upgrade adds the seventh. Its zeros stand in groups
    // of four with two blanks between, which sets it apart from a line of the backup. A second
    // upgrade would show as an eighth line.
    EXPECT_BYTES_EQ(figure_rows(6, 2) + "0 0 0 0  0 0 0 0  0 0 0 0  0 0 0 0\r\n", key_bytes("histalm.dat"));
    EXPECT_BYTES_EQ("1027\r\n", key_bytes("version.dat"));
    EXPECT_BYTES_EQ("titles\r\n", key_bytes("keyratio.ttl"));
    EXPECT_FALSE(s.form().loaded());
}

TEST_F(KeyRestore, TheBackupsNotesReplaceTheCurrentOnes) {
    backup_file("histalm.dat", figure_rows(7, 2));
    backup_file("NOTES.DAT", notes_file("saved notes"));
    press_in(restore_key_module(), "saved");
    EXPECT_BYTES_EQ(notes_file("saved notes"), key_bytes("notes.dat"));
    // The backup's upper-case name must not appear beside notes.dat, or keydata would hold two
    // sets of notes.
    EXPECT_FALSE(fs::exists(folder / "keydata" / "NOTES.DAT"));
}

TEST_F(KeyRestore, AFailedFifthCopyLeavesKeydataAsItWasAndNamesTheFile) {
    // In list order: HISTALM.RPT, KRPAGE1.RPT, KRSUMRY.RPT, YTDINC.RPT,
    // HISTALM.DAT, KEYFINC.DAT.
    for (const char* name : {"histalm.rpt", "krpage1.rpt", "krsumry.rpt", "ytdinc.rpt"}) backup_file(name, "saved\r\n");
    // Four report files are copied ahead of this one, so it is the fifth write, the one that is
    // made to fail.
    backup_file("histalm.dat", figure_rows(7, 2));
    backup_file("keyfinc.dat", figure_rows(32, 2));
    const auto before = contents(folder / "keydata");
    user.answer_when("The restore stopped at histalm.dat", dialogs::Answer::OK);
    // Set only after the backup files are laid, so that the test's own writes do not use up the
    // count.
    rt::fail_nth_write_for_tests(5);
    FolderPicker& s = press_in(restore_key_module(), "saved");
    // Zero turns the failure off again; the setting is global and would otherwise reach later
    // writes.
    rt::fail_nth_write_for_tests(0);
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_NE(user.boxes()[0].box.text.find("Nothing was restored"), std::string::npos) << user.boxes()[0].box.text;
    // Four files were already copied when the fifth failed, so an unchanged keydata means that
    // those four did not stay there either.
    EXPECT_EQ(contents(folder / "keydata"), before);
    EXPECT_TRUE(s.form().loaded());
}

TEST_F(KeyRestore, AFolderThatCannotBeEnteredHasNoBackUp) {
    fs::create_directory(folder / "saved");
    FolderPicker& s = open(restore_key_module());
    // The list has to open the folder while it still is one; the screen then holds a path that
    // stops being a folder before the press.
    s.folder_list().user_open("saved");
    // The folder is a file by the time Restore is pressed.
    fs::remove(folder / "saved");
    folder.write("saved", "a file");
    const auto before = contents(folder / "keydata");
    user.answer_when(no_key_backup_message, dialogs::Answer::OK);
    s.form().get<forms::CommandButton>("Command1").user_click();
    ASSERT_EQ(user.boxes().size(), 1u);
    EXPECT_EQ(user.boxes()[0].box.icon, dialogs::Icon::Exclamation);
    EXPECT_EQ(contents(folder / "keydata"), before);
    EXPECT_TRUE(s.form().loaded());
}

TEST_F(KeyRestore, WhileTheOtherProgramWorksInTheProgramFolder_NothingIsRestored) {
    backup_file("histalm.dat", figure_rows(7, 2));
    const auto before = contents(folder / "keydata");
    // The lock is held by another process and for as long as this object lives, which is until the
    // test ends, so the press falls within it.
    test::OtherProcessHoldsLock other((folder / common::work_lock_file_name).string());
    user.answer_when(common::work_lock_busy_message, dialogs::Answer::OK);
    FolderPicker& s = press_in(restore_key_module(), "saved");
    EXPECT_EQ(contents(folder / "keydata"), before);
    EXPECT_TRUE(s.form().loaded());
}

// ---- Both restores, while a screen that writes keydata is open --------------------

struct OpenWindowCase {
    // Any text other than restore_key_v6x selects the restore of this version. The text is also
    // the first part of the test's name.
    const char* screen;  // restore_key or restore_key_v6x
    KeyWindow open;
};

// Runs one body for both restore screens, since each has to refuse while a window that writes
// keydata is open.
class RestoreWhileOpen : public KeyRestoreRig, public ::testing::WithParamInterface<OpenWindowCase> {};

TEST_P(RestoreWhileOpen, IsRefusedAndKeydataKeepsItsBytes) {
    backup_file("histalm.dat", figure_rows(7, 2));
    const bool v6x = std::string(GetParam().screen) == "restore_key_v6x";
    // The older version's peer layout for its own screen, the current one
    // for the restore of this version.
    backup_file("keypeer.dat", v6x ? peer_file(25, 52) : peer_file(25));
    backup_file("keyfinc.dat", figure_rows(32, 2));
    const auto before = contents(folder / "keydata");
    // Marks the window as open for the check made on Restore. Setting it back to false below is
    // all that closing it takes here.
    part_open[GetParam().open] = true;
    user.answer_when(close_input_screens_message, dialogs::Answer::OK);
    FolderPicker& s = press_in(v6x ? restore_key_v6x_module() : restore_key_module(), "saved");
    // One box only: the older version's restore must refuse before it asks its own question about
    // replacing the data.
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_EQ(contents(folder / "keydata"), before);
    // The older version's restore writes keyback.ctl when it succeeds, so the file's absence shows
    // that it did not get that far.
    EXPECT_FALSE(fs::exists(folder / "keyback.ctl"));
    EXPECT_TRUE(s.form().loaded());

    // Closed again, the same press restores.
    part_open[GetParam().open] = false;
    // Only the older version's restore asks before it replaces, so only that case needs an answer
    // laid.
    if (v6x) user.answer_when("Ver 7.x", dialogs::Answer::OK);
    s.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_BYTES_EQ(figure_rows(32, 2), key_bytes("keyfinc.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    KeyRestores, RestoreWhileOpen,
    ::testing::Values(OpenWindowCase{"restore_key", KeyWindow::Key_financial},
                      OpenWindowCase{"restore_key", KeyWindow::Key_growth},
                      OpenWindowCase{"restore_key", KeyWindow::Key_dates},
                      OpenWindowCase{"restore_key", KeyWindow::HISTALMDate},
                      OpenWindowCase{"restore_key_v6x", KeyWindow::Key_financial},
                      OpenWindowCase{"restore_key_v6x", KeyWindow::YTDDate}),
    [](const ::testing::TestParamInfo<OpenWindowCase>& info) {
        // The window's name is added because several cases share a screen, and the test framework
        // needs each name to be unique.
        return std::string(info.param.screen) + "_" + key_window_info(info.param.open).name;
    });

TEST_F(KeyRestore, AScreenThatWritesNoKeyDataDoesNotStopIt) {
    backup_file("histalm.dat", figure_rows(7, 2));
    // Both windows are open, yet neither is among those that write keydata, so the restore must go
    // through without a box.
    part_open[KeyWindow::KR_Reports] = true;
    part_open[KeyWindow::AlmGraph] = true;
    press_in(restore_key_module(), "saved");
    EXPECT_TRUE(shown().empty());
    EXPECT_BYTES_EQ(figure_rows(7, 2), key_bytes("histalm.dat"));
}

// ---- The older version's backup ----------------------------------------------------

TEST(V6xConversion, ThePeerFileTakesTheLayoutTheUpgradeStartsFrom) {
    const std::string source = test::read_bytes(test::fixture("keygui/v6x/keypeer.dat"));
    test::TempDir dir;
    rt::TextReader in = rt::TextReader::from_bytes(source);
    rt::TextWriter out((dir / "keypeer.dat").string());
    Restore_Peer_Data(in, out);
    // Closing first brings the buffered lines to the disk; reading before that could find a
    // shorter file.
    out.close();
    const std::string written = dir.read("keypeer.dat");
    // 57 is not yet the current layout: the upgrade that follows a restore adds two lines and
    // makes it 59.
    EXPECT_EQ(line_count(written), 57u);
    test::expect_golden("keygui/v6x/keypeer.dat", written);
}

TEST(V6xConversion, ThePart5AndPart3DataAreSixLinesOfSixteenZeros) {
    // Both writers have the same signature and must give the same bytes, so one loop checks them,
    // each in a fresh folder.
    for (auto* zero : {&Zero_HISTALM_Data, &Zero_LOANSAL_Data}) {
        test::TempDir dir;
        rt::TextWriter out((dir / "zeros.dat").string());
        zero(out);
        out.close();
        EXPECT_BYTES_EQ(zero_lines, dir.read("zeros.dat"));
    }
}

// Lays a complete backup of the older version in "saved". Single tests then damage it, refuse it
// or restore it.
class KeyRestoreV6x : public KeyRestoreRig {
protected:
    void SetUp() override {
        KeyRestoreRig::SetUp();
        // The older layout: the date line and 52 peer values.
        backup_file("KEYPEER.DAT", peer_file(25, 52));
        backup_file("keyfinc.dat", figure_rows(32, 3));
        backup_file("krdates.dat", date_lines);
        backup_file("KRRATIO.GRF", "1 2 3\r\n");
        // These 3s must not come through: the restore writes zeros for this file and for
        // loansal.dat, whatever the backup holds.
        backup_file("histalm.dat", figure_rows(6, 3));
        backup_file("loansal.dat", figure_rows(6, 3));
        // Stands in the backup but is not among the files copied, so it must not turn up in
        // keydata.
        backup_file("histprt.dat", "not copied\r\n");
    }
    // Lays the OK for the question and then presses Restore. The expected text includes the full
    // path of the source, so a question that named another folder would not be answered.
    FolderPicker& restore() {
        user.answer_when("will be replaced by the Ver 7.x backup in " + full("saved"), dialogs::Answer::OK);
        return press_in(restore_key_v6x_module(), "saved");
    }
};

TEST_F(KeyRestoreV6x, TheScreenIsItsRowOfTheFrameWithItsTopic) {
    FolderPicker& s = open(restore_key_v6x_module());
    EXPECT_EQ(s.form().caption(), "Restore Key Ratios Data From Ver 7.x");
    EXPECT_EQ(s.form().link_topic(), "RestoreV6x");
    EXPECT_EQ(help_context_of_topic(s.form().link_topic()), 80);
    EXPECT_EQ(s.form().get<forms::CommandButton>("Command1").caption(), "&Restore");
}

TEST_F(KeyRestoreV6x, CopiesTheTwelveConvertsThePeerFileZeroesParts5And3AndUpgrades) {
    // An old version number in keydata, so that the 1027 found at the end has to come from the
    // upgrade and not from the set-up.
    key_file("version.dat", "700\r\n");
    FolderPicker& s = restore();
    EXPECT_EQ(shown().size(), 1u) << "one question, then nothing more";
    EXPECT_BYTES_EQ(figure_rows(32, 3), key_bytes("keyfinc.dat"));
    EXPECT_BYTES_EQ(date_lines, key_bytes("krdates.dat"));
    // keydata holds no file of this name in another case, so the backup's upper-case spelling is
    // kept.
    EXPECT_BYTES_EQ("1 2 3\r\n", folder.read("keydata/KRRATIO.GRF"));
    // The converted 57 lines (the mapping itself: V6xConversion), then the
    // upgrade's two N/A lines after line 47.
    EXPECT_BYTES_EQ(peer_file(25), key_bytes("keypeer.dat"));
    EXPECT_FALSE(fs::exists(folder / "keydata" / "KEYPEER.DAT"));
    // Six zero lines from the restore and one more from the upgrade, which makes the seven of the
    // current layout.
    EXPECT_BYTES_EQ(zero_lines + "0 0 0 0  0 0 0 0  0 0 0 0  0 0 0 0\r\n", key_bytes("histalm.dat"));
    EXPECT_BYTES_EQ(zero_lines, key_bytes("loansal.dat"));
    EXPECT_BYTES_EQ("1027\r\n", key_bytes("version.dat"));
    // The mark of a finished restore from the older version; the refused, cancelled and failed
    // cases check that it is absent.
    EXPECT_BYTES_EQ("1\r\n", folder.read("keyback.ctl"));
    // What the source lacks, or the list leaves out, stays.
    EXPECT_BYTES_EQ(rates_file(1), key_bytes("keygrwth.dat"));
    EXPECT_BYTES_EQ(notes_file("current notes"), key_bytes("notes.dat"));
    EXPECT_FALSE(fs::exists(folder / "keydata" / "histprt.dat"));
    EXPECT_FALSE(s.form().loaded());
}

TEST_F(KeyRestoreV6x, AFolderWithoutAFiftyThreeLinePeerFileIsRefusedUnasked) {
    const auto before = contents(folder / "keydata");
    // 0 stands for no peer file at all, 52 and 54 lie on either side of the required 53, and 57 is
    // the length the conversion produces, which must not pass as its input.
    for (const int lines : {0, 52, 54, 57}) {
        SCOPED_TRACE(lines);
        // Removing a file that is already gone is no error, so the round after the one without a
        // file needs no special case.
        fs::remove(folder / "saved" / "KEYPEER.DAT");
        // One less, because peer_file adds the date line: 52 lines need 51 ratios.
        if (lines > 0) backup_file("KEYPEER.DAT", peer_file(25, lines - 1));
        user.answer_when(not_a_key_backup_message, dialogs::Answer::OK);
        FolderPicker& s = press_in(restore_key_v6x_module(), "saved");
        // The refusal is the only box, so the user is not asked to confirm a restore that cannot
        // take place.
        EXPECT_EQ(shown(), std::vector<std::string>{not_a_key_backup_message});
        EXPECT_EQ(contents(folder / "keydata"), before);
        EXPECT_FALSE(fs::exists(folder / "keyback.ctl"));
        EXPECT_TRUE(s.form().loaded());
        s.close();
    }
}

TEST_F(KeyRestoreV6x, CancelAtTheQuestionChangesNothing) {
    const auto before = contents(folder / "keydata");
    // The question comes before the first write, so Cancel has nothing to undo.
    user.answer_when("Ver 7.x", dialogs::Answer::Cancel);
    FolderPicker& s = press_in(restore_key_v6x_module(), "saved");
    EXPECT_EQ(contents(folder / "keydata"), before);
    EXPECT_FALSE(fs::exists(folder / "keyback.ctl"));
    EXPECT_TRUE(s.form().loaded());
}

TEST_F(KeyRestoreV6x, AFailedWriteLeavesKeydataAndTheProgramFolderAsTheyWere) {
    const auto before = contents(folder / "keydata");
    // keyfinc, krdates, KRRATIO.GRF, then the converted peer file's lines.
    user.answer_when("Ver 7.x", dialogs::Answer::OK);
    // Second of two answers: the first confirms the restore, this one closes the message about the
    // failed write.
    user.answer_when("The restore stopped at keypeer.dat", dialogs::Answer::OK);
    // Three files are copied ahead, so the fourth write falls on the converted peer file.
    rt::fail_nth_write_for_tests(4);
    FolderPicker& s = press_in(restore_key_v6x_module(), "saved");
    rt::fail_nth_write_for_tests(0);
    EXPECT_EQ(contents(folder / "keydata"), before);
    EXPECT_FALSE(fs::exists(folder / "keyback.ctl"));
    EXPECT_TRUE(s.form().loaded());
}


// ---- After an Analyze: what a restore screen must not take ---------------------------

// The program folder after an Analyze holds a working copy of every key-data
// file, histalm.dat among them: where the folder list opens, it looks like
// a backup.
class KeyRestoreAfterAnalyze : public KeyRestoreRig {
protected:
    void SetUp() override {
        KeyRestoreRig::SetUp();
        // The copies go into the parent folder, so the folder being walked does not change under
        // the iterator.
        for (const auto& e : fs::directory_iterator(folder / "keydata"))
            fs::copy_file(e.path(), folder / e.path().filename());
        folder.write("krgraphs/default.xls", "default book");
        folder.write("krgraphs/ratios.xls", "ratio book");
        // Neither a folder of the program's own nor a backup, so it must get the general refusal
        // and not the one that names the folder.
        fs::create_directory(folder / "empty");
        // The help pages' folder, holding what looks like a backup.
        folder.write("help/histalm.dat", figure_rows(7, 3));
        backup_file("histalm.dat", figure_rows(7, 2));
        backup_file("keyfinc.dat", figure_rows(32, 2));
    }
    // Joins the contents of four folders in a fixed order, so that two calls can be compared as a
    // whole. The program folder is one of them, which catches a stray file written beside the key
    // data.
    std::vector<std::pair<std::string, std::string>> kept() const {
        auto all = contents(folder / "keydata");
        for (auto& f : contents(folder / "krgraphs")) all.push_back(f);
        for (auto& f : contents(folder / "help")) all.push_back(f);
        for (auto& f : contents(folder.path())) all.push_back(f);
        return all;
    }
    // A single click on the row of `name` in the folder list.
    static void click_folder(FolderPicker& s, const std::string& name) {
        forms::DirListBox& dir = s.folder_list();
        for (int i = 0; i < dir.list_count(); ++i)
            if (dir.list(i) == name) {
                // Selects the row without opening it, which is what sets a single click apart from
                // user_open in the other tests.
                dir.user_select(i);
                return;
            }
        // Reached only if no row matched. It marks the test as failed but does not stop it.
        ADD_FAILURE() << "no folder " << name << " in the list";
    }
};

TEST_F(KeyRestoreAfterAnalyze, EachRestoreScreenAtTheProgramFolderKeydataOrAnEmptyFolderRefusesOrTellsAndChangesNothing) {
    user.on_unexpected([](const std::string&) {});  // every box is taken with OK and looked at below
    for (const bool v6x : {false, true}) {
        // The empty name means no click at all, so Restore is pressed on the folder where the
        // screen opens. Five places on two screens make ten rounds.
        for (const char* chosen : {"", "keydata", "krgraphs", "help", "empty"}) {
            SCOPED_TRACE(std::string(v6x ? "Ver 7.x restore, " : "restore, ") + (*chosen ? chosen : "where it opens"));
            const auto before = kept();
            FolderPicker& s = open(v6x ? restore_key_v6x_module() : restore_key_module());
            if (*chosen) click_folder(s, chosen);
            s.form().get<forms::CommandButton>("Command1").user_click();
            const std::vector<std::string> told = shown();
            ASSERT_EQ(told.size(), 1u);
            if (std::string(chosen) == "empty") {
                EXPECT_EQ(told[0], not_a_key_backup_message);
            } else {
                // The box has to name the folder that was refused, which is the program folder
                // itself when nothing was clicked.
                EXPECT_NE(told[0].find(*chosen ? full(chosen) : folder.path().string()), std::string::npos) << told[0];
                EXPECT_NE(told[0].find("Nothing was restored."), std::string::npos) << told[0];
            }
            EXPECT_EQ(kept(), before);
            EXPECT_FALSE(fs::exists(folder / "keyback.ctl"));
            EXPECT_TRUE(s.form().loaded());
            // Closed so that the next round opens its screen anew and does not start from the
            // folder clicked last.
            s.close();
        }
    }
}

TEST_F(KeyRestoreAfterAnalyze, ASingleClickOnABackupFolderThenRestoreRestoresThatBackupAndNoOther) {
    // The working copies hold 1s and the backup 2s. This snapshot shows that the restore neither
    // read its data from the copies nor wrote over them.
    const auto program_before = contents(folder.path());
    FolderPicker& s = open(restore_key_module());
    click_folder(s, "saved");
    // The label follows the single click, so the user sees which folder Restore will take before
    // pressing it.
    EXPECT_EQ(s.form().get<forms::Label>("Label6").caption(), full("saved"));
    s.form().get<forms::CommandButton>("Command1").user_click();
    EXPECT_TRUE(shown().empty());
    EXPECT_BYTES_EQ(figure_rows(7, 2), key_bytes("histalm.dat"));
    EXPECT_BYTES_EQ(figure_rows(32, 2), key_bytes("keyfinc.dat"));
    // The working copies of the run are not what was restored.
    EXPECT_EQ(contents(folder.path()), program_before);
    EXPECT_FALSE(s.form().loaded());
}

// ---- A backup's files that are not what they claim to be ------------------------------

struct HostileEntry {
    // Selects the branch in lay() by its exact text and also becomes part of the test's name, so a
    // changed wording has to be changed in both places.
    const char* what;
    bool v6x;
    const char* name;  // the file of the backup that is laid hostile
};

// Each case takes an otherwise complete backup and puts something else in the place of one of its
// files.
class HostileBackupEntry : public KeyRestoreRig, public ::testing::WithParamInterface<HostileEntry> {
protected:
    void lay(const HostileEntry& h) {
        const fs::path path = folder / "saved" / h.name;
        // The proper file has to go first: neither a symbolic link nor a FIFO can be created under
        // a name that exists.
        fs::remove(path);
        const std::string what = h.what;
        if (what == "a symbolic link") {
            // The link leads to a file with the right layout, so the refusal must come from its
            // being a link and not from what it holds.
            folder.write("outside/" + std::string(h.name), h.v6x ? peer_file(25, 52) : figure_rows(32, 9));
            fs::create_symlink(folder / "outside" / h.name, path);
        } else if (what == "4 KB of random bytes") {
            std::string noise(4096, '\0');
            unsigned x = 20261217;
            // A fixed seed gives the same bytes on every run, so a failure can be repeated. The
            // unsigned arithmetic wraps round, which the language defines, and each byte is taken
            // from bits 16 to 23.
            for (char& c : noise) c = static_cast<char>((x = x * 1103515245 + 12345) >> 16);
            test::write_bytes(path, noise);
        } else if (what == "a 400 MB file") {
            test::write_bytes(path, figure_rows(32, 9));
            // The file begins with 32 proper lines, 1088 bytes, and is then stretched with zeros.
            // Looking at its start alone would not tell it from a good one.
            fs::resize_file(path, 400ull * 1024 * 1024);
        } else if (what == "a FIFO") {
            // Opening a FIFO for reading waits until someone opens it for writing, and here nobody
            // does. A restore that opened it would hang.
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
    }
};

TEST_P(HostileBackupEntry, IsRefusedByNameNeverOpenedAndNothingIsReplaced) {
    const HostileEntry& h = GetParam();
    backup_file("histalm.dat", figure_rows(7, 2));
    backup_file("keyfinc.dat", figure_rows(32, 2));
    backup_file("keypeer.dat", h.v6x ? peer_file(25, 52) : peer_file(25));
    // Comes after the good files are laid, since it replaces one of them.
    lay(h);
    const auto before = contents(folder / "keydata");
    user.on_unexpected([](const std::string&) {});
    FolderPicker& s = open(h.v6x ? restore_key_v6x_module() : restore_key_module());
    s.folder_list().user_open("saved");
    const auto started = std::chrono::steady_clock::now();
    s.form().get<forms::CommandButton>("Command1").user_click();
    // The limit is there for the 400 MB file: a refusal made without reading it takes far less
    // than this.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "the file was read whole";
    const std::vector<std::string> told = shown();
    ASSERT_FALSE(told.empty());
    // The last box is the one checked, because a question may come before the refusal.
    EXPECT_NE(told.back().find(h.name), std::string::npos) << told.back();
    EXPECT_NE(told.back().find("Nothing was restored"), std::string::npos) << told.back();
    EXPECT_EQ(contents(folder / "keydata"), before);
    EXPECT_FALSE(fs::exists(folder / "keyback.ctl"));
    EXPECT_TRUE(s.form().loaded());
}

INSTANTIATE_TEST_SUITE_P(
    KeyRestores, HostileBackupEntry,
    ::testing::Values(HostileEntry{"a symbolic link", false, "keyfinc.dat"},
                      HostileEntry{"4 KB of random bytes", false, "keyfinc.dat"},
                      HostileEntry{"a 400 MB file", false, "keyfinc.dat"},
                      HostileEntry{"a FIFO", false, "keyfinc.dat"},
                      HostileEntry{"a FIFO", false, "histalm.dat"},
                      HostileEntry{"a symbolic link", true, "keypeer.dat"},
                      HostileEntry{"a FIFO", true, "keypeer.dat"},
                      HostileEntry{"4 KB of random bytes", true, "keyfinc.dat"},
                      HostileEntry{"a 400 MB file", true, "keyfinc.dat"}),
    [](const ::testing::TestParamInfo<HostileEntry>& info) {
        // The framework allows only letters, digits and underscores, so the rest is turned into
        // underscores below: a FIFO as keypeer.dat on the older version's screen becomes
        // v6x_a_FIFO_keypeer_dat.
        std::string name = std::string(info.param.v6x ? "v6x_" : "") + info.param.what + "_" + info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
}  // namespace tessaly::key
