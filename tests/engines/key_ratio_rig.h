#pragma once
// A program folder with a keydata folder of key data in the layouts of
// Ostrina's writers, staged into the working folder as the run and Print Data
// stage it, and the key-ratio stand-ins called through the loader. Also a
// reading of report markup in the key-ratio code set, to check what the
// stand-ins write against what Ostrina's viewer and typesetter take.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/library/library.h"
#include "tests/support/test_support.h"

namespace tessaly::test::keyratio {

namespace fs = std::filesystem;

// Sixteen values a line, each padded to its 14-column print zone and
// followed by one blank, as the key-data writers lay them out.
inline std::string zoned(const std::vector<std::vector<std::string>>& lines) {
    std::string out;
    for (const auto& line : lines) {
        for (const std::string& v : line) {
            std::string item = v;
            item.resize(((item.size() / 14) + 1) * 14 - 1, ' ');
            out += item + " ";
        }
        out += "\r\n";
    }
    return out;
}

inline std::string whole(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
    return buffer;
}

// A small institution whose Part 1 figures are all multiplied by `scale`:
// column c (1 = the statement quarter) holds 1% less per quarter back, so
// every quarter differs. The columns balance.
struct KeyData {
    double scale = 1.0;
    std::string institution = "Harbor Point Credit Union";
    int histprt = 1;

    std::vector<std::vector<double>> part1() const {
        std::vector<std::vector<double>> lines(32, std::vector<double>(16));
        for (size_t c = 0; c < 16; ++c) {
            const double f = scale * (1.0 - 0.01 * static_cast<double>(c));
            auto& l = lines;
            auto set = [&](size_t line, double v) { l[line - 1][c] = std::round(v * f); };
            set(1, 500), set(2, 6000), set(3, 60), set(5, 2500), set(6, 300), set(7, 260);
            set(9, 900), set(10, 5200), set(11, 1100), set(12, 1000), set(13, 200), set(14, 100);
            l[3][c] = l[1][c] - l[2][c];
            l[7][c] = l[0][c] + l[3][c] + l[4][c] + l[5][c] + l[6][c];
            double liabilities = 0;
            for (size_t i = 9; i <= 14; ++i) liabilities += l[i - 1][c];
            l[14][c] = l[7][c] - liabilities;  // net worth balances the column
            l[15][c] = l[7][c];
            set(17, 420), set(18, 60), set(19, 25), set(21, 110), set(22, 280), set(23, 30);
            l[19][c] = l[16][c] + l[17][c] + l[18][c];
            l[23][c] = l[19][c] - l[20][c] - l[21][c] - l[22][c];
            for (size_t line = 25; line <= 32; ++line) set(line, 10.0 * static_cast<double>(line));
        }
        return lines;
    }

    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> f;
        f["ident.dat"] = institution + "\r\n100 Harbor Way\r\n\r\nPoint, ME\r\nJ. Doe\r\n\r\n555-0100\r\n";
        std::vector<std::vector<std::string>> text;
        for (const auto& line : part1()) {
            text.emplace_back();
            for (double v : line) text.back().push_back(whole(v));
        }
        f["keyfinc.dat"] = zoned(text);
        text.assign(16, {});
        for (size_t i = 0; i < 16; ++i)
            for (size_t c = 0; c < 16; ++c) text[i].push_back(whole(static_cast<double>(1000 + 100 * i + c)));
        f["ytdinc.dat"] = zoned(text);
        text.assign(6, {});
        for (size_t i = 0; i < 6; ++i)
            for (size_t c = 0; c < 16; ++c)
                text[i].push_back(i < 2 && c == 15 ? "-1" : whole(static_cast<double>(200 + 10 * i + c)));
        f["loansal.dat"] = zoned(text);
        text.assign(7, {});
        for (size_t i = 0; i < 7; ++i)
            for (size_t c = 0; c < 16; ++c)
                text[i].push_back(i < 6 ? " " + std::to_string(i + 1) + "." + std::to_string(c % 10)
                                        : std::to_string(-100 - static_cast<int>(c)));
        f["histalm.dat"] = zoned(text);
        f["histprt.dat"] = std::to_string(histprt) + "\r\n";
        std::string peer = "09            24\r\n";
        for (int k = 1; k <= 58; ++k)
            peer += k == 5 ? "N/A\r\n" : std::to_string(k) + ".25" + (k == 49 ? "M" : "%") + "\r\n";
        f["keypeer.dat"] = peer;
        std::string ttl;
        for (int k = 1; k <= 59; ++k) {
            char number[8];
            std::snprintf(number, sizeof number, "%-3d", k);
            std::string title = "Ratio title " + std::to_string(k);
            title.resize(30, ' ');
            ttl += std::string(number) + title + "," + std::string(12, ' ') + ",\r\n";
        }
        f["keyratio.ttl"] = ttl;
        std::string rows;
        for (int r = 1; r <= 32; ++r) rows += "Row " + std::to_string(r) + " title\r\n";
        f["kr1rowt.ttl"] = rows;
        f["keygrwth.dat"] = " 5.5 \r\n 7.25 \r\n";
        f["notes.dat"] = "First note, as typed\r\nSecond note\r\n";
        const std::string dec24 = " 12           31           24\r\n";
        f["krdates.dat"] = dec24 + " 1            15           25\r\n";
        f["ytddate.dat"] = dec24;
        f["lnsldate.dat"] = " 9            30           24\r\n";
        f["histdate.dat"] = " 6            30           24\r\n";
        f["version.dat"] = "1027\r\n";
        return f;
    }
};

// Where the stand-in modules are built.
inline fs::path engines_folder() { return fs::path(KEY_ENGINES_FOLDER); }

