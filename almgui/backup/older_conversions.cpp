#include "almgui/backup/older_conversions.h"

#include <array>
#include <vector>

#include "platform/runtime/errors.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace older_layouts {

// The values of an old file one after another, as the old runtime's Input #
// reads them (blanks, commas and line ends between them), except that a value
// that is not wholly a number of its kind, or one missing, refuses the file.
class OldValues {
public:
    OldValues(std::string_view bytes, const char* file, const char* layout)
        : bytes_(bytes), file_(file), layout_(layout) {
        const size_t ctrl_z = bytes_.find('\x1a');
        if (ctrl_z != std::string_view::npos) bytes_ = bytes_.substr(0, ctrl_z);
    }

    rt::Integer integer() { return number<rt::Integer>([](rt::TextReader& r) { return r.input_integer(); }); }
    rt::Long whole() { return number<rt::Long>([](rt::TextReader& r) { return r.input_long(); }); }
    rt::Single single() { return number<rt::Single>([](rt::TextReader& r) { return r.input_single(); }); }
    // A value kept as it was: a number in its print form, a word as it stands.
    std::string item() {
        const std::string t = token();
        if (is_number(t)) return rt::print_form(rt::TextReader::from_bytes(t).input_single());
        return t;
    }
    // One character after the blanks.
    std::string code() {
        skip_separators();
        if (at_ >= bytes_.size()) refuse();
        return std::string(1, bytes_[at_++]);
    }
    // Exactly n characters of one line.
    std::string chars(size_t n) {
        if (at_ + n > bytes_.size()) refuse();
        const std::string_view s = bytes_.substr(at_, n);
        if (s.find_first_of("\r\n") != std::string_view::npos) refuse();
        at_ += n;
        return std::string(s);
    }
    // The rest of the line and its end passed over.
    void next_line() {
        while (at_ < bytes_.size() && bytes_[at_] != '\r' && bytes_[at_] != '\n') ++at_;
        if (at_ < bytes_.size() && bytes_[at_] == '\r') ++at_;
        if (at_ < bytes_.size() && bytes_[at_] == '\n') ++at_;
    }
    // Nothing but blanks is left: a file with values past its layout is not
    // of that layout.
    void end() {
        skip_separators();
        if (at_ != bytes_.size()) refuse();
    }
    void record(size_t n, std::string id = {}) {
        record_ = n;
        id_ = std::move(id);
    }
    // The Part a holdings file holds, named with a record's ID in a refusal.
    void part(std::string name) { part_ = std::move(name); }

private:
    static bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }
    void skip_separators() {
        while (at_ < bytes_.size() && is_separator(bytes_[at_])) ++at_;
    }
    std::string token() {
        skip_separators();
        const size_t start = at_;
        while (at_ < bytes_.size() && !is_separator(bytes_[at_])) ++at_;
        if (at_ == start) refuse();
        return std::string(bytes_.substr(start, at_ - start));
    }
    static bool is_number(const std::string& t) {
        try {
            rt::TextReader::from_bytes(t).input_number_strict();
            return true;
        } catch (const rt::RuntimeError&) {
            return false;
        }
    }
    template <class T, class F>
    T number(F read) {
        const std::string t = token();
        if (!is_number(t)) refuse();
        try {
            rt::TextReader r = rt::TextReader::from_bytes(t);
            return read(r);
        } catch (const rt::RuntimeError&) {
            refuse();
        }
    }
    [[noreturn]] void refuse() const {
        std::string where;
        if (record_ && !part_.empty()) {
            std::string id = id_;
            while (!id.empty() && id.back() == ' ') id.pop_back();
            while (!id.empty() && id.front() == ' ') id.erase(0, 1);
            where = " (" + part_ + ", record " + std::to_string(record_) + ", ID " + rt::quote_for_message(id) + ")";
        } else if (record_) {
            where = " (record " + std::to_string(record_) + ")";
        }
        throw RestoreConversionError(file_, std::string(file_) + " of the backup does not hold the values of its " +
                                                layout_ + " layout" + where + ".");
    }

    std::string_view bytes_;
    const char* file_;
    const char* layout_;
    size_t at_ = 0;
    size_t record_ = 0;
    std::string id_;
    std::string part_;
};

