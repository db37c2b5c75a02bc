#pragma once
// The ratio titles of keyratio.ttl, one line a ratio: its number in
// characters 1-3, its title in 4-33 (the rest of the line is the engine's).
// The peer group grid shows number and title; the ratio charts list the
// titles alone.
#include <string>
#include <vector>

#include "keygui/core/key_file_reader.h"
#include "platform/runtime/textfile.h"

namespace tessaly::key {

inline constexpr const char* key_ratio_titles_file = "keyratio.ttl";

// What a file of fewer lines than asked for gives.
enum class KeyRatioTitlesShort {
    Throws,      // rt::RuntimeError 62, as Line Input at the end of a file
    LeaveEmpty,  // the lines read, the rest empty
};

// Lines 1 to `count`, each cut to its number and title (33 characters).
std::vector<std::string> read_key_ratio_title_lines(rt::TextReader& in, int count, KeyRatioTitlesShort on_short);

// The lines the file holds after the upgrade, and the longest one taken.
inline constexpr int key_ratio_title_lines = 59;
inline constexpr std::size_t key_ratio_title_line_limit = 255;
// The whole file, strictly: exactly 59 lines, each within the limit, free
// of control bytes and starting with a ratio number above 0 (such as
// "44a"); each line is given back whole.
std::vector<std::string> read_key_ratio_titles(KeyFileReader& in);

// The title of such a line (characters 4 to 33), blanks around it removed.
std::string key_ratio_title_of(const std::string& line);

}  // namespace tessaly::key