// Calls `entry` of `library` through the loader, the module looked for in
// the program folder (copied there as start-ostrina copies it).
inline void call_stand_in(const fs::path& program, const std::string& library, const std::string& entry) {
    const std::string file = library::file_name_of(library);
    if (!fs::exists(program / file)) fs::copy_file(engines_folder() / file, program / file);
    library::DlLoader loader(program);
    loader.set_search_folders({program});
    const library::CallResult called = loader.call(library, entry);
    ASSERT_TRUE(called) << called.message;
}

// keydata/ of a program folder holding `data`; the run's staging copies its
// *.dat and *.ttl into the working folder, the engine runs there, and its
// *.rpt, *.grf, *.xgrf and *.xrpt are collected back into keydata.
class KeyRatioRun {
public:
    explicit KeyRatioRun(const fs::path& program) : program_(program) { fs::create_directories(keydata()); }
    fs::path keydata() const { return program_ / "keydata"; }

    void lay(const std::map<std::string, std::string>& files) const {
        for (const auto& [name, bytes] : files)
            write_bytes(name == "ident.dat" ? program_ / name : keydata() / name, bytes);
    }

    void analyze() const {
        for (const auto& e : fs::directory_iterator(keydata())) {
            const std::string ext = e.path().extension().string();
            if (ext == ".dat" || ext == ".ttl")
                fs::copy_file(e.path(), program_ / e.path().filename(), fs::copy_options::overwrite_existing);
        }
        call_stand_in(program_, "Saltrim", "ratio");
        for (const char* ext : {".rpt", ".grf", ".xgrf", ".xrpt"})
            for (const auto& e : fs::directory_iterator(program_))
                if (e.path().extension() == ext)
                    fs::copy_file(e.path(), keydata() / e.path().filename(), fs::copy_options::overwrite_existing);
    }

    std::string output(const std::string& name) const { return read_bytes(keydata() / name); }

private:
    fs::path program_;
};

// ---- Report markup as Ostrina reads it ------------------------------------------

// The layouts of the key-ratio code set with the viewer's line width and
// its characters per inch at pitches 1-3.
struct KeyLayout {
    char letter;
    double inches;
    int cpi[3];
};

inline const KeyLayout* key_layout(char letter) {
    static const KeyLayout layouts[] = {
        {'A', 6.94, {18, 15, 12}}, {'E', 9.3, {22, 18, 15}},  {'G', 6.65, {17, 15, 12}}, {'J', 9.38, {17, 14, 12}},
        {'O', 4.71, {17, 15, 12}}, {'P', 7.36, {17, 15, 12}}, {'Q', 9.38, {16, 14, 12}}, {'V', 9.91, {20, 17, 15}},
        {'W', 6.67, {12, 9, 6}},   {'Y', 7.24, {17, 15, 12}}, {'Z', 9.61, {23, 18, 15}},
    };
    for (const KeyLayout& l : layouts)
        if (l.letter == letter) return &l;
    return nullptr;
}

// What a reader of the key-ratio code set makes of a report: each line's
// text without its codes, the codes met, and every fault found against the
// set (a code outside it, text before the first layout code, a line longer
// than the viewer's line at the pitch in force, text on the last line, which
// the viewer leaves out).
struct KeyMarkup {
    std::vector<std::string> lines;  // text of each line
    std::string codes;               // every code letter met, in order
    std::vector<std::string> faults;

    std::string all_text() const {
        std::string out;
        for (const std::string& l : lines) out += l + "\n";
        return out;
    }
};

inline KeyMarkup read_key_markup(const std::string& report) {
    KeyMarkup m;
    const std::string allowed = "AEGJOPQVWYZX123BbUuCcRSsHdF";
    const KeyLayout* layout = nullptr;
    int pitch = 1;
    std::vector<std::string> raw;
    size_t start = 0;
    if (report.size() < 2 || report.substr(report.size() - 2) != "\r\n") m.faults.push_back("no CR LF at the end");
    while (start < report.size()) {
        size_t end = report.find("\r\n", start);
        if (end == std::string::npos) end = report.size();
        raw.push_back(report.substr(start, end - start));
        start = end + 2;
    }
    for (size_t n = 0; n < raw.size(); ++n) {
        const std::string& line = raw[n];
        std::string text;
        size_t width = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            const unsigned char ch = static_cast<unsigned char>(line[i]);
            if (ch == '\\') {
                const char code = i + 1 < line.size() ? line[i + 1] : '\0';
                if (code == '\0' || allowed.find(code) == std::string::npos)
                    m.faults.push_back("line " + std::to_string(n + 1) + ": code '" + std::string(1, code) + "'");
                m.codes += code;
                if (const KeyLayout* l = key_layout(code)) layout = l, pitch = 1;
                if (code >= '1' && code <= '3') pitch = code - '0';
                ++i;
                continue;
            }
            if (ch < 32) m.faults.push_back("line " + std::to_string(n + 1) + ": control character");
            text += line[i];
            ++width;
        }
        if (!layout && !text.empty()) m.faults.push_back("line " + std::to_string(n + 1) + ": text before a layout");
        if (layout) {
            const double fits = std::nearbyint(layout->inches * layout->cpi[pitch - 1]);
            if (static_cast<double>(width) > fits)
                m.faults.push_back("line " + std::to_string(n + 1) + ": " + std::to_string(width) +
                                   " characters, the line holds " + std::to_string(static_cast<int>(fits)));
        }
        if (n + 1 == raw.size() && text.find_first_not_of(' ') != std::string::npos)
            m.faults.push_back("the last line holds text, which the viewer leaves out");
        m.lines.push_back(text);
    }
    return m;
}

inline std::string faults_of(const KeyMarkup& m) {
    std::string out;
    for (const std::string& f : m.faults) out += f + "\n";
    return out;
}

}  // namespace tessaly::test::keyratio
