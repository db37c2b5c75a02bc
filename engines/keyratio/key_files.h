#pragma once
// What the key-ratio stand-ins share: the staged key-data files read the way
// Ostrina's writers lay them out, and report markup in the key-ratio code set
// (a layout letter without a width, pitches 1-3, bold, underline, centre,
// right, shading, dash rules, page breaks).
//
// Every staged file comes from outside the stand-in, so nothing in it is
// trusted: a missing file, a short one or an entry that is no number is
// named in the report ("not supplied", "short", "not a number") and the
// figure is left blank; text copied into a report loses backslashes and
// control characters, since a backslash there would start a code.
//
// Header-only, like engine_support.h, so that each module stays one
// self-contained .so.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engines/engine_support.h"

namespace tessaly::engines::key {

namespace fs = std::filesystem;

inline constexpr const char* kCrLf = "\r\n";
inline constexpr size_t kQuarters = 16;
// Beyond what any key-data file holds; a larger file is read this far only.
inline constexpr std::streamsize kMaxFileBytes = 1 << 20;

inline std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// ---- The staged files --------------------------------------------------------

// The files an entry reads, by name (compared without regard to case, as
// the programs' data-file helpers find them). Built from the working folder
// by the entries, and from memory by the tests and the fuzz target.
class Staged {
public:
    static Staged from_folder(const fs::path& folder, const std::vector<std::string>& names) {
        Staged staged;
        std::map<std::string, fs::path> on_disk;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            auto [at, added] = on_disk.emplace(lower(name), it->path());
            // The exact spelling wins over another case of the same name.
            if (!added && std::find(names.begin(), names.end(), name) != names.end()) at->second = it->path();
        }
        for (const std::string& name : names) {
            auto found = on_disk.find(lower(name));
            if (found == on_disk.end()) continue;
            std::ifstream in(found->second, std::ios::binary);
            if (!in) continue;
            std::string bytes(static_cast<size_t>(kMaxFileBytes), '\0');
            in.read(bytes.data(), kMaxFileBytes);
            bytes.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
            staged.put(name, std::move(bytes));
        }
        return staged;
    }

