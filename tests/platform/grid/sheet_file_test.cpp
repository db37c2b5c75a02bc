#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's own count (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "platform/forms/form.h"
#include "platform/grid/sheet.h"
#include "platform/runtime/textfile.h"
#include "tests/support/test_support.h"

namespace tessaly::grid {
namespace {

// What the heap holds now, as the allocator in use counts it.
std::size_t heap_bytes() {
#if defined(__SANITIZE_ADDRESS__)
    // A reading of the moment and not a peak, so callers subtract two readings and see only what
    // is still allocated at the second.
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Member order matters here: form is built before the two references, whose initialisers add the
// sheets to it, and the constructor body runs after all of them.
class SheetFileTest : public ::testing::Test {
protected:
    // Both sheets are already on the form when it loads, since members are initialised before this
    // body runs.
    SheetFileTest() { form.load(); }
    ~SheetFileTest() override {
        // Disarms the forced write failure even if a test ends before its own reset, so that it
        // cannot reach the next test.
        rt::fail_nth_write_for_tests(0);
        // The form and its sheets still exist at this point, because members are destroyed after
        // the destructor body.
        forms::app().reset();
    }

    // A sheet with every cell type, odd texts and every look the screens use.
    void fill(Sheet& s) {
        // Columns and rows count from 1 and index 0 holds the headers, so 9 by 3 gives 10 x 4
        // cells. The shape comes first because the later calls address cells inside it.
        s.set_max_cols(9);
        s.set_max_rows(3);
        s.set_scroll_bars(ScrollBars::Vertical);
        // Width 0 hides a column. The first and last columns are hidden and one width has a
        // fraction, so both ends of the range and a number that is not whole go through the file.
        s.set_col_width(0, 0);
        s.set_col_width(2, 24.5);
        s.set_col_width(9, 0);
        s.set_row_height(0, 30);
        s.set_row_height(2, 11);
        // Covers every cell, headers included, and so must run before the single-cell updates
        // below, which put their own type and text over it.
        s.update(Block{0, 0, 9, 3}, [](Cell& c) {
            c.make_static();
            c.h_align = HAlign::Center;
            c.word_wrap = true;
            c.shadow = false;
        });
        // The file keeps one cell to a line, so line feeds inside a text have to come back from an
        // escaped form.
        s.set_text(1, 0, "ID No.\nor\nCUSIP*");
        // Percent is the file's own escape sign (a tab is %09), and blanks part its fields. This
        // text has both, with quotes, a tab, a byte above 127 and a blank at the end.
        s.set_text(2, 0, "100% \"of\" par\t\xE9t\xE9 ");
        s.update(1, 1, [](Cell& c) {
            c.make_edit(12);
            // Eleven characters, within the 12 allowed, with leading blanks that must not be
            // trimmed.
            c.set_text("  912828 X%");
            c.back_color = kRed;
        });
        s.update(2, 1, [](Cell& c) {
            c.make_float(3, "0", "100");
            c.set_text("5.125");
            c.h_align = HAlign::Right;
        });
        s.update(3, 1, [](Cell& c) {
            c.make_date("12311959", "01012070");
            c.set_value("06302031");
            c.back_color = kYellow;
        });
        s.update(4, 1, [](Cell& c) {
            c.make_combo("48   CASH\t49   T-BILLS\t50   AGENCIES");
            // The index counts from 0, so 1 chooses "49   T-BILLS".
            c.set_combo_index(1);
            c.set_max_drop(12);
        });
        s.update(5, 1, [](Cell& c) { c.make_button("NO", kRed); });
        s.update(6, 1, [](Cell& c) {
            c.make_check_box("Yes");
            c.set_checked(true);
            c.lock = true;
        });
        s.update(7, 1, [](Cell& c) {
            c.make_picture("99-99");
            c.set_text("20-00");
        });
        s.update(8, 1, [](Cell& c) {
            c.make_integer(-5, 5000);
            c.set_text("-4");
        });
        s.update(9, 1, [](Cell& c) {
            c.make_static();
            c.set_text(" ");
            c.back_color = kDarkGrey;
            c.fore_color = kDarkGrey;
        });
        s.update(2, 2, [](Cell& c) { c.make_float(2, "-2", "+2"); });  // an empty number cell
        s.update(3, 2, [](Cell& c) { c.make_date(); });                  // an empty date cell
        s.set_active_cell(4, 2);
    }

    // The shapes are asserted first: a mismatch leaves this helper before the loops could ask b
    // for cells it does not have. The assertion ends only the helper, and the calling test goes
    // on. The loops use <= so that header row 0 and header column 0 are compared too.
    void expect_same(const Sheet& a, const Sheet& b) {
        ASSERT_EQ(a.max_cols(), b.max_cols());
        ASSERT_EQ(a.max_rows(), b.max_rows());
        EXPECT_EQ(a.scroll_bars(), b.scroll_bars());
        EXPECT_EQ(a.active_col(), b.active_col());
        EXPECT_EQ(a.active_row(), b.active_row());
        for (int c = 0; c <= a.max_cols(); ++c) EXPECT_EQ(a.col_width(c), b.col_width(c)) << "column " << c;
        for (int r = 0; r <= a.max_rows(); ++r) EXPECT_EQ(a.row_height(r), b.row_height(r)) << "row " << r;
        for (int r = 0; r <= a.max_rows(); ++r)
            for (int c = 0; c <= a.max_cols(); ++c) {
                // Equality of the cells decides the result; the texts are there only to make a
                // failure readable.
                EXPECT_TRUE(a.cell(c, r) == b.cell(c, r)) << "cell " << c << "," << r << ": \"" << a.text(c, r)
                                                          << "\" against \"" << b.text(c, r) << "\"";
            }
    }

    test::TempDir dir;
    forms::Form form{"Screen", forms::FormKind::Dialog};
    Sheet& saved = form.add<Sheet>("grid1");
    Sheet& loaded = form.add<Sheet>("grid2");
};

TEST_F(SheetFileTest, SavedSheetLoadsBackWithEveryCellAsItWas) {
    fill(saved);
    const std::string path = (dir / "frbonds.ss2").string();
    ASSERT_TRUE(saved.save_to_file(path).ok());
    int change_events = 0;
    loaded.on_change = [&](int, int) { ++change_events; };
    // The second load, in the message, runs only when the first has failed, to fetch its error
    // text.
    ASSERT_TRUE(loaded.load_from_file(path).ok()) << loaded.load_from_file(path).error().message;
    expect_same(saved, loaded);
    EXPECT_EQ(loaded.text(3, 1), "06-30-31");
    EXPECT_EQ(loaded.text(4, 1), "49   T-BILLS");
    EXPECT_EQ(loaded.back_color(1, 1), kRed);
    // Loading replaces the cells without reporting each one as a change, so a handler set before
    // the load hears nothing.
    EXPECT_EQ(change_events, 0);

    // The loaded cells still enforce their settings: the 5 that takes the
    // entry past the maximum of 100 is refused as it is typed.
    loaded.user_enter(2, 1, "100.5");
    // What is left of the entry is worth 100, the maximum itself, and is shown with the cell's
    // three decimals.
    EXPECT_EQ(loaded.text(2, 1), "100.000");
}

// Pins the written form itself. A round trip alone would still pass if the writer and the reader
// changed together, so a change to the format shows up here.
TEST_F(SheetFileTest, SmallSheetFileMatchesTheDocumentedBytes) {
    saved.set_max_cols(2);
    saved.set_max_rows(1);
    saved.set_scroll_bars(ScrollBars::Both);
    saved.set_col_width(0, 0);
    saved.set_col_width(1, 16);
    saved.set_col_width(2, 8);
    saved.set_row_height(0, 30);
    saved.set_row_height(1, 11);
    saved.set_text(1, 0, "ID No.\nor\nCUSIP*");
    saved.set_text(1, 1, "912828XYZ");
    saved.set_back_color(1, 1, kRed);
    saved.update(2, 1, [](Cell& c) {
        c.make_float(0, "0", "999999999");
        c.set_text("1500");
        c.h_align = HAlign::Right;
    });
    saved.set_active_cell(1, 1);
    EXPECT_BYTES_EQ(test::read_bytes(test::golden("grid/small.ss2")), saved.to_ss2());
}

// The numbers a picture cell keeps beside its text are none of the file's:
// the file is the one of the text alone, and loads back as that text.
TEST_F(SheetFileTest, APictureCellsKeptFieldsLeaveTheFileAsItsTextMakesIt) {
    // Both sheets get the same shape because it is written to the file, and the bytes are compared
    // whole.
    for (Sheet* s : {&saved, &loaded}) {
        s->set_max_cols(2);
        s->set_max_rows(1);
    }
    saved.update(2, 1, [](Cell& c) {
        c.make_picture("99-99 to 99-99");
        c.set_picture_text("01-05 to 12-99", {1, 5, 12, 99});
    });
    loaded.update(2, 1, [](Cell& c) {
        c.make_picture("99-99 to 99-99");
        c.set_text("01-05 to 12-99");
    });
    const std::string bytes = saved.to_ss2();
    EXPECT_BYTES_EQ(loaded.to_ss2(), bytes);
    ASSERT_TRUE(loaded.from_ss2(bytes).ok());
    int fields[4];
    // The call reports that there are no fields, so the uninitialised array must not be read after
    // it.
    EXPECT_FALSE(loaded.cell(2, 1).picture_fields(fields));
    EXPECT_EQ(loaded.text(2, 1), "01-05 to 12-99");
}

TEST_F(SheetFileTest, SaveReplacesTheFileWholeAndAFailedSaveKeepsTheOldOne) {
    const std::string path = (dir / "vrbonds.ss2").string();
    dir.write("vrbonds.ss2", "old bytes");
    fill(saved);
    // Armed only after the old file and the sheet are in place, so the write that fails is the
    // save's own.
    rt::fail_nth_write_for_tests(1);
    auto failed = saved.save_to_file(path);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(dir.read("vrbonds.ss2"), "old bytes");
    // Counts the folder's entries: the old file alone, with no partly written file left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    rt::fail_nth_write_for_tests(0);
    ASSERT_TRUE(saved.save_to_file(path).ok());
    EXPECT_EQ(dir.read("vrbonds.ss2"), saved.to_ss2());

    // A save does not create a missing folder but reports it.
    auto no_folder = saved.save_to_file((dir / "missing" / "x.ss2").string());
    EXPECT_EQ(no_folder.error_number(), rt::err::path_not_found);
}

// The message is matched by a part of it, so its other wording can change without touching the
// cases.
struct MalformedCase {
    const char* name;
    std::string bytes;
    int number;
    const char* message_part;
};

std::string sheet_text(const std::string& body) {
    return "TESSALY SHEET 1\r\nMaxCols 2\r\nMaxRows 2\r\n" + body;
}

TEST_F(SheetFileTest, MalformedFileIsRefusedAndTheSheetStaysAsItWas) {
    // Error 62 is for input that runs out before End, 13 for content that is refused. An empty
    // file gives 13, as it fails already at the heading. In index_beyond_items, %09 splits the
    // items into Y and N, so the valid indexes are 0 and 1 and 2 is refused.
    const MalformedCase cases[] = {
        {"empty_file", "", 13, "line 1: not a sheet file"},
        {"other_file", "frbonds data\r\n 0 \r\n", 13, "not a sheet file"},
        {"cut_short", sheet_text("Cell 1 1 text=a\r\n"), 62, "ends before End"},
        {"blank_line_only", "TESSALY SHEET 1\r\n \r\n", 62, "ends before End"},
        {"cell_outside", sheet_text("Cell 3 1 text=a\r\nEnd\r\n"), 13, "line 4: cell outside the sheet"},
        {"bad_number", sheet_text("Cell 1 1 type=float number=1x5\r\nEnd\r\n"), 13, "bad number"},
        {"unknown_type", sheet_text("Cell 1 1 type=spinner\r\nEnd\r\n"), 13, "unknown cell type"},
        {"broken_escape", sheet_text("Cell 1 1 text=50%2\r\nEnd\r\n"), 13, "bad field"},
        {"index_beyond_items", sheet_text("Cell 1 1 type=combo items=Y%09N index=2\r\nEnd\r\n"), 13,
         "combo index beyond its items"},
        {"cells_before_shape", "TESSALY SHEET 1\r\nCell 1 1 text=a\r\nEnd\r\n", 13, "before MaxCols"},
        {"huge_shape", "TESSALY SHEET 1\r\nMaxCols 1000\r\nMaxRows 100000\r\nEnd\r\n", 13, "too many cells"},
        {"negative_width", sheet_text("ColWidth 1 -3\r\nEnd\r\n"), 13, "bad ColWidth"},
        {"unknown_line", sheet_text("Frozen 1\r\nEnd\r\n"), 13, "unknown line"},
        {"after_end", sheet_text("End\r\nCell 1 1 text=a\r\n"), 13, "text after End"},
        {"bad_flag", sheet_text("Cell 1 1 lock=yes\r\nEnd\r\n"), 13, "bad lock"},
    };
    // The sheet starts out full, so a load that cleared or partly changed it before failing would
    // show in the bytes.
    fill(loaded);
    const std::string before = loaded.to_ss2();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("bad.ss2", c.bytes);
        auto r = loaded.load_from_file((dir / "bad.ss2").string());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error_number(), c.number);
        EXPECT_NE(r.error().message.find(c.message_part), std::string::npos) << r.error().message;
        // Checked after each case on the same sheet, so a change is reported under the case that
        // made it.
        EXPECT_EQ(loaded.to_ss2(), before);
    }
}

TEST_F(SheetFileTest, MissingFileIsFileNotFound) {
    fill(loaded);
    const std::string before = loaded.to_ss2();
    auto r = loaded.load_from_file((dir / "none.ss2").string());
    // A missing file has a number of its own, apart from the path_not_found that a save into a
    // missing folder gives.
    EXPECT_EQ(r.error_number(), rt::err::file_not_found);
    EXPECT_EQ(loaded.to_ss2(), before);
}

TEST_F(SheetFileTest, HandWrittenFileWithBareLineFeedsAndOnlyChangedFieldsLoads) {
    dir.write("hand.ss2",
              "TESSALY SHEET 1\nMaxCols 3\nMaxRows 2\n\nColWidth 2 0\n"
              "Cell 2 2 type=float decimals=1 number=2.25 back=65535\nEnd\n");
    // The blank line between the shape and ColWidth is skipped, and fields the cell line leaves
    // out keep their defaults.
    ASSERT_TRUE(loaded.load_from_file((dir / "hand.ss2").string()).ok());
    EXPECT_EQ(loaded.max_cols(), 3);
    EXPECT_EQ(loaded.max_rows(), 2);
    EXPECT_TRUE(loaded.col_hidden(2));
    EXPECT_EQ(loaded.col_width(1), Sheet::kDefaultColWidth);
    EXPECT_EQ(loaded.cell_type(2, 2), CellType::Float);
    EXPECT_EQ(loaded.back_color(2, 2), kYellow);
    // The number is held as written. Given through set_value, a float cell of one decimal would
    // round it to 2.3.
    EXPECT_EQ(loaded.value(2, 2), "2.25");
    // No line sets this cell; it lies in row 0 and so gets the header default.
    EXPECT_EQ(loaded.cell_type(3, 0), CellType::StaticText);
}

TEST_F(SheetFileTest, AHugeDeclaredNearlyEmptySheetLoadsFastAndSmallWithEveryCellAsDeclared) {
    // 199 x 9,999 cells declared, three set: the first row, the far corner
    // and a header cell far down. Holding every declared cell took some
    // 175 MB and, under the sanitizers, seconds to load and save.
    const std::string bytes =
        "TESSALY SHEET 1\r\nMaxCols 199\r\nMaxRows 9999\r\nRowHeight 9999 0\r\n"
        "Cell 1 1 type=float number=2.5 back=255\r\nCell 199 9999 text=far\r\n"
        "Cell 0 5000 text=label shadow=0\r\nEnd\r\n";
    // What made it slow was holding every declared cell: the heap says so
    // whatever the machine's load, where a clock would not (the bench times it).
    const std::size_t heap_before = heap_bytes();
    ASSERT_TRUE(loaded.from_ss2(bytes).ok());
    const std::size_t grown = heap_bytes() - heap_before;
    // The rows' bookkeeping and heights (some 320 KB), not two million cells.
    EXPECT_LT(grown, std::size_t{2} << 20) << grown << " bytes";

    EXPECT_EQ(loaded.max_cols(), 199);
    EXPECT_EQ(loaded.max_rows(), 9999);
    EXPECT_TRUE(loaded.row_hidden(9999));
    EXPECT_EQ(loaded.text(1, 1), "2.50");
    EXPECT_EQ(loaded.back_color(1, 1), kRed);
    EXPECT_EQ(loaded.text(199, 9999), "far");
    EXPECT_EQ(loaded.text(0, 5000), "label");
    EXPECT_FALSE(loaded.cell(0, 5000).shadow);
    // Cells never set are the defaults of their place, beside a set one too.
    for (const auto& [col, row] : {std::pair{198, 9999}, std::pair{2, 1}, std::pair{100, 5000}}) {
        SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
        EXPECT_TRUE(loaded.cell(col, row) == Cell());
        EXPECT_TRUE(loaded.cell(col, row).editable());
    }
    for (const auto& [col, row] : {std::pair{0, 9999}, std::pair{0, 4999}, std::pair{150, 0}}) {
        SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
        // Unset cells in row 0 or column 0 are headers, even right beside a set one: 0,4999 is
        // next to 0,5000.
        EXPECT_TRUE(loaded.cell(col, row) == Cell::header());
    }

    // Saved, it holds the three cells and loads back to the same bytes.
    // The save holds no declared cell it passes over (two million of them
    // would be some 80 MB).
    const std::size_t heap_before_save = heap_bytes();
    const std::string once = loaded.to_ss2();
    const std::size_t after_save = heap_bytes();
    // The difference is unsigned, so a heap that shrank is counted as 0 instead of wrapping to a
    // huge number. The saved string is still alive and is part of the count.
    EXPECT_LT(after_save > heap_before_save ? after_save - heap_before_save : 0, std::size_t{2} << 20);
    // Cells are written by row and then by column, whatever order they were read in: 0,5000 came
    // last in the input and is now second. Only fields that differ from the defaults of the place
    // appear.
    EXPECT_NE(once.find("\r\nCell 1 1 type=float number=2.5 back=255\r\nCell 0 5000 text=label shadow=0\r\n"
                        "Cell 199 9999 text=far\r\nEnd\r\n"),
              std::string::npos);
    ASSERT_TRUE(saved.from_ss2(once).ok());
    EXPECT_EQ(saved.to_ss2(), once);
}

}  // namespace
}  // namespace tessaly::grid
