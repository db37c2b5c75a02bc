#include "common/data_files.h"

#include <limits>

#include "common/csv_text.h"
#include "common/program_entries.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/encoding.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/file_reads.h"
#include "platform/runtime/files.h"

namespace tessaly::common {

std::string program_folder;
std::string data_location;
Integer current_scenario = 0;
Integer last_scenario_index = 0;
std::array<std::string, 1000> scenario_names;
std::array<std::string, 1000> scenario_folders;

void reset_data_context() {
    program_folder.clear();
    data_location.clear();
    current_scenario = 0;
    last_scenario_index = 0;
    for (auto& s : scenario_names) s.clear();
    for (auto& s : scenario_folders) s.clear();
}

bool is_program_own_entry(const std::string& name) { return program_own_entry(name) != nullptr; }

namespace {

bool is_absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

// The entry `name` of `folder` in its on-disk spelling (or as given when new).
std::string entry_in(const std::string& folder, const std::string& name) {
    return rt::resolve(folder, rt::checked_data_name(name));
}

bool location_is(std::string_view value) { return rt::equal_nocase(data_location, value); }

// subfolder_refusal's answer; `path` gets the folder's full path once the name
// is plain, so the program folder is looked through once.
std::string refusal_of(const std::string& name, std::string& path) {
    // The name comes from scenario.ctl: a damaged one may be megabytes long.
    const std::string quoted = rt::quote_for_message(name);
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) {
            std::string shown;
            for (unsigned char d : quoted) shown += (d < 0x20 || d == 0x7f) ? '?' : static_cast<char>(d);
            return "The folder name '" + shown + "' holds a control character; it is not a scenario folder.";
        }
    }
    if (!rt::is_plain_folder_name(name))
        return "The folder name '" + quoted + "' does not name a folder of the program folder.";
    if (is_program_own_entry(name))
        return "The folder name '" + quoted + "' names one of the program folder's own entries, not a scenario folder.";
    // The look that finds the folder says what it is: every file read of a
    // scenario comes through here.
    rt::EntryType type = rt::EntryType::Missing;
    path = rt::resolve(program_folder, name, type);
    if (type == rt::EntryType::Link)
        return "The folder " + quoted + " is a symbolic link, not a folder of the program folder.";
    if (type == rt::EntryType::File)
        return "The folder name '" + quoted + "' names a file of the program folder, not a scenario folder.";
    return {};
}

}  // namespace

std::string scenario_folder(int index) {
    if (index < 0 || index >= static_cast<int>(scenario_folders.size())) return {};
    return scenario_folders[static_cast<size_t>(index)];
}

std::string subfolder_refusal(const std::string& name) {
    std::string path;
    return refusal_of(name, path);
}

std::string program_subfolder(const std::string& name) {
    std::string path;
    const std::string refusal = refusal_of(name, path);
    if (!refusal.empty()) throw rt::RuntimeError(rt::Error{rt::err::path_file_access, refusal});
    return path;
}

std::string scenario_path(int index) {
    if (index < 0 || index >= static_cast<int>(scenario_folders.size()))
        throw rt::RuntimeError(rt::err::path_not_found, "no scenario " + std::to_string(index));
    const std::string name = scenario_folder(index);
    // An empty name would quietly put scenario data into the program folder.
    if (name.empty())
        throw rt::RuntimeError(rt::Error{rt::err::path_not_found, "The scenario '" + scenario_names[static_cast<size_t>(index)] +
                                                                      "' has no folder name."});
    return program_subfolder(name);
}

std::string scenario_path() { return scenario_path(current_scenario); }

std::string key_data_path() { return rt::resolve(program_folder, key_data_folder_name); }

std::string data_folder() {
    if (location_is("alm")) return scenario_path();
    if (location_is("key")) return key_data_path();
    return program_folder;
}

std::string folder_path(const std::string& folder) {
    if (folder.empty() || folder == ".") return program_folder;
    if (is_absolute(folder)) return folder;
    return rt::resolve_path(program_folder, folder);
}

