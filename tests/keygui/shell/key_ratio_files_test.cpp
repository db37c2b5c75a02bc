// The Part 4 and Part 5 key-data files apart from their windows: keypeer.dat
// and keyratio.ttl, histalm.dat and histprt.dat read and written back, byte
// for byte, the shipped files included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/data_files.h"
#include "keygui/entry/historical_alm_files.h"
#include "keygui/entry/peer_group_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "tests/support/test_support.h"

namespace tessaly::key {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Checks the readers and writers of four key-data files mainly by round trip: bytes go through a
// KeyFileReader into a data structure, a writer puts them out again, and the two texts must match
// byte for byte. The bytes come from golden files, from the shipped keydata or from text built in
// the test. Input that is short or malformed must raise an rt::RuntimeError with a given number.
// The last fixture saves into a program folder of its own and makes chosen writes fail, to see
// which files change.
const fs::path shipped_keydata =
    fs::path(TESSALY_FIXTURES).parent_path().parent_path() / "defaults" / "program" / "keydata";

// Errors from this reader name the file as "file". Tests that check the message call of_bytes
// themselves with the real name.
KeyFileReader reader_of(const std::string& bytes) { return KeyFileReader::of_bytes(bytes, "file"); }

template <class Write>
std::string written(Write&& write) {
    TempDir dir;
    rt::TextWriter out((dir / "out.dat").string());
    write(out);
    // The file is closed before it is read back, so that text still held by the writer is not
    // missed. The bytes are returned as a string, since the folder goes with this function.
    out.close();
    return dir.read("out.dat");
}

// ---- keypeer.dat -------------------------------------------------------------

TEST(PeerGroupFile, ValuesUnitsAndNotAvailableLoadAndSaveUnchangedToTheSameBytes) {
    const std::string bytes = test::read_bytes(test::golden("keygui/keypeer.dat"));
    KeyFileReader in = reader_of(bytes);
    const PeerGroupData data = read_keypeer(in);
    EXPECT_EQ(data.month, 3);
    EXPECT_EQ(data.year, 5);
    struct Seen {
        int row;
        PeerValue value;
        const char* unit;
    };
    // "N/A" and an empty ratio are different values: row 4 has the flag set and no text, row 31
    // has no text and the flag clear. The unit belongs to the row and is not kept in the value.
    for (const Seen& s : {Seen{2, {false, "12.5"}, "%"}, Seen{4, {true, ""}, "%"}, Seen{31, {false, ""}, "%"},
                          Seen{46, {false, "1500"}, " "}, Seen{56, {false, "3.2"}, "M"}}) {
        SCOPED_TRACE(s.row);
        // Ratios are numbered from 1 and stored from 0: row 2 is ratio 1, at index 0.
        EXPECT_EQ(data.ratios[static_cast<size_t>(peer_ratio_of_row(s.row) - 1)], s.value);
        EXPECT_STREQ(peer_row_format(s.row).unit, s.unit);
    }
    const std::string out =
        written([&](rt::TextWriter& w) { write_keypeer(w, peer_date_text(data.month, data.year), peer_lines_of(data)); });
    EXPECT_BYTES_EQ(bytes, out);
    // The month is padded to 14 characters, the year follows as two digits, and the line end
    // brings the total to 18.
    EXPECT_EQ(out.substr(0, 18), "03            05\r\n");
}

TEST(PeerGroupFile, TheShippedFileSavesBackUnchanged) {
    const std::string bytes = test::read_bytes(shipped_keydata / "keypeer.dat");
    KeyFileReader in = reader_of(bytes);
    const PeerGroupData data = read_keypeer(in);
    EXPECT_BYTES_EQ(bytes, written([&](rt::TextWriter& w) {
                        write_keypeer(w, peer_date_text(data.month, data.year), peer_lines_of(data));
                    }));
}

TEST(PeerGroupFile, AllNotAvailableWritesTheDateAnd58LinesOfNA) {
    PeerGroupData data;
    data.month = 12;
    data.year = 99;
    // Only the flag is set and the texts stay empty, so the writer must get "N/A" from the flag
    // alone.
    for (PeerValue& v : data.ratios) v.not_available = true;
    std::string expected = "12            99\r\n";
    for (int k = 0; k < peer_ratio_count; ++k) expected += "N/A\r\n";
    EXPECT_BYTES_EQ(expected, written([&](rt::TextWriter& w) {
                        write_keypeer(w, peer_date_text(data.month, data.year), peer_lines_of(data));
                    }));
}

TEST(PeerGroupFile, AShortFileSaysSoInsteadOfGivingEmptyRatios) {
    std::string bytes = "03            05\r\n";
    // With the date line this makes 58 lines, one short of the 59 that a whole file has.
    for (int k = 0; k < 57; ++k) bytes += "1%\r\n";
    KeyFileReader in = reader_of(bytes);
    try {
        read_keypeer(in);
        FAIL() << "a file of 57 ratios was read";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), 62);
    }
}

