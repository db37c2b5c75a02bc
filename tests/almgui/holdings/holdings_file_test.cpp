// The record description of the holdings files: what a writer puts down is
// read back item for item, the blanks between items follow the print form,
// and a file that lies about its rows or ends early is refused.
#include "almgui/holdings/holdings_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "tests/support/test_support.h"

namespace tessaly::alm {
namespace {

using Kind = HoldingsField::Kind;

// Runs `write` on a fresh file and returns the bytes it produced. The writer is closed before the
// file is read, so that nothing is still held in its buffer, and the folder goes away with the
// function, leaving only the returned string.
std::string written(const std::function<void(rt::TextWriter&)>& write) {
    test::TempDir dir;
    const std::string path = (dir / "out.dat").string();
    rt::TextWriter out(path);
    write(out);
    out.close();
    return dir.read("out.dat");
}

// A record of every item of the layout: each text the field's name, numbers
// counting up from `first`.
HoldingsRecord sample(const HoldingsLayout& layout, double first = 1) {
    HoldingsRecord r;
    double n = first;
    for (const HoldingsField& f : layout) {
        HoldingsItem item;
        // A value text carries both forms, the text and the number it stands for, because the
        // writer uses the first and the read-back test compares the second. The added half gives
        // it a fraction: the third field of a sample starting at 1 would hold 3.5.
        if (f.kind == Kind::Chars)
            item.text = f.name.substr(0, size_t(f.width));
        else if (f.kind == Kind::ValueText)
            item.text = rt::cstr(Single(n + 0.5)), item.number = n + 0.5;
        else
            item.number = n;
        // Text fields use up a number too. In Part 1B three texts come first, so "line" holds 4 in
        // a sample starting at 1, which the bad-file test relies on to find it.
        n += 1;
        r.items.push_back(item);
    }
    return r;
}

TEST(HoldingsFile, Record_SpacingFollowsThePrintForm) {
    const HoldingsLayout layout = {
        {"flag", Kind::Chars, 1}, {"id", Kind::Chars, 4}, {"line", Kind::Integer},  {"par", Kind::ValueText},
        {"month", Kind::Long},    {"cpr", Kind::Single},  {"margin", Kind::Double}, {"weight", Kind::Single},
    };
    HoldingsRecord r;
    // Each pair is text, then number. "par" has the number 0 and is still written as 100.5, so for
    // a value text the stored text decides the output.
    r.items = {{" ", 0}, {"AB123456", 0}, {"", 55}, {"100.5", 0}, {"", 6}, {"", -1.5}, {"", 0.1}, {"", 0}};
    // Texts one blank apart, a text and a number two, two numbers three, one
    // fewer before a negative number; the id is cut to its width.
    EXPECT_BYTES_EQ("  AB12  55  100.5  6  -1.5   .1   0  \r\n",
                    written([&](rt::TextWriter& out) { write_holdings_record(out, layout, r); }));
}

TEST(HoldingsFile, Head_DraftMarkerAndRecordsHead) {
    EXPECT_BYTES_EQ("1\r\n 12 \r\n", written([](rt::TextWriter& out) { write_holdings_head(out, true, 12); }));
    EXPECT_BYTES_EQ("0\r\n 0 \r\n", written([](rt::TextWriter& out) { write_holdings_head(out, false, 0); }));
}

// One layout with the number of its fields that are not fixed-width texts. The layout is held as a
// function and fetched when the test runs.
struct LayoutCase {
    const char* name;
    const HoldingsLayout& (*layout)();
    size_t values_after_texts;
};

class EveryLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(EveryLayout, WrittenRecordsReadBackItemForItem) {
    const HoldingsLayout& layout = GetParam().layout();
    size_t texts = 0;
    for (const HoldingsField& f : layout) texts += f.kind == Kind::Chars;
    // The count catches a field added to or dropped from a layout, which the round trip alone
    // would miss because writer and reader share the same description.
    EXPECT_EQ(layout.size() - texts, GetParam().values_after_texts);

