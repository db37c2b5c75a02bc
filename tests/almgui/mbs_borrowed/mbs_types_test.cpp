// The security types of the two MBS grids: the same name sits in different
// classes on the two screens, positions outside the lists have no class, and
// the class-dependent columns follow the classes a grid holds.
#include "almgui/mbs_borrowed/mbs_types.h"

#include <gtest/gtest.h>

#include "platform/forms/forms.h"

#include <string>
#include <vector>

namespace tessaly::alm {
namespace {

// The type lists live outside the fixture and one test empties the first, so SetUp fills both
// again each time. The sheet g is shared within a test: a later grid_of replaces the rows of an
// earlier one.
class MbsTypes : public ::testing::Test {
protected:
    void SetUp() override {
        mbs_tables().fr_mbs_type_list = fr_mbs_type_names();
        mbs_tables().vr_mbs_type_list = vr_mbs_type_names();
    }
    // A grid whose type column holds these texts, one row each.
    grid::Sheet& grid_of(const std::vector<std::string>& types) {
        g.set_max_cols(21);
        g.set_max_rows(int(types.size()));
        // Sheet rows count from 1 and the vector from 0, so types[0] lands in row 1.
        for (size_t r = 0; r < types.size(); ++r) g.set_text(mbs_type_col, int(r) + 1, types[r]);
        return g;
    }
    // A width of zero means a hidden column. The order of the widths is kept and compared with
    // ascending lists, so the width functions must give their columns in ascending order.
    std::vector<int> shown(const ColumnWidths& widths) {
        std::vector<int> out;
        for (const auto& [c, w] : widths)
            if (w > 0) out.push_back(c);
        return out;
    }
    forms::Form form{"Fixed_Rate_MBS", forms::FormKind::MdiChild};
    grid::Sheet& g = form.add<grid::Sheet>("grid1");
};

// Class 0 stands for no class. The match is on the exact text: "CMO-PT" is 5 at fixed rate and 2
// at variable rate, while "cmo-pt" is 0 in both.
TEST_F(MbsTypes, ByText_EachScreenHasItsOwnClasses) {
    struct Case {
        const char* text;
        int fr, vr;
    } cases[] = {
        {"Passthrough", 1, 0}, {"SBA (FR)", 1, 0},    {"Balloon", 2, 0},        {"DUS Bond", 3, 0},
        {"Sequential", 4, 5},  {"HECM", 4, 5},        {"TAC 1", 4, 5},          {"TAC 2", 4, 5},
        {"Mandatory Red.", 4, 5}, {"CMO-PT", 5, 2},   {"NGN", 0, 2},            {"ARM", 0, 1},
        {"SBA", 0, 4},         {"Inverse Support", 0, 3}, {"Inverse CMO-PT", 0, 6}, {" ", 0, 0},
        {"", 0, 0},            {"cmo-pt", 0, 0},      {"-", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(classify_fr_mbs_type(c.text), c.fr);
        EXPECT_EQ(classify_vr_mbs_type(c.text), c.vr);
    }
}

// Positions count from 1, so the last valid one equals the list's size: 14 is "Balloon", class 2
// at fixed rate, and 16 is "Mandatory Red.", class 5 at variable rate.
TEST_F(MbsTypes, ByPosition_OutsideTheListIsNoClass) {
    struct Case {
        Integer position;
        int fr, vr;
    } cases[] = {{-1, 0, 0}, {0, 0, 0}, {1, 1, 1}, {7, 5, 3}, {11, 4, 2}, {14, 2, 5}, {15, 0, 5}, {16, 0, 5}, {17, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(class_of_fr_mbs_index(c.position), c.fr);
        EXPECT_EQ(class_of_vr_mbs_index(c.position), c.vr);
    }
    // By position without the lists being filled, as the cross-Part checks read them.
    mbs_tables().fr_mbs_type_list.clear();
    EXPECT_EQ(class_of_fr_mbs_index(8), 3);
    ASSERT_EQ(fr_mbs_type_names().size(), 14u);
    ASSERT_EQ(vr_mbs_type_names().size(), 16u);
    EXPECT_EQ(fr_mbs_type_names()[13], "Balloon");
    EXPECT_EQ(vr_mbs_type_names()[15], "Mandatory Red.");
}

// Only an empty type text marks a new row awaiting its type. A single space does not, so code that
// clears a type must keep the two apart.
TEST_F(MbsTypes, Predicates_AndRowsWithoutType) {
    EXPECT_FALSE(part1b::any_pt_bonds(grid_of({})));
    EXPECT_FALSE(any_new_imports(g));
    grid_of({"SBA (FR)", "CMO-PT", " "});
    EXPECT_TRUE(part1b::any_pt_bonds(g));
    EXPECT_TRUE(part1b::any_cmopt_bonds(g));
    EXPECT_FALSE(part1b::any_cmo_bonds(g));
    EXPECT_FALSE(part1b::any_ball_bonds(g));
    EXPECT_FALSE(any_new_imports(g));  // a blank is a cleared type, not a new row
    grid_of({"Sequential", ""});
    EXPECT_TRUE(any_new_imports(g));
    EXPECT_TRUE(part1b::any_cmo_bonds(g));
    grid_of({"Inverse CMO-PT", "NGN"});
    EXPECT_TRUE(part1d::any_inverse_cmopts(g));
    EXPECT_TRUE(part1d::any_cmopt_bonds(g));
    EXPECT_FALSE(part1d::any_arms(g));
}

// The classes present add up: tranches alone show 13 and 14, and one DUS bond among them brings in
// 11, 12 and 15 to 17. An untyped row beside pools adds 13 to 15 to their 11 and 12.
TEST_F(MbsTypes, Part1BWidths_FollowTheClassesInTheGrid) {
    struct Case {
        const char* name;
        std::vector<std::string> types;
        std::vector<int> shown;
    } cases[] = {
        {"empty grid", {}, {}},
        {"all CMO tranches", {"Sequential", "PAC 1", "HECM"}, {13, 14}},
        {"CMO tranches and one DUS bond", {"Sequential", "DUS Bond", "PAC 1"}, {11, 12, 13, 14, 15, 16, 17}},
        {"pass-through pools", {"Passthrough"}, {11, 12}},
        {"a balloon", {"Balloon"}, {11, 12, 15}},
        {"CMO pass-through", {"CMO-PT"}, {12, 14}},
        {"a new row among pools", {"Passthrough", ""}, {11, 12, 13, 14, 15}},
        {"a cleared type only", {" "}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(fr_mbs_class_widths(grid_of(c.types))), c.shown);
    }
    // A DUS bond and an untyped row together show all seven columns. They start at 11, hence the
    // offset: column 14 is checked against want[3].
    for (const auto& [c, w] : fr_mbs_class_widths(grid_of({"DUS Bond", ""}))) {
        SCOPED_TRACE(c);
        const double want[] = {6, 8, 6, 14, 9, 9, 9};
        EXPECT_EQ(w, want[c - 11]);
    }
}

// An untyped row shows 14 and 18, as the pools do, and 15, 16 and 21, as the CMOs do, but not 11
// to 13 or 20.
TEST_F(MbsTypes, Part1DWidths_FollowTheClassesInTheGrid) {
    struct Case {
        const char* name;
        std::vector<std::string> types;
        std::vector<int> shown;
    } cases[] = {
        {"empty grid", {}, {}},
        {"an ARM", {"ARM"}, {11, 12, 13, 14, 18, 20, 21}},
        {"an SBA pool", {"SBA"}, {11, 12, 13, 14, 18}},
        {"regular CMOs", {"PAC 2", "TAC 1"}, {15, 16, 21}},
        {"a new row", {""}, {14, 15, 16, 18, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(vr_mbs_class_widths(grid_of(c.types))), c.shown);
    }
}

}  // namespace
}  // namespace tessaly::alm
