#include "almgui/backup/holdings_upgrades.h"

#include <array>
#include <optional>
#include <string>

#include "almgui/backup/upgrade.h"
#include "platform/runtime/errors.h"

namespace tessaly::alm {

namespace {

// ---- One record as the conversions see it ----------------------------------------

enum class Kind { Whole, Long, Decimal };

// A numeric field: its value as the old file's field kind holds it, or a text
// that a conversion writes as it stands ("-99", "0.0").
struct Num {
    Kind kind = Kind::Whole;
    double value = 0;
    std::string text;

    Integer whole() const { return static_cast<Integer>(value); }
};

// A step table (Part 1A) or cap table (Part 1C): date, two rates per entry.
struct Table {
    Integer count = 0;
    std::vector<std::array<Num, 5>> entries;
};

struct Record {
    std::string flag;
    std::string id;
    std::string issuer;
    std::vector<Num> nums;
    std::optional<Table> table;
};

// How a file's record lines begin and end in one data version.
struct Shape {
    bool flag = false;       // the row flag and its blank come first
    int issuer = 25;         // characters of the issuer as read and written
    bool issuer_gap = false; // a character after the issuer is skipped on reading
    bool last_blank = true;  // the last field is followed by a blank
    // The numeric fields after the texts, in file order: W a 16-bit whole,
    // L a 32-bit whole, D a single-precision decimal.
    const char* kinds = "";
};

rt::RuntimeError mismatch(const std::string& what) { return rt::RuntimeError(rt::err::type_mismatch, what); }

// One line of the old file, read field by field. Reading by line keeps a
// record that is one field short or long from taking its neighbour's values.
class LineFields {
public:
    explicit LineFields(std::string line) : in_(rt::TextReader::from_bytes(std::move(line))) {}

    std::string chars(int count) { return in_.input_chars(count); }

    Num number(Kind kind) {
        const double v = in_.input_number_strict();
        switch (kind) {
            case Kind::Whole: return Num{kind, static_cast<double>(rt::cint(v)), {}};
            case Kind::Long: return Num{kind, static_cast<double>(rt::clng(v)), {}};
            case Kind::Decimal: return Num{kind, static_cast<double>(rt::csng(v)), {}};
        }
        return {};
    }