// A value that the writer would not write back as read is refused, naming
// the line: "121%" as a month came back as the date "12/0" before.
TEST(PeerGroupFile, ADateOrRatioItsWriterCannotWriteBackIsRefusedWithItsLine) {
    const std::string good = test::read_bytes(test::golden("keygui/keypeer.dat"));
    // The good file without its date line. Each date case puts its own first line before it, and
    // the ratio cases cut off one more line and replace that too.
    const std::string rest = good.substr(good.find('\n') + 1);
    struct Case {
        const char* name;
        std::string bytes;
        int error;
        const char* line;
    };
    for (const Case& c : {Case{"a percentage as the date", "121%\r\n" + rest, rt::err::type_mismatch, "line 1:"},
                          Case{"month 13", "13            05\r\n" + rest, rt::err::overflow, "line 1:"},
                          Case{"a three-digit year", "03            105\r\n" + rest, rt::err::overflow, "line 1:"},
                          Case{"a letter in a ratio", "03            05\r\n12.x5%\r\n" + rest.substr(rest.find('\n') + 1),
                               rt::err::type_mismatch, "line 2:"},
                          Case{"a ratio beyond its row", "03            05\r\n250%\r\n" + rest.substr(rest.find('\n') + 1),
                               rt::err::overflow, "line 2:"},
                          Case{"a 60th line", good + "N/A\r\n", rt::err::type_mismatch, "line 60:"},
                          Case{"a ratio that its unit would make longer than a line",
                               "03            05\r\n" + std::string(36, '0') + "12.5\r\n" + rest.substr(rest.find('\n') + 1),
                               rt::err::type_mismatch, "line 2:"}}) {
        SCOPED_TRACE(c.name);
        KeyFileReader in = KeyFileReader::of_bytes(c.bytes, "keypeer.dat");
        try {
            read_keypeer(in);
            // ADD_FAILURE notes the failure and goes on, where FAIL would leave the test and skip
            // the remaining cases.
            ADD_FAILURE() << "read";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::string("keypeer.dat, ") + c.line), std::string::npos) << e.what();
        }
    }
}

// Tabs after a ratio are blanks, as they are to the number reader: kept, the
// unit written after them made a line that no longer read.
TEST(PeerGroupFile, TabsAfterARatioAreBlanksAndTheSavedFileReadsAgainTheSame) {
    const std::string good = test::read_bytes(test::golden("keygui/keypeer.dat"));
    const std::string rest = good.substr(good.find('\n') + 1);
    // 4 characters and 36 tabs make 40, the same length as the line of zeros that is refused
    // above. This one loads because the tabs are dropped before the unit is counted.
    const std::string bytes =
        "03            05\r\n12.5" + std::string(36, '\t') + "\r\n" + rest.substr(rest.find('\n') + 1);
    KeyFileReader in = KeyFileReader::of_bytes(bytes, "keypeer.dat");
    const PeerGroupData data = read_keypeer(in);
    EXPECT_EQ(data.ratios[static_cast<size_t>(peer_ratio_of_row(2) - 1)], (PeerValue{false, "12.5"}));
    const auto save = [](const PeerGroupData& d) {
        return written([&](rt::TextWriter& w) { write_keypeer(w, peer_date_text(d.month, d.year), peer_lines_of(d)); });
    };
    const std::string first = save(data);
    // The saved file equals the golden one, so the tabs are gone and the "%" that the input lacked
    // has been added from the row's unit.
    EXPECT_BYTES_EQ(good, first);
    KeyFileReader again = KeyFileReader::of_bytes(first, "keypeer.dat");
    EXPECT_BYTES_EQ(first, save(read_keypeer(again)));
}

