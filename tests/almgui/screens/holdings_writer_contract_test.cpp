// What every holdings writer promises, run over every grid screen of the
// program's list that has a writer: a cell that would reach the file as no
// value stops the save and the print copy with the Part's two lines; a write
// that fails in any of the data file, finance.dat and fmvinc.dat leaves all
// three as they were; the print copy writes rows the row checks refuse.
// Each screen opens on one of its golden data files, so the rows are ones
// its writer takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "almgui/core/screen_module.h"
#include "almgui/holdings/grid_screen.h"
#include "almgui/screens/screen_list.h"
#include "platform/runtime/textfile.h"
#include "tests/almgui/bonds/bond_rig.h"
#include "tests/almgui/bonds/statement_fixture.h"

namespace tessaly::alm {
namespace {

using dialogs::Answer;

struct WriterCase {
    std::string window;
    std::string fixture;    // a golden data file of the screen, loaded as saved
    std::string part;       // as the failed save names it
    std::string part_line;  // the first line of the red-cell refusal
    std::string print_copy;
    // The lists a row is not written without an item of.
    std::vector<std::string> item_lists;
    // An entry in row 1 that the cell takes and the save refuses, and what
    // the print copy then holds of it: by default a maturity more than 60
    // years after the statement date.
    struct Refused {
        std::string key;  // the column's; empty: the maturity column
        std::string typed = "01-15-66";
        std::string message = "Maturity Date cannot be more than 60 years from financial statement date.";
        std::string in_copy = " 1   15   66  ";
    } refused{};
    // The red-cell refusal's second line in the print copy.
    std::string print_closing = "all red cells must be defined before printing.";
    // The fewest columns the empty-value test finds on the fixture.
    int required_cols = 4;
    // The print copy's first line where it words the Part otherwise.
    std::string print_part_line{};
};

const std::vector<WriterCase>& writer_cases() {
    static const std::vector<WriterCase> cases = {
        {"Fixed_Rate_Bonds", "bonds/frbonds_two_lines.dat", "Part 1A",
         "In PART 1A -  PARAMETERS FOR FIXED-RATE BONDS & CDs", "frbonds.tmp", {"line"}},
        {"Fixed_Rate_MBS", "mbs/frmbs_every_class.dat", "Part 1B",
         "In PART 1B -  PARAMETERS FOR FIXED-RATE MORTGAGE BACKED SECURITIES", "frmbs.tmp", {"line"}},
        {"Variable_Rate_Bonds", "bonds/vrbonds_mixed.dat", "Part 1C",
         "In PART 1C -  PARAMETERS FOR VARIABLE-RATE OVERNIGHT, BONDS & CDs ", "vrbonds.tmp", {}},
        {"Variable_Rate_MBS", "mbs/vrmbs_five_classes.dat", "Part 1D",
         "In PART 1D -  PARAMETERS FOR VARIABLE-RATE MORTGAGE-BACKED SECURITIES", "vrmbs.tmp",
         {"line", "index"}},
        {"Borrowed_Funds", "borrowed/borrow_six_types.dat", "Part 2", "In PART 2 -  BORROWED FUNDS", "borrow.tmp", {}},
        // Row 1 is a balloon loan of 20 years on line 22, which is switched
        // to Part 1E; a loan type has no maturity, but a balloon as long as
        // the original term is refused.
        {"Fixed_Rate_MBLs", "business_loans/frmbls_every_method.dat", "Part 1E",
         "In PART 1E -  PARAMETERS FOR FIXED-RATE MEMBER BUSINESS LOANS", "frmbls.tmp", {},
         {"balloon_term", "2000", "The Balloon Term must be < the Original Term.", " 20   0   0   0   20   0  "},
         "all red cells must be defined before an analysis can be run.", 3},
        // Row 1 is an anniversary loan on line 38 (switched to Part 1F) at 6%:
        // a floor above its yield is refused.
        {"Variable_Rate_MBLs", "business_loans/vrmbls_every_basis.dat", "Part 1F",
         "In PART 1F -  PARAMETERS FOR VARIABLE-RATE MEMBER BUSINESS LOANS", "vrmbls.tmp", {},
         {"floor", "9", "The Average Yield cannot be less than the floor", " 2 18 9 0 "},
         "all red cells must be defined before an analysis can be run.", 3},
        // Row 1 is a balloon loan of 30 years on line 23, which is switched
        // to the individual-loan screens: a balloon as long as the original
        // term is refused.
        {"Ind_Fixed_Rate_MBLs", "business_loans/ifrmbls_every_method.dat", "Part 1G",
         "In PART 1G -  PARAMETERS FOR INDIVIDUAL FIXED-RATE MEMBER BUSINESS LOANS", "ifrmbls.tmp", {},
         {"balloon_term", "3000", "The Balloon Term must be < the Original Term.", " 30   0   0   0   30   0  "},
         "all red cells must be defined before an analysis can be run.", 3},
        // Row 1 is a hybrid balloon loan on line 38 at 6%: a floor above its
        // rate is refused.
        {"Ind_Variable_Rate_MBLs", "business_loans/ivrmbls_every_method.dat", "Part 1H",
         "In PART 1H -  PARAMETERS FOR VARIABLE-RATE INDIVIDUAL MEMBER BUSINESS LOANS", "ivrmbls.tmp", {},
         {"floor", "9", "The Rate cannot be less than the floor", " 2 18 9 0 "},
         "all red cells must be defined before an analysis can be run.", 3,
         "In PART 1H -  PARAMETERS FOR INDIVIDUAL VARIABLE-RATE MEMBER BUSINESS LOANS"},
    };
    return cases;
}

std::vector<std::string> writer_windows() {
    std::vector<std::string> out;
    for (const ScreenModule& m : screen_modules())
        if (m.grid_screen && m.writer) out.push_back(m.window);
    return out;
}

bool is_number_kind(CellKind k) {
    return k == CellKind::Amount || k == CellKind::Rate || k == CellKind::Percent || k == CellKind::Factor ||
           k == CellKind::Float;
}

class HoldingsWriterContract : public test_rig::BondRig, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        BondRig::SetUp();
        clear_screen_modules();
        for (const ScreenModule& m : screen_modules())
            if (m.window == GetParam()) module = m;
        ASSERT_TRUE(module.writer && module.print_writer) << GetParam();
        for (const WriterCase& c : writer_cases())
            if (c.window == GetParam()) the_case = c;
        ASSERT_FALSE(the_case.window.empty()) << GetParam() << " writes a Part with no case here";
        install_screen_module(module);
        scenario_file("finance.dat", test_rig::finance_file());
        scenario_file("fmvinc.dat", test_rig::fmvinc_file());
        // Lines 22 and 38 fed by the portfolio screens, 23 and 44 by the individual loans.
        scenario_file("mbllines.dat",
                      "1 0 0\r\n0 1 0\r\n0 0 0\r\n0 0 0\r\n0 0 0\r\n1 0 0\r\n0 0 0\r\n0 0 0\r\n0 1 0\r\n");
        scenario_file("index.dat", "Cost of Funds\r\nHouse Index\r\n 5 \r\n 4.5 \r\n 4 \r\n 3.5 \r\n 4 \r\n 4.25 \r\n"
                                   " 4.5 \r\n 1 \r\n 2 \r\n");
    }
    void TearDown() override {
        frame.reset();
        BondRig::TearDown();
    }

