/*
 * Checks how BASIC-style text files are written and read back, down to the exact bytes, error
 * numbers and folder contents. Writer tests print through a TextWriter, close it, then compare the
 * target with literal bytes; until that close the target keeps its old content. Reader tests
 * mostly parse bytes held in memory, while those for opening and for LineReader go through real
 * files. Failures are provoked with a hook that makes the nth write fail, and sync behaviour is
 * measured as the difference between two readings of a running counter.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace rt = tessaly::rt;
namespace fs = std::filesystem;
using tessaly::test::TempDir;

namespace {

// Turns a call into a number to compare: the RuntimeError's number if f throws one, 0 if it
// returns normally. Any other exception type passes through and fails the calling test.
int textfile_error_of(auto&& f) {
    try {
        f();
    } catch (const rt::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// Sorted because directory iteration has no defined order, so callers can compare the result with
// an exact list. Such a comparison also exposes a leftover temporary, whatever its name.
std::vector<std::string> folder_entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class TextWriterTest : public ::testing::Test {
protected:
    // The failure hook is a free function rather than part of a writer, so an armed failure could
    // outlast its test. Setting it to 0 here keeps it from hitting a write in the next one.
    void TearDown() override { rt::fail_nth_write_for_tests(0); }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    TempDir dir;
};

// A number that is not negative gets a blank in the sign's place, and each number is followed by a
// blank; texts get neither. So 1.5, a one-blank text and 0 give " 1.5 " + " " + " 0 ", which is
// three blanks between the digits.
TEST_F(TextWriterTest, PrintsNumbersInPrintFormAndEndsLinesWithCrLf) {
    rt::TextWriter w(file("out.dat"));
    w.print(rt::Integer{1}).end_line();
    w.print(rt::Long{-20}).print(0.25f).print(rt::Integer{3}).end_line();
    w.print("Text as it is").end_line();
    w.write_line("two");
    w.write_line();
    w.print(1.5).print(" ").print(rt::Long{0}).end_line();
    w.close();
    EXPECT_BYTES_EQ(std::string(" 1 \r\n-20  .25  3 \r\nText as it is\r\ntwo\r\n\r\n 1.5   0 \r\n"),
                    dir.read("out.dat"));
}

TEST_F(TextWriterTest, CommaMovesToTheNextFourteenColumnZone) {
    // Five numbers printed in zones of 14. " 3 " takes 3 characters and is padded to 14, the " "
    // text takes the 15th, and " 15 " then starts with its sign blank at offset 15, which puts its
    // first digit at offset 16.
    rt::TextWriter w(file("zones.dat"));
    // A step line: four numbers each followed by "," and " ", the fifth ends the line.
    w.print(rt::Integer{3}).zone().print(" ");
    w.print(rt::Integer{15}).zone().print(" ");
    w.print(rt::Integer{5}).zone().print(" ");
    w.print(5.25f).zone().print(" ");
    w.print(4.5f).end_line();
    // Columns count from 1, and ending a line goes back to 1. Zone padding on the next line
    // depends on this.
    EXPECT_EQ(w.column(), 1);
    // An item that fills a zone exactly still gets a whole zone of blanks.
    w.print("12345678901234").zone().print("x").end_line();
    // An item longer than a zone moves on to the zone after it.
    w.print("123456789012345").zone().print("y").zone().end_line();
    w.close();
    // The 14-character item is followed by 14 blanks and the 15-character one by 13, so x and y
    // both land at offset 28. The zone after y adds 13 blanks that stay in the file before the
    // line end.
    const std::string expected =
        " 3            " " " " 15          " " " " 5           " " " " 5.25        " " " " 4.5 \r\n"
        "12345678901234" "              " "x\r\n"
        "123456789012345" "             " "y" "             " "\r\n";
    EXPECT_BYTES_EQ(expected, dir.read("zones.dat"));
    // The five numbers of the step line begin in columns 1, 16, 30, 44 and 58.
    const std::string first = dir.read("zones.dat").substr(0, expected.find('\r'));
    // These are offsets from 0 and point at the digits, not at the sign blank in front of them.
    EXPECT_EQ(first.find("3"), 1u);
    EXPECT_EQ(first.find("15"), 16u);
    // The search starts at 20 because "15 " also contains "5 ", at offset 17.
    EXPECT_EQ(first.find("5 ", 20), 30u);
}

TEST_F(TextWriterTest, TabAndSpcPadTheLine) {
    rt::TextWriter w(file("tab.dat"));
    // "ab" leaves the column at 3, so tab(6) adds three blanks. After d the column is 10, already
    // beyond 3, so tab(3) ends the line first and then pads the new one with two blanks.
    w.print("ab").tab(6).print("c").spc(2).print("d").tab(3).print("e").end_line();
    w.close();
    EXPECT_BYTES_EQ(std::string("ab   c  d\r\n  e\r\n"), dir.read("tab.dat"));
}

TEST_F(TextWriterTest, WriteFormQuotesTextsAndSeparatesWithCommas) {
    rt::TextWriter w(file("w.dat"));
    // Unlike print, fields carry no sign blank and no trailing blank. The comma goes between
    // fields, so none follows #TRUE# at the end of the record and none precedes the first field of
    // the next.
    w.write_field("Hello, world").write_field(rt::Long{234}).write_field(0.25).write_field(-1.5f);
    w.write_field_bool(true).end_record();
    // An empty text is still written as a pair of quotes, which keeps it distinct from an empty
    // field.
    w.write_field("").end_record();
    w.close();
    EXPECT_BYTES_EQ(std::string("\"Hello, world\",234,.25,-1.5,#TRUE#\r\n\"\"\r\n"), dir.read("w.dat"));
}

TEST_F(TextWriterTest, AppendKeepsTheOldContent) {
    dir.write("log.log", "Checkpoint 0\r\n");
    {
        rt::TextWriter w(file("log.log"), rt::OpenMode::Append);
        // Appending starts at column 1 here, after old content that ends with a line end.
        EXPECT_EQ(w.column(), 1);
        w.write_line("Checkpoint 1");
        w.close();
    }
    // Append mode also accepts a file that does not exist yet and creates it.
    rt::TextWriter fresh(file("new.log"), rt::OpenMode::Append);
    fresh.write_line("first");
    fresh.close();
    EXPECT_BYTES_EQ(std::string("Checkpoint 0\r\nCheckpoint 1\r\n"), dir.read("log.log"));
    EXPECT_BYTES_EQ(std::string("first\r\n"), dir.read("new.log"));
}

TEST_F(TextWriterTest, NothingReachesTheTargetBeforeClose) {
    dir.write("finance.dat", "old\r\n");
    rt::TextWriter w(file("finance.dat"));
    w.write_line("new");
    // Read while the writer is still open: the old bytes must be there, neither emptied nor partly
    // replaced.
    EXPECT_EQ(dir.read("finance.dat"), "old\r\n");
    w.close();
    EXPECT_EQ(dir.read("finance.dat"), "new\r\n");
    // An exact listing, so a temporary that outlived the close would fail here.
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"finance.dat"});
    w.close();  // a second close changes nothing
}

TEST_F(TextWriterTest, LargeFilesArriveWhole) {
    std::string expected;
    rt::TextWriter w(file("big.rpt"));
    // Each line is 14 columns, "line" and CR LF, or 20 bytes, which makes 400,000 bytes in all.
    // That is far more than the other writer tests produce.
    for (rt::Long i = 0; i < 20000; ++i) {
        w.print(i).zone().print("line").end_line();
        // The padding cannot go negative: the longest number, 19999, prints as 7 characters with
        // its blanks, leaving 7.
        expected += rt::print_form(i) + std::string(14 - rt::print_form(i).size(), ' ') + "line\r\n";
    }
    w.close();
    // Compared before the bytes so that a truncated file shows up as a plain difference in length.
    EXPECT_EQ(dir.read("big.rpt").size(), expected.size());
    EXPECT_BYTES_EQ(expected, dir.read("big.rpt"));
}

TEST_F(TextWriterTest, AFailedWriteHalfWayLeavesTheOldFileAndNoTemporary) {
    for (const rt::OpenMode mode : {rt::OpenMode::Output, rt::OpenMode::Append}) {
        // The four print and end_line calls below make at least four writes, so each of the
        // failures 1 to 4 strikes before close is called.
        for (int failing = 1; failing <= 4; ++failing) {
            SCOPED_TRACE("write " + std::to_string(failing) + (mode == rt::OpenMode::Append ? " append" : ""));
            // Rewritten in each round, so that every round starts from the same old content
            // whatever the one before did.
            dir.write("frbonds.dat", "0\r\n 2 \r\n");
            rt::TextWriter w(file("frbonds.dat"), mode);
            // Armed only after the writer is open, so the count starts with the output calls
            // below.
            rt::fail_nth_write_for_tests(failing);
            w.print(rt::Integer{0}).end_line();
            w.print(rt::Integer{3}).end_line();
            // A failed write does not throw from print or end_line; it is remembered in failed(),
            // and close raises it as disk_full. Code that never closes its writer therefore gets
            // no error.
            EXPECT_TRUE(w.failed());
            EXPECT_EQ(textfile_error_of([&] { w.close(); }), rt::err::disk_full);
            EXPECT_BYTES_EQ(std::string("0\r\n 2 \r\n"), dir.read("frbonds.dat"));
            EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"frbonds.dat"});
        }
    }
}

TEST_F(TextWriterTest, AWriterLeftUnclosedByAnExceptionDiscardsItsWork) {
    dir.write("certs.dat", "kept\r\n");
    try {
        // The throw unwinds past the writer without a close. Its destructor must drop the
        // half-written work rather than commit it, or an aborted run would replace good data.
        rt::TextWriter w(file("certs.dat"));
        w.write_line("half");
        throw std::runtime_error("a check failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(dir.read("certs.dat"), "kept\r\n");
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"certs.dat"});

    rt::TextWriter moved = rt::TextWriter(file("other.dat"));
    moved.write_line("x");
    // An explicit discard has the same effect as being left unclosed: the target name never comes
    // into being.
    moved.discard();
    EXPECT_FALSE(fs::exists(dir / "other.dat"));
}

TEST_F(TextWriterTest, ReplacesTheFileUnderItsOnDiskSpelling) {
    dir.write("FINANCE.DAT", "old\r\n");
    // The name is matched without regard to case, and the file keeps the spelling it has on disk.
    // Writing under the caller's spelling would leave two files on a case-sensitive file system.
    rt::write_whole_file(file("finance.dat"), "new\r\n");
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"FINANCE.DAT"});
    EXPECT_EQ(dir.read("FINANCE.DAT"), "new\r\n");
    // With no file to match, the caller's spelling is used as given.
    rt::write_whole_file(file("Part1GMBLS.dat"), "1\r\n");
    EXPECT_TRUE(fs::exists(dir / "Part1GMBLS.dat"));
}

TEST_F(TextWriterTest, OpenErrorsCarryTheRuntimeNumbers) {
    fs::create_directory(dir / "sub");
    EXPECT_EQ(textfile_error_of([&] { rt::TextWriter w(file("missing/x.dat")); }), rt::err::path_not_found);
    // A folder under the target's name is told apart from a missing folder on the way to it.
    EXPECT_EQ(textfile_error_of([&] { rt::TextWriter w(file("sub")); }), rt::err::path_file_access);
    dir.write("ro.dat", "x");
    // A rename over a file needs rights to the folder, not to the file, so replacing would not be
    // stopped by this mode. The writer has to refuse a read-only target itself, and does so on
    // opening.
    fs::permissions(dir / "ro.dat", fs::perms::owner_read);
    EXPECT_EQ(textfile_error_of([&] { rt::TextWriter w(file("ro.dat")); }), rt::err::permission_denied);
    EXPECT_EQ(dir.read("ro.dat"), "x");

    rt::TextWriter open(file("busy.dat"));
    // The open-file check ignores case as well, and it holds for a reader just as for a second
    // writer.
    EXPECT_EQ(textfile_error_of([&] { rt::TextWriter again(file("BUSY.dat")); }), rt::err::file_already_open);
    EXPECT_EQ(textfile_error_of([&] { rt::TextReader r(file("busy.dat")); }), rt::err::file_already_open);
    open.close();
    // Closing frees the name. Nothing was printed, so the file exists but is empty and the reader
    // is at its end at once.
    rt::TextReader after(file("busy.dat"));
    EXPECT_TRUE(after.eof());
}

TEST_F(TextWriterTest, NumbersReadBackAsWritten) {
    const float singles[] = {0.0f, 0.25f, -0.5f, 1.0f / 3.0f, 12345678.0f, 0.00012f, 99.99f, -1234.567f};
    {
        rt::TextWriter w(file("round.dat"));
        // No separator is needed: the blank print puts after each number is enough for the reader
        // to split them.
        for (float v : singles) w.print(v);
        w.end_line();
        w.close();
    }
    rt::TextReader r(file("round.dat"));
    for (float v : singles) {
        SCOPED_TRACE(v);
        // The print forms are compared, not the floats, because a value such as 1/3 may lose
        // digits when printed.
        EXPECT_EQ(rt::print_form(r.input_single()), rt::print_form(v));
    }
    EXPECT_TRUE(r.eof());
}

// ---- reader ---------------------------------------------------------------------

TEST(TextReader, InputTakesNumbersSeparatedByBlanksCommasAndLineEnds) {
    // A blank followed by a comma, as after 2 and 7, counts as one separator; otherwise an empty
    // field would be read between the numbers.
    auto r = rt::TextReader::from_bytes(" 1  2 ,3\r\n-4 \n .25 \r\n\r\n 7 , 8\r\n");
    EXPECT_EQ(r.input_long(), 1);
    EXPECT_EQ(r.input_long(), 2);
    EXPECT_EQ(r.input_long(), 3);
    EXPECT_EQ(r.input_integer(), -4);
    EXPECT_FLOAT_EQ(r.input_single(), 0.25f);
    EXPECT_DOUBLE_EQ(r.input_double(), 7);  // blank lines are skipped before a number
    EXPECT_DOUBLE_EQ(r.input_double(), 8);
    // Reading the 8 also took the line end behind it, so a loop on eof() does not run once too
    // often.
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(textfile_error_of([&] { r.input_long(); }), rt::err::input_past_end);
}

TEST(TextReader, InputOfTexts) {
    // Unquoted texts lose the blanks around them and end at a comma, while quotes protect a comma
    // inside. Blanks between a closing quote and the comma are skipped, so "next" follows "q"
    // directly.
    auto r = rt::TextReader::from_bytes("  plain text   \r\n\"quoted, with comma\"\r\n\r\na,b\r\n\"q\" , next\r\n");
    EXPECT_EQ(r.input_string(), "plain text");
    EXPECT_EQ(r.input_string(), "quoted, with comma");
    EXPECT_EQ(r.input_string(), "");  // an empty line is an empty text
    EXPECT_EQ(r.input_string(), "a");
    EXPECT_EQ(r.input_string(), "b");
    EXPECT_EQ(r.input_string(), "q");
    EXPECT_EQ(r.input_string(), "next");
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(textfile_error_of([&] { r.input_string(); }), rt::err::input_past_end);
}

TEST(TextReader, NumbersFollowTheConversionRules) {
    auto r = rt::TextReader::from_bytes("2.5 3.5 40000 abc 12x,#TRUE# #FALSE#,,5");
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(r.input_integer(), 2);
    EXPECT_EQ(r.input_long(), 4);
    // 40000 does not fit an Integer, yet the field is used up before the error is raised: the next
    // read gets "abc", not 40000 again.
    EXPECT_EQ(textfile_error_of([&] { r.input_integer(); }), rt::err::overflow);
    EXPECT_EQ(r.input_double(), 0);   // not a number: 0, as the old runtime read it
    EXPECT_EQ(r.input_double(), 12);  // the numeric prefix
    EXPECT_TRUE(r.input_bool());
    EXPECT_FALSE(r.input_bool());
    // The comma after #FALSE# ends that field, and the second one closes an empty field, which
    // reads as 0.
    EXPECT_EQ(r.input_double(), 0);  // an empty field between commas
    EXPECT_EQ(r.input_double(), 5);

    auto strict = rt::TextReader::from_bytes("1.5 abc 12x");
    // The strict form refuses what input_double accepts: "abc" and "12x" raise type_mismatch here
    // instead of giving 0 and 12.
    EXPECT_EQ(strict.input_number_strict(), 1.5);
    EXPECT_EQ(textfile_error_of([&] { strict.input_number_strict(); }), rt::err::type_mismatch);
    EXPECT_EQ(textfile_error_of([&] { strict.input_number_strict(); }), rt::err::type_mismatch);
}

TEST(TextReader, LineInputAcceptsCrLfLfAndLoneCr) {
    auto r = rt::TextReader::from_bytes("one\r\ntwo\nthree\rfour\r\n\r\nlast");
    const char* expected[] = {"one", "two", "three", "four", "", "last"};
    for (const char* line : expected) {
        SCOPED_TRACE(line);
        // An assertion that stops the test, since line_input on a finished reader would throw.
        ASSERT_FALSE(r.eof());
        EXPECT_EQ(r.line_input(), line);
    }
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(textfile_error_of([&] { r.line_input(); }), rt::err::input_past_end);
}

TEST(TextReader, InputAfterAValueMovesPastTheLineEnd) {
    // A value line followed by a text line, as the holdings files mix them.
    auto r = rt::TextReader::from_bytes(" 2 \r\nID12        Issuer\r\n");
    // The number takes the blank and the CR LF after it too. If the line end stayed, the 12
    // characters read next would begin with it and the ID would be shifted by two.
    EXPECT_EQ(r.input_long(), 2);
    EXPECT_EQ(r.input_chars(12), "ID12        ");
    EXPECT_EQ(r.line_input(), "Issuer");
}

TEST(TextReader, InputCharsCountsLineEndsAndStopsAtTheEnd) {
    auto r = rt::TextReader::from_bytes("ab\r\ncd");
    // CR and LF count as two characters, so 4 reaches just past the line end.
    EXPECT_EQ(r.input_chars(4), "ab\r\n");
    EXPECT_EQ(r.input_chars(0), "");
    // Two characters are left and three are asked for: that is an error, not a shorter text.
    EXPECT_EQ(textfile_error_of([&] { r.input_chars(3); }), rt::err::input_past_end);
}

TEST(TextReader, CtrlZEndsTheFile) {
    auto r = rt::TextReader::from_bytes(" 5 \r\n\x1a garbage");
    EXPECT_EQ(r.input_long(), 5);
    // The end comes at the Ctrl-Z byte, and what follows it cannot be read.
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(textfile_error_of([&] { r.line_input(); }), rt::err::input_past_end);
}

TEST(TextReader, OpenErrorsCarryTheRuntimeNumbers) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    EXPECT_EQ(textfile_error_of([&] { rt::TextReader r((dir / "none.dat").string()); }), rt::err::file_not_found);
    EXPECT_EQ(textfile_error_of([&] { rt::TextReader r((dir / "nofolder/x.dat").string()); }), rt::err::path_not_found);
    EXPECT_EQ(textfile_error_of([&] { rt::TextReader r((dir / "sub").string()); }), rt::err::path_file_access);
    dir.write("Part1GMBLS.dat", "\"x\"\r\n");
    // Differs from the name on disk in the case of one letter; readers match names as writers do.
    rt::TextReader r((dir / "Part1GMBLs.dat").string());
    EXPECT_EQ(r.input_string(), "x");
    EXPECT_EQ(rt::read_whole_file((dir / "PART1GMBLS.DAT").string()), "\"x\"\r\n");
}

}  // namespace

namespace {

// Whatever bytes a damaged file holds, reading it either gives values or a
// runtime error; it never crashes or reads out of bounds.
TEST(TextReader, ArbitraryBytesGiveValuesOrRuntimeErrors) {
    // A fixed seed makes every run use the same inputs, so a failing round can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // Takes 15 bits from the upper half, because the low bits of such a generator repeat after
        // short periods.
        return (seed >> 16) & 0x7FFF;
    };
    // Characters that mean something to the parser make up about three quarters of the input, the
    // rest being arbitrary bytes. Purely random bytes would seldom form quotes, numbers or line
    // ends.
    const char alphabet[] = {' ', ',', '"', '\r', '\n', '\t', '1', '.', '-', 'E', 'a', '#', '&', 'H', '9', '\x1a'};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int size = static_cast<int>(next() % 40);
        for (int i = 0; i < size; ++i)
            bytes += (next() % 4 == 0) ? static_cast<char>(next() % 256) : alphabet[next() % sizeof alphabet];
        auto r = rt::TextReader::from_bytes(bytes);
        // The limit of 50 ends a round even if reads fail or take nothing, as input_chars(0) does.
        for (int step = 0; step < 50 && !r.eof(); ++step) {
            try {
                switch (next() % 7) {
                case 0: r.input_double(); break;
                case 1: r.input_integer(); break;
                case 2: r.input_long(); break;
                case 3: r.input_string(); break;
                case 4: r.line_input(); break;
                case 5: r.input_chars(next() % 5); break;
                case 6: r.input_number_strict(); break;
                }
            } catch (const rt::RuntimeError& e) {
                const int n = e.number();
                // Damaged content may raise these three errors and no others; another exception
                // type would escape the catch and fail the test.
                EXPECT_TRUE(n == rt::err::overflow || n == rt::err::input_past_end || n == rt::err::type_mismatch) << n;
            }
            EXPECT_LE(r.position(), r.length());
        }
    }
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the append tests a suite name of their own.
class AppendToFileTest : public TextWriterTest {};

// A log grows by appending: the file stays the same file (no temporary, no
// rename), and nothing is synced.
TEST_F(AppendToFileTest, AddsAtTheEndOfTheSameFileWithoutASync) {
    dir.write("VORSKLOG.LOG", "Checkpoint 0\r\n");
    // The counter runs on across tests, so only its change from here means anything.
    const long syncs = rt::syncs_so_far();
    struct stat before {};
    ::stat(file("VORSKLOG.LOG").c_str(), &before);
    rt::append_to_file(file("vorsklog.log"), "Checkpoint 1\r\n");
    rt::append_to_file(file("vorsklog.log"), "Checkpoint 2\r\n");
    struct stat after {};
    ::stat(file("VORSKLOG.LOG").c_str(), &after);
    // A replaced file would have a new inode, so equal numbers show that the bytes were added in
    // place.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(rt::syncs_so_far(), syncs);
    EXPECT_BYTES_EQ(std::string("Checkpoint 0\r\nCheckpoint 1\r\nCheckpoint 2\r\n"), dir.read("VORSKLOG.LOG"));
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"VORSKLOG.LOG"});
    rt::append_to_file(file("new.log"), "first\r\n");
    EXPECT_EQ(dir.read("new.log"), "first\r\n");
}

TEST_F(AppendToFileTest, FailuresCarryTheRuntimeNumbersAndLeaveTheLogAsItWas) {
    dir.write("run.log", "kept\r\n");
    fs::create_directory(dir / "sub");
    EXPECT_EQ(textfile_error_of([&] { rt::append_to_file(file("nofolder/run.log"), "x"); }), rt::err::path_not_found);
    EXPECT_EQ(textfile_error_of([&] { rt::append_to_file(file("sub"), "x"); }), rt::err::path_file_access);
    {
        // Left unclosed on purpose: its destructor discards the work and frees the name at the end
        // of the block. Otherwise the append below would fail with file_already_open instead of
        // disk_full.
        rt::TextWriter open(file("run.log"));
        EXPECT_EQ(textfile_error_of([&] { rt::append_to_file(file("run.log"), "x"); }), rt::err::file_already_open);
    }
    rt::fail_nth_write_for_tests(1);
    EXPECT_EQ(textfile_error_of([&] { rt::append_to_file(file("run.log"), "lost\r\n"); }), rt::err::disk_full);
    EXPECT_EQ(dir.read("run.log"), "kept\r\n");
}

// A staged file is replaced whole like any other, only without the syncs; a
// synced one asks for two (the file, then its folder for the rename).
TEST_F(TextWriterTest, StagedWritesReplaceWholeWithoutSyncing) {
    dir.write("finance.dat", "old\r\n");
    long syncs = rt::syncs_so_far();
    rt::write_whole_file(file("finance.dat"), "staged\r\n", rt::Durability::Staged);
    EXPECT_EQ(rt::syncs_so_far(), syncs);
    EXPECT_EQ(dir.read("finance.dat"), "staged\r\n");
    // Without a durability argument the write is synced, which accounts for the two syncs expected
    // next.
    rt::write_whole_file(file("finance.dat"), "synced\r\n");
    EXPECT_EQ(rt::syncs_so_far(), syncs + 2);
    EXPECT_EQ(dir.read("finance.dat"), "synced\r\n");

    rt::fail_nth_write_for_tests(1);
    EXPECT_EQ(textfile_error_of([&] { rt::write_whole_file(file("finance.dat"), "lost\r\n", rt::Durability::Staged); }),
              rt::err::disk_full);
    EXPECT_EQ(dir.read("finance.dat"), "synced\r\n");
    EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{"finance.dat"});
}

// Whatever holds a staged file's name ends as a rename over it leaves it, as
// a synced file's would: a second name of the old file keeps the old bytes, a
// link is replaced and its file left alone, a folder refuses the file and
// stays; no temporary is left either way.
TEST_F(TextWriterTest, AStagedFileReplacesWhatHoldsItsNameAsASyncedOneDoes) {
    enum class Holder { Nothing, File, LinkedFile, SymbolicLink, Folder };
    for (const rt::Durability durability : {rt::Durability::Staged, rt::Durability::Synced}) {
        for (const Holder holder : {Holder::Nothing, Holder::File, Holder::LinkedFile, Holder::SymbolicLink, Holder::Folder}) {
            SCOPED_TRACE(::testing::Message() << "staged " << (durability == rt::Durability::Staged) << ", holder "
                                              << static_cast<int>(holder));
            // A folder of its own for each combination, so that links and files from the previous
            // one cannot appear in the listing.
            TempDir here;
            const fs::path target = here.path() / "temp.rtf";
            std::vector<std::string> others;
            switch (holder) {
                case Holder::Nothing: break;
                case Holder::File: here.write("temp.rtf", "old"); break;
                case Holder::LinkedFile:
                    here.write("temp.rtf", "old");
                    // Both names now share one inode. Writing into the file in place would change
                    // other.rtf as well; a rename gives temp.rtf a new inode and leaves the old
                    // bytes to the other name.
                    fs::create_hard_link(target, here.path() / "other.rtf");
                    others = {"other.rtf"};
                    break;
                case Holder::SymbolicLink:
                    here.write("pointee.rtf", "old");
                    // The relative target is resolved from the link's own folder, so it points to
                    // the file beside it.
                    fs::create_symlink("pointee.rtf", target);
                    others = {"pointee.rtf"};
                    break;
                case Holder::Folder:
                    fs::create_directory(target);
                    here.write("temp.rtf/inside.dat", "kept");
                    break;
            }
            const int error = textfile_error_of([&] { rt::write_whole_file(target.string(), "new", durability); });
            std::vector<std::string> expected = others;
            expected.push_back("temp.rtf");
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(folder_entries(here.path()), expected);
            for (const std::string& other : others) EXPECT_EQ(here.read(other), "old") << other;
            if (holder == Holder::Folder) {
                // Just some error is required here, without fixing its number. The loop then moves
                // on, as the target is still a folder with no text to compare.
                EXPECT_NE(error, 0);
                EXPECT_EQ(here.read("temp.rtf/inside.dat"), "kept");
                continue;
            }
            EXPECT_EQ(error, 0);
            // is_symlink looks at the name itself. Reading "new" alone would not prove this,
            // because a read follows the link.
            EXPECT_FALSE(fs::is_symlink(target));
            EXPECT_EQ(here.read("temp.rtf"), "new");
        }
    }
}

}  // namespace

namespace {

// The lines TextReader gives for the same bytes.
std::vector<std::string> lines_read_whole(const std::string& bytes) {
    auto in = rt::TextReader::from_bytes(bytes);
    std::vector<std::string> lines;
    while (!in.eof()) lines.push_back(in.line_input());
    return lines;
}

// A line reader gives what the whole-file reader gives, also where a line,
// a CR LF or a Ctrl-Z falls across the pieces it reads (64 KiB each).
TEST(LineReader, GivesTheLinesOfTheWholeFileReaderAcrossItsPieces) {
    // One byte short of 64 KiB, so that a CR after it is the last byte of the first piece and the
    // LF the first byte of the second. A reader that forgot the CR at that point would report an
    // extra empty line.
    const std::string long_line(65535, 'x');
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"line ends of every kind", "a\r\nb\nc\rd\r\n\r\ne"},
        {"no end after the last line", "one\r\ntwo"},
        {"Ctrl-Z ends the file", "one\r\ntw\x1ao\r\nthree\r\n"},
        {"CR LF split across two pieces", long_line + "\r\nnext\r\n"},
        {"a lone CR at a piece end", long_line + "\rnext"},
        {"a line longer than a piece", std::string(200000, 'y') + "\r\nz"},
        {"Ctrl-Z in the second piece", long_line + "\r\nab\x1a" "cd\r\n"},
        // A line end is looked for a few hundred bytes at a time.
        {"ends of every kind past the first few hundred bytes",
         std::string(300, 'a') + "\r" + std::string(700, 'b') + "\n" + std::string(256, 'c') + "\r\n" +
             std::string(255, 'd') + "\r\n" + std::string(511, 'e') + "\n\r" + std::string(1000, 'f')},
        {"long lines ending in a lone CR", std::string(400, 'g') + "\r" + std::string(600, 'h') + "\r\r"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("report.rpt", c.bytes);
        // Opens the file from disk, since the splitting into pieces happens there. The reader is
        // gone at the end of each round, before the next case overwrites the file.
        rt::LineReader in((dir / "report.rpt").string());
        std::vector<std::string> lines;
        while (!in.eof()) lines.push_back(in.line_input());
        EXPECT_EQ(lines, lines_read_whole(c.bytes));
        // Whatever ended the input, the end of the bytes or a Ctrl-Z, one more read must raise the
        // same error.
        EXPECT_EQ(textfile_error_of([&] { in.line_input(); }), rt::err::input_past_end);
    }
}

TEST(LineReader, OpenErrorsAreTheWholeFileReadersOnes) {
    TempDir dir;
    EXPECT_EQ(textfile_error_of([&] { rt::LineReader r((dir / "none.rpt").string()); }), rt::err::file_not_found);
    EXPECT_EQ(textfile_error_of([&] { rt::LineReader r((dir / "nofolder/x.rpt").string()); }), rt::err::path_not_found);
    // The temporary folder itself stands in for a file, giving the error of a path that is not a
    // file.
    EXPECT_EQ(textfile_error_of([&] { rt::LineReader r(dir.path().string()); }), rt::err::path_file_access);
}

}  // namespace
