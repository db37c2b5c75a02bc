#pragma once
// How every reader and writer reaches a data file by its bare name, and the
// small year, text and key helpers the screens share. Both programs carry this:
// Palvera's program state uses the variables below under the same names, and
// Ostrina sets its own data location ("key") in them.
//
// Paths: the program folder is a full path the program takes from its current
// folder at start (tests point it at a scratch folder). Every other folder is
// built from it; nothing here changes the process's current folder.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/numbers.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {

using rt::Integer;
using rt::Long;
using rt::Single;

// ---- Shared data context -------------------------------------------------
// Full path of the program folder.
extern std::string program_folder;
// Where a bare data-file name lives, compared without regard to case: "alm" =
// the current scenario's folder, "key" = the keydata folder, anything else
// (the runs use "temp") = the program folder.
extern std::string data_location;
// Scenario list (its file, scenario.ctl, belongs to the shell).
extern Integer current_scenario;
extern Integer last_scenario_index;
extern std::array<std::string, 1000> scenario_names;
extern std::array<std::string, 1000> scenario_folders;

// Puts every variable above back to empty / zero.
void reset_data_context();

// Sets data_location for a scope and puts the old value back however the
// scope ends (the runs stage their files under "temp").
class LocationScope {
public:
    explicit LocationScope(std::string location) : saved_(data_location) { data_location = std::move(location); }
    ~LocationScope() { data_location = saved_; }
    LocationScope(const LocationScope&) = delete;
    LocationScope& operator=(const LocationScope&) = delete;

private:
    std::string saved_;
};

inline constexpr const char* key_data_folder_name = "keydata";

// ---- Folders ---------------------------------------------------------------
// scenario_folders(index); an index outside 0..999 gives the empty text.
std::string scenario_folder(int index);
// Full path of the current scenario's folder (or of entry `index`): the entry's
// folder name as program_subfolder takes it. Throws RuntimeError 76 when the
// entry has no folder name, 75 (with the refusal as its message) when the name
// cannot be a scenario folder.
std::string scenario_path();
std::string scenario_path(int index);
// Every folder name read from a file (scenario.ctl, later the backup and
// restore screens) goes through here, so a name can never lead opening,
// running, backing up or deleting outside its own folder: a plain, non-empty
// name of a direct sub-folder of the program folder, not ".", "..", absolute,
// with a separator, or a symbolic link. Returns the full path (the folder need
// not exist); throws RuntimeError 75 whose message is subfolder_refusal's.
std::string program_subfolder(const std::string& name);
// Why program_subfolder refuses the name, as a sentence naming it; empty when
// it takes it.
std::string subfolder_refusal(const std::string& name);
// True when `name` (compared without regard to case) is one of the program
// folder's own entries, a folder or file that the program ships or makes
// (keydata, the graphs folders, reports, help, the control files, ...): never
// a scenario's folder, a backup's target or a restore's source.
bool is_program_own_entry(const std::string& name);
// Full path of the keydata folder.
std::string key_data_path();
// Full path of the folder data_location names.
std::string data_folder();
// A folder as the old code named it: "." (or empty) is the program folder, a
// relative name lies under the program folder (looked up without regard to
// case), a full path is taken as it is.
std::string folder_path(const std::string& folder);

// ---- Data-file helpers -----------------------------------------------------
// The name is a bare file name; one holding a separator or ".." is refused with
// RuntimeError 75. Errors of the file layer (53 file not found, ...) are not
// caught here: each caller's rules decide.
rt::TextReader open_data_file_in(const std::string& name);
// Where open_data_file_in() reads `name` (same refusal), for a reader that
// takes the file a piece at a time.
std::string data_file_path(const std::string& name);
// The file is replaced whole when the writer is closed.
rt::TextWriter open_data_file_out(const std::string& name);
bool data_file_exists(const std::string& name);
// Copies `name` into the program folder from the scenario folder when the data
// location is "alm", from keydata for every other value; 53 when it is missing
// there. The copy is a staged working copy: the original stays where it was.
void fetch_data_file(const std::string& name);
// Copies `name` from the current scenario's folder into the program folder
// whatever the data location says; does nothing when it is not there.
void fetch_scenario_file(const std::string& name);

// A sequential file opened by open_in_folder: a reader for "r", a writer for
// "w", neither for any other mode.
struct FolderFile {
    std::optional<rt::TextReader> in;
    std::optional<rt::TextWriter> out;
};
FolderFile open_in_folder(const std::string& folder, const std::string& name, std::string_view mode);

// Copies every file source/*.extension to the target folder under the same name.
// Copies into a scenario stay synced; the working copies a run lays in the
// program folder are staged (see rt::Durability) and written over the ones
// an earlier run left (rt::copy_working_copy).
void copy_files_by_extension(const std::string& source_folder, const std::string& target_folder,
                             const std::string& extension, rt::Durability durability = rt::Durability::Synced);

// True when a file (not a folder) matches the path; the last step may hold the
// wildcards "*" and "?". A relative path lies under the program folder.
bool file_exists(const std::string& path_or_pattern);
// True when the program folder holds an entry, file or folder, of that name
// (compared without regard to case).
bool folder_exists(const std::string& name);
// "TEMP1.tmp" .. "TEMP1000.tmp": the first that the program folder does not
// hold; "TEMP1000.tmp" when all exist.
std::string next_temp_file_name();
// Free bytes on the file system of the path, at most 2,147,483,647; -1 when the
// path cannot be used. Never throws.
Long free_disk_space(const std::string& path);

// ---- Year, text and key helpers --------------------------------------------
// 0-69 -> 2000-2069, anything else + 1900.
Long expand_year(Long year);
// year - 2000, plus 100 for a year before 2000.
Long two_digit_year(Long year);
// The key-ratio program's own window, never Palvera's: 0-49 -> 2000-2049,
// 50-99 -> 1950-1999 (yy + 1900, 100 more below 1950).
Long expand_key_year(Long year);
// Its writing side: a year below 1950 gains 100, then 2000 or 1900 comes off, so
// 1950-2049 give 50-99 / 00-49 and come back as written; 1900-1949 give 00-49 and
// 2050-2099 give 50-99, which read back a century off.
Long key_two_digit_year(Long year);
// "05-03": each number with at least two digits.
std::string format_pair_00(Integer first, Integer second);
// "5%/02.5%".
std::string format_pct_pair(Integer whole, Single pct);
// Appends source to target with every "&" doubled, so a caption shows it.
void double_ampersands(std::string& target, std::string_view source);
// Called as each character is typed into a file-name box: when the last one is
// one of \ / : * ? < > |, says so in a message box and returns the name without
// it; otherwise returns the name unchanged.
std::string check_file_name_char(const std::string& name);
// Drops every "%" and "$" and the commas that group thousands, then reads the
// leading number (0 when none): "$1,234.50" is 1234.5, " 12.5% " is 12.5.
Single parse_amount(std::string_view text);
// The first five CSV fields of two header lines (split by next_csv_field,
// csv_text.h) agree, blanks around them and case aside.
bool header_fields_match(std::string_view header_a, std::string_view header_b);
// Line feed, Enter, Page Up/Down, End, Home and the arrow keys.
bool is_grid_special_key(int key_code);
// Every key except line feed, Enter, End, Home and the arrows.
bool is_grid_plain_key(int key_code);

}  // namespace tessaly::common