    // The screen open on its fixture rows.
    GridScreen& open_fixture() {
        frame.reset();
        frame = module.grid_screen();
        data_file = frame->spec().data_file;
        scenario_file(data_file, test::read_bytes(test::golden(the_case.fixture)));
        frame->open();
        EXPECT_GT(frame->row_count(), 0);
        return *frame;
    }
    grid::Sheet& sheet() { return frame->grid(); }
    Integer save() {
        Integer status = 0;
        module.writer(data_file, status);
        return status;
    }
    Integer print() {
        Integer status = 0;
        module.print_writer(the_case.print_copy, status);
        return status;
    }

    struct Files {
        std::string data, finance, fmvinc;
        bool operator==(const Files&) const = default;
    };
    Files files() { return {scenario_bytes(data_file), scenario_bytes("finance.dat"), scenario_bytes("fmvinc.dat")}; }
    void put_back(const Files& f) {
        scenario_file(data_file, f.data);
        scenario_file("finance.dat", f.finance);
        scenario_file("fmvinc.dat", f.fmvinc);
    }

    // The first column of row 1 the user can edit, of a kind `wanted` takes.
    int first_col(bool (*wanted)(const GridColumn&)) {
        const GridScreenSpec& spec = frame->spec();
        for (int c = 1; c < spec.first_hidden_col; ++c) {
            const GridColumn& gc = spec.columns[size_t(c - 1)];
            if (gc.width > 0 && sheet().cell_type(c, 1) != grid::CellType::StaticText && wanted(gc)) return c;
        }
        return 0;
    }