    void put(const std::string& name, std::string bytes) { files_[lower(name)] = std::move(bytes); }
    // nullptr when the file was not staged.
    const std::string* find(const std::string& name) const {
        auto it = files_.find(lower(name));
        return it == files_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, std::string> files_;
};

// A number as the runtime's sequential input takes one; nothing when the
// token is no finite number.
inline std::optional<double> number_of(const std::string& token) {
    if (token.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(token.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The first `wanted` values of a data file, separated by blanks, commas or
// line ends: line breaks carry no meaning for the readers. A value that is
// not a number keeps its place, empty, so the figures after it stay in their
// rows.
struct Values {
    const char* file = "";
    bool present = false;
    size_t wanted = 0;
    std::vector<std::optional<double>> v;
    size_t malformed = 0;

    bool short_of_wanted() const { return present && v.size() < wanted; }
    std::optional<double> at(size_t i) const { return i < v.size() ? v[i] : std::nullopt; }
};

inline Values values_of(const Staged& staged, const char* file, size_t wanted) {
    Values out;
    out.file = file;
    out.wanted = wanted;
    const std::string* text = staged.find(file);
    out.present = text != nullptr;
    if (!text) return out;
    std::string token;
    auto flush = [&] {
        if (token.empty() || out.v.size() >= wanted) {
            token.clear();
            return;
        }
        std::optional<double> n = number_of(token);
        if (!n) ++out.malformed;
        out.v.push_back(n);
        token.clear();
    };
    for (char c : *text) {
        if (out.v.size() >= wanted) break;
        if (c == ' ' || c == ',' || c == '\r' || c == '\n' || c == '\t')
            flush();
        else
            token += c;
    }
    flush();
    return out;
}

// What the report says about a file it read, when there is something to say.
inline std::vector<std::string> remarks_of(const Values& values) {
    std::vector<std::string> out;
    const std::string file = values.file;
    if (!values.present) {
        out.push_back(file + ": not supplied");
        return out;
    }
    if (values.short_of_wanted())
        out.push_back(file + ": short, " + std::to_string(values.v.size()) + " of " +
                      std::to_string(values.wanted) + " figures; the rest not supplied");
    if (values.malformed)
        out.push_back(file + ": " + std::to_string(values.malformed) +
                      (values.malformed == 1 ? " entry is" : " entries are") + " not a number (left blank)");
    return out;
}

// ---- Dates and quarter headers ------------------------------------------------

struct QuarterDate {
    bool valid = false;
    int month = 0;
    int day = 0;
    int year = 0;  // four digits
};

// A date from its month, day and two-digit year, 0-49 meaning 2000-2049 and
// 50-99 meaning 1950-1999; not valid when a part is out of range.
inline QuarterDate date_from(double month, double day, double yy) {
    QuarterDate d;
    if (!(month >= 1 && month <= 12 && day >= 1 && day <= 31 && yy >= 0 && yy <= 99)) return d;
    if (month != std::floor(month) || day != std::floor(day) || yy != std::floor(yy)) return d;
    d.valid = true;
    d.month = static_cast<int>(month);
    d.day = static_cast<int>(day);
    d.year = static_cast<int>(yy) < 50 ? 2000 + static_cast<int>(yy) : 1900 + static_cast<int>(yy);
    return d;
}

// The first three values of a date file: month, day and two-digit year.
inline QuarterDate date_of(const Staged& staged, const char* file) {
    const Values v = values_of(staged, file, 3);
    if (v.v.size() < 3 || !v.v[0] || !v.v[1] || !v.v[2]) return {};
    return date_from(*v.v[0], *v.v[1], *v.v[2]);
}

inline std::string date_text(const QuarterDate& d) {
    if (!d.valid) return "not supplied";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", d.month, d.day, d.year);
    return buffer;
}

// The header of the quarter `back` quarters before the date's own quarter,
// as the screens head their columns: " Dec-24". Without a date the columns
// are only numbered.
inline std::string quarter_label(const QuarterDate& d, int back) {
    if (!d.valid) return "Qtr " + std::to_string(back + 1);
    static const char* const kNames[] = {" Mar-", " Jun-", " Sep-", " Dec-"};
    int quarter = (d.month - 1) / 3 + d.year * 4 - back;
    const int year = quarter / 4;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%s%02d", kNames[quarter % 4], year % 100);
    return buffer;
}

// ---- Title files --------------------------------------------------------------

// The Part 1 rows in the order of the screen and of keyfinc.dat, as
// kr1rowt.ttl holds them (one title a line); used where it is missing.
inline const std::array<const char*, 32>& part1_default_titles() {
    static const std::array<const char*, 32> titles = {
        "1  Cash",
        "2a Loans",
        "2b   Less Allowance for Loan Loss",
        "2c   Net Loans",
        "3  Investments",
        "4  Prop & Equip (Net)",
        "5  Other Assets",
        "6     TOTAL ASSETS",
        "7  Share Drafts",
        "8  Share Accounts",
        "9  Money Market Accounts",
        "10 Certificates",
        "11 Borrowed Funds",
        "12 Other Liabilities",
        "13 Net Worth",
        "14    TOTAL LIAB & NET WORTH",
        "15 Interest Income",
        "16 Fee Income",
        "17 Other Income",
        "18    Gross Income",
        "19 Div & Interest Expense",
        "20 Operating Expense",
        "21 Loan Loss Provision",
        "22    Net Income",
        "23 Delinquent Loans (> 2 mo)  ($000s)",
        "24 HELOC Loans ($000s)",
        "25 HELOC Commitments  ($000s)",
        "26 Full-Time Equiv Emp(FTEs)",
        "27 Members (Not Rounded)",
        "28 Loan Chargeoffs Last 12 Mo ($000s)",
        "29 Loan Recoveries Last 12 Mo ($000s)",
        "30 Salaries & Bens Last 12 Mo ($000s)",
    };
    return titles;
}

struct Titles {
    std::vector<std::string> text;  // 1-based through [i - 1]
    std::vector<std::string> remarks;
};

inline Titles part1_titles(const Staged& staged) {
    Titles t;
    const std::string* file = staged.find("kr1rowt.ttl");
    std::vector<std::string> lines = file ? text_lines(*file) : std::vector<std::string>{};
    if (!file)
        t.remarks.push_back("kr1rowt.ttl: not supplied (the screen's row titles are used)");
    else if (lines.size() < 32)
        t.remarks.push_back("kr1rowt.ttl: short, " + std::to_string(lines.size()) +
                            " of 32 row titles (the screen's titles fill the rest)");
    for (size_t i = 0; i < 32; ++i)
        t.text.push_back(i < lines.size() ? trim(plain(lines[i])) : part1_default_titles()[i]);
    return t;
}

inline constexpr size_t kRatios = 59;

// keyratio.ttl: the ratio number in characters 1-3, the title in 4-33.
inline Titles ratio_titles(const Staged& staged) {
    Titles t;
    const std::string* file = staged.find("keyratio.ttl");
    std::vector<std::string> lines = file ? text_lines(*file) : std::vector<std::string>{};
    if (!file)
        t.remarks.push_back("keyratio.ttl: not supplied");
    else if (lines.size() < kRatios)
        t.remarks.push_back("keyratio.ttl: short, " + std::to_string(lines.size()) + " of 59 ratio titles");
    for (size_t k = 1; k <= kRatios; ++k) {
        std::string title;
        if (k <= lines.size()) {
            const std::string& line = lines[k - 1];
            const std::string number = trim(line.substr(0, std::min<size_t>(3, line.size())));
            const std::string name = line.size() > 3 ? trim(line.substr(3, 30)) : std::string();
            title = plain(number + (name.empty() ? "" : " " + name));
        }
        t.text.push_back(trim(title).empty() ? "Ratio " + std::to_string(k) + " (no title)" : title);
    }
    return t;
}

// ---- keypeer.dat --------------------------------------------------------------

struct PeerData {
    bool present = false;
    QuarterDate date;  // month and year only; the day is the quarter's last
    std::vector<std::string> shown;  // ratio k at [k - 1]; "" when not supplied
    std::vector<std::string> remarks;
};

// Line 1 the peer date (month, year), then one line per ratio: a number
// with its unit ("12.5%", "3.2M", "1500 ") or "N/A".
inline PeerData peer_data(const Staged& staged, const char* file) {
    PeerData p;
    const std::string* text = staged.find(file);
    p.present = text != nullptr;
    p.shown.assign(kRatios - 1, "");
    if (!text) {
        p.remarks.push_back(std::string(file) + ": not supplied");
        return p;
    }
    const std::vector<std::string> lines = text_lines(*text);
    if (!lines.empty()) {
        Staged first;
        first.put("d", lines[0]);
        const Values v = values_of(first, "d", 2);
        if (v.v.size() == 2 && v.v[0] && v.v[1]) p.date = date_from(*v.v[0], 1, *v.v[1]);
    }
    if (!p.date.valid) p.remarks.push_back(std::string(file) + ": the peer group date is not supplied");
    size_t malformed = 0;
    for (size_t k = 1; k < kRatios && k < lines.size(); ++k) {
        std::string item = trim(lines[k]);
        std::string unit;
        if (!item.empty() && (item.back() == '%' || item.back() == 'M')) {
            unit = item.substr(item.size() - 1);
            item = trim(item.substr(0, item.size() - 1));
        }
        if (item == "N/A") {
            p.shown[k - 1] = "N/A";
        } else if (std::optional<double> n = number_of(item)) {
            char buffer[48];
            std::snprintf(buffer, sizeof buffer, "%.2f", *n);
            p.shown[k - 1] = std::string(buffer) + unit;
        } else {
            ++malformed;
        }
    }
    if (lines.size() < kRatios)
        p.remarks.push_back(std::string(file) + ": short, " + std::to_string(lines.size() ? lines.size() - 1 : 0) +
                            " of 58 peer ratios; the rest not supplied");
    if (malformed)
        p.remarks.push_back(std::string(file) + ": " + std::to_string(malformed) +
                            (malformed == 1 ? " ratio is" : " ratios are") + " not a number (left blank)");
    return p;
}

// ---- Figures ------------------------------------------------------------------

// A figure fitted to its column: right-aligned, "#" all over when it does
// not fit (a figure cut short would read as another figure).
inline std::string cell(const std::string& text, size_t width) {
    if (text.size() > width) return std::string(width, '#');
    return std::string(width - text.size(), ' ') + text;
}

inline std::string figure(std::optional<double> v, int decimals) {
    if (!v) return "";
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, *v);
    std::string out = buffer;
    // A figure that rounds to zero is zero: "-0.0" would read as a fall.
    if (out.size() > 1 && out[0] == '-' && out.find_first_not_of("0.", 1) == std::string::npos) out.erase(0, 1);
    return out;
}

inline std::string pad_right(std::string s, size_t width) {
    if (s.size() > width) s.resize(width);
    return s + std::string(width - s.size(), ' ');
}

// ---- Report markup ------------------------------------------------------------

// A report in the key-ratio code set. Codes are ours; every text taken from
// the inputs goes through plain() on its way in.
class Markup {
public:
    Markup(char layout, size_t columns) : columns_(columns), page_(page_of(layout)) {
        out_ += std::string("\\") + layout + kCrLf;
        // The layout code puts the cursor on the top margin in pitch 1; its
        // own line end moves it one line down.
        y_ = page_.top + line_height(1);
    }

    // The title shaded and in the large pitch, then the institution with the
    // report's date on the right, the stand-in's note in the middle pitch
    // and a dash rule.
    void heading(const std::string& title, const std::string& institution, const std::string& date_line) {
        // A portrait page takes the title one pitch smaller: at the largest it
        // holds only 40 characters.
        const bool wide = columns_ > 100;
        code_line(std::string(wide ? "\\3" : "\\2") + "\\S\\B\\C" + plain(title) + "\\c\\b\\s");
        const std::string right = plain(date_line);
        const size_t room = columns_ > right.size() + 2 ? columns_ - right.size() - 2 : 0;
        code_line("\\1" + pad_right(plain(institution), room) + "\\R" + right);
        code_line(std::string(wide ? "\\2" : "\\1") +
                  "\\CStand-in report: the staged inputs shown back, not key-ratio results.\\c");
        code_line("\\1\\d");
        blank();
    }
    void text(const std::string& content) { code_line(fit(plain(content))); }
    void bold(const std::string& content) { code_line("\\B" + fit(plain(content)) + "\\b"); }
    void underline(const std::string& content) { code_line("\\U" + fit(plain(content)) + "\\u"); }
    void centred(const std::string& content) { code_line("\\C" + fit(plain(content)) + "\\c"); }
    void rule() { code_line("\\d"); }
    void page_break() {
        out_ += std::string("\\F") + kCrLf;
        y_ = page_.top + line_height(pitch_);
    }
    void blank() { code_line(""); }
    void remarks(const std::vector<std::string>& lines) {
        for (const std::string& l : lines) text(l);
    }
    size_t columns() const { return columns_; }

    // The last page ends with a page end like every other, so a report set
    // starts the next report on a page of its own. The viewer leaves a
    // report's last line out, and this one holds nothing else.
    std::string finish() const { return out_ + "\\F" + kCrLf; }

private:
    // The page of a layout as the key-ratio typesetter lays it: the first
    // line's top, the bottom that every printer's paper leaves printable
    // (Letter less a quarter inch at top and bottom), and the characters per
    // inch of pitches 1 to 3. Twips.
    struct Page {
        double top, bottom;
        double cpi[3];
    };
    static Page page_of(char layout) {
        if (layout == 'W') return {500, 15840 - 720, {12, 9, 6}};
        return {360, 12240 - 720, {20, 17, 15}};  // V
    }
    // The typesetter sizes its font so a character is one pitch wide
    // (0.6 em in the report fonts) and advances 29 twips a point.
    double line_height(int pitch) const { return 29.0 * 1440.0 / (page_.cpi[pitch - 1] * 0.6 * 20.0); }

    // A line goes on the page while all of it fits above the bottom; one
    // that would not starts a new page first, so the typesetter never has to.
    void code_line(const std::string& line) {
        int pitch = pitch_;
        double tallest = line_height(pitch);
        int rules = 0;
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            if (line[i] != '\\') continue;
            const char c = line[i + 1];
            if (c >= '1' && c <= '3') {
                pitch = c - '0';
                tallest = std::max(tallest, line_height(pitch));
            } else if (c == 'd') {
                ++rules;
            }
            ++i;
        }
        const double needed = tallest + rules * line_height(pitch);
        if (y_ + needed > page_.bottom) page_break();
        out_ += line;
        out_ += kCrLf;
        pitch_ = pitch;
        y_ += (1 + rules) * line_height(pitch);
    }
    std::string fit(std::string s) const {
        if (s.size() > columns_) s.resize(columns_);
        return s;
    }
    size_t columns_;
    Page page_;
    int pitch_ = 1;
    double y_ = 0;  // where the next line is printed
    std::string out_;
};

// ---- Quarter tables -------------------------------------------------------------

struct TableRow {
    size_t line;          // 1-based line of the data file (16 values a line)
    const char* title;    // nullptr: from the row titles given to the table
    int decimals = 0;
    bool bold = false;
    bool na_when_negative = false;  // Part 3's "N/A" entries are stored as -1
    const char* unit = "";
};

struct TableSection {
    const char* heading;
    std::vector<TableRow> rows;
};

inline constexpr size_t kTitleWidth = 36;
inline constexpr size_t kCellWidth = 10;

// The figures of a file of quarter lines under their row titles, newest
// quarter first as on the screen and in the file.
inline void quarter_table(Markup& r, const std::vector<TableSection>& sections, const Values& values,
                          const QuarterDate& date, const std::vector<std::string>& row_titles = {}) {
    // The titles take all the line leaves beside the quarters, so the
    // longest of the screen's captions prints whole.
    const size_t cells = kQuarters * kCellWidth;
    const size_t title_width = r.columns() > cells + kTitleWidth ? r.columns() - cells : kTitleWidth;
    std::string head = pad_right("", title_width);
    for (size_t c = 0; c < kQuarters; ++c) head += cell(quarter_label(date, static_cast<int>(c)), kCellWidth);
    r.underline(head);
    for (const TableSection& s : sections) {
        if (s.heading) {
            r.blank();
            r.bold(s.heading);
        }
        for (const TableRow& row : s.rows) {
            std::string title = row.title ? row.title
                                          : (row.line - 1 < row_titles.size() ? row_titles[row.line - 1] : "");
            std::string text = pad_right(title, title_width);
            for (size_t c = 0; c < kQuarters; ++c) {
                const std::optional<double> v = values.at((row.line - 1) * kQuarters + c);
                std::string shown;
                if (v && row.na_when_negative && *v < 0)
                    shown = "N/A";
                else if (v)
                    shown = figure(v, row.decimals) + row.unit;
                text += cell(shown, kCellWidth);
            }
            if (row.bold)
                r.bold(text);
            else
                r.text(text);
        }
    }
    const std::vector<std::string> notes = remarks_of(values);
    if (!notes.empty()) {
        r.blank();
        r.remarks(notes);
    }
}

// ---- The Parts' layouts -------------------------------------------------------

inline const std::vector<TableSection>& part1_sections() {
    static const std::vector<TableSection> s = {
        {"ASSETS ($000s)",
         {{1, nullptr}, {2, nullptr}, {3, nullptr}, {4, nullptr}, {5, nullptr}, {6, nullptr}, {7, nullptr},
          {8, nullptr, 0, true}}},
        {"LIABILITIES & NET WORTH ($000s)",
         {{9, nullptr}, {10, nullptr}, {11, nullptr}, {12, nullptr}, {13, nullptr}, {14, nullptr}, {15, nullptr},
          {16, nullptr, 0, true}}},
        {"INCOME DATA $000s (Last 12 Months)",
         {{17, nullptr}, {18, nullptr}, {19, nullptr}, {20, nullptr, 0, true}, {21, nullptr}, {22, nullptr},
          {23, nullptr}, {24, nullptr, 0, true}}},
        {"OTHER HISTORICAL DATA",
         {{25, nullptr}, {26, nullptr}, {27, nullptr}, {28, nullptr}, {29, nullptr}, {30, nullptr}, {31, nullptr},
          {32, nullptr}}},
    };
    return s;
}

inline const std::vector<TableSection>& part2_sections() {
    static const std::vector<TableSection> s = {
        {"YEAR-TO-DATE ($000s)",
         {{1, "Interest Income"}, {2, "Fee Income"}, {3, "Other Income"}, {4, "   Gross Income", 0, true},
          {5, "Div & Interest Expense"}, {6, "Operating Expense"}, {7, "Loan Loss Provision"},
          {8, "   Net Income", 0, true}}},
        {"LAST 12 MONTHS ($000s)",
         {{9, "Interest Income"}, {10, "Fee Income"}, {11, "Other Income"}, {12, "   Gross Income", 0, true},
          {13, "Div & Interest Expense"}, {14, "Operating Expense"}, {15, "Loan Loss Provision"},
          {16, "   Net Income", 0, true}}},
    };
    return s;
}

inline const std::vector<TableSection>& part3_sections() {
    static const std::vector<TableSection> s = {
        {"YEAR-TO-DATE",
         {{1, "Loan Chargeoffs (000s)", 0, false, true},
          {2, "Loan Recoveries (000s)", 0, false, true},
          {3, "Salaries & Benefits (000s)"}}},
        {"LAST 12 MONTHS",
         {{4, "Loan Chargeoffs (000s)"}, {5, "Loan Recoveries (000s)"}, {6, "Salaries & Benefits (000s)"}}},
    };
    return s;
}

inline const std::vector<TableSection>& part5_sections() {
    static const std::vector<TableSection> s = {
        {"Projected % Change in NII (+300 BPs)",
         {{1, "Year 1", 1, false, false, "%"}, {2, "Year 2", 1, false, false, "%"},
          {3, "Year 3", 1, false, false, "%"}}},
        {"NEV Analysis (+300 BPs)",
         {{4, "Current NEV Ratio", 2, false, false, "%"},
          {5, "Shocked NEV Ratio", 2, false, false, "%"},
          {6, "% Change from Current NEV $", 2, false, false, "%"},
          {7, "BP Change from Current NEV"}}},
    };
    return s;
}

// The institution's name from ident.dat (line 1), never empty.
inline std::string institution_of(const Staged& staged) {
    const std::string* ident = staged.find("ident.dat");
    std::string name = ident ? plain(trim(text_lines(*ident).empty() ? std::string() : text_lines(*ident)[0])) : "";
    name = trim(name);
    return name.empty() ? "Institution name not supplied" : name;
}

// histprt.dat: 1 prints the Part 5 section on the key ratio report.
inline bool print_part5(const Staged& staged) {
    const Values v = values_of(staged, "histprt.dat", 1);
    return !v.v.empty() && v.v[0] && *v.v[0] == 1;
}

inline constexpr const char* kDefaultNote = "NOTE: Income results may exclude one-time, non-recurring items.";

// The two report notes; without the file, the note the Part 6 screen starts with.
inline std::array<std::string, 2> report_notes(const Staged& staged, const char* file) {
    std::array<std::string, 2> notes = {kDefaultNote, ""};
    const std::string* text = staged.find(file);
    if (!text) return notes;
    const std::vector<std::string> lines = text_lines(*text);
    for (size_t i = 0; i < 2; ++i) notes[i] = i < lines.size() ? trim(plain(lines[i])) : "";
    return notes;
}

}  // namespace tessaly::engines::key