TEST(PeerGroupRows, SectionsRatiosAndTheRatioRowTest) {
    // A ratio's row is its number plus the count of rows above it that hold no ratio: 1 for ratio
    // 1 (row 2), 2 for ratio 8 (row 10) and 7 for ratio 58 (row 65).
    EXPECT_EQ(peer_row_of_ratio(1), 2);
    EXPECT_EQ(peer_row_of_ratio(7), 8);
    EXPECT_EQ(peer_row_of_ratio(8), 10);
    EXPECT_EQ(peer_row_of_ratio(27), 31);
    EXPECT_EQ(peer_row_of_ratio(35), 41);
    EXPECT_EQ(peer_row_of_ratio(58), 65);
    int ratio_rows = 0;
    // Rows without a ratio give no positive number and add nothing, so the sum must come to
    // exactly 58.
    for (int row = 1; row <= peer_last_row; ++row) ratio_rows += peer_ratio_of_row(row) > 0;
    EXPECT_EQ(ratio_rows, peer_ratio_count);
    // No section title may pass the ratio test, or a heading would be taken for a row of figures.
    for (const PeerSection& s : peer_sections()) EXPECT_FALSE(is_ratio_row_title(s.title)) << s.title;
    EXPECT_TRUE(is_ratio_row_title("44aPre-Provision Income ($000s)  "));
    EXPECT_TRUE(is_ratio_row_title("1  Cash & Investments/Assets     "));
    // Typed over "N/A", rows 57 and 61-64 take less than the file may hold.
    EXPECT_STREQ(peer_row_format(61).greatest_loaded, "99999");
    EXPECT_STREQ(peer_row_format(61).greatest_typed, "9999");
    EXPECT_STREQ(peer_row_format(60).greatest_typed, "99999");
}

TEST(PeerGroupRows, TheQuarterStepsAcrossTheYear) {
    struct Step {
        Integer month, year;
        bool up;
        Integer to_month, to_year;
    };
    // Quarters step by three months, and the two-digit year wraps at both ends: 12/99 goes up to
    // 03/00, and 03/00 goes down to 12/99.
    for (const Step& s : {Step{12, 5, true, 3, 6}, Step{3, 6, false, 12, 5}, Step{6, 5, true, 9, 5},
                          Step{12, 99, true, 3, 0}, Step{3, 0, false, 12, 99}}) {
        Integer m = s.month, y = s.year;
        // The step changes month and year in place, hence the copies: the case itself is still
        // needed for the message.
        step_peer_quarter(m, y, s.up);
        EXPECT_EQ(peer_date_text(m, y), peer_date_text(s.to_month, s.to_year))
            << peer_date_text(s.month, s.year) << (s.up ? " up" : " down");
    }
    EXPECT_EQ(peer_date_text(3, 6), "03/06");
}

TEST(RatioTitles, TheFirst33CharactersOfTheFirst58Lines) {
    KeyFileReader in = KeyFileReader::open((shipped_keydata / "keyratio.ttl").string(), "keyratio.ttl");
    const std::vector<std::string> titles = read_ratio_titles(in);
    ASSERT_EQ(titles.size(), 58u);
    EXPECT_EQ(titles[0], "1  Cash & Investments/Assets     ");
    // Trailing blanks count towards the 33: the first title has 28 characters of text and 5
    // blanks.
    for (const std::string& t : titles) EXPECT_EQ(t.size(), 33u) << t;
}

// ---- histalm.dat and histprt.dat --------------------------------------------------

std::string histalm_bytes(const HistAlmData& data) {
    return written([&](rt::TextWriter& w) { write_histalm(w, data, hist_basis_point_texts(data)); });
}

TEST(HistoricalAlmFile, TheShippedFileSavesBackUnchanged) {
    const std::string bytes = test::read_bytes(shipped_keydata / "histalm.dat");
    KeyFileReader in = reader_of(bytes);
    const HistAlmData data = read_histalm(in);
    // The file holds percents and the data holds fractions, so -0.031 stands for -3.1 in the file.
    // Basis points are kept as they are read, without dividing.
    EXPECT_FLOAT_EQ(static_cast<Single>(data.fractions[0][0]), -0.031f);
    EXPECT_EQ(data.basis_points[15], -210);
    EXPECT_BYTES_EQ(bytes, histalm_bytes(data));
}