    // The Part's two lines, then the cell it stopped on by row, column and
    // the heading the user sees over it (none over a hidden column).
    std::string refusal(const std::string& part_line, const std::string& closing, int col, int row) const {
        const std::string heading = col < frame->spec().first_hidden_col ? ": " + shown_heading(col) : "";
        return part_line + "\n" + closing + "\n\nRow " + std::to_string(row) + ", column " + std::to_string(col) +
               heading;
    }
    // A header of several lines as one ("Par Value ($000s)").
    std::string shown_heading(int col) const {
        std::string out;
        for (const std::string& line : frame->spec().columns[size_t(col - 1)].header) {
            std::string part = line;
            while (!part.empty() && part.back() == ' ') part.pop_back();
            while (!part.empty() && part.front() == ' ') part.erase(0, 1);
            if (part.empty()) continue;
            out += (out.empty() ? "" : " ") + part;
        }
        return out;
    }
    // The case's refused entry, typed into row 1; its column.
    int type_refused_entry() {
        const WriterCase::Refused& k = the_case.refused;
        const int col = k.key.empty() ? first_col([](const GridColumn& gc) { return gc.maturity; }) : frame->col(k.key);
        EXPECT_GT(col, 0);
        sheet().user_enter(col, 1, k.typed);
        return col;
    }

    ScreenModule module;
    WriterCase the_case;
    std::string data_file;
    std::unique_ptr<GridScreen> frame;
};

TEST_P(HoldingsWriterContract, Fixture_SavesAsItIsAndChangesEachOfTheThreeFiles) {
    open_fixture();
    const Files before = files();
    ASSERT_EQ(save(), 0);
    const Files after = files();
    // The cases below mean something only when the save writes all three.
    EXPECT_NE(after.finance, before.finance);
    EXPECT_NE(after.fmvinc, before.fmvinc);
    EXPECT_FALSE(after.data.empty());
}

// The writers build every row into one record: a row's record must be the
// same whatever row the record held before (a field the row does not fill,
// a cell that does not apply, a shorter text), in every order of the rows.
TEST_P(HoldingsWriterContract, RowRecord_IntoARecordThatHeldAnotherRow_IsTheRowsOwn) {
    GridScreen& g = open_fixture();
    const HoldingsLayout& layout = *g.spec().record_layout;
    const int rows = g.row_count();
    ASSERT_GE(rows, 2) << "the fixture needs rows that differ";
    const auto same = [&](const HoldingsRecord& got, const HoldingsRecord& want, int row, int before) {
        ASSERT_EQ(got.items.size(), want.items.size());
        for (size_t k = 0; k < want.items.size(); ++k) {
            EXPECT_EQ(got.items[k].text, want.items[k].text)
                << "row " << row << " after row " << before << ", field " << layout[k].name;
            EXPECT_EQ(got.items[k].number, want.items[k].number)
                << "row " << row << " after row " << before << ", field " << layout[k].name;
        }
    };
    HoldingsRecord reused;
    for (int before = 1; before <= rows; ++before)
        for (int row = 1; row <= rows; ++row) {
            g.record_of_row(before, layout, reused);
            g.record_of_row(row, layout, reused);
            same(reused, g.record_of_row(row, layout), row, before);
        }
}

