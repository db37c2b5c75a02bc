#pragma once
// The files of the Part 4 peer group screen, apart from the window: the 65
// rows of its grid (seven section rows, 58 ratio rows), the format of each
// ratio row, the ratio titles of keyratio.ttl and the 59 lines of
// keypeer.dat (also keypeer.tmp and the run's copy in the working folder).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "keygui/core/key_ratio_titles.h"
#include "keygui/core/program_state.h"
#include "platform/runtime/textfile.h"

namespace tessaly::key {

inline constexpr int peer_last_row = 65;
inline constexpr int peer_ratio_count = 58;
inline constexpr const char* keypeer_file = "keypeer.dat";
inline constexpr const char* keypeer_print_file = "keypeer.tmp";
inline constexpr const char* ratio_titles_file = key_ratio_titles_file;

struct PeerSection {
    int row;            // its section row
    const char* title;  // column 0
    int last_row;       // its last ratio row
};
const std::array<PeerSection, 7>& peer_sections();
bool is_peer_section_row(int row);
// Grid row of ratio k (1..58) and the ratio of a ratio row (0 on a section row).
int peer_row_of_ratio(int ratio);
int peer_ratio_of_row(int row);

// A ratio row's number cell and unit. The least and greatest values are the
// number cell's bounds as texts; a value typed over "N/A" may have a lower
// greatest value than one the file gives.
struct PeerRowFormat {
    int decimals;
    const char* least;
    const char* greatest_loaded;
    const char* greatest_typed;
    const char* unit;  // shown in column 2 and written after the value: "%", "M" or " "
};
const PeerRowFormat& peer_row_format(int row);

// The ratio-row test of the writers and of zero-out: the first three
// characters of column 0 read as a number greater than 0 ("44a" reads 44, a
// section title 0).
bool is_ratio_row_title(std::string_view column0);

// One ratio as keypeer.dat holds it: "N/A", or the number cell's value text
// (empty for an emptied cell).
struct PeerValue {
    bool not_available = false;
    std::string value;
    bool operator==(const PeerValue&) const = default;
};

// The longest line of a ratio taken from keypeer.dat.
inline constexpr std::size_t peer_line_limit = 40;

struct PeerGroupData {
    Integer month = 0;  // a quarter end: 3, 6, 9 or 12
    Integer year = 0;   // two digits
    std::array<PeerValue, peer_ratio_count> ratios;
};

// "MM/YY", as the date field shows the peer group date.
std::string peer_date_text(Integer month, Integer year);
// One quarter on or back; the year stays two digits (99 -> 00).
void step_peer_quarter(Integer& month, Integer& year, bool up);

// Reads keypeer.dat strictly: line 1 the month (1-12) and the two-digit
// year, then one line a ratio, a last "M" or "%" removed: "N/A", nothing
// (an emptied cell) or a number of at most `peer_value_limit` characters
// that its row's cell holds; nothing after line 59.
PeerGroupData read_keypeer(KeyFileReader& in);
// The first 33 characters (number and title) of lines 1-58 of keyratio.ttl,
// read whole and strictly (read_key_ratio_titles).
std::vector<std::string> read_ratio_titles(KeyFileReader& in);

// One line a ratio row, in grid order: the row decides the unit written.
struct PeerLine {
    int row;
    PeerValue value;
};
// Writes the layout of keypeer.dat: the date text's month (characters 1-2),
// blanks to column 14, its year (characters 4-5); then each line's value and
// its row's unit, or "N/A".
void write_keypeer(rt::TextWriter& out, const std::string& date_text, const std::vector<PeerLine>& lines);
// The same into a file of that name at the data location, replaced whole.
void save_keypeer_file(const std::string& file_name, const std::string& date_text, const std::vector<PeerLine>& lines);
// The lines of every ratio row of the data, for the writer.
std::vector<PeerLine> peer_lines_of(const PeerGroupData& data);

}  // namespace tessaly::key