std::vector<std::string> whole_lines(std::string_view bytes, const char* file, size_t needed, const char* layout) {
    rt::TextReader in = rt::TextReader::from_bytes(std::string(bytes));
    std::vector<std::string> lines;
    while (!in.eof()) lines.push_back(in.line_input());
    if (lines.size() < needed)
        throw RestoreConversionError(file, std::string(file) + " of the backup holds " + std::to_string(lines.size()) +
                                               " lines; its " + layout + " layout has " + std::to_string(needed) + ".");
    return lines;
}

template <class T>
std::string field(T value) {
    return rt::print_form(value) + " ";
}

std::string holdings_part_of(std::string_view file) {
    if (file == "frbonds.dat") return "Part 1A";
    if (file == "frmbs.dat") return "Part 1B";
    if (file == "vrbonds.dat") return "Part 1C";
    if (file == "vrmbs.dat") return "Part 1D";
    return {};
}

// A version 6 holdings file: the validity and the count, then each record
// from its two texts on, written by `fields` (which reads the rest of it).
template <class F>
std::string v6_holdings(std::string_view bytes, const char* file, F fields) {
    OldValues in(bytes, file, "version 6");
    in.part(holdings_part_of(file));
    std::string out = rt::print_form(in.integer()) + "\r\n";
    const rt::Integer count = in.integer();
    if (count < 0)
        throw RestoreConversionError(file, std::string(file) + " of the backup counts " + std::to_string(count) +
                                               " records.");
    out += rt::print_form(count) + "\r\n";
    in.next_line();
    for (rt::Integer r = 1; r <= count; ++r) {
        in.record(static_cast<size_t>(r));
        const std::string id = in.chars(12);
        in.record(static_cast<size_t>(r), id);
        out += id + " ";
        in.chars(1);
        out += in.chars(25) + " ";
        out += fields(in);
        out += "\r\n";
        in.next_line();
    }
    return out;
}

}  // namespace older_layouts

// ---- Version 6 holdings ------------------------------------------------------------------