rt::TextReader open_data_file_in(const std::string& name) {
    return rt::TextReader(entry_in(data_folder(), name));
}

std::string data_file_path(const std::string& name) { return entry_in(data_folder(), name); }

rt::TextWriter open_data_file_out(const std::string& name) {
    return rt::TextWriter(entry_in(data_folder(), name));
}

bool data_file_exists(const std::string& name) {
    if (!rt::is_plain_data_name(name)) return false;
    // The look that finds the file answers for all but a link, which is
    // judged by what it leads to.
    rt::EntryType type = rt::EntryType::Missing;
    const std::string path = rt::resolve(data_folder(), name, type);
    if (type == rt::EntryType::Link) return rt::exists_file(path);
    return type == rt::EntryType::File;
}

namespace {

void copy_into_program_folder(const std::string& source_folder, const std::string& name) {
    const std::string source = entry_in(source_folder, name);
    // The copy takes the name as found in the source; an existing file of the
    // program folder that differs only in case is replaced, not doubled.
    const std::string found = source.substr(source.find_last_of('/') + 1);
    rt::copy_file(source, rt::resolve(program_folder, found), rt::Durability::Staged);
}

}  // namespace

void fetch_data_file(const std::string& name) {
    copy_into_program_folder(location_is("alm") ? scenario_path() : key_data_path(), name);
}

void fetch_scenario_file(const std::string& name) {
    const std::string folder = scenario_path();
    if (!rt::exists_file(entry_in(folder, name))) return;
    copy_into_program_folder(folder, name);
}

FolderFile open_in_folder(const std::string& folder, const std::string& name, std::string_view mode) {
    FolderFile file;
    if (rt::equal_nocase(mode, "r")) {
        file.in.emplace(entry_in(folder_path(folder), name));
    } else if (rt::equal_nocase(mode, "w")) {
        file.out.emplace(entry_in(folder_path(folder), name));
    }
    return file;
}

void copy_files_by_extension(const std::string& source_folder, const std::string& target_folder,
                             const std::string& extension, rt::Durability durability) {
    const std::string source = folder_path(source_folder);
    const std::string target = folder_path(target_folder);
    // The target's names are listed once: most of the copies are new there
    // (a fresh program folder), and looking up each absent name would pass
    // over the whole target folder again, once per file.
    const rt::JobListings listings;
    for (const std::string& name : rt::list(source, "*." + extension, rt::EntryKind::Files)) {
        if (durability == rt::Durability::Staged)
            rt::copy_working_copy(rt::join(source, name), rt::join(target, name));
        else
            rt::copy_file(rt::join(source, name), rt::join(target, name), durability);
    }
}

bool file_exists(const std::string& path_or_pattern) {
    std::string path = path_or_pattern;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    const auto slash = path.find_last_of('/');
    const std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
    if (pattern.empty()) return false;
    try {
        std::string folder = program_folder;
        if (slash != std::string::npos) {
            const std::string head = path.substr(0, slash);
            folder = is_absolute(path) ? (head.empty() ? "/" : head) : rt::resolve_path(program_folder, head);
        }
        return !rt::list(folder, pattern, rt::EntryKind::Files).empty();
    } catch (const rt::RuntimeError&) {
        return false;
    }
}

bool folder_exists(const std::string& name) {
    if (!rt::is_plain_data_name(name)) return false;
    return rt::exists_entry(rt::resolve(program_folder, name));
}

std::string next_temp_file_name() {
    std::string name;
    for (Long n = 1; n <= 1000; ++n) {
        name = "TEMP" + rt::format(n, "####0") + ".tmp";
        if (!folder_exists(name)) return name;
    }
    return name;
}

