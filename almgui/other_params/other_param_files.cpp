/*
 * Turns the parameter screens' data files into fixed-size structs and back. Files laid out by line
 * go through read_lines and are indexed by line; files of loose numbers go through read_numbers,
 * which ignores line breaks, and are then taken in order by a running index. One `problem` string
 * is passed along all steps of a read, so bad input still gives a filled struct while the text
 * tells the caller about it. The writers lay values out again in print zones or print form.
 * check_engine_param_files runs several of the readers just for their `problem` text and throws
 * the values away.
 */
#include "almgui/other_params/other_param_files.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <type_traits>

#include "almgui/core/check_vocabulary.h"
#include "common/data_files.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

using namespace param_read;

NevGuidelines read_nev_guidelines(const common::DataFileIn& file, std::string& problem) {
    const std::vector<std::string> lines = read_lines(file, nev_test_count * 4, problem);
    NevGuidelines out{};
    for (int t = 0; t < nev_test_count; ++t) {
        const size_t first = static_cast<size_t>(t) * 4;
        out[static_cast<size_t>(t)].shock = number_of_line(lines[first], static_cast<int>(first) + 1, problem);
        for (size_t g = 0; g < 3; ++g) out[static_cast<size_t>(t)].guidelines[g] = lines[first + 1 + g];
    }
    return out;
}

namespace {

// Every blank-separated number of the file, `count` of them at most; those
// the file lacks are 0, and `problem` says what was wrong.
std::vector<double> read_numbers(const common::DataFileIn& file, size_t count, std::string& problem) {
    std::vector<double> out;
    std::string text;
    // A file that cannot be opened or read still gives `count` zeros, because the callers index
    // the result without checking its size.
    try {
        text = common::open_data_file(file).rest();
    } catch (const rt::RuntimeError& e) {
        problem = e.what();
        return std::vector<double>(count, 0.0);
    }
    size_t pos = 0;
    while (out.size() < count) {
        pos = text.find_first_not_of(" \t\r\n", pos);
        if (pos == std::string::npos) break;
        // The last field may end with the text itself, where find_first_of gives npos; min turns
        // that into the text's size, so the next search starts at a real position.
        const size_t end = std::min(text.find_first_of(" \t\r\n", pos), text.size());
        const std::string field = text.substr(pos, end - pos);
        const std::string where = "value " + std::to_string(out.size() + 1) + " (" + quoted(field) + ")";
        // A bad field is stored as 0 and not skipped, so that the values after it keep their
        // index. The number in the message counts from 1: with four values stored, the next is
        // "value 5".
        out.push_back(checked_number(field, where, HUGE_VAL, problem).value_or(0));
        pos = end;
    }
    // The shortage is told only when nothing else was, so an earlier message about a bad field
    // stands. Numbers beyond `count` are not looked at.
    if (out.size() < count && problem.empty())
        problem = "it holds " + std::to_string(out.size()) + " of the " + std::to_string(count) + " numbers it needs";
    out.resize(count, 0.0);
    return out;
}

}  // namespace

DecayAccounts read_decay(const common::DataFileIn& file, std::string& problem) {
    // 2 averages and 6 rows of 60 quarters make 362 numbers an account, 5068 for all 14. The
    // second account starts at index 362, and row b of the first at 2 + 60 = 62.
    constexpr size_t per_account = 2 + 6 * decay_quarter_count;
    const std::vector<double> v = read_numbers(file, per_account * decay_account_count, problem);
    DecayAccounts out{};
    // The index runs on across accounts and is never reset, so the order of the reads below is the
    // file's order; one read added or dropped would shift every later value. The loops take
    // exactly the 5068 values asked for above.
    size_t i = 0;
    for (DecayAccount& account : out) {
        account.average_quarterly = v[i++];
        account.average_annualized = v[i++];
        for (auto& row : account.rows)
            for (double& value : row) value = v[i++];
    }
    return out;
}

// Each account gives two average lines and six row lines. The number of accounts is not checked
// here: read_decay needs 14 of them, so the caller must pass the full set for the file to read
// back whole.
void write_decay(const std::string& file_name, const std::vector<DecayAccountText>& accounts) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    for (const DecayAccountText& account : accounts) {
        out.write_line(account.average_quarterly);
        out.write_line(account.average_annualized);
        for (const auto& row : account.rows) {
            // Each value, blanks to the next zone and one blank in it; one
            // more blank after the last.
            for (const std::string& value : row) out.print(value).zone().print(" ");
            out.print(" ").end_line();
        }
    }
    out.close();
}