    // The starts 1 and 40 make the numbers of the two records differ by 39 at the same position,
    // so swapped or repeated records show up.
    const HoldingsRecord a = sample(layout, 1), b = sample(layout, 40);
    const std::string bytes = written([&](rt::TextWriter& out) {
        write_holdings_head(out, false, 2);
        write_holdings_record(out, layout, a);
        write_holdings_record(out, layout, b);
    });
    rt::TextReader in = rt::TextReader::from_bytes(bytes, "x.dat");
    // The last argument is the highest row count accepted; a head that names 1001 rows is refused
    // further down.
    const HoldingsFile f = read_holdings_file(in, layout, 1000);
    EXPECT_EQ(f.head.validity, 0);
    ASSERT_EQ(f.records.size(), 2u);
    for (size_t r = 0; r < 2; ++r) {
        const HoldingsRecord& want = r == 0 ? a : b;
        for (size_t i = 0; i < layout.size(); ++i) {
            SCOPED_TRACE(layout[i].name);
            // Texts are compared at the field's full width, since that is how they stand in the
            // file, whereas the sample may hold a shorter name.
            if (layout[i].kind == Kind::Chars)
                EXPECT_EQ(f.records[r].items[i].text, rt::fixed_width(want.items[i].text, size_t(layout[i].width)));
            else
                EXPECT_DOUBLE_EQ(f.records[r].items[i].number, want.items[i].number);
        }
    }
    // A record without items does not fit the layout and is refused. The expectation sits inside
    // the callback, so the exception is caught before it can leave `written` and the writer is
    // still closed.
    written([&](rt::TextWriter& out) {
        EXPECT_THROW(write_holdings_record(out, layout, HoldingsRecord{}), std::logic_error);
    });
}

INSTANTIATE_TEST_SUITE_P(Files, EveryLayout,
                         ::testing::Values(LayoutCase{"frmbs", frmbs_layout, 25},
                                           LayoutCase{"frmbs_print", frmbs_print_layout, 25},
                                           LayoutCase{"vrmbs", vrmbs_layout, 28},
                                           LayoutCase{"borrow", borrow_layout, 20}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST(HoldingsFile, PrintCopyOfPart1B_WritesCprAndAverageLifeInDoublePrecision) {
    // One record goes through both layouts, which works only while they list the same fields in
    // the same order.
    HoldingsRecord r = sample(frmbs_layout());
    r.items[holdings_field(frmbs_layout(), "cpr")].number = 0.1;
    const std::string file = written([&](rt::TextWriter& out) { write_holdings_record(out, frmbs_layout(), r); });
    const std::string copy =
        written([&](rt::TextWriter& out) { write_holdings_record(out, frmbs_print_layout(), r); });
    EXPECT_NE(file.find(" .1 "), std::string::npos);
    EXPECT_NE(copy.find(" .1 "), std::string::npos);
    // 0.1 prints alike in both precisions, so it cannot tell the layouts apart. A third can: seven
    // digits in single precision, fifteen in double.
    r.items[holdings_field(frmbs_layout(), "cpr")].number = 1.0 / 3;
    EXPECT_NE(written([&](rt::TextWriter& out) { write_holdings_record(out, frmbs_layout(), r); }).find(" .3333333 "),
              std::string::npos);
    EXPECT_NE(written([&](rt::TextWriter& out) { write_holdings_record(out, frmbs_print_layout(), r); })
                  .find(" .333333333333333 "),
              std::string::npos);
}

TEST(HoldingsFile, DraftMarker_ReadsNoRecords) {
    // The head promises 12 rows and none follow. With validity 1 the reader stops after the head;
    // with validity 0 the same shortage is an input-past-end error.
    rt::TextReader in = rt::TextReader::from_bytes("1\r\n 12 \r\n", "frmbs.dat");
    const HoldingsFile f = read_holdings_file(in, frmbs_layout(), 1000);
    EXPECT_EQ(f.head.validity, 1);
    EXPECT_EQ(f.head.row_count, 12);
    EXPECT_TRUE(f.records.empty());
}

TEST(HoldingsFile, BadFiles_AreRefusedWithTheRuntimesNumber) {
    // One good record line of Part 1B, to damage below.
    const std::string record = written([](rt::TextWriter& out) { write_holdings_record(out, frmbs_layout(), sample(frmbs_layout())); });
    const std::string head = "0\r\n 1 \r\n";
    const size_t line_field = record.find(" 4 ");  // "line", the first number after the texts
    ASSERT_NE(line_field, std::string::npos);
    auto with_line = [&](const std::string& text) { return head + record.substr(0, line_field + 1) + text + record.substr(line_field + 2); };
    // `in_message` is a part the error text has to contain, so that the user learns which line or
    // file is bad. The short record is cut at the blank before its last field; the long one loses
    // its line end and gains an extra "7 ".
    struct Case {
        const char* name;
        std::string bytes;
        int error;
        const char* in_message;
    } cases[] = {
        {"row count above the grid", "0\r\n 1001 \r\n", rt::err::type_mismatch, "line 2"},
        {"negative row count", "0\r\n-1 \r\n", rt::err::type_mismatch, "line 2"},
        {"row count beyond a 16-bit number", "0\r\n 99999999 \r\n", rt::err::overflow, "line 2"},
        {"fewer records than rows", "0\r\n 2 \r\n", rt::err::input_past_end, "frmbs.dat"},
        {"no row count", "0\r\n", rt::err::input_past_end, "line 2"},
        // A lenient reading took these as an empty file, which zeroed the
        // Part's statement lines.
        {"one line of text", "Fixed-rate MBS\r\n", rt::err::type_mismatch, "line 1: \"Fixed-rate\" is not a number"},
        {"empty file", "", rt::err::input_past_end, "line 1"},
        {"validity and count on one line", "0 0\r\n", rt::err::type_mismatch, "line 1"},
        {"letters in a number field", with_line("x"), rt::err::type_mismatch, "line 3: \"x\" is not a number"},
        {"a 16-bit field beyond its range", with_line("40000"), rt::err::overflow, "line 3: \"40000\""},
        {"a fraction in a whole-number field", with_line("4.5"), rt::err::type_mismatch, "line 3"},
        // Short and long lines never borrow from or lend to the next record.
        {"a record short of its last field", head + record.substr(0, record.rfind(' ', record.size() - 5)) + "\r\n",
         rt::err::type_mismatch, "line 3: the record ends"},
        {"a record longer than its layout", head + record.substr(0, record.size() - 2) + "7 \r\n", rt::err::type_mismatch,
         "line 3: \"7 \" follows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::TextReader in = rt::TextReader::from_bytes(c.bytes, "frmbs.dat");
        try {
            read_holdings_file(in, frmbs_layout(), 1000);
            // Reached only when the reader accepts the damaged file.
            ADD_FAILURE() << "read";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.in_message), std::string::npos) << e.what();
        }
    }
}

// A value text is kept as the file holds it, so that a record read and
// written again gives the same bytes (".5" stays ".5", "0.50" stays "0.50").
TEST(HoldingsFile, ValueTextsAreWrittenBackAsStored) {
    // Only the texts are changed here; the numbers stay as the sample set them and play no part in
    // the bytes written.
    HoldingsRecord r = sample(frmbs_layout());
    r.items[holdings_field(frmbs_layout(), "par")].text = "0.50";
    r.items[holdings_field(frmbs_layout(), "book")].text = ".5";
    const std::string bytes = written([&](rt::TextWriter& out) {
        write_holdings_head(out, false, 1);
        write_holdings_record(out, frmbs_layout(), r);
    });
    rt::TextReader in = rt::TextReader::from_bytes(bytes, "frmbs.dat");
    const HoldingsFile f = read_holdings_file(in, frmbs_layout(), 1000);
    const std::string again = written([&](rt::TextWriter& out) {
        write_holdings_head(out, false, 1);
        for (const HoldingsRecord& rec : f.records) write_holdings_record(out, frmbs_layout(), rec);
    });
    EXPECT_BYTES_EQ(bytes, again);
    // The sample's own number for "par" is at least 1.5, so 0.5 can only have come from reading
    // the text "0.50".
    EXPECT_DOUBLE_EQ(f.records[0].items[holdings_field(frmbs_layout(), "par")].number, 0.5);
}

}  // namespace
}  // namespace tessaly::alm
