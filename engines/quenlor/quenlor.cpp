// Stand-in for the outside ALM engine Quenlor. Its one entry, vorsk, takes no
// arguments, like the real engine: it reads what the analysis run staged in
// the program folder and leaves there every report the menus and the report
// sets name, the chart data files the chart window reads and the shock
// results (histkey.rpt) the key-ratio program takes over.
//
// There is no ALM model here. Each report shows the analyst's own inputs back
// (the institution, the statement date, the statement lines with their
// titles, the holdings counts), and the "simulated" figures are simple
// proportions of the statement, so two scenarios give different reports and
// charts while nobody can mistake them for results. A missing input is named
// in the report ("not supplied"); nothing here can fail on what it reads.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engines/engine_support.h"

namespace {

namespace fs = std::filesystem;
using tessaly::engines::first_line;
using tessaly::engines::plain;
using tessaly::engines::program_folder;
using tessaly::engines::trim;
using tessaly::engines::write_whole;

// Text files here end their lines with CR LF. The pair is added by hand, so each writer must add
// it itself.
const char* const kCrLf = "\r\n";
constexpr int kLines = 119;
// Width of the blank line that shaded_heading lays down. The tables keep within it: the widest, a
// five-year income table, takes 30 + 5 * 10 = 80 characters.
constexpr int kColumns = 80;


// Sets present from whether the file could be opened, so a caller can tell an absent file from an
// empty one; both come back as empty text. Binary mode keeps the CR characters, which lines_of and
// numbers_of deal with themselves.
std::string read_all(const fs::path& file, bool& present) {
    std::ifstream in(file, std::ios::binary);
    present = static_cast<bool>(in);
    if (!present) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits at LF and drops one CR before it, so files with either line ending read the same. Empty
// lines inside the text are kept, because callers such as read_holdings address lines by position.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // A last line without a line end still counts, while a text that ends in a line end gives no
    // extra empty line.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The values of a data file, read the way the runtime's sequential input
// does: separated by blanks, commas or line ends. What is not a number is 0.
std::vector<double> numbers_of(const std::string& text) {
    std::vector<double> values;
    std::string token;
    // Ends the current token. Runs of separators give no value, so "1,,2 x 3.5" yields 1, 2, 0,
    // 3.5: the empty field vanishes, but the word keeps its place as 0 and the values after it do
    // not shift.
    auto flush = [&] {
        if (token.empty()) return;
        char* end = nullptr;
        double v = std::strtod(token.c_str(), &end);
        // The whole token must be a number, so "12abc" becomes 0 and not 12. Infinity, NaN and
        // figures too large for a double become 0 as well, which keeps them out of the sums and
        // the roundings to whole numbers later on.
        values.push_back(end && *end == '\0' && std::isfinite(v) ? v : 0.0);
        token.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == ',' || c == '\r' || c == '\n' || c == '\t')
            flush();
        else
            token += c;
    }
    // The text may end without a separator; without this call its last value would be lost.
    flush();
    return values;
}

// A figure that rounds to zero prints as zero: "-0.0" would read as a fall.
std::string fmt(const char* pattern, double v) {
    // The pattern must take exactly one double. snprintf cuts a result longer than 63 characters
    // instead of writing past the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, v);
    std::string out = buffer;
    // Drops the sign when nothing but zeros and a point follow it: -0.04 under "%.1f" prints as
    // "-0.0" and becomes "0.0", while "-0.4" stays. A falling zero also arises in the shock table,
    // where a negative share times a shock of 0 gives minus zero.
    if (out.size() > 1 && out[0] == '-' && out.find_first_not_of("0.", 1) == std::string::npos) out.erase(0, 1);
    return out;
}

// Text longer than the column is cut, so a long title cannot push the figures after it out of
// line. The cut also keeps width - s.size() from wrapping round, as both are unsigned.
std::string pad_right(std::string s, size_t width) {
    if (s.size() > width) s.resize(width);
    return s + std::string(width - s.size(), ' ');
}

// Unlike pad_right this never cuts: a figure too wide for its column moves the rest of the row to
// the right but keeps all its digits.
std::string pad_left(const std::string& s, size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// ---- What the run staged --------------------------------------------------

struct Holdings {
    const char* part;       // "1A"
    const char* file;       // "frbonds.dat"
    const char* what;       // "Fixed-rate bonds and CDs"
    bool present = false;
    // First line of the file. Zero lets the counts be shown; any other value makes holdings_table
    // print the part as a draft.
    int validity = 0;
    int records = 0;
    double par_total = 0;   // only where the record layout is known here
    bool has_par = false;
};

// All that read_inputs gathers in one pass. After that the report and chart builders take it by
// const reference, so the reports and chart files of a run rest on the same statement figures.
struct Inputs {
    bool bank = false;
    std::string institution;
    std::string statement_date = "not supplied";
    bool statement_present = false;
    // Indexed by statement line number, so element 0 is unused. The braces set the amounts to
    // zero, which is what a line keeps when finance.dat is absent or ends early.
    std::array<double, kLines + 1> amount{};
    std::array<std::string, kLines + 1> title{};
    std::vector<Holdings> holdings;
    bool certs_present = false;
    double certs_total = 0;
    // Names of absent or too short input files, in the order they were looked for. vorsk writes
    // them to the log; they do not make the run fail.
    std::vector<std::string> missing;

    // No range check: n must lie between 0 and kLines. The totals below are read from fixed
    // statement lines, not added up again from the lines above them, so they are as consistent as
    // finance.dat is.
    double line(int n) const { return amount[static_cast<size_t>(n)]; }
    double assets() const { return line(80); }
    double loans() const { return line(47); }
    double investments() const { return line(69); }
    double deposits() const { return line(85) + line(91) + line(97) + line(104); }
    double borrowings() const { return line(111); }
    double net_worth() const { return line(118); }
};

// Fills amount and title from two files that may be absent independently of each other. A failure
// in one does not stop the other from being used.
void read_statement(const fs::path& folder, Inputs& in) {
    bool present = false;
    const std::vector<double> values = numbers_of(read_all(folder / "finance.dat", present));
    // A file with fewer than 119 values counts as not supplied and is listed as missing, yet the
    // loop below still takes over the values it does hold. The statement table then shows them
    // with the note at its end.
    in.statement_present = present && values.size() >= kLines;
    if (!in.statement_present) in.missing.push_back("finance.dat");
    // Value n - 1 of the file belongs to statement line n. Both bounds are needed: extra values
    // are ignored and a short file leaves the remaining lines at zero. Amounts are rounded to
    // whole numbers here, so percentages and totals work from the rounded figures.
    for (int n = 1; n <= kLines && n <= static_cast<int>(values.size()); ++n)
        in.amount[static_cast<size_t>(n)] = std::round(values[static_cast<size_t>(n - 1)]);

    for (int n = 1; n <= kLines; ++n) in.title[static_cast<size_t>(n)] = "LINE " + std::to_string(n);
    const std::vector<std::string> records = lines_of(read_all(folder / "financex.ttl", present));
    if (!present) in.missing.push_back("financex.ttl");
    for (const std::string& record : records) {
        // "  n,FULL TITLE (24),SHORT TITLE (16),"
        const size_t first = record.find(',');
        if (first == std::string::npos) continue;
        // atoi skips the leading blanks and gives 0 for text that is not a number, which the range
        // check below rejects before it can be used as an index. When a line number occurs twice,
        // the later record wins.
        const int n = std::atoi(record.substr(0, first).c_str());
        if (n < 1 || n > kLines) continue;
        const size_t second = record.find(',', first + 1);
        // Takes what lies between the first two commas. In "  80,TOTAL ASSETS,ASSETS," they stand
        // at 4 and 17, so 12 characters are taken. Without a second comma the rest of the record
        // is the title.
        in.title[static_cast<size_t>(n)] = plain(record.substr(first + 1, second == std::string::npos
                                                                              ? std::string::npos
                                                                              : second - first - 1));
    }
}

void read_dates(const fs::path& folder, Inputs& in) {
    bool present = false;
    const std::vector<double> v = numbers_of(read_all(folder / "almdates.dat", present));
    // The first three values are month, day and two-digit year; further ones are ignored. With
    // fewer than three the default "not supplied" stays as the date.
    if (!present || v.size() < 3) {
        in.missing.push_back("almdates.dat");
        return;
    }
    const int month = static_cast<int>(v[0]), day = static_cast<int>(v[1]), yy = static_cast<int>(v[2]);
    // Values out of range also leave the date at "not supplied", but the file was there, so it is
    // not listed as missing.
    if (month < 1 || month > 12 || day < 1 || day > 31 || yy < 0 || yy > 99) return;
    char buffer[16];
    // Two-digit years turn at 70: 69 becomes 2069 and 70 becomes 1970. The result has ten
    // characters and fits the buffer with its terminator.
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", month, day, yy < 70 ? 2000 + yy : 1900 + yy);
    in.statement_date = buffer;
}

void read_holdings(const fs::path& folder, Inputs& in) {
    // The table is built anew from in.bank, so read_inputs must settle the edition before it calls
    // this function. The part codes are the keys by which the report list picks its holdings, and
    // the order here is the order of the printed rows.
    in.holdings = {
        {"1A", "frbonds.dat", "Fixed-rate bonds and CDs"},
        {"1B", "frmbs.dat", "Fixed-rate MBS and CMOs"},
        {"1C", "vrbonds.dat", "Variable-rate investments"},
        {"1D", "vrmbs.dat", "Variable-rate MBS and CMOs"},
        {"1E", "frmbls.dat", in.bank ? "Fixed-rate commercial loan portfolios" : "Fixed-rate MBL portfolios"},
        {"1F", "vrmbls.dat",
         in.bank ? "Variable-rate commercial loan portfolios" : "Variable-rate MBL portfolios"},
        {"1G", "ifrmbls.dat", in.bank ? "Fixed-rate individual commercial loans" : "Fixed-rate individual MBLs"},
        {"1H", "ivrmbls.dat",
         in.bank ? "Variable-rate individual commercial loans" : "Variable-rate individual MBLs"},
        {"2", "borrow.dat", "Borrowed funds"},
    };
    for (Holdings& h : in.holdings) {
        const std::string text = read_all(folder / h.file, h.present);
        if (!h.present) {
            in.missing.push_back(h.file);
            continue;
        }
        const std::vector<std::string> lines = lines_of(text);
        if (lines.size() >= 2) {
            h.validity = std::atoi(lines[0].c_str());
            h.records = std::atoi(lines[1].c_str());
        }
        // Comparing through std::string compares the text; comparing the two pointers would not.
        // Drafts are left out because holdings_table shows no figures for them.
        if (std::string(h.file) == "frbonds.dat" && h.validity == 0) {
            // A bond record is flag, ID (12) and issuer (25) in fixed columns,
            // then line, par, ...; the shorter step lines follow some records.
            h.has_par = true;
            // Starts after the two header lines. Lines of 40 characters or fewer have nothing
            // beyond the fixed columns and are passed over.
            for (size_t i = 2; i < lines.size(); ++i) {
                if (lines[i].size() <= 40) continue;
                // Cutting the fixed columns off first matters: an issuer name with blanks in it
                // would otherwise add zeros and shift the fields. After the cut v[0] is the line
                // and v[1] the par amount.
                const std::vector<double> v = numbers_of(lines[i].substr(40));
                if (v.size() >= 2) h.par_total += v[1];
            }
        }
    }
    bool present = false;
    const std::vector<double> certs = numbers_of(read_all(folder / "certs.dat", present));
    in.certs_present = present;
    if (!present) in.missing.push_back("certs.dat");
    // Adds all values in the file. The sum is printed beneath the certificate lines of the
    // statement and is not checked against them.
    for (double v : certs) in.certs_total += v;
}

// The order counts in one place: the edition must be known before read_holdings, which chooses its
// captions by it. The other readers fill separate members.
Inputs read_inputs(const fs::path& folder) {
    Inputs in;
    bool present = false;
    const std::vector<double> edition = numbers_of(read_all(folder / "bank.ctl", present));
    // The bank edition needs a first value other than zero. An absent or empty file means the
    // credit-union edition and is not reported as missing.
    in.bank = !edition.empty() && edition[0] != 0;
    in.institution = plain(trim(first_line(folder / "ident.dat")));
    if (in.institution.empty()) in.institution = "Institution name not supplied";
    read_dates(folder, in);
    read_statement(folder, in);
    read_holdings(folder, in);
    return in;
}

// ---- Stand-in figures -----------------------------------------------------
// Plain proportions of the statement: enough to make the charts move with
// the data, with no claim to be a model.

double pct_change(const Inputs& in, int shock_bp, bool net_income) {
    const double assets = in.assets();
    // Guards the division below. Without positive assets, each shock shows no change.
    if (assets <= 0) return 0;
    const double repricing = (in.investments() + in.line(45) - in.deposits() * 0.6 - in.borrowings()) / assets;
    // The change is linear in the shock, so +300 and -300 mirror each other. With a share of 0.1,
    // +300 gives 0.3 for net interest income and 0.66, rounded to 0.7, for net income.
    const double change = repricing * shock_bp / 100.0 * (net_income ? 2.2 : 1.0);
    return std::round(change * 10.0) / 10.0;
}

// In basis points. This list drives both the rows of the shock table and the points of the change
// charts; change_file writes its length first, so the count follows when an entry is added.
const int kShocks[] = {-300, -200, -100, 0, 100, 200, 300};

struct Income {
    // The first index is the line, in the order of kIncomeLines, and the second the column. Column
    // 0 is the unshocked year, so a shocked year number can be used as the index directly.
    std::array<std::array<long long, 6>, 6> records{};  // six lines, year 1 then years 1-5 shocked
};

// Works out both cases at once; income_table picks its columns from the result and income_file
// writes all of them. Loans of 2000, investments of 1000, deposits of 2000, no borrowings and
// assets of 3000 give column 0 as 120, 35, 155, 30, 125 and 50.
Income income(const Inputs& in) {
    const double loan_income = in.loans() * 0.060;
    const double invest_income = in.investments() * 0.035;
    const double expense = in.deposits() * 0.015 + in.borrowings() * 0.040;
    const double other = in.assets() * 0.025;
    Income out;
    for (int year = 0; year < 6; ++year) {
        // Column 0 is year 1 without a shock, columns 1-5 years 1-5 at +200.
        const double growth = std::pow(1.02, year == 0 ? 0 : year - 1);
        // The shock builds up by 2 percent of income a year, and by 3.5 percent for the cost
        // below, so the margin narrows when cost is large. In the example above, column 1 has loan
        // income 122.4 and cost 31.05, stored as 122 and 31.
        const double shock = year == 0 ? 1.0 : 1.0 + 0.02 * year;
        const double loans = loan_income * growth * shock;
        const double invest = invest_income * growth * shock;
        const double cost = expense * growth * (year == 0 ? 1.0 : 1.0 + 0.035 * year);
        // Must stay in the order of kIncomeLines. Totals are formed before rounding and each line
        // is rounded by itself, so a printed total can differ by one from the sum of the printed
        // lines.
        const double values[6] = {loans, invest, loans + invest, cost, loans + invest - cost,
                                  loans + invest - cost - other * growth};
        for (int line = 0; line < 6; ++line)
            out.records[static_cast<size_t>(line)][static_cast<size_t>(year)] = std::llround(values[line]);
    }
    return out;
}

const char* const kIncomeLines[6] = {"Loan Interest Income",        "Investment Interest Income",
                                     "Total Interest Income",       "Dividend & Interest Expense",
                                     "Net Interest Income (NII)",   "Net Income(NI)"};

// ---- Report markup ----------------------------------------------------------

class Report {
public:
    Report(const Inputs& in, const std::string& title) {
        add("\\W080");
        shaded_heading(title);
        add("\\C" + in.institution + "\\c");
        add("\\CFinancial statement date: " + in.statement_date + "\\c");
        // This notice comes from the constructor, so a report cannot be built without it.
        add("\\C\\rStand-in engine output: these figures are not ALM results.\\k\\c");
        add("\\D");
        add(" ");
    }

    void add(const std::string& line) { lines_.push_back(line); }
    void blank() { add(" "); }
    // Codes that span text come in pairs, the capital opening and the small letter closing. These
    // helpers keep a pair on one line, so a caller cannot leave bold or underline open.
    void bold(const std::string& text) { add("\\B" + text + "\\b"); }
    void underline(const std::string& text) { add("\\U" + text + "\\u"); }
    void rule() { add("\\D"); }
    void page_break() { add("\\F"); }
    // The block's lines come first as blanks, then its text prints over them.
    void shaded_heading(const std::string& text) {
        add("\\S");
        add(std::string(kColumns, ' ') + "\\s");
        add("\\B\\C" + text + "\\c\\b");
    }
    // A label and a figure aligned on the right edge.
    void row(const std::string& label, const std::string& value) {
        // The label is cut or filled to 56 characters before the right-alignment code. For figures
        // under column headings the tables pad by hand instead.
        add(pad_right(label, 56) + "\\R" + value);
    }

    // The last page ends with a form feed like every other: a packet then
    // starts the next report on a page of its own, and its contents page
    // counts this report's pages by its form feeds.
    std::string text() const {
        std::string out;
        for (const std::string& l : lines_) out += l + kCrLf;
        return out + "\\F" + kCrLf;
    }

private:
    std::vector<std::string> lines_;
};

// The amounts are already in thousands of dollars: this prints them as whole numbers and neither
// divides nor adds separators.
std::string thousands(double v) { return fmt("%.0f", v); }

// Serves three reports: shares of assets, shares of net worth, and the condensed form. Both the
// heading and the rows are built from widths 44, 18 and 14; change them together or the columns
// part.
void statement_table(Report& r, const Inputs& in, bool of_net_worth, bool condensed) {
    const double base = of_net_worth ? in.net_worth() : in.assets();
    const std::string heading = pad_right("Line  Title", 44) + pad_left("Balance ($000)", 18) +
                                pad_left(of_net_worth ? "% of NW" : "% of Assets", 14);
    r.underline(heading);
    for (int n = 1; n <= kLines; ++n) {
        const std::string& title = in.title[static_cast<size_t>(n)];
        const bool total = title.rfind("  ", 0) == 0;
        if (condensed && !total && n != 80 && n != 119) continue;
        // Pages end where the report says so, each with the column heading
        // again: the first, under the report's heading, with 37 lines, the
        // others with 42 and 40, so that every page fits above the page
        // number as the typesetter prints it.
        if (!condensed && (n == 38 || n == 80)) {
            r.page_break();
            r.underline(heading);
        }
        const double v = in.line(n);
        // A base of zero has no percentage, so "n/a" is printed. A negative base, possible for net
        // worth, is still divided by and turns the signs of the shares. 250 on a base of 1000
        // prints as 25.00.
        const std::string share = base != 0 ? fmt("%.2f", v / base * 100.0) : std::string("n/a");
        const std::string text =
            pad_right(pad_left(std::to_string(n), 4) + "  " + title, 44) + pad_left(thousands(v), 18) +
            pad_left(share, 14);
        if (total)
            r.bold(text);
        else
            r.add(text);
    }
    if (!in.statement_present) {
        r.blank();
        r.add("Financial statement (finance.dat): not supplied");
    }
}

// The parts are codes such as "1A"; an empty list means all holdings. Rows follow the order of
// in.holdings, not that of the list, and a code that matches nothing is passed over.
void holdings_table(Report& r, const Inputs& in, const std::vector<std::string>& parts) {
    r.underline(pad_right("Part  Holdings", 46) + pad_left("Records", 12) + pad_left("Par ($000)", 18));
    for (const Holdings& h : in.holdings) {
        bool wanted = parts.empty();
        for (const std::string& p : parts) wanted = wanted || p == h.part;
        if (!wanted) continue;
        const std::string label = pad_right(pad_left(h.part, 4) + "  " + h.what, 46);
        // Absence is tested first because an absent file keeps validity 0 and would otherwise
        // print as a part with no records.
        if (!h.present) {
            r.add(label + "  " + h.file + ": not supplied");
        } else if (h.validity != 0) {
            r.add(label + "  kept as a draft: input errors");
        } else {
            // The par column shows a figure only when the file's amounts were read; the dash keeps
            // an unread total apart from a real zero.
            r.add(label + pad_left(std::to_string(h.records), 12) +
                  pad_left(h.has_par ? thousands(h.par_total) : std::string("-"), 18));
        }
    }
}

void certificates_table(Report& r, const Inputs& in) {
    r.underline(pad_right("Line  Certificates", 56) + pad_left("Balance ($000)", 18));
    for (int n = 98; n <= 104; ++n)
        r.add(pad_right(pad_left(std::to_string(n), 4) + "  " + in.title[static_cast<size_t>(n)], 56) +
              pad_left(thousands(in.line(n)), 18));
    r.blank();
    r.row("Sum of the maturity distribution (certs.dat)",
          in.certs_present ? thousands(in.certs_total) : std::string("not supplied"));
}

void shock_table(Report& r, const Inputs& in) {
    // The heading is typed out to match the widths of 12, 23 and 22 used for the rows; a change to
    // either needs the same change in the other.
    r.underline("  Shock (bp)      Change in NII (%)      Change in NI (%)");
    for (int bp : kShocks)
        r.add(pad_left(std::to_string(bp), 12) + pad_left(fmt("%.1f", pct_change(in, bp, false)), 23) +
              pad_left(fmt("%.1f", pct_change(in, bp, true)), 22));
}

// years must not exceed 5, as the shocked case uses the year number as a column index and a record
// has columns 0 to 5.
void income_table(Report& r, const Inputs& in, int years, bool shocked) {
    const Income inc = income(in);
    std::string head = pad_right("($000)", 30);
    for (int y = 1; y <= years; ++y) head += pad_left("Year " + std::to_string(y), 10);
    r.underline(head);
    for (int line = 0; line < 6; ++line) {
        std::string text = pad_right(kIncomeLines[line], 30);
        for (int y = 1; y <= years; ++y)
            text += pad_left(std::to_string(inc.records[static_cast<size_t>(line)][static_cast<size_t>(
                                 shocked ? y : 0)]),
                             10);
        if (line == 4)
            r.bold(text);
        else
            r.add(text);
    }
    r.blank();
    r.add(shocked ? "Rate shock of +200 basis points." : "No rate change.");
}

void summary_table(Report& r, const Inputs& in) {
    r.row("Total assets ($000)", thousands(in.assets()));
    r.row("Net loans ($000)", thousands(in.loans()));
    r.row("Total investments ($000)", thousands(in.investments()));
    r.row(in.bank ? "Deposits ($000)" : "Shares and deposits ($000)", thousands(in.deposits()));
    r.row("Borrowed funds ($000)", thousands(in.borrowings()));
    r.row("Net worth ($000)", thousands(in.net_worth()));
    // Printed as a percentage of assets: net worth 100 on assets 1000 gives 10.00. The test comes
    // before the division, so empty or negative assets print "n/a".
    r.row("Net worth ratio (%)", in.assets() > 0 ? fmt("%.2f", in.net_worth() / in.assets() * 100) : "n/a");
}

// Reads the files again for each report instead of taking them from Inputs. A file absent here is
// named in the report but does not reach the missing list that goes to the log.
void input_files_table(Report& r, const fs::path& folder, const std::vector<std::string>& files) {
    r.underline(pad_right("Input file", 20) + "First values");
    for (const std::string& file : files) {
        bool present = false;
        const std::vector<double> v = numbers_of(read_all(folder / file, present));
        if (!present) {
            r.add(pad_right(file, 20) + "not supplied");
            continue;
        }
        std::string values;
        // At most six values are shown, in the short "%g" form, and the dots after them say that
        // the file holds more. An empty file is set apart from an absent one.
        for (size_t i = 0; i < v.size() && i < 6; ++i) values += fmt("%g", v[i]) + "  ";
        r.add(pad_right(file, 20) + (values.empty() ? std::string("(empty)") : values) +
              (v.size() > 6 ? "..." : ""));
    }
}

// The stress test's inputs as stress.dat holds them, each under its caption;
// the report itself ends with the five lines of strnotes.dat.
void stress_inputs(Report& r, const fs::path& folder, bool with_notes) {
    bool present = false;
    std::vector<std::string> lines = tessaly::engines::text_lines(read_all(folder / "stress.dat", present));
    if (!present) {
        r.add(pad_right("stress.dat", 20) + "not supplied");
    } else {
        // The fixed layout takes 55 lines: 0 and 1 the two tests, 2 to 9 four name and amount
        // pairs, 10 the deposit capacity, and 11 to 54 four blocks of 11. Resizing fills a short
        // file with empty lines, so the fixed indexes below stay in range, and drops what lies
        // beyond.
        lines.resize(55);
        // Takes the first number on a line. An empty line, such as one added by the resize, shows
        // as 0.
        auto number = [](const std::string& s) {
            const std::vector<double> v = numbers_of(s);
            return v.empty() ? std::string("0") : fmt("%g", v[0]);
        };
        for (int t = 0; t < 2; ++t) {
            const std::vector<double> v = numbers_of(lines[static_cast<size_t>(t)]);
            r.add("Stress Test " + std::to_string(t + 1) + ": " + fmt("%g", v.size() > 0 ? v[0] : 0.0) +
                  "% of total deposits over " + fmt("%g", v.size() > 1 ? v[1] : 0.0) + " months");
        }
        r.underline("A 5 UNUSED Borrowing Capacity ($000s)");
        const char* const letters[] = {"a.", "b.", "c.", "d."};
        for (size_t b = 0; b < 4; ++b)
            r.add(std::string(letters[b]) + " " + pad_right(lines[2 + 2 * b], 32) + number(lines[3 + 2 * b]));
        r.add("A 6 UNUSED Deposit Capacity ($000s): " + number(lines[10]));
        const char* const names[] = {"A. 7a", "A. 7b", "B. 3a", "B. 3b"};
        for (size_t l = 0; l < 4; ++l) {
            const size_t at = 11 + 11 * l;
            std::string amounts;
            for (size_t m = 1; m <= 10; ++m) amounts += number(lines[at + m]) + "  ";
            r.add(std::string(names[l]) + " " + pad_right(lines[at], 20) + amounts);
        }
    }
    // The input listing stops here; the stress report goes on. The notes follow even when
    // stress.dat was absent, since they come from a file of their own.
    if (!with_notes) return;
    r.blank();
    bool notes_present = false;
    const std::string notes = read_all(folder / "strnotes.dat", notes_present);
    size_t at = 0;
    // Five lines are added whatever the file holds: missing ones are empty and any beyond the
    // fifth are left out. "a", CR LF, "b" gives the lines "a" and "b" and three empty ones.
    for (int n = 0; n < 5; ++n) {
        std::string line;
        if (at < notes.size()) {
            size_t end = notes.find('\n', at);
            if (end == std::string::npos) end = notes.size();
            line = notes.substr(at, end - at);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Steps over the LF. After a last line without one this lies past the end of the text,
            // and the test at the top of the loop then keeps substr from being called out of
            // range.
            at = end + 1;
        }
        r.add(line);
    }
}

// ---- The reports ------------------------------------------------------------

enum class Kind { Summary, Statement, StatementNw, Condensed, Holdings, Certificates, Shock, Income3, Income5,
                  IncomeZero3, IncomeZero5, Inputs, Cover, StressInputs, StressReport };

// One row of the report list. The entries are filled by position, so the order of these members
// matters; bank_only comes last so that most entries can leave it out.
struct ReportSpec {
    const char* file;
    const char* title;       // credit-union edition
    const char* bank_title;  // nullptr: the same
    Kind kind;
    // Read according to kind: Holdings takes part codes, with none meaning all, and Inputs takes
    // file names. The cases for the other kinds do not pass it on.
    std::vector<std::string> detail;  // holdings Parts, or the input files
    bool bank_only = false;
};

// The list is built on the first call and then shared, so the reference stays good for later
// calls. vorsk writes the files in this order; a report is added by a new entry, with new code
// only if no existing kind fits.
const std::vector<ReportSpec>& reports() {
    static const std::vector<ReportSpec> all = {
        {"header.rpt", "ALM Report", nullptr, Kind::Cover, {}},
        {"almexec.rpt", "ALM Executive Summary", nullptr, Kind::Summary, {}},
        {"nmdvalue.rpt", "Non-Maturity Share Premium Report", "Non-Maturity Deposit Premium Report",
         Kind::Inputs, {"value.dat", "decay.dat"}},
        {"almassum.rpt", "ALM Assumptions Report", nullptr, Kind::Inputs,
         {"shock.dat", "index.dat", "prepay.dat", "season.dat"}},
        {"almterms.rpt", "ALM Terminology & Definitions", nullptr, Kind::Summary, {}},
        {"finpct.RPT", "Financial Statement (with % of Assets)", nullptr, Kind::Statement, {}},
        {"finnw.RPT", "Financial Statement (with % of NW)", nullptr, Kind::StatementNw, {}},
        {"finshort.RPT", "Condensed Financial Statement", nullptr, Kind::Condensed, {}},
        {"frinvm.rpt", "Fixed-Rate Investments by Maturity/Call", nullptr, Kind::Holdings, {"1A", "1B"}},
        {"frinvms.rpt", "Shocked Fixed-Rate Investments by Maturity/Call", nullptr, Kind::Holdings, {"1A", "1B"}},
        {"vrinvm.rpt", "VR Investments by Maturity", nullptr, Kind::Holdings, {"1C", "1D"}},
        {"vrinvms.rpt", "Shocked VR Investments by Maturity", nullptr, Kind::Holdings, {"1C", "1D"}},
        {"certm.rpt", "Member & IRA Certificates Distribution", "Certificates Maturity Distribution",
         Kind::Certificates, {}},
        {"certms.rpt", "Shocked Member & IRA Certificates Distribution", "Shocked Certificates Maturity Distribution",
         Kind::Certificates, {}},
        {"borrm.rpt", "Borrowed Funds by Maturity/Call", nullptr, Kind::Holdings, {"2"}},
        {"borrms.rpt", "Shocked Borrowed Funds by Maturity/Call", nullptr, Kind::Holdings, {"2"}},
        {"multi3.rpt", "3-Year Income Simulation Report (Shocked)", nullptr, Kind::Income3, {}},
        {"multip.rpt", "5-Year Income Simulation Report (2-Page) (Shocked)", nullptr, Kind::Income5, {}},
        {"multi3z.rpt", "3-Year Income Simulation Report (No Rate Change)", nullptr, Kind::IncomeZero3, {}},
        {"multipz.rpt", "5-Year Income Simulation Report (2-Page) (No Rate Change)", nullptr, Kind::IncomeZero5, {}},
        {"almmulti.rpt", "5-Year Income Simulation Report (1-Page) (Shocked)", nullptr, Kind::Income5, {}},
        {"almmultz.rpt", "5-Year Income Simulation Report (1-Page) (No Rate Change)", nullptr, Kind::IncomeZero5, {}},
        {"alminkr.rpt", "3-Year Simulated Key Ratios Report", nullptr, Kind::Summary, {}},
        {"almavgmr.rpt", "Average Life/Prepayment/Yield Report", nullptr, Kind::Holdings, {}},
        {"alminsca.rpt", "Schedule A Report", nullptr, Kind::Summary, {}},
        {"almfmv.rpt", "Current Market Value Report", nullptr, Kind::Summary, {}},
        {"almshock.rpt", "Shocked Market Value Report", nullptr, Kind::Shock, {}},
        {"almcash.rpt", "Liquidity Report", nullptr, Kind::Summary, {}},
        {"almcashs.rpt", "Shocked Liquidity Report", nullptr, Kind::Shock, {}},
        {"stress.rpt", "Contingency Funding Stress Test Report", nullptr, Kind::StressReport, {"stress.dat", "strnotes.dat"}},
        {"alminmo.rpt", "Shocked Monthly NII Report", nullptr, Kind::Income3, {}},
        {"alminmoz.rpt", "No Shock Monthly NII Report", nullptr, Kind::IncomeZero3, {}},
        {"almgap.rpt", "Gap Report", nullptr, Kind::Summary, {}},
        {"almgaps.rpt", "Shocked Gap Report", nullptr, Kind::Shock, {}},
        {"almrisk.rpt", "Risk Weight Report", nullptr, Kind::Inputs, {"riskwgt.dat"}, true},
        // Diagnostic reports.
        {"invcash.rpt", "Investment Valuation & Cash Flow Report", nullptr, Kind::Holdings, {"1A", "1B", "1C", "1D"}},
        {"invcashs.rpt", "Shocked Investment Valuation & Cash Flow Report", nullptr, Kind::Holdings,
         {"1A", "1B", "1C", "1D"}},
        {"borrcash.rpt", "Borrowed Funds Valuation & Cash Flow Report", nullptr, Kind::Holdings, {"2"}},
        {"borrcshs.rpt", "Shocked Borrowed Funds Valuation & Cash Flow Report", nullptr, Kind::Holdings, {"2"}},
        {"convex.rpt", "Convexity Report", nullptr, Kind::Inputs, {"convswch.dat"}},
        {"mblssw.rpt", "Member Business Loan Switches", "Commercial Loan Switches", Kind::Inputs, {"mbllines.dat"}},
        {"invint.rpt", "Investment Interest Report", nullptr, Kind::Holdings, {"1A", "1B", "1C", "1D"}},
        {"invints.rpt", "Shocked Investment Interest Report", nullptr, Kind::Holdings, {"1A", "1B", "1C", "1D"}},
        // The engine's reports of its own inputs.
        {"almpt1a.rpt", "Part 1A-Fixed-Rate Bonds & CDs Inputs", "Part 1A-Fixed-Rate Bonds", Kind::Holdings, {"1A"}},
        {"almpt1b.rpt", "Part 1B-Fixed-Rate MBS & CMOs Inputs", "Part 1B-Fixed-Rate MBS & ABS", Kind::Holdings, {"1B"}},
        {"almpt1c.rpt", "Part 1C-Variable-Rate Investments Inputs", nullptr, Kind::Holdings, {"1C"}},
        {"almpt1d.rpt", "Part 1D-Variable-Rate MBS & CMOs", nullptr, Kind::Holdings, {"1D"}},
        {"almpt1e.rpt", "Part 1E-Fixed-Rate MBL Portfolios", "Part 1E-Fixed-Rate Commercial Loans", Kind::Holdings,
         {"1E"}},
        {"almpt1f.rpt", "Part 1F-Variable-Rate MBL Portfolios", "Part 1F-Variable-Rate Commercial Loans",
         Kind::Holdings, {"1F"}},
        {"almpt1g.rpt", "Part 1G-Fixed-Rate Individual MBLs", "Part 1G-Fixed-Rate Individual Commercial Loans",
         Kind::Holdings, {"1G"}},
        {"almpt1h.rpt", "Part 1H-Variable-Rate Individual MBLs", "Part 1H-Variable-Rate Individual Commercial Loans",
         Kind::Holdings, {"1H"}},
        {"almpt2.rpt", "Part 2-Borrowed Funds Inputs", nullptr, Kind::Holdings, {"2"}},
        {"almpt3.rpt", "Part 3-Member Certificate Inputs", "Part 3-Certificate Inputs", Kind::Certificates, {}},
        {"almpt4.rpt", "Part 4-Financial Statement", nullptr, Kind::Statement, {}},
        {"almpt5.rpt", "Part 5-Income Simulation Inputs", nullptr, Kind::Inputs,
         {"shock.dat", "feeexp.dat", "feeexp2.dat", "fmvinc.dat", "index.dat"}},
        {"almpt6.rpt", "Part 6-Fixed-Rate Loan Parameters", nullptr, Kind::Inputs, {"frate.dat"}},
        {"almpt7.rpt", "Part 7-Variable-Rate Loan Parameters", nullptr, Kind::Inputs, {"vrate.dat"}},
        {"almpt8.rpt", "Part 8-Prepayment Modes", nullptr, Kind::Inputs, {"prepay.dat"}},
        {"almpt9.rpt", "Part 9-Seasonality Modes", nullptr, Kind::Inputs, {"season.dat"}},
        {"almpt10.rpt", "Part 10-Other Parameters", nullptr, Kind::Inputs, {"armcap.dat", "certwith.dat", "alloc.dat"}},
        {"almpt11.rpt", "Part 11-Other NEV Settings", nullptr, Kind::Inputs, {"almpolcy.dat", "risk.dat"}},
        {"almp12a1.rpt", "Part 12A-Decay Rate Computations (New 8 Yrs)", nullptr, Kind::Inputs, {"decay.dat"}},
        {"almp12a2.rpt", "Part 12A-Decay Rate Computations (Old 7 Yrs)", nullptr, Kind::Inputs, {"decay.dat"}},
        {"almpt12b.rpt", "Part 12B-NMS Valuation Parameters", "Part 12B-NMD Valuation Parameters", Kind::Inputs,
         {"value.dat", "nmddate.dat"}},
        {"almpt13c.rpt", "Part 13-Contingency Funding Stress Test Inputs", nullptr, Kind::StressInputs,
         {"stress.dat", "pct30day.dat"}},
        {"almpt13.rpt", "Part 14-Tax & Valuation Inputs", nullptr, Kind::Inputs, {"taxrates.dat", "valuaton.dat"},
         true},
        {"almpt14.rpt", "Part 15-Risk Weights for Cash and Other Assets", nullptr, Kind::Inputs, {"riskwgt.dat"},
         true},
    };
    return all;
}

std::string report_text(const ReportSpec& spec, const Inputs& in, const fs::path& folder) {
    // The bank title is used only in the bank edition and only when there is one, so a null
    // pointer falls back to the common title and never reaches the string conversion.
    Report r(in, in.bank && spec.bank_title ? spec.bank_title : spec.title);
    switch (spec.kind) {
        case Kind::Cover:
            r.blank();
            r.add("\\3");
            r.add("\\C" + in.institution + "\\c");
            r.add("\\CAsset/Liability Management Report\\c");
            break;
        case Kind::Summary:
            summary_table(r, in);
            r.blank();
            shock_table(r, in);
            break;
        case Kind::Statement: statement_table(r, in, false, false); break;
        case Kind::StatementNw: statement_table(r, in, true, false); break;
        case Kind::Condensed: statement_table(r, in, false, true); break;
        case Kind::Holdings: holdings_table(r, in, spec.detail); break;
        case Kind::Certificates: certificates_table(r, in); break;
        case Kind::Shock: shock_table(r, in); break;
        case Kind::Income3: income_table(r, in, 3, true); break;
        case Kind::Income5: income_table(r, in, 5, true); break;
        case Kind::IncomeZero3: income_table(r, in, 3, false); break;
        case Kind::IncomeZero5: income_table(r, in, 5, false); break;
        case Kind::Inputs: input_files_table(r, folder, spec.detail); break;
        case Kind::StressInputs: stress_inputs(r, folder, false); break;
        case Kind::StressReport: stress_inputs(r, folder, true); break;
    }
    // Adds the closing form feed, so the cases above must not end with a page break of their own.
    return r.text();
}

// The heading of a packet's contents page. The packet sets the contents
// page's own layout before it and ends the page after its rows, so the
// heading holds neither a layout code nor a form feed.
std::string contents_heading(const Inputs& in) {
    std::string out;
    // The literals are wrapped in std::string because the elements of a braced list in a range for
    // must share one type.
    for (const std::string& line : {std::string("\\B\\CTable of Contents\\c\\b"), "\\C" + in.institution + "\\c",
                                    "\\CFinancial statement date: " + in.statement_date + "\\c", std::string(" ")})
        out += line + kCrLf;
    return out;
}

// ---- Chart data files -------------------------------------------------------

std::string change_file(const Inputs& in, bool net_income) {
    // The number of points comes first, then one "shock,change" line for each. With a share of 0.1
    // the net interest income file starts with 7 and has "-300,-0.3" as its first point.
    std::string out = std::to_string(std::size(kShocks)) + kCrLf;
    for (int bp : kShocks) out += std::to_string(bp) + "," + fmt("%.1f", pct_change(in, bp, net_income)) + kCrLf;
    return out;
}

std::string income_file(const Inputs& in) {
    const Income inc = income(in);
    std::string out = std::string("Rate shock of +200 basis points") + kCrLf;
    // One line for each income line, with six figures: the unshocked year and then years 1 to 5
    // shocked. Each figure has a blank on both sides, so neighbours are two blanks apart: " 120
    // 122 " begins the loan line in the example at income().
    for (const auto& record : inc.records) {
        std::string line;
        for (long long v : record) {
            line += ' ';
            line += std::to_string(v);
            line += ' ';
        }
        out += line + kCrLf;
    }
    return out;
}

// The +300 shock results the key-ratio program takes over into its
// historical ALM screen: the shock in basis points; the change in net
// interest income in years 1 to 3 (%); the current and the shocked NEV ratio
// and the change from the current NEV amount (%); the change from the current
// NEV in basis points. Taken from the +300 row of the shock table, so they
// move with the statement as the reports do.
std::string histkey_file(const Inputs& in) {
    constexpr int shock = 300;
    const double nii = pct_change(in, shock, false);
    const double ni = pct_change(in, shock, true);
    const double round2 = 100.0;
    // The ratio is rounded to two decimals before it is used further, so the shocked ratio and
    // both changes agree with the figures as printed. Without positive assets it is 0.
    const double current = in.assets() > 0 ? std::round(in.net_worth() / in.assets() * 100 * round2) / round2 : 0;
    // The net income change is applied to the ratio as a percentage. A ratio of 10.00 and a change
    // of 0.7 give 10.07, hence a change of 0.70 percent and 7 basis points.
    const double shocked = std::round(current * (1 + ni / 100) * round2) / round2;
    const double change = current != 0 ? std::round((shocked - current) / current * 100 * round2) / round2 : 0;
    const long long bp = std::llround((shocked - current) * 100);
    // The order is fixed, as the record carries no names. Years 2 and 3 are the first year's
    // change times 1.1 and 1.2. The example gives "300,0.3,0.3,0.4,10.00,10.07,0.70,7".
    const std::string figures[] = {std::to_string(shock),      fmt("%.1f", nii),    fmt("%.1f", nii * 1.1),
                                   fmt("%.1f", nii * 1.2),     fmt("%.2f", current), fmt("%.2f", shocked),
                                   fmt("%.2f", change),        std::to_string(bp)};
    std::string out;
    for (const std::string& f : figures) out += (out.empty() ? "" : ",") + f;
    return out + kCrLf;
}

void append_log(const fs::path& file, const std::string& line) {
    // Append mode keeps the lines of earlier runs. Binary mode keeps the LF of kCrLf from being
    // expanded to a second CR LF on Windows.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << line << kCrLf;
}

}  // namespace

TESSALY_ENGINE_ENTRY int vorsk() {
    const fs::path folder = program_folder();
    // Inputs are read once, before anything is written, and stay const for the whole run.
    const Inputs in = read_inputs(folder);

    // One failed write does not stop the run: the remaining files are still tried, and ok only
    // remembers that something went wrong.
    bool ok = true;
    int written = 0;
    for (const ReportSpec& spec : reports()) {
        if (spec.bank_only && !in.bank) continue;
        if (write_whole(folder / spec.file, report_text(spec, in, folder)))
            ++written;
        else
            ok = false;
    }
    if (write_whole(folder / "contents.rpt", contents_heading(in)))
        ++written;
    else
        ok = false;
    // The write stands to the left of && on purpose. With ok first, an earlier failure would
    // short-circuit the expression and this file would not be written at all.
    ok = write_whole(folder / "niichg.grf", change_file(in, false)) && ok;
    ok = write_whole(folder / "nichg.grf", change_file(in, true)) && ok;
    ok = write_whole(folder / "income.grf", income_file(in)) && ok;
    ok = write_whole(folder / "histkey.rpt", histkey_file(in)) && ok;

    std::string missing;
    for (const std::string& m : in.missing) missing += (missing.empty() ? "" : ", ") + m;
    // The count covers the reports and contents.rpt, and only those written. The chart files and
    // shock results are named in fixed words, so a failure among them shows only in the bracketed
    // remark.
    append_log(folder / "quenlor.log", "Stand-in Quenlor: " + std::to_string(written) + " reports, 3 chart files and the shock results" +
                                           (ok ? "" : " (some could not be written)") +
                                           (missing.empty() ? "" : "; not supplied: " + missing));
    // 0 when each file was written, 1 otherwise. Missing inputs do not count as failure, and
    // neither does the log line, whose writing is not checked.
    return ok ? 0 : 1;
}