    // Nothing but blanks may follow the last field.
    void finish(const char* what) {
        if (!in_.eof()) throw mismatch(std::string("more fields than a ") + what + " holds");
    }

private:
    rt::TextReader in_;
};

Kind kind_of(char letter) {
    switch (letter) {
        case 'L': return Kind::Long;
        case 'D': return Kind::Decimal;
        default: return Kind::Whole;
    }
}

Integer read_whole_line(rt::TextReader& in) {
    LineFields line(in.line_input());
    const Num n = line.number(Kind::Whole);
    line.finish("count line");
    return n.whole();
}

Table read_table(rt::TextReader& in) {
    Table table;
    table.count = read_whole_line(in);
    if (table.count < 0) throw mismatch("a table of " + std::to_string(table.count) + " lines");
    for (int i = 0; i < table.count; ++i) {
        LineFields line(in.line_input());
        std::array<Num, 5> entry;
        for (size_t f = 0; f < entry.size(); ++f) entry[f] = line.number(f < 3 ? Kind::Whole : Kind::Decimal);
        line.finish("table line");
        table.entries.push_back(std::move(entry));
    }
    return table;
}

using TableTest = bool (*)(const Record&);

Record read_record(rt::TextReader& in, const Shape& shape, TableTest has_table) {
    Record r;
    LineFields line(in.line_input());
    if (shape.flag) {
        r.flag = line.chars(1);
        line.chars(1);
    }
    r.id = line.chars(12);
    line.chars(1);
    r.issuer = line.chars(shape.issuer);
    if (shape.issuer_gap) line.chars(1);
    for (const char* k = shape.kinds; *k; ++k) r.nums.push_back(line.number(kind_of(*k)));
    line.finish("record");
    if (has_table && has_table(r)) r.table = read_table(in);
    return r;
}

void write_num(UpgradeWriter& out, const Num& n) {
    if (!n.text.empty()) {
        out.print(n.text);
        return;
    }
    switch (n.kind) {
        case Kind::Whole: out.print(static_cast<Integer>(n.value)); break;
        case Kind::Long: out.print(static_cast<Long>(n.value)); break;
        case Kind::Decimal: out.print(static_cast<Single>(n.value)); break;
    }
}

void write_record(UpgradeWriter& out, const Shape& shape, const Record& r) {
    if (shape.flag) out.print(r.flag.empty() ? std::string(" ") : r.flag).print(" ");
    out.print(r.id).print(" ");
    out.print(r.issuer).print(" ");
    for (size_t i = 0; i < r.nums.size(); ++i) {
        write_num(out, r.nums[i]);
        if (i + 1 < r.nums.size() || shape.last_blank) out.print(" ");
    }
    out.end_line();
    if (!r.table) return;
    out.print(r.table->count).end_line();
    for (const auto& entry : r.table->entries) {
        for (const Num& n : entry) {
            write_num(out, n);
            out.print(" ");
        }
        out.end_line();
    }
}

using Change = void (*)(Record&);

struct HoldingsStep {
    Shape from;
    Shape to;
    TableTest has_table = nullptr;
    Change change = nullptr;
};

bool only_blanks_left(rt::TextReader& in) {
    if (in.eof()) return true;
    for (char c : in.rest())
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

void convert_file(const HoldingsStep& step, rt::TextReader& in, UpgradeWriter& out) {
    const Integer validity = read_whole_line(in);
    const Integer count = read_whole_line(in);
    out.print(validity).end_line();
    out.print(count).end_line();
    if (validity != 0) {
        // The rows of such a file live in the screen's sheet file; whatever
        // follows the two lines is not records and goes through as it is.
        out.print(in.rest());
        return;
    }
    if (count < 0) throw mismatch("a count of " + std::to_string(count) + " records");
    for (int i = 0; i < count; ++i) {
        Record r = read_record(in, step.from, step.has_table);
        if (step.change) step.change(r);
        write_record(out, step.to, r);
    }
    // Records beyond the count would be lost without a word.
    if (!only_blanks_left(in)) throw mismatch("more records than its count of " + std::to_string(count));
}

// ---- Field helpers ----------------------------------------------------------------

template <size_t N>
void recode(Num& code, const std::array<Integer, N>& table) {
    const Integer old = code.whole();
    if (old < 0 || static_cast<size_t>(old) >= N)
        throw rt::RuntimeError(holdings_code_out_of_range, "list code " + std::to_string(old));
    code.value = table[static_cast<size_t>(old)];
}

Num text_field(const char* text) { return Num{Kind::Decimal, 0, text}; }

// An average life of -99 is the screen's empty red cell: the user must give it.
Num average_life(bool known_zero) {
    return text_field(known_zero ? "0.0" : "-99.0");
}

void insert_copy(Record& r, size_t from, size_t at) {
    const Num copy = r.nums[from];
    r.nums.insert(r.nums.begin() + static_cast<std::ptrdiff_t>(at), copy);
}

void mode_to_cpr(Num& field) {
    field = Num{Kind::Decimal, static_cast<double>(prepay_mode_average(field.whole())), {}};
}

// ---- Part 1A: frbonds.dat -------------------------------------------------------------
// 910: line, par, maturity (3), coupon, yield, interest paid, rsf, callable,
// type of call, first call (3), risk weight. 920 adds the book value after par.
constexpr const char* frbonds_910 = "WDWWWDDWDWWWWWD";
constexpr const char* frbonds_920 = "WDDWWWDDWDWWWWWD";
constexpr Shape frbonds(bool flag, const char* kinds) { return Shape{flag, 25, false, true, kinds}; }

bool frbonds_910_steps(const Record& r) { return r.nums[9].whole() == 1 && r.nums[10].whole() > 5; }
bool frbonds_steps(const Record& r) { return r.nums[10].whole() == 1 && r.nums[11].whole() > 5; }

void add_book_after_first_amount(Record& r) { insert_copy(r, 1, 2); }

void raise_user_defined_calls(Record& r) {
    // 10 and 11 move up to make room for "Step Up w/One-Time Call".
    Num& call = r.nums[11];
    if (call.whole() > 9) call.value = call.whole() + 1;
}

// ---- Part 1C: vrbonds.dat -------------------------------------------------------------
// 910: line, par, investment type, maturity (3), coupon, yield, interest paid,
// rsf, repricing frequency, LIBOR type, flip date (3), six rates, callable,
// type of call, first call (3), risk weight.
constexpr const char* vrbonds_910 = "WDWWWWDDWDWWWWWDDDDDDWWWWWD";
constexpr const char* vrbonds_920 = "WDDWWWWDDWDWWWWWDDDDDDWWWWWD";
constexpr Shape vrbonds(bool flag, const char* kinds) { return Shape{flag, 24, true, true, kinds}; }

bool capped_type(Integer type) { return type == 2 || type == 3 || type == 5; }
bool vrbonds_910_caps(const Record& r) { return capped_type(r.nums[2].whole()); }
bool vrbonds_caps(const Record& r) { return capped_type(r.nums[3].whole()); }

void raise_investment_types(Record& r) {
    // "VR CDs" and "VR Bonds" take the codes 2 and 3.
    Num& type = r.nums[3];
    if (type.whole() > 1) type.value = type.whole() + 2;
}

// ---- Part 1B: frmbs.dat ---------------------------------------------------------------
// 910: line, face, maturity (3), coupon, yield, rsf, type, origination (2),
// original term (2), interest-only end (2), prepay-protect end (2),
// prepayment mode, payment window start (2) and end (2), risk weight.
constexpr const char* frmbs_910 = "WDWWWDDDWWWWWWWWWWWWWWD";
constexpr const char* frmbs_920 = "WDDWWWDDDWWWWWWWWWWWWWWD";
constexpr const char* frmbs_930 = "WDDWWWDDDWWWWWWWWWDWWWWD";
// 932: ... type, original term (2), CPR, average life, window (4),
// origination (2), interest-only end (2), prepay-protect end (2), risk weight.
constexpr const char* frmbs_932 = "WDDWWWDDDWWWDDWWWWWWWWWWD";
constexpr Shape frmbs(bool flag, const char* kinds) { return Shape{flag, 24, true, false, kinds}; }

void frmbs_cpr(Record& r) { mode_to_cpr(r.nums[18]); }

void frmbs_order_932(Record& r) {
    const std::vector<Num> n = r.nums;
    const Integer type = n[9].whole();
    std::vector<Num> out(n.begin(), n.begin() + 10);  // line .. type
    out.insert(out.end(), {n[12], n[13], n[18], average_life(type >= 1 && type <= 3), n[19], n[20], n[21], n[22],
                           n[10], n[11], n[14], n[15], n[16], n[17], n[23]});
    r.nums = std::move(out);
}

constexpr std::array<Integer, 15> frmbs_types_1010 = {0, 1, 14, 8, 3, 6, 2, 10, 13, 5, 9, 7, 11, 12, 4};
void frmbs_recode_1010(Record& r) { recode(r.nums[9], frmbs_types_1010); }

// ---- Part 1D: vrmbs.dat ---------------------------------------------------------------
// 910: line, face, maturity (3), coupon, yield, rsf, type, amortization term
// (2), prepayment mode, payment window start (2) and end (2), two further
// values, repricing interval (2), floor, annual cap, lifetime cap, reset date
// (2), risk weight. Face and book values are 32-bit wholes.
constexpr const char* vrmbs_910 = "WLWWWDDDWWWWWWWWWWWWDDDWWD";
constexpr const char* vrmbs_920 = "WLLWWWDDDWWWWWWWWWWWWDDDWWD";
constexpr const char* vrmbs_930 = "WLLWWWDDDWWWDWWWWWWWWDDDWWD";
// 933: ... type, index, coupon margin, amortization term (2), CPR, average
// life, window (4), repricing interval (2), floor, caps (2), reset (2), risk weight.
constexpr const char* vrmbs_933 = "WLLWWWDDDWWDWWDDWWWWWWDDDWWD";
// 1010: the reset date between the repricing interval and the floor.
constexpr const char* vrmbs_1010 = "WLLWWWDDDWWDWWDDWWWWWWWWDDDD";
constexpr Shape vrmbs(bool flag, const char* kinds) { return Shape{flag, 25, false, true, kinds}; }

void vrmbs_cpr(Record& r) { mode_to_cpr(r.nums[12]); }

// The seven types of 932 in the order of the 933 list; a row without a type
// keeps none.
constexpr std::array<Integer, 8> vrmbs_types_933 = {0, 1, 4, 8, 2, 9, 10, 3};

void vrmbs_fields_933(Record& r) {
    const std::vector<Num> n = r.nums;
    Num type = n[9];
    recode(type, vrmbs_types_933);
    std::vector<Num> out(n.begin(), n.begin() + 9);  // line .. rsf
    // Only an "ARM" has a known average life; the new index and margin are
    // for the user to give.
    out.insert(out.end(), {type, text_field("-99"), text_field("-99"), n[10], n[11], n[12],
                           average_life(type.whole() == 1), n[13], n[14], n[15], n[16]});
    // n[17] and n[18], the two further values, have no place any more.
    out.insert(out.end(), n.begin() + 19, n.end());
    r.nums = std::move(out);
}

constexpr std::array<Integer, 16> vrmbs_types_1010 = {0, 1, 3, 6, 4, 5, 7, 8, 12, 13, 15, 11, 10, 2, 9, 14};

void vrmbs_fields_1010(Record& r) {
    recode(r.nums[9], vrmbs_types_1010);
    const std::vector<Num> n = r.nums;
    std::vector<Num> out(n.begin(), n.begin() + 22);  // line .. repricing interval
    out.insert(out.end(), {n[25], n[26], n[22], n[23], n[24], n[27]});
    r.nums = std::move(out);
}

// "Inverse CMO-PT" takes the code 9.
constexpr std::array<Integer, 16> vrmbs_types_1017 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16};
void vrmbs_recode_1017(Record& r) { recode(r.nums[9], vrmbs_types_1017); }

// ---- Part 2: borrow.dat ---------------------------------------------------------------
// 1010: line, balance, maturity (3), cost, interest paid, rsf, loan type,
// amortization frequency, first date (3), strike rate, repricing frequency.
constexpr const char* borrow_1010 = "WDWWWDWDWWWWWDW";
// 1011: the balloon amortizing term and the balloon term (years, months each).
constexpr const char* borrow_1011 = "WDWWWDWDWWWWWDWWWWW";
constexpr Shape borrow(const char* kinds) { return Shape{false, 24, true, true, kinds}; }

// Loan types beyond the list of the version become no type.
constexpr std::array<Integer, 15> borrow_types_1011 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0};
constexpr std::array<Integer, 15> borrow_types_1012 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 0, 0};