TEST(HistoricalAlmFile, APercentLoadsAsItsFractionAndSavesAsItWasRead) {
    std::string bytes = " 5.2 ";
    // A whole file is 112 figures, six lines of 16 percents and one of 16 basis points. They stand
    // here without line ends, since the reader goes by count.
    for (int i = 1; i < 112; ++i) bytes += " 0 ";
    KeyFileReader in = reader_of(bytes);
    const HistAlmData data = read_histalm(in);
    EXPECT_FLOAT_EQ(static_cast<Single>(data.fractions[0][0]), 0.052f);
    // " 5.2 " padded to column 15, then the blank.
    EXPECT_EQ(histalm_bytes(data).substr(0, 16), " 5.2            ");
}

// Every figure of up to six significant digits, either sign, in every
// percent line and in the basis-point line, comes back as it was read.
TEST(HistoricalAlmFile, FiguresOfUpToSixSignificantDigitsLoadAndSaveByteIdentical) {
    std::vector<std::string> figures;
    // One- and two-digit figures are all taken. Longer ones are sampled to keep the run short:
    // three digits go 100, 107, 114, and six digits go up by 1301.
    const long step[] = {1, 1, 7, 31, 211, 1301};
    for (int digits = 1; digits <= 6; ++digits) {
        const long top = std::lround(std::pow(10, digits));
        for (long m = top / 10; m < top; m += step[digits - 1])
            for (int point = 0; point <= digits; ++point) {
                // The decimal point moves through the digits, so 123 gives 123, 12.3, 1.23 and
                // 0.123, each with both signs.
                const double v = static_cast<double>(m) / std::pow(10, point);
                figures.push_back(rt::print_form(static_cast<Single>(v)));
                figures.push_back(rt::print_form(static_cast<Single>(-v)));
            }
    }
    figures.push_back(rt::print_form(static_cast<Single>(0)));
    figures.push_back(rt::print_form(static_cast<Single>(7.9)));
    figures.push_back(rt::print_form(static_cast<Single>(-0.79)));
    size_t checked = 0;
    // One file takes 96 percents, so the figures are checked in batches of that size.
    for (size_t start = 0; start < figures.size(); start += 96) {
        // Six percent lines of sixteen, then a basis-point line of whole numbers.
        HistAlmData data;
        for (size_t i = 0; i < 96; ++i) {
            // The index wraps round, so a last batch that is not full is filled up with figures
            // from the start of the list.
            const std::string& f = figures[(start + i) % figures.size()];
            data.fractions[i / 16][i % 16] = hist_fraction_of_percent(static_cast<Single>(rt::val(f)));
        }
        // Whole numbers that differ from batch to batch: the first runs -9999, -9962, -9925 and so
        // on, the next starts at -9903.
        for (size_t q = 0; q < 16; ++q) data.basis_points[q] = static_cast<double>(start % 20000) - 9999 + q * 37.0;
        const std::string bytes = histalm_bytes(data);
        KeyFileReader in = reader_of(bytes);
        const HistAlmData again = read_histalm(in);
        EXPECT_BYTES_EQ(bytes, histalm_bytes(again));
        // The file holds the figure exactly as the runtime prints it.
        for (size_t i = 0; i < 96; ++i) {
            const std::string& f = figures[(start + i) % figures.size()];
            const double v = again.fractions[i / 16][i % 16];
            // The byte comparison above would also pass if the first save had already altered a
            // figure, since both saves would then agree. This one goes back to the original text.
            // It stops at the first mismatch, so that one fault does not bring thousands of
            // messages.
            if (rt::print_form(hist_percent_of_fraction(v)) != f) {
                ADD_FAILURE() << f << " came back as " << rt::print_form(hist_percent_of_fraction(v));
                return;
            }
            ++checked;
        }
    }
    // Guards against a change to the steps or loops that would leave the test passing with next to
    // nothing checked.
    EXPECT_GT(checked, 10000u);
}

TEST(HistoricalAlmFile, TheLayoutPadsEveryValueToItsPrintZoneThenABlank) {
    HistAlmData data;
    data.fractions[0][0] = hist_fraction_of_percent(-3.1f);
    data.basis_points[0] = -285;
    data.basis_points[1] = 12;
    const std::string bytes = histalm_bytes(data);
    // "-3.1 " padded to column 15, a blank, then " 0 " from column 16.
    EXPECT_EQ(bytes.substr(0, 19), "-3.1            0  ");
    const size_t line7 = bytes.rfind("\r\n", bytes.size() - 3) + 2;
    // Basis points have no blank for the sign. The 12 therefore starts in column 16 itself, while
    // the percent 0 above has a blank there and stands in column 17.
    EXPECT_EQ(bytes.substr(line7, 20), "-285           12   ");
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "  \r\n");
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 7);
}