Long free_disk_space(const std::string& path) {
    if (path.empty()) return -1;
    try {
        const std::string full = is_absolute(path) ? path : rt::join(program_folder, path);
        const std::int64_t bytes = rt::free_bytes(full);
        if (bytes < 0) return -1;
        if (bytes > std::numeric_limits<Long>::max()) return std::numeric_limits<Long>::max();
        return static_cast<Long>(bytes);
    } catch (const std::runtime_error&) {
        // A folder that cannot be asked has no room we can count on.
        return -1;
    }
}

Long expand_year(Long year) { return year < 70 ? year + 2000 : year + 1900; }

Long two_digit_year(Long year) { return year < 2000 ? year - 2000 + 100 : year - 2000; }

Long expand_key_year(Long year) {
    const Long full = year + 1900;
    return full < 1950 ? full + 100 : full;
}

Long key_two_digit_year(Long year) {
    if (year < 1950) year += 100;
    if (year >= 2000) {
        year -= 2000;
    } else if (year > 1900) {
        year -= 1900;
    }
    return year;
}

std::string format_pair_00(Integer first, Integer second) {
    // Two numbers of two digits, as every term and month-and-year of a
    // loaded grid row has them, are written here; the rest as "00" formats.
    if (first >= 0 && first <= 99 && second >= 0 && second <= 99)
        return {static_cast<char>('0' + first / 10), static_cast<char>('0' + first % 10), '-',
                static_cast<char>('0' + second / 10), static_cast<char>('0' + second % 10)};
    return rt::format(first, "00") + "-" + rt::format(second, "00");
}

std::string format_pct_pair(Integer whole, Single pct) {
    return rt::format(whole, "0") + "%/" + rt::format(pct, "00.0") + "%";
}

void double_ampersands(std::string& target, std::string_view source) {
    for (char c : source) {
        target += c;
        if (c == '&') target += '&';
    }
}

std::string check_file_name_char(const std::string& name) {
    if (name.empty()) return name;
    static constexpr std::string_view forbidden = "\\/:*?<>|";
    if (forbidden.find(name.back()) == std::string_view::npos) return name;
    dialogs::msgbox("A filename cannot contain any of the following characters:\r\n\\ / : * ? < > |",
                    dialogs::Buttons::OK);
    return name.substr(0, name.size() - 1);
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A comma between a digit and a group of exactly three digits separates
// thousands; any other comma still ends the number.
bool is_thousands_comma(std::string_view text, size_t at) {
    if (at == 0 || !is_digit(text[at - 1])) return false;
    size_t digits = 0;
    while (at + 1 + digits < text.size() && is_digit(text[at + 1 + digits])) ++digits;
    return digits == 3;
}

}  // namespace

Single parse_amount(std::string_view text) {
    FieldBuffer kept_room(text.size()), number_room(text.size());
    char* const kept = kept_room.data();
    char* const number = number_room.data();
    // Blanks are dropped first, as the number rule would skip them anyway.
    size_t k = 0;
    for (char c : text) {
        if (c != '%' && c != '$' && c != ' ' && c != '\t' && c != '\n') kept[k++] = c;
    }
    // "$1,234.50" is 1234.5: a spreadsheet's grouping never cuts an amount short.
    const std::string_view all(kept, k);
    size_t n = 0;
    for (size_t i = 0; i < k; ++i) {
        if (kept[i] == ',' && is_thousands_comma(all, i)) continue;
        number[n++] = kept[i];
    }
    return rt::csng(rt::val(std::string_view(number, n)));
}

bool header_fields_match(std::string_view header_a, std::string_view header_b) {
    const auto a = split_csv_fields(header_a, 5);
    const auto b = split_csv_fields(header_b, 5);
    for (size_t i = 0; i < a.size(); ++i) {
        if (!rt::equal_nocase(a[i], b[i])) return false;
    }
    return true;
}

bool is_grid_special_key(int key_code) { return key_code == 10 || key_code == 13 || (key_code >= 33 && key_code <= 40); }

bool is_grid_plain_key(int key_code) { return !(key_code == 10 || key_code == 13 || (key_code >= 35 && key_code <= 40)); }

}  // namespace tessaly::common