void borrow_fields_1011(Record& r) {
    recode(r.nums[8], borrow_types_1011);
    for (int i = 0; i < 4; ++i) r.nums.push_back(text_field("0"));
}

void borrow_fields_1012(Record& r) {
    recode(r.nums[8], borrow_types_1012);
    r.nums.push_back(text_field("0.00"));
}

// ---- The nineteen conversions -----------------------------------------------------------

const HoldingsStep frbonds_step_920{frbonds(false, frbonds_910), frbonds(false, ""), frbonds_910_steps,
                                    add_book_after_first_amount};
const HoldingsStep frbonds_step_936{frbonds(false, frbonds_920), frbonds(true, ""), frbonds_steps, nullptr};
const HoldingsStep frbonds_step_1013{frbonds(true, frbonds_920), frbonds(true, ""), frbonds_steps,
                                     raise_user_defined_calls};

const HoldingsStep frmbs_step_920{frmbs(false, frmbs_910), frmbs(false, ""), nullptr, add_book_after_first_amount};
const HoldingsStep frmbs_step_930{frmbs(false, frmbs_920), frmbs(false, ""), nullptr, frmbs_cpr};
const HoldingsStep frmbs_step_932{frmbs(false, frmbs_930), frmbs(false, ""), nullptr, frmbs_order_932};
const HoldingsStep frmbs_step_936{frmbs(false, frmbs_932), frmbs(true, ""), nullptr, nullptr};
const HoldingsStep frmbs_step_1010{frmbs(true, frmbs_932), frmbs(true, ""), nullptr, frmbs_recode_1010};