namespace ver62 {

using older_layouts::field;
using older_layouts::OldValues;

namespace {

std::string v6_frbonds(std::string_view frbonds_dat, bool later_step_tables) {
    return older_layouts::v6_holdings(frbonds_dat, "frbonds.dat", [later_step_tables](OldValues& in) {
        std::string out = field(in.integer());  // line number
        out += field(in.single());              // par value
        for (int i = 0; i < 3; ++i) out += field(in.integer());
        out += field(in.single());  // coupon
        out += field(in.single());  // book yield
        out += field(in.integer());  // interest paid
        out += field(in.single());   // rate sensitivity factor
        const rt::Integer callable = in.integer();
        const rt::Integer call_type = in.integer();
        out += field(callable);
        out += call_type == 6 ? std::string("10 ") : field(call_type);
        for (int i = 0; i < 3; ++i) out += field(in.integer());
        out += field(in.single());  // risk weight
        if (callable == 1 && call_type == 6) {
            in.next_line();
            const rt::Integer steps = in.integer();
            out += "\r\n" + rt::print_form(steps);
            for (rt::Integer s = 0; s < steps; ++s) {
                out += "\r\n";
                for (int i = 0; i < 3; ++i) out += field(in.integer());
                out += field(in.single());
                out += field(in.single());
            }
        } else if (later_step_tables && callable == 1 && call_type > 5) {
            out += "\r\n" + rt::print_form(rt::Integer{0});
        }
        return out;
    });
}

}  // namespace

std::string Restore_Pt_1a(std::string_view frbonds_dat) { return v6_frbonds(frbonds_dat, false); }

std::string Restore_Pt_1a_with_later_step_tables(std::string_view frbonds_dat) {
    return v6_frbonds(frbonds_dat, true);
}

std::string Restore_Pt_1b(std::string_view frmbs_dat) {
    return older_layouts::v6_holdings(frmbs_dat, "frmbs.dat", [](OldValues& in) {
        std::string out = field(in.integer());  // line number
        out += field(in.whole());               // face value
        for (int i = 0; i < 3; ++i) out += field(in.integer());
        for (int i = 0; i < 3; ++i) out += field(in.single());
        for (int i = 0; i < 10; ++i) out += field(in.integer());  // type, terms and dates
        out += field(in.single());
        return out;
    });
}

std::string Restore_Pt_1c(std::string_view vrbonds_dat) {
    return older_layouts::v6_holdings(vrbonds_dat, "vrbonds.dat", [](OldValues& in) {
        std::string out = field(in.integer());
        out += field(in.whole());
        for (int i = 0; i < 3; ++i) out += field(in.integer());
        out += field(in.single());
        out += field(in.single());
        out += field(in.integer());
        out += field(in.single());
        out += field(in.integer());
        out += field(in.single());
        return out;
    });
}

std::string Restore_Pt_1d(std::string_view vrmbs_dat) {
    return older_layouts::v6_holdings(vrmbs_dat, "vrmbs.dat", [](OldValues& in) {
        std::string out = field(in.integer());  // line number
        out += field(in.whole());               // face value
        for (int i = 0; i < 3; ++i) out += field(in.integer());
        for (int i = 0; i < 3; ++i) out += field(in.single());
        const rt::Integer type = in.integer();
        out += field(type);
        // Amortization term, prepayment mode, payment window, two further
        // values, repricing interval.
        for (int i = 0; i < 11; ++i) out += field(in.integer());
        out += "0.00 ";              // the floor, new in version 7
        out += field(in.single());  // annual cap
        const rt::Single lifetime_cap = in.single();
        out += type == 1 ? field(lifetime_cap) : std::string("18.00 ");
        out += field(in.whole());
        out += field(in.whole());
        out += field(in.single());  // risk weight
        return out;
    });
}

// ---- Version 6 parameter files -------------------------------------------------------------

std::string Restore_Pt_5a(std::string_view shock_dat) {
    const std::vector<std::string> l = older_layouts::whole_lines(shock_dat, "shock.dat", 7, "version 6");
    std::string out;
    for (const std::string& line : {l[0], l[1], l[2], l[3], std::string(" "), std::string(" "), std::string("3"),
                                    std::string("12"), std::string(" "), std::string(" "), l[6], std::string("12"),
                                    std::string("1")})
        out += line + "\r\n";
    return out;
}

namespace {

// The factor for falling rates that records 63 to 82 get; -1: as read.
rt::Single v6_falling_factor(int record, rt::Single read) {
    if (record >= 63 && record <= 64) return 0;
    if (record >= 65 && record <= 66) return 0.25f;
    if (record >= 67 && record <= 70) return 0.1f;
    if (record == 71) return 0.25f;
    if (record >= 72 && record <= 76) return 0.33f;
    if (record >= 77 && record <= 82) return 0.5f;
    return read;
}

}  // namespace

std::string Restore_Pt_5c(std::string_view fmvinc_dat) {
    OldValues in(fmvinc_dat, "fmvinc.dat", "version 6");
    std::string out;
    for (int r = 1; r <= 88; ++r) {
        in.record(static_cast<size_t>(r));
        out += rt::print_form(in.single());   // yield
        out += rt::print_form(in.integer());  // rate mode
        out += rt::print_form(in.single());   // market rate or % of par
        out += rt::print_form(in.integer());  // floor entered
        out += rt::print_form(in.single());   // floor
        out += rt::print_form(in.single());   // factor for rising rates
        out += rt::print_form(v6_falling_factor(r, in.single()));
        out += rt::print_form(rt::Long{0}) + rt::print_form(rt::Long{0}) + "\r\n";  // the lag
    }
    in.record(0);
    in.end();
    return out;
}

std::string Restore_Pt_7(std::string_view vrate_dat) {
    OldValues in(vrate_dat, "vrate.dat", "version 6");
    std::string out;
    for (int r = 1; r <= 18; ++r) {
        in.record(static_cast<size_t>(r));
        out += rt::print_form(in.integer());
        out += rt::print_form(in.single());
        out += rt::print_form(in.whole());
        out += rt::print_form(in.whole());
        out += rt::print_form(in.integer());
        out += rt::print_form(in.single());
        out += rt::print_form(in.whole());
        out += rt::print_form(in.whole());
        for (int i = 0; i < 4; ++i) out += rt::print_form(rt::Long{0});  // the last two: the balloon term
        out += ' ';
        out += in.code();
        out += ' ';
        out += rt::print_form(in.integer());
        out += rt::print_form(in.whole());
        out += rt::print_form(in.whole());
        out += in.item();
        for (int i = 0; i < 3; ++i) out += rt::print_form(in.integer());
        out += rt::print_form(in.single()) + "\r\n";
    }
    in.record(0);
    in.end();
    return out;
}

std::string Restore_Pt_10a(std::string_view armcap_dat) {
    const std::vector<std::string> l = older_layouts::whole_lines(armcap_dat, "armcap.dat", 24, "version 6");
    std::string added;
    for (size_t i = 0; i < 3; ++i) added += l[i] + "\r\n";
    added += " 0 0 0 0 0 0 0 0 0 0\r\n";
    std::string out = added + added;
    for (size_t i = 0; i < 24; ++i) out += l[i] + "\r\n";
    return out + added + added;
}

std::string Restore_Pt_12a(std::string_view decay_dat) {
    OldValues in(decay_dat, "decay.dat", "version 6");
    std::string out;
    constexpr int quarters = 8;
    for (int account = 1; account <= 14; ++account) {
        in.record(static_cast<size_t>(account));
        in.single();  // the two old averages, computed again below
        in.single();
        std::array<std::array<rt::Single, quarters>, 6> rows{};
        for (auto& row : rows)
            for (rt::Single& v : row) v = in.single();
        // The decay of the quarters whose beginning balance fell.
        rt::Single sum = 0;
        int count = 0;
        for (int q = 0; q < quarters; ++q) {
            if (rows[3][static_cast<size_t>(q)] < 0) {
                sum = rt::sng_add(sum, rows[4][static_cast<size_t>(q)]);
                ++count;
            }
        }
        const rt::Single average = count > 0 ? rt::sng_div(sum, static_cast<rt::Single>(count)) : rt::Single{0};
        out += rt::print_form(average) + "\r\n";
        out += rt::print_form(rt::sng_mul(4, average)) + "\r\n";
        for (const auto& row : rows) {
            for (const rt::Single v : row) out += rt::print_form(v);
            for (int q = quarters; q < 32; ++q) out += " 0";
            out += " \r\n";
        }
    }
    in.record(0);
    in.end();
    return out;
}

std::string Restore_Pt_12b(std::string_view value_dat) {
    OldValues in(value_dat, "value.dat", "version 6");
    std::string out = rt::print_form(in.integer()) + "\r\n";
    for (int r = 1; r <= 14; ++r) {
        in.record(static_cast<size_t>(r));
        out += rt::print_form(in.single());   // decay rate
        out += rt::print_form(in.integer());  // average maturity: years
        out += rt::print_form(in.integer());  // and months
        out += rt::print_form(in.single());   // non-interest cost
        out += rt::print_form(in.single());   // discount rate
        for (int i = 0; i < 4; ++i) in.integer();
        out += "\r\n";
    }
    in.record(0);
    in.end();
    return out;
}

std::string Restore_Fixed_Rate_MBLs() { return " 0\r\n 0\r\n"; }
std::string Restore_Variable_Rate_MBLs() { return " 0\r\n 0\r\n"; }

std::string Restore_MBLs_Switches() {
    std::string out;
    for (int i = 0; i < 9; ++i) out += " 0 1\r\n";
    return out;
}

std::string Restore_Finance_titles(std::string_view financex_ttl) {
    std::vector<std::string> l = older_layouts::whole_lines(financex_ttl, "financex.ttl", 119, "version 7");
    l.resize(119);
    l[57] = " 58,  TOT  FIXED-RATE INVEST,  TOTAL\\FR INV  ,";
    l[67] = " 68,  TOTAL VAR-RATE INVEST ,  TOTAL\\VR INV  ,";
    l[68] = " 69,  TOTAL INVESTMENTS     ,  TOTAL\\INVEST  ,";
    l[103] = "104,  TOTAL CERTIFICATES    ,  TOTAL\\CERTS   ,";
    l[110] = "111,  TOTAL BORROWED FUNDS  ,  TOTAL\\BORROW  ,";
    l[117] = "118,  TOTAL NET WORTH       ,  TOT NET WORTH ,";
    l[118] = "119,  TOTAL LIAB & NET WORTH,   TOT LIAB&NET ,";
    std::string out;
    for (const std::string& line : l) out += line + "\r\n";
    return out;
}

std::string red_cells_question(const std::string& part) {
    return part + " is not fully defined. There are red cells.\nParts 1A - 1D must be fully defined.\n"
                  "Therefore the data cannot be restored.\nDo you wish to look for more incomplete parts?";
}

}  // namespace ver62

