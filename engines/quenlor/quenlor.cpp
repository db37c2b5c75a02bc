// Stand-in for the outside ALM engine Quenlor. Its one entry, vorsk, takes no
// arguments, like the real engine: it reads what the analysis run staged in
// the program folder and leaves a small executive-summary report and the
// chart data files there. The figures are fixed sample values, not a model.
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "engines/engine_support.h"

namespace {

using tessaly::engines::first_line;
using tessaly::engines::program_folder;
using tessaly::engines::write_whole;

const char* const kCrLf = "\r\n";

std::string trim_right(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

struct Shock {
    int basis_points;
    double nii_change;
    double ni_change;
};

const Shock kShocks[] = {
    {-300, -9.8, -21.4}, {-200, -6.1, -13.2}, {-100, -2.7, -5.9}, {0, 0.0, 0.0},
    {100, 1.9, 4.1},     {200, 3.2, 7.0},     {300, 4.0, 8.8},
};

std::string format(const char* pattern, double a, double b = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

std::string change_file(bool net_income) {
    std::string out = std::to_string(std::size(kShocks)) + kCrLf;
    for (const Shock& s : kShocks)
        out += format("%.0f,%.1f", s.basis_points, net_income ? s.ni_change : s.nii_change) + kCrLf;
    return out;
}

std::string income_file() {
    // Year 1 without a shock, then years 1 to 5 under the shock; thousands.
    const int records[6][6] = {
        {4210, 4388, 4502, 4617, 4733, 4851}, {1190, 1262, 1301, 1339, 1376, 1414},
        {5400, 5650, 5803, 5956, 6109, 6265}, {1620, 1890, 1952, 2010, 2066, 2121},
        {3780, 3760, 3851, 3946, 4043, 4144}, {610, 575, 618, 663, 709, 756},
    };
    std::string out = std::string("Rate shock of +200 basis points") + kCrLf;
    for (const auto& record : records) {
        std::string line;
        for (int v : record) line += " " + std::to_string(v) + " ";
        out += line + kCrLf;
    }
    return out;
}

std::string summary_report(const std::string& institution, size_t staged_files) {
    std::vector<std::string> lines = {
        "\\W80 \\2",
        "\\B\\C ALM Executive Summary \\c\\b",
        "\\C " + institution + " \\c",
        " ",
        "Sample output of the stand-in engine: the outside ALM model is not installed.",
        "Staged data files read: " + std::to_string(staged_files),
        " ",
        "\\U  Shock (bp)    Change in NII (%)    Change in NI (%)\\u",
    };
    for (const Shock& s : kShocks)
        lines.push_back(format("  %10.0f", s.basis_points) + format("    %17.1f", s.nii_change) +
                        format("    %16.1f", s.ni_change));
    lines.push_back("\\F");
    std::string out;
    for (const std::string& l : lines) out += l + kCrLf;
    return out;
}

}  // namespace

TESSALY_ENGINE_ENTRY int vorsk() {
    const std::filesystem::path folder = program_folder();
    std::string institution = trim_right(first_line(folder / "ident.dat"));
    if (institution.empty()) institution = "Sample Credit Union";

    size_t staged = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".dat") ++staged;

    bool ok = write_whole(folder / "almexec.rpt", summary_report(institution, staged));
    ok = write_whole(folder / "niichg.grf", change_file(false)) && ok;
    ok = write_whole(folder / "nichg.grf", change_file(true)) && ok;
    ok = write_whole(folder / "income.grf", income_file()) && ok;
    return ok ? 0 : 1;
}