const HoldingsStep vrbonds_step_920{vrbonds(false, vrbonds_910), vrbonds(false, ""), vrbonds_910_caps,
                                    add_book_after_first_amount};
const HoldingsStep vrbonds_step_936{vrbonds(false, vrbonds_920), vrbonds(true, ""), vrbonds_caps, nullptr};
const HoldingsStep vrbonds_step_1013{vrbonds(true, vrbonds_920), vrbonds(true, ""), vrbonds_caps,
                                     raise_investment_types};

const HoldingsStep vrmbs_step_920{vrmbs(false, vrmbs_910), vrmbs(false, ""), nullptr, add_book_after_first_amount};
const HoldingsStep vrmbs_step_930{vrmbs(false, vrmbs_920), vrmbs(false, ""), nullptr, vrmbs_cpr};
const HoldingsStep vrmbs_step_933{vrmbs(false, vrmbs_930), vrmbs(false, ""), nullptr, vrmbs_fields_933};
const HoldingsStep vrmbs_step_936{vrmbs(false, vrmbs_933), vrmbs(true, ""), nullptr, nullptr};
const HoldingsStep vrmbs_step_1010{vrmbs(true, vrmbs_933), vrmbs(true, ""), nullptr, vrmbs_fields_1010};
const HoldingsStep vrmbs_step_1017{vrmbs(true, vrmbs_1010), vrmbs(true, ""), nullptr, vrmbs_recode_1017};