// ---- Version 7 -----------------------------------------------------------------------------

namespace ver7x {

using older_layouts::field;
using older_layouts::OldValues;

namespace {

// A version 7 holdings file: the validity and count lines as read, then each
// record from its line, the rest of which must hold nothing more.
template <class F>
std::string v7_holdings(std::string_view bytes, const char* file, F record) {
    const std::vector<std::string> lines = older_layouts::whole_lines(bytes, file, 2, "version 7");
    OldValues count_line(lines[1], file, "version 7");
    const rt::Long count = count_line.whole();
    count_line.end();
    if (count < 0 || lines.size() < 2 + static_cast<size_t>(count))
        throw RestoreConversionError(file, std::string(file) + " of the backup counts " + std::to_string(count) +
                                               " records and holds fewer.");
    std::string out = lines[0] + "\r\n" + lines[1] + "\r\n";
    for (size_t r = 0; r < static_cast<size_t>(count); ++r) {
        OldValues in(lines[2 + r], file, "version 7");
        in.record(r + 1);
        out += record(in) + "\r\n";
        in.end();
    }
    return out;
}

}  // namespace

std::string Restore_Pt_1b(std::string_view frmbs_dat) {
    return v7_holdings(frmbs_dat, "frmbs.dat", [](OldValues& in) {
        std::string out = in.chars(12) + " ";
        in.chars(1);
        out += in.chars(24) + " ";
        in.chars(1);
        out += field(in.integer());  // line number
        out += field(in.single());   // face value
        for (int i = 0; i < 3; ++i) out += field(in.whole());
        for (int i = 0; i < 3; ++i) out += field(in.single());
        rt::Integer type = in.integer();
        // Code 3 became the DUS bond of version 8.
        if (type > 2) type = static_cast<rt::Integer>(type + 1);
        out += field(type);
        for (int i = 0; i < 4; ++i) out += field(in.whole());  // term, origination date
        out += " 9 9 ";  // the prepay-protect end date
        for (int i = 0; i < 5; ++i) out += field(in.integer());
        out += rt::print_form(in.single());
        return out;
    });
}

std::string Restore_Pt_1f(std::string_view vrmbls_dat) {
    return v7_holdings(vrmbls_dat, "vrmbls.dat", [](OldValues& in) {
        std::string out = in.chars(24) + " ";
        out += field(in.integer());  // statement line
        out += field(in.single());   // balance
        out += field(in.integer());  // method of repayment
        out += field(in.single());   // amount per 100
        for (int i = 0; i < 6; ++i) out += field(in.integer());  // three terms
        out += field(in.single());                               // yield
        out += field(in.single());                               // factor
        for (int i = 0; i < 6; ++i) out += field(in.integer());  // offered, repricing
        out += "5.00 ";                                          // the annual cap, new in version 8
        for (int i = 0; i < 3; ++i) out += field(in.single());
        out += rt::print_form(in.single());
        return out;
    });
}

std::string Restore_Pt_5b() { return "1\r\n"; }

std::string Restore_Pt_5c(std::string_view fmvinc_dat) {
    const std::vector<std::string> l = older_layouts::whole_lines(fmvinc_dat, "fmvinc.dat", 88, "version 7");
    std::string out;
    for (size_t r = 0; r < 88; ++r) {
        if (r < 62 || r >= 76) {
            out += l[r] + "\r\n";
            continue;
        }
        OldValues in(l[r], "fmvinc.dat", "version 7");
        in.record(r + 1);
        out += rt::print_form(in.single());
        out += rt::print_form(in.integer());
        out += rt::print_form(in.single());
        out += rt::print_form(in.integer());
        in.single();
        out += rt::print_form(rt::Single{0});  // the floor
        out += rt::print_form(in.single());
        out += rt::print_form(in.single());
        out += rt::print_form(in.whole());
        out += rt::print_form(in.whole()) + "\r\n";
        in.end();
    }
    return out;
}

std::string Restore_Pt_10a(std::string_view armcap_dat) {
    const std::vector<std::string> l = older_layouts::whole_lines(armcap_dat, "armcap.dat", 40, "version 7");
    std::string out;
    for (size_t i = 0; i < 40; ++i) out += l[i] + "\r\n";
    for (int block = 0; block < 8; ++block) out += l[36] + "\r\n" + l[37] + "\r\n" + l[38] + "\r\n0 0 0 0 0 0 0 0 0 0\r\n";
    return out;
}

}  // namespace ver7x

}  // namespace tessaly::alm