// A cell made red by the user, and one in a hidden column made red by code
// (with a row the checks would refuse: the red cell is judged first).
TEST_P(HoldingsWriterContract, RedCell_RefusesTheSaveAndThePrintCopyWithThePartsTwoLines) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden column" : "emptied by the user");
        open_fixture();
        const Files before = files();
        const int col = hidden ? int(frame->spec().columns.size())
                               : first_col([](const GridColumn& gc) { return is_number_kind(gc.kind) && gc.required; });
        ASSERT_GT(col, 0);
        const int row = hidden ? frame->row_count() : 1;
        if (hidden) {
            // A row the row checks would refuse: the red cell comes first.
            type_refused_entry();
            sheet().set_back_color(col, row, grid::kRed);
        } else {
            sheet().user_enter(col, 1, "");
            ASSERT_EQ(sheet().back_color(col, 1), grid::kRed);
        }
        user.answer(Answer::OK).answer(Answer::OK);
        const size_t shown = user.boxes().size();
        EXPECT_EQ(save(), -1);
        EXPECT_EQ(print(), -1);
        ASSERT_EQ(user.boxes().size(), shown + 2);
        const auto& saving = user.boxes()[shown];
        EXPECT_EQ(saving.box.text,
                  refusal(the_case.part_line, "all red cells must be defined before an analysis can be run.", col, row));
        EXPECT_EQ(saving.box.icon, dialogs::Icon::Exclamation);
        EXPECT_EQ(saving.shown_title, "CU/Tessaly");
        const std::string& print_line =
            the_case.print_part_line.empty() ? the_case.part_line : the_case.print_part_line;
        EXPECT_EQ(user.boxes()[shown + 1].box.text, refusal(print_line, the_case.print_closing, col, row));
        EXPECT_EQ(files(), before);
        EXPECT_FALSE(scenario_has(the_case.print_copy));
    }
}

// A required number that code leaves without a value, not red, would reach
// the file as no field and shift every later value of its record; a row
// without its line has none to total on: each refuses as a red cell does,
// and turns red. Each column is tried on the first row it applies to.
TEST_P(HoldingsWriterContract, RequiredNumberOrListWithoutAValue_IsARedCellNotAMissingField) {
    open_fixture();
    const GridScreenSpec spec = frame->spec();
    int tried = 0;
    for (int col = 1; col < spec.first_hidden_col; ++col) {
        const GridColumn& gc = spec.columns[size_t(col - 1)];
        const bool item_list = std::find(the_case.item_lists.begin(), the_case.item_lists.end(), gc.key) !=
                               the_case.item_lists.end();
        const grid::CellType holds = is_number_kind(gc.kind) && gc.required ? grid::CellType::Float
                                     : item_list                       ? grid::CellType::Combo
                                                                       : grid::CellType::StaticText;
        if (holds == grid::CellType::StaticText) continue;
        int row = 1;
        while (row <= frame->row_count() && sheet().cell_type(col, row) != holds) ++row;
        if (row > frame->row_count()) continue;
        SCOPED_TRACE(gc.key + " of row " + std::to_string(row));
        ++tried;
        open_fixture();
        const Files before = files();
        sheet().update(col, row, [](grid::Cell& cell) { cell.set_text(""); });
        ASSERT_NE(sheet().back_color(col, row), grid::kRed);
        user.answer_when("all red cells must be defined", Answer::OK);
        EXPECT_EQ(save(), -1);
        EXPECT_EQ(sheet().back_color(col, row), grid::kRed);
        EXPECT_EQ(files(), before);
    }
    EXPECT_GE(tried, the_case.required_cols);
}

