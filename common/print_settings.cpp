#include "common/print_settings.h"

#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::common {

std::string setting_path(const std::string& folder, std::string_view file_name) {
    return folder.empty() ? std::string(file_name) : rt::resolve(folder, file_name);
}

std::optional<double> read_setting_number(const std::string& folder, std::string_view file_name) {
    try {
        // A setting is a whole number; a damaged file ("1abc", 1E+39) gives
        // the setting's default rather than a value read out of it.
        rt::TextReader in(setting_path(folder, file_name));
        return static_cast<double>(in.long_strict());
    } catch (const rt::RuntimeError&) {
        return std::nullopt;
    }
}

bool page_numbering_setting(const std::string& folder) {
    return read_setting_number(folder, page_number_file) == 1.0;
}

bool print_shading_setting(const std::string& folder) {
    return read_setting_number(folder, print_shading_file) == 1.0;
}

std::string report_font_setting(const std::string& folder) {
    try {
        rt::TextReader in(setting_path(folder, report_font_file));
        return in.eof() ? std::string() : in.line_input();
    } catch (const rt::RuntimeError&) {
        return {};
    }
}

}  // namespace tessaly::common
