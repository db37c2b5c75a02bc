/*
 * Turns the text files of a backup into the form this program restores, working on bytes in memory
 * and returning the new content without touching a disk. The prepayment and seasonality files are
 * split into lines, checked for 24 modes, overlaid with the standard modes from a table and joined
 * again. The chart of accounts gets only its first title replaced. Input too short to convert is
 * refused with a RestoreConversionError that names the file.
 */
#include "almgui/shell/restore_conversions.h"

#include <array>
#include <vector>

#include "platform/runtime/textfile.h"

namespace tessaly::alm {

namespace {

constexpr size_t mode_count = 24;

// Both the conversions and count_text_lines split through here, so a count agrees with the lines a
// conversion sees.
std::vector<std::string> text_lines(std::string_view bytes) {
    rt::TextReader in = rt::TextReader::from_bytes(std::string(bytes));
    std::vector<std::string> lines;
    while (!in.eof()) lines.push_back(in.line_input());
    return lines;
}

// The 24 mode lines of a backup's file; fewer refuse it.
std::vector<std::string> mode_lines(std::string_view bytes, const char* file) {
    std::vector<std::string> lines = text_lines(bytes);
    // This has to come before the resize, which would otherwise fill a short file up with empty
    // modes instead of refusing it.
    if (lines.size() < mode_count)
        throw RestoreConversionError(file, std::string(file) + " of the backup holds " + std::to_string(lines.size()) +
                                               " lines; its 24 modes need 24.");
    // Lines after the 24th are dropped; a file of 30 lines comes back with 24.
    lines.resize(mode_count);
    return lines;
}

// Ends every line with CR LF, the last one included, whatever line ends the input had.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// clang-format off
// The standard modes by their line (0-based); the user's own lines are absent.
constexpr std::array<std::pair<size_t, const char*>, 12> standard_prepay = {{
    {1,  "9.0 10.0 11.0 12.0 13.0 13.0 13.0 13.0 13.0 12.0 11.0 10.0"},
    {2,  "12.0 13.0 14.0 15.0 16.0 16.0 16.0 16.0 16.0 15.0 14.0 13.0"},
    {3,  "15.0 16.0 17.0 18.0 19.0 19.0 19.0 18.0 18.0 17.0 17.0 16.0"},
    {7,  "2.0 4.0 7.0 8.0 9.0 9.0 9.0 7.0 5.0 4.0 3.0 2.0"},
    {8,  "7.0 9.0 12.0 13.0 14.0 16.0 17.0 16.0 12.0 12.0 9.0 7.0"},
    {9,  "17.0 18.0 19.0 20.0 22.0 22.0 24.0 22.0 21.0 20.0 18.0 17.0"},
    {13, "2.0 4.0 7.0 8.0 9.0 9.0 9.0 7.0 5.0 4.0 3.0 2.0"},
    {14, "7.0 9.0 12.0 13.0 14.0 14.0 14.0 12.0 9.0 8.0 7.0 7.0"},
    {15, "15.0 16.0 17.0 18.0 19.0 19.0 19.0 18.0 17.0 16.0 16.0 14.0"},
    {19, "2.0 3.0 4.0 4.5 5.0 5.5 5.5 4.0 3.0 2.5 2.0 2.0"},
    {20, "3.0 5.0 8.0 9.0 10.0 10.0 9.0 7.0 5.0 3.5 3.0 3.0"},
    {21, "13.0 14.0 15.0 16.0 17.0 17.0 17.0 16.0 15.0 14.0 14.0 12.0"},
}};

constexpr const char* zero_seasonality = "8.3 8.3 8.3 8.3 8.3 8.3 8.3 8.3 8.3 8.3 8.3 8.3";
constexpr std::array<std::pair<size_t, const char*>, 16> standard_season = {{
    {0,  zero_seasonality},
    {1,  "6.5 7.0 8.0 8.5 9.0 9.0 9.0 10.0 8.5 8.5 8.0 8.0"},
    {2,  "4.5 6.5 8.5 8.5 9.0 9.5 9.5 11.5 9.0 8.5 8.0 7.0"},
    {3,  "3.0 4.0 8.5 9.0 11.0 12.0 12.0 13.0 11.0 8.5 5.0 3.0"},
    {6,  zero_seasonality},
    {7,  "6.5 7.0 8.0 9.0 10.0 11.0 11.5 10.0 8.5 7.0 6.0 5.5"},
    {8,  "4.0 5.5 7.0 9.0 10.5 12.0 13.0 12.0 10.5 8.5 5.0 3.0"},
    {9,  "3.0 4.0 6.5 9.5 11.5 13.5 14.0 12.5 10.0 8.5 4.5 2.5"},
    {12, zero_seasonality},
    {13, "7.0 7.5 8.0 8.5 9.0 9.5 9.5 9.5 9.0 8.5 8.0 6.0"},
    {14, "5.0 5.5 7.5 8.5 9.5 11.0 11.0 11.0 10.5 8.5 7.0 5.0"},
    {15, "4.0 4.5 6.0 8.5 10.5 12.5 12.5 12.5 11.0 8.0 6.0 4.0"},
    {18, zero_seasonality},
    {19, "6.5 6.5 7.5 8.0 9.0 9.0 10.0 11.0 9.0 8.5 8.0 7.0"},
    {20, "4.5 4.5 5.5 7.5 11.0 11.0 12.0 13.5 10.0 9.5 6.0 5.0"},
    {21, "3.5 3.5 5.0 8.0 11.5 12.5 14.0 14.0 10.5 8.0 6.0 3.5"},
}};
// clang-format on

template <size_t N>
std::string with_standard_modes(std::string_view bytes, const char* file,
                                const std::array<std::pair<size_t, const char*>, N>& standard) {
    std::vector<std::string> lines = mode_lines(bytes, file);
    // Lines the table does not name keep the backup's text: 24 - 12 = 12 of them in prepay.dat, 24
    // - 16 = 8 in season.dat. The table's line numbers must stay below 24, since the index is not
    // checked.
    for (const auto& [line, text] : standard) lines[line] = text;
    return joined(lines);
}

}  // namespace

size_t count_text_lines(std::string_view bytes) { return text_lines(bytes).size(); }

std::string restore_pt_8(std::string_view prepay_dat) {
    return with_standard_modes(prepay_dat, "prepay.dat", standard_prepay);
}

std::string restore_pt_9(std::string_view season_dat) {
    return with_standard_modes(season_dat, "season.dat", standard_season);
}

std::string restore_finance_titles(std::string_view financex_ttl) {
    std::vector<std::string> lines = text_lines(financex_ttl);
    // front() on an empty list would be undefined, so an empty file is refused first.
    if (lines.empty())
        throw RestoreConversionError("financex.ttl", "financex.ttl of the backup is empty: it holds no chart of accounts.");
    // The other titles stay in place and in number, so each keeps its line position.
    lines.front() = restored_cash_title;
    return joined(lines);
}

}  // namespace tessaly::alm