TEST(HistoricalAlmFile, AShortFileSaysSo) {
    std::string bytes;
    // One figure short of the 112 in a whole file.
    for (int i = 0; i < 111; ++i) bytes += " 1 ";
    KeyFileReader in = reader_of(bytes);
    try {
        read_histalm(in);
        FAIL() << "111 values were read as a whole file";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), 62);
    }
}

TEST(HistoricalAlmPrintSwitch, OneIsYesAnythingElseNo) {
    struct Case {
        const char* bytes;
        bool yes;
    };
    // The number decides and not the text: blanks round the 1 do not matter, and 2 and -1 are both
    // no although they are not zero.
    for (const Case& c : {Case{"1\r\n", true}, Case{" 1 \r\n", true}, Case{"0\r\n", false}, Case{"2\r\n", false},
                          Case{"-1\r\n", false}, Case{" 0 \r\n", false}}) {
        KeyFileReader in = reader_of(c.bytes);
        EXPECT_EQ(read_histprt(in), c.yes) << c.bytes;
    }
    EXPECT_EQ(written([](rt::TextWriter& w) { write_histprt(w, false); }), "0\r\n");
    EXPECT_EQ(written([](rt::TextWriter& w) { write_histprt(w, true); }), "1\r\n");
}

// The screen's save in a program folder whose keydata holds a saved answer.
class HistoricalAlmSave : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir / "keydata");
        // Both files start with contents that the saves under test do not produce, so an untouched
        // file can be told from a rewritten one.
        dir.write("keydata/histprt.dat", "1\r\n");
        dir.write("keydata/histalm.dat", "old\r\n");
        common::program_folder = dir.path().string();
        common::data_location = "key";
        data.fractions[0][0] = hist_fraction_of_percent(5.2f);
    }
    void TearDown() override {
        // The armed failure and the data context outlive the test object. Left set, they would
        // reach into the next test.
        rt::fail_nth_write_for_tests(0);
        common::reset_data_context();
    }
    // The name decides what is saved: "histalm.dat" also writes the answer to histprt.dat, and
    // "histalm.tmp" leaves that file alone.
    void save(const std::string& name, bool yes) { save_histalm_files(name, data, hist_basis_point_texts(data), yes); }
    TempDir dir;
    HistAlmData data;
};

TEST_F(HistoricalAlmSave, ThePrintCopyLeavesTheSavedAnswerAsItWas) {
    save("histalm.tmp", false);
    EXPECT_EQ(dir.read("keydata/histprt.dat"), "1\r\n");
    EXPECT_EQ(dir.read("keydata/histalm.dat"), "old\r\n");
    EXPECT_EQ(dir.read("keydata/histalm.tmp").substr(0, 5), " 5.2 ");
    save("histalm.dat", false);
    EXPECT_EQ(dir.read("keydata/histprt.dat"), "0\r\n");
    // The same data was saved under both names, so the two files must match byte for byte.
    EXPECT_EQ(dir.read("keydata/histalm.dat"), dir.read("keydata/histalm.tmp"));
}

TEST_F(HistoricalAlmSave, AFailedWriteKeepsBothFiles) {
    // The writes of a whole save; the last ones are histprt.dat's.
    const std::int64_t before = rt::writes_counted_for_tests();
    save("histalm.tmp", false);
    // The print copy writes the figures but no answer, so its count of writes is that of the data
    // file alone.
    const int data_writes = static_cast<int>(rt::writes_counted_for_tests() - before);
    // The failure hits the first write, one about half way, and the first one after the data
    // file's, which belongs to histprt.dat. Even in that last case histalm.dat must still be the
    // old one, so neither file may be replaced until both are written.
    for (int n : {1, data_writes / 2, data_writes + 1}) {
        SCOPED_TRACE(n);
        rt::fail_nth_write_for_tests(n);
        EXPECT_THROW(save("histalm.dat", false), rt::RuntimeError);
        // Disarmed before the checks, so that no failure is still waiting when the next round
        // starts.
        rt::fail_nth_write_for_tests(0);
        EXPECT_EQ(dir.read("keydata/histprt.dat"), "1\r\n");
        EXPECT_EQ(dir.read("keydata/histalm.dat"), "old\r\n");
    }
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "keydata")) ++entries;
    EXPECT_EQ(entries, 3u);  // the print copy and the two files: no temporary left
}

}  // namespace
}  // namespace tessaly::key
