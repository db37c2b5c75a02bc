/*
 * Turns a row's type text into a class in two steps: the text's position in the type list of the
 * shared tables, then that position's entry in a constant array. The lists must therefore be
 * filled before a text is classified. One scan collects the classes of a whole grid, and the
 * presence predicates are questions put to that scan. The payment-window functions make a window's
 * start into a number that sorts by date.
 */
#include "almgui/mbs_borrowed/mbs_types.h"

#include <algorithm>

#include "almgui/statement/line_data.h"
#include "common/data_files.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/state_reset.h"

namespace tessaly::alm {

// Built on the first call, so code running during static initialization can use the tables
// whatever order the source files are initialized in.
MbsTables& mbs_tables() {
    static MbsTables tables;
    return tables;
}

namespace {
// The constant exists for the registration it makes at start-up. The reset assigns into the
// existing object, so references taken earlier stay valid but then show zero counts and empty
// lists.
const bool tables_reset_registered =
    rt::register_state_reset("mbs and borrowed-funds tables", [] { mbs_tables() = MbsTables{}; });
}  // namespace

const TermMessages mbs_typed_term{
    .over_60_years = "The Amortization Term must be <=  " + rt::format(Long(60), "00") + " years.",
    .zero = "The Amortization Term must be > 0.",
    .months = "The number of months must be < 12"};
const WindowMessages mbs_typed_window{.begin_month = "The begin month must be between 1 and 12",
                                      .end_month = "The end month must be between 1 and 12",
                                      .end_before_begin = "Payment end date must be after the payment begin date."};

namespace {

// Name and class share a row so that they cannot drift apart. A stored position is the row's index
// plus 1, so inserting or reordering rows would change the meaning of positions already saved; a
// new type belongs at the end.
struct TypeRow {
    const char* name;
    Integer cls;
};

// In stored order: position 1 first.
constexpr TypeRow fr_types[] = {
    {"Passthrough", 1}, {"Sequential", 4}, {"PAC 1", 4},   {"Busted PAC 1", 4},   {"SUPPORT", 4},
    {"PAC 2", 4},       {"CMO-PT", 5},     {"DUS Bond", 3}, {"HECM", 4},           {"TAC 1", 4},
    {"TAC 2", 4},       {"SBA (FR)", 1},   {"Mandatory Red.", 4}, {"Balloon", 2},
};

constexpr TypeRow vr_types[] = {
    {"ARM", 1},    {"SBA", 4},         {"Sequential", 5},      {"PAC 1", 5},
    {"Busted PAC 1", 5}, {"SUPPORT", 5}, {"Inverse Support", 3}, {"Inverse SEQ/PAC", 3},
    {"Inverse CMO-PT", 6}, {"NGN", 2},  {"CMO-PT", 2},          {"HECM", 5},
    {"PAC 2", 5},  {"TAC 1", 5},       {"TAC 2", 5},           {"Mandatory Red.", 5},
};

template <size_t N>
TextList names_of(const TypeRow (&rows)[N]) {
    TextList out;
    for (const TypeRow& r : rows) out.emplace_back(r.name);
    return out;
}

// The range is tested before the index is formed, so 0, negative and too large positions give
// class 0. Position 7 of the 1B rows is CMO-PT, class 5; position 15 lies past their 14 rows and
// gives 0, while in the 1D rows it is TAC 2, class 5.
template <size_t N>
Integer class_at(const TypeRow (&rows)[N], Integer position) {
    return position >= 1 && position <= Integer(N) ? rows[position - 1].cls : Integer(0);
}

bool untyped_text(const std::string& t) { return t.empty() || t == "-"; }

// The classifier is passed in so that both grids share the scan. Its result indexes an array of 7
// flags, so a class above 6 needs a larger array in TypeClasses first.
TypeClasses classes_in(const grid::Sheet& g, Integer (*classify)(const std::string&)) {
    TypeClasses out;
    for (int r = 1; r <= g.max_rows(); ++r) {
        const std::string t = g.text(mbs_type_col, r);
        if (untyped_text(t)) out.untyped = true;
        out.of[size_t(classify(t))] = true;
    }
    // Class 0 is no class a column is shown for.
    out.of[0] = false;
    return out;
}

}  // namespace

const TextList& fr_mbs_type_names() {
    static const TextList names = names_of(fr_types);
    return names;
}

const TextList& vr_mbs_type_names() {
    static const TextList names = names_of(vr_types);
    return names;
}

// Classifying by position needs only the constant rows, so it works even while the type lists are
// empty.
Integer class_of_fr_mbs_index(Integer position) { return class_at(fr_types, position); }
Integer class_of_vr_mbs_index(Integer position) { return class_at(vr_types, position); }

// A text that is no name of the list has position 0 and so no class.
Integer classify_fr_mbs_type(const std::string& text) {
    return class_of_fr_mbs_index(list_index(text, mbs_tables().fr_mbs_type_list));
}
Integer classify_vr_mbs_type(const std::string& text) {
    return class_of_vr_mbs_index(list_index(text, mbs_tables().vr_mbs_type_list));
}

TypeClasses fr_mbs_classes(const grid::Sheet& g) { return classes_in(g, classify_fr_mbs_type); }
TypeClasses vr_mbs_classes(const grid::Sheet& g) { return classes_in(g, classify_vr_mbs_type); }

// Stops at the first untyped row and looks no text up, so the answer does not depend on the type
// lists being filled.
bool any_new_imports(const grid::Sheet& g) {
    for (int r = 1; r <= g.max_rows(); ++r)
        if (untyped_text(g.text(mbs_type_col, r))) return true;
    return false;
}

namespace part1b {
// Each predicate scans all rows again. To ask about several classes, take fr_mbs_classes once and
// use its has or any.
bool any_pt_bonds(const grid::Sheet& g) { return fr_mbs_classes(g).has(1); }
bool any_ball_bonds(const grid::Sheet& g) { return fr_mbs_classes(g).has(2); }
bool any_dus_bonds(const grid::Sheet& g) { return fr_mbs_classes(g).has(3); }
bool any_cmo_bonds(const grid::Sheet& g) { return fr_mbs_classes(g).has(4); }
bool any_cmopt_bonds(const grid::Sheet& g) { return fr_mbs_classes(g).has(5); }
}  // namespace part1b

namespace part1d {
bool any_arms(const grid::Sheet& g) { return vr_mbs_classes(g).has(1); }
bool any_cmopt_bonds(const grid::Sheet& g) { return vr_mbs_classes(g).has(2); }
bool any_inverse_cmos(const grid::Sheet& g) { return vr_mbs_classes(g).has(3); }
bool any_sba(const grid::Sheet& g) { return vr_mbs_classes(g).has(4); }
bool any_reg_cmos(const grid::Sheet& g) { return vr_mbs_classes(g).has(5); }
bool any_inverse_cmopts(const grid::Sheet& g) { return vr_mbs_classes(g).has(6); }
}  // namespace part1d

// "03-27 to 11-31" gives month 3 and year 27, widened to 2027, and so the key 20270300.
Long pay_window_key(const std::string& t) {
    const Long month = rt::clng(rt::val(t.substr(0, std::min<size_t>(2, t.size()))));
    // The length test keeps substr from throwing on a text shorter than 3 characters; such a text
    // gets year 0.
    const Long year = t.size() > 3 ? rt::clng(rt::val(t.substr(3, 2))) : 0;
    return common::expand_year(year) * 10000 + month * 100;
}

int pay_window_sort_col(grid::Sheet& g, int rows, int clicked_col, int window_col, int key_col) {
    if (clicked_col != window_col) return clicked_col;
    // The keys are rewritten at each click because the windows may have been edited since the last
    // one. A grey cell's 0 stays below the 20000000 of an empty window.
    for (int r = 1; r <= rows; ++r)
        g.set_value(key_col, r,
                    std::to_string(g.back_color(window_col, r) == grid::kDarkGrey ? 0 : pay_window_key(g.text(window_col, r))));
    return key_col;
}

}  // namespace tessaly::alm