TEST_P(HoldingsWriterContract, FailedWriteInAnyOfTheThreeFiles_LeavesAllThreeAsTheyWere) {
    open_fixture();
    const Files before = files();
    const auto stored_amounts = finance_amount;
    // The writes of a save: the data file's (the print copy writes as many,
    // record for record), then finance.dat's, then fmvinc.dat's.
    auto first = rt::writes_counted_for_tests();
    ASSERT_EQ(print(), 0);
    const auto data_writes = rt::writes_counted_for_tests() - first;
    first = rt::writes_counted_for_tests();
    ASSERT_EQ(save(), 0);
    const auto all_writes = rt::writes_counted_for_tests() - first;
    ASSERT_GT(all_writes, data_writes + 1);
    put_back(before);
    finance_amount = stored_amounts;

    const std::string not_saved =
        the_case.part + " was not saved; " + data_file + ", finance.dat and fmvinc.dat are as they were.\n";
    const struct {
        std::int64_t nth;
        std::string file;
    } failures[] = {
        {1, data_file}, {data_writes, data_file}, {data_writes + 1, "finance.dat"}, {all_writes, "fmvinc.dat"}};
    for (const auto& f : failures) {
        SCOPED_TRACE(f.file + " at write " + std::to_string(f.nth));
        user.answer_when(not_saved, Answer::OK);
        rt::fail_nth_write_for_tests(static_cast<int>(f.nth));
        EXPECT_EQ(save(), -1);
        rt::fail_nth_write_for_tests(0);
        ASSERT_FALSE(user.boxes().empty());
        const std::string& told = user.boxes().back().box.text;
        EXPECT_EQ(told.rfind(not_saved, 0), 0u) << told;
        EXPECT_NE(told.find("ALM01/" + f.file), std::string::npos) << told;
        EXPECT_EQ(files(), before);
        EXPECT_EQ(finance_amount, stored_amounts);  // the program's statement as well
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir / "ALM01"))
        EXPECT_NE(entry.path().filename().string().rfind(".~tsy.", 0), 0u) << entry.path();
}

// An entry the save refuses (a maturity more than 60 years after the
// statement date): the print copy writes it and leaves the statement alone.
TEST_P(HoldingsWriterContract, PrintCopy_WritesARowTheChecksRefuse) {
    open_fixture();
    const int col = type_refused_entry();
    ASSERT_NE(sheet().back_color(col, 1), grid::kRed);
    const Files before = files();
    ASSERT_TRUE(user.boxes().empty());

    EXPECT_EQ(print(), 0);
    EXPECT_TRUE(user.boxes().empty());
    const std::string copy = scenario_bytes(the_case.print_copy);
    EXPECT_EQ(test_rig::line_of(copy, 2), " " + std::to_string(frame->row_count()) + " ");
    EXPECT_NE(copy.find(the_case.refused.in_copy), std::string::npos) << copy;
    EXPECT_EQ(files(), before);

    user.answer_when(the_case.refused.message, Answer::OK);
    EXPECT_EQ(save(), -1);
    EXPECT_EQ(files(), before);
}

// The print copy is the grid as the save would write it, and printing
// leaves the screen as it was: still changed, Save still on, its cells and
// colours kept. Only exactly red stops it: the current row's yellow, the
// greys and the magenta of a loan the import lacked do not.
TEST_P(HoldingsWriterContract, PrintCopy_IsWhatTheSaveWritesAndChangesNothing) {
    open_fixture();
    const int last = frame->row_count();
    const int col = int(frame->spec().columns.size());
    sheet().set_back_color(1, last, grid::kMagenta);
    sheet().set_back_color(col, last, grid::kLightGrey);
    sheet().set_back_color(2, 1, grid::kYellow);
    frame->set_changed();
    const Files before = files();
    const std::string first_cell = sheet().text(1, 1);
    EXPECT_EQ(print(), 0);
    const std::string copy = scenario_bytes(the_case.print_copy);
    EXPECT_EQ(print(), 0);
    EXPECT_BYTES_EQ(copy, scenario_bytes(the_case.print_copy));
    EXPECT_EQ(files(), before);
    EXPECT_TRUE(frame->changed());
    EXPECT_EQ(sheet().back_color(1, last), grid::kMagenta);
    EXPECT_EQ(sheet().text(1, 1), first_cell);
    EXPECT_TRUE(user.boxes().empty());

    ASSERT_EQ(save(), 0);
    EXPECT_BYTES_EQ(scenario_bytes(data_file), copy);
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, HoldingsWriterContract, ::testing::ValuesIn(writer_windows()),
                         [](const auto& info) { return info.param; });

// A writer screen added to the list without a case here would run none of
// the above.
TEST(HoldingsWriterContractCases, EveryWriterOfTheListHasACase) {
    std::vector<std::string> cased;
    for (const WriterCase& c : writer_cases()) cased.push_back(c.window);
    EXPECT_EQ(writer_windows(), cased);
}

}  // namespace
}  // namespace tessaly::alm