namespace {

// A whole number of a file of blank-separated numbers: a fraction or a value
// beyond [low, high] reads as 0 and is reported.
std::string shown(double x) {
    // Blanks round the printed number are cut so that it sits close in its brackets in a message.
    // A text of blanks alone is returned as it is, since substr with npos as its start would
    // throw.
    std::string s = rt::print_form(x);
    const size_t first = s.find_first_not_of(' ');
    const size_t last = s.find_last_not_of(' ');
    return first == std::string::npos ? s : s.substr(first, last - first + 1);
}

// Gives the value as an int, or 0 with a note. `index` counts from 0 and the message from 1, so
// index 2 is told as "value 3".
int whole_value(double x, size_t index, double low, double high, std::string& problem) {
    // The range is tested before the cast because casting a double that an int cannot hold is
    // undefined. 3.5 fails the first test, and so does a NaN, which equals nothing.
    if (x == std::trunc(x) && x >= low && x <= high) return static_cast<int>(x);
    note(problem, "value " + std::to_string(index + 1) + " (" + shown(x) + ") is not a whole number from " + shown(low) +
                      " to " + shown(high));
    return 0;
}

}  // namespace

QuarterDate read_nmd_date(const common::DataFileIn& file, std::string& problem) {
    const std::vector<double> v = read_numbers(file, 3, problem);
    // A braced list is evaluated from left to right, so problems are noted in the order of the
    // file. The limits hold for all three numbers alike; whether they make a calendar date is not
    // tested.
    return {whole_value(v[0], 0, -9999, 9999, problem), whole_value(v[1], 1, -9999, 9999, problem),
            whole_value(v[2], 2, -9999, 9999, problem)};
}

ValueFile read_value_file(const common::DataFileIn& file, std::string& problem) {
    // One switch and five numbers for each of 14 accounts make 71. Account k, from 0, starts at
    // index 1 + 5k, so the second one starts at 6.
    const std::vector<double> v = read_numbers(file, 1 + 5 * decay_account_count, problem);
    // Takes the index and not the value, so that a message can name the place; whole(i++) below
    // passes the index before it is raised.
    const auto whole = [&](size_t i) { return whole_value(v[i], i, -999, 999, problem); };
    ValueFile out;
    out.active = whole(0);
    size_t i = 1;
    for (ValueAccount& a : out.accounts) {
        a.decay_rate = v[i++];
        a.maturity_years = whole(i++);
        a.maturity_months = whole(i++);
        a.non_interest_cost = v[i++];
        a.discount_rate = v[i++];
    }
    return out;
}

void write_value_file(const std::string& file_name, bool active, const std::vector<ValueAccountText>& accounts) {
    rt::TextWriter out = common::open_data_file_out(file_name);
    out.write_line(active ? "1" : "0");
    for (const ValueAccountText& a : accounts) {
        // Each value, blanks to the next zone, then two blanks.
        out.print(a.decay_rate).zone().print("  ");
        // Years and months go out as numbers, while the other three values are texts and are
        // printed just as they were given.
        out.print(static_cast<rt::Integer>(a.years)).zone().print("  ");
        out.print(static_cast<rt::Integer>(a.months)).zone().print("  ");
        out.print(a.non_interest_cost).zone().print("  ");
        out.print(a.discount_rate).zone().print("  ");
        out.end_line();
    }
    out.close();
}

namespace {

// `count` blank-separated numbers of one line; what the line lacks, or a
// word that is no number, reads as 0 and is reported.
template <class T>
void numbers_of_line(const std::string& line, int line_number, std::string& problem, T& out) {
    // `k` lives outside the loop because the shortage message after it needs the count of words
    // found.
    size_t pos = 0, k = 0;
    for (; k < out.size(); ++k) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) break;
        const size_t end = std::min(line.find_first_of(" \t", pos), line.size());
        const std::string word = line.substr(pos, end - pos);
        pos = end;
        const std::string where = "line " + std::to_string(line_number) + ", value " + std::to_string(k + 1) + " (" +
                                  quoted(word) + ")";
        using V = typename T::value_type;
        // The element type picks the check: whole numbers must fit 32 bits, others the limit of a
        // Single. A refused word leaves 0 in its slot but still counts in `k`, so it is not told
        // as missing too.
        if constexpr (std::is_integral_v<V>) {
            const std::optional<double> v = checked_whole(word, where, -2147483648.0, 2147483647.0, problem);
            out[k] = v ? static_cast<V>(*v) : 0;
        } else {
            const std::optional<double> v = checked_number(word, where, single_limit, problem);
            out[k] = v ? static_cast<V>(*v) : 0;
        }
    }
    if (k < out.size() && problem.empty())
        problem = "line " + std::to_string(line_number) + " holds " + std::to_string(k) + " of the " +
                  std::to_string(out.size()) + " numbers it needs";
}

}  // namespace

ArmcapFile read_armcap(const std::string& file_name, std::string& problem) {
    const std::vector<std::string> lines = read_lines(file_name, armcap_line_count, problem);
    ArmcapFile out;
    numbers_of_line(lines[1], 2, problem, out.caps);
    numbers_of_line(lines[2], 3, problem, out.rates);
    for (size_t row = 0; row < out.pcts.size(); ++row)
        numbers_of_line(lines[row * 4 + 3], static_cast<int>(row * 4 + 4), problem, out.pcts[row]);
    return out;
}