const HoldingsStep borrow_step_1011{borrow(borrow_1010), borrow(""), nullptr, borrow_fields_1011};
const HoldingsStep borrow_step_1012{borrow(borrow_1011), borrow(""), nullptr, borrow_fields_1012};

}  // namespace

void upgrade_frbonds_920(rt::TextReader& in, UpgradeWriter& out) { convert_file(frbonds_step_920, in, out); }
void upgrade_frbonds_936(rt::TextReader& in, UpgradeWriter& out) { convert_file(frbonds_step_936, in, out); }
void upgrade_frbonds_1013(rt::TextReader& in, UpgradeWriter& out) { convert_file(frbonds_step_1013, in, out); }

void upgrade_frmbs_920(rt::TextReader& in, UpgradeWriter& out) { convert_file(frmbs_step_920, in, out); }
void upgrade_frmbs_930(rt::TextReader& in, UpgradeWriter& out) { convert_file(frmbs_step_930, in, out); }
void upgrade_frmbs_932(rt::TextReader& in, UpgradeWriter& out) { convert_file(frmbs_step_932, in, out); }
void upgrade_frmbs_936(rt::TextReader& in, UpgradeWriter& out) { convert_file(frmbs_step_936, in, out); }
void upgrade_frmbs_1010(rt::TextReader& in, UpgradeWriter& out) { convert_file(frmbs_step_1010, in, out); }

void upgrade_vrbonds_920(rt::TextReader& in, UpgradeWriter& out) { convert_file(vrbonds_step_920, in, out); }
void upgrade_vrbonds_936(rt::TextReader& in, UpgradeWriter& out) { convert_file(vrbonds_step_936, in, out); }
void upgrade_vrbonds_1013(rt::TextReader& in, UpgradeWriter& out) { convert_file(vrbonds_step_1013, in, out); }

void upgrade_vrmbs_920(rt::TextReader& in, UpgradeWriter& out) { convert_file(vrmbs_step_920, in, out); }
void upgrade_vrmbs_930(rt::TextReader& in, UpgradeWriter& out) { convert_file(vrmbs_step_930, in, out); }
void upgrade_vrmbs_933(rt::TextReader& in, UpgradeWriter& out) { convert_file(vrmbs_step_933, in, out); }
void upgrade_vrmbs_936(rt::TextReader& in, UpgradeWriter& out) { convert_file(vrmbs_step_936, in, out); }
void upgrade_vrmbs_1010(rt::TextReader& in, UpgradeWriter& out) { convert_file(vrmbs_step_1010, in, out); }
void upgrade_vrmbs_1017(rt::TextReader& in, UpgradeWriter& out) { convert_file(vrmbs_step_1017, in, out); }

void upgrade_borrow_1011(rt::TextReader& in, UpgradeWriter& out) { convert_file(borrow_step_1011, in, out); }
void upgrade_borrow_1012(rt::TextReader& in, UpgradeWriter& out) { convert_file(borrow_step_1012, in, out); }

const std::vector<NamedHoldingsUpgrade>& holdings_upgrades() {
    static const std::vector<NamedHoldingsUpgrade> all = {
        {"upgrade_frbonds_920", upgrade_frbonds_920},   {"upgrade_frmbs_920", upgrade_frmbs_920},
        {"upgrade_vrbonds_920", upgrade_vrbonds_920},   {"upgrade_vrmbs_920", upgrade_vrmbs_920},
        {"upgrade_frmbs_930", upgrade_frmbs_930},       {"upgrade_vrmbs_930", upgrade_vrmbs_930},
        {"upgrade_frmbs_932", upgrade_frmbs_932},       {"upgrade_vrmbs_933", upgrade_vrmbs_933},
        {"upgrade_frbonds_936", upgrade_frbonds_936},   {"upgrade_frmbs_936", upgrade_frmbs_936},
        {"upgrade_vrbonds_936", upgrade_vrbonds_936},   {"upgrade_vrmbs_936", upgrade_vrmbs_936},
        {"upgrade_frmbs_1010", upgrade_frmbs_1010},     {"upgrade_vrmbs_1010", upgrade_vrmbs_1010},
        {"upgrade_borrow_1011", upgrade_borrow_1011},   {"upgrade_borrow_1012", upgrade_borrow_1012},
        {"upgrade_frbonds_1013", upgrade_frbonds_1013}, {"upgrade_vrbonds_1013", upgrade_vrbonds_1013},
        {"upgrade_vrmbs_1017", upgrade_vrmbs_1017},
    };
    return all;
}

}  // namespace tessaly::alm