void write_armcap(const std::string& file_name, const ArmcapFile& file) {
    // Built once, as each block repeats both lines. No separator is added between values, so
    // numbers_of_line can tell them apart only by the blanks in print_form's output.
    std::string caps, rates;
    for (rt::Long cap : file.caps) caps += rt::print_form(cap);
    for (rt::Single rate : file.rates) rates += rt::print_form(rate);
    std::vector<std::string> lines;
    for (const auto& row : file.pcts) {
        lines.push_back(rt::print_form(static_cast<rt::Integer>(cap_structure_count)));
        lines.push_back(caps);
        lines.push_back(rates);
        std::string pcts;
        for (rt::Single pct : row) pcts += rt::print_form(pct);
        lines.push_back(pcts);
    }
    write_param_lines(file_name, lines);
}

StressFile read_stress(const common::DataFileIn& file, std::string& problem) {
    const std::vector<std::string> lines = read_lines(file, stress_line_count, problem);
    StressFile out;
    // Cuts each test line into at most two words. A missing word stays 0 and is not reported,
    // trailing blanks end the loop, and a third word is ignored.
    for (size_t t = 0; t < 2; ++t) {
        std::string rest = lines[t];
        for (size_t k = 0; k < 2; ++k) {
            const size_t first = rest.find_first_not_of(" \t");
            if (first == std::string::npos) break;
            const size_t end = rest.find_first_of(" \t", first);
            const std::string word = rest.substr(first, end == std::string::npos ? std::string::npos : end - first);
            out.tests[t][k] = number_of_line(word, static_cast<int>(t) + 1, problem);
            rest = end == std::string::npos ? std::string() : rest.substr(end);
        }
    }
    // From here `at` walks the remaining lines: borrowing at 2 to 9, the capacity at 10, then four
    // groups of a title and ten amounts at 11 to 54, which makes the 55 lines.
    size_t at = 2;
    for (size_t b = 0; b < 4; ++b) {
        out.borrowing_titles[b] = lines[at++];
        out.borrowing[b] = number_of_line(lines[at], static_cast<int>(at) + 1, problem);
        // Raised in a statement of its own because the call above uses `at` twice, for the text
        // and for the line number.
        ++at;
    }
    // The capacity is a Long; a negative one has always been shown as 0.
    const std::optional<double> cap =
        all_blank(lines[at]) ? std::optional<double>(0)
                             : checked_number(lines[at], at_line(static_cast<int>(at) + 1, lines[at]), 2147483647.0, problem);
    // An empty `cap` means the text was refused and gives 0. The limit passed above is the largest
    // Long, which keeps clng within what it can return.
    out.capacity = !cap || *cap < 0 ? 0 : rt::clng(*cap);
    ++at;
    for (StressLiquidityLine& l : out.liquidity) {
        l.title = lines[at++];
        for (rt::Single& a : l.amounts) {
            a = number_of_line(lines[at], static_cast<int>(at) + 1, problem);
            ++at;
        }
    }
    return out;
}

std::string stress_test_line(const std::string& pct, const std::string& months) {
    // Pads only and never cuts, so a longer text pushes what follows to the right. "10" and "6"
    // give 14 + 1 + 13 + 2 = 30 characters, with the 6 in column 16.
    auto zone = [](std::string s, size_t width) {
        if (s.size() < width) s.append(width - s.size(), ' ');
        return s;
    };
    return zone(pct, 14) + " " + zone(months, 13) + "  ";
}

const std::vector<EngineParamFile>& engine_param_files() {
    // Built on the first call and kept. The lambdas capture nothing, so they convert to the plain
    // function pointers of the struct, and they drop the result because only `p` matters to the
    // check.
    static const std::vector<EngineParamFile> table = {
        {"almpolcy.dat", "Part 11A", [](const common::DataFileIn& n, std::string& p) { (void)read_nev_guidelines(n, p); }},
        {"decay.dat", "Part 12A", [](const common::DataFileIn& n, std::string& p) { (void)read_decay(n, p); }},
        {"nmddate.dat", "Part 12A", [](const common::DataFileIn& n, std::string& p) { (void)read_nmd_date(n, p); }},
        {"value.dat", "Part 12B", [](const common::DataFileIn& n, std::string& p) { (void)read_value_file(n, p); }},
        {"stress.dat", "Part 13A", [](const common::DataFileIn& n, std::string& p) { (void)read_stress(n, p); }},
    };
    return table;
}

void check_engine_param_files(bool& passed, bool& stop) {
    for (const EngineParamFile& f : engine_param_files()) {
        if (!common::data_file_exists(f.file)) continue;
        std::string problem;
        f.read(f.file, problem);
        if (problem.empty()) continue;
        raise_file_problem(f.part, f.file, problem, passed, stop);
        // Without a stop the loop goes on, so one run of the check can raise problems for several
        // files.
        if (stop) return;
    }
}

}  // namespace tessaly::alm
