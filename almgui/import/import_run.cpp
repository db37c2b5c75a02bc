#include "almgui/import/import_run.h"

#include <stdexcept>

#include "almgui/import/select_csv_file.h"
#include "almgui/core/command_hooks.h"
#include "almgui/core/program_state.h"
#include "common/csv_text.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm::import {

namespace {

constexpr size_t kHeaderLength = 100;

void show(const std::string& text, dialogs::Icon icon = dialogs::Icon::None) {
    dialogs::msgbox(text, dialogs::Buttons::OK, icon, app_title);
}

void show_open_problem(const std::string& path, const rt::RuntimeError& e) {
    std::string text = "There was a problem opening the CSV file " + path + ". ";
    if (e.number() == rt::err::permission_denied) text += "The file may already open in another application.";
    show(text);
}

std::string one_line(const char* value) { return std::string(value) + "\r\n"; }

std::string staging_bytes(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& r : records) bytes += r + "\r\n";
    return bytes;
}

struct FileToWrite {
    std::string name;
    std::string bytes;
};

// Every file is written to its temporary before any replaces its old copy,
// and the update-status files, which tell the screens the staging files are
// there, come last.
void write_import_files(const std::vector<FileToWrite>& files) {
    std::vector<rt::TextWriter> writers;
    writers.reserve(files.size());
    for (const FileToWrite& f : files) {
        writers.push_back(common::open_data_file_out(f.name));
        writers.back().write_bytes(f.bytes);
        if (writers.back().failed()) writers.back().close();  // throws the write's error
    }
    for (rt::TextWriter& w : writers) w.close();
}

bool check_header(const ImportFormat& format, const std::string& path) {
    std::vector<std::string> lines;
    try {
        lines = common::read_csv_lines(path);
    } catch (const rt::RuntimeError& e) {
        show_open_problem(path, e);
        return false;
    }
    if (header_matches(format, lines)) return true;
    // The refusal carries no title of its own.
    dialogs::msgbox("The file " + path + " is not a valid " + format.format_name +
                        kind_info(format.kind).refusal_word,
                    dialogs::Buttons::OK);
    return false;
}

}  // namespace

bool header_matches(const ImportFormat& format, const std::vector<std::string>& lines) {
    const size_t at = static_cast<size_t>(format.lines_before_header);
    if (at >= lines.size()) return false;
    const std::string& header = lines[at];
    if (header.size() < kHeaderLength) return false;
    const std::string expected = std::string(format.expected_header).substr(0, kHeaderLength);
    return common::header_fields_match(std::string_view(header).substr(0, kHeaderLength), expected);
}

bool is_valid_investment_csv(Integer code, const std::string& path) {
    const ImportFormat* format = import_format(code);
    if (!format || format->kind != ImportKind::Investments) throw std::invalid_argument("not an investment format");
    return check_header(*format, path);
}

bool is_valid_mbl_csv(Integer code, const std::string& path) {
    const ImportFormat* format = import_format(code);
    if (!format || format->kind != ImportKind::BusinessLoans) throw std::invalid_argument("not a business-loan format");
    return check_header(*format, path);
}

int build_import_reminder(const ImportKindInfo& kind, const std::vector<ImportPart>& flagged) {
    if (flagged.empty()) {
        message_lines[1] = kind.nothing_imported;
        return 1;
    }
    message_lines[1] = kind.reminder_opening;
    if (flagged.size() == 1) {
        message_lines[2] = "activate the Enter Data screen for Part " + std::string(part_label(flagged[0]));
        message_lines[3] = "and click the Update with Imported Data Command.";
        return 3;
    }
    std::string list;
    for (size_t i = 0; i < flagged.size(); ++i) {
        if (i > 0) list += i + 1 == flagged.size() ? " and " : ", ";
        list += part_label(flagged[i]);
    }
    message_lines[2] = "activate the Enter Data screens for Parts " + list;
    message_lines[3] = "and click the Update with Imported Data Commands.";
    return 3;
}

void show_import_reminder(int n) {
    std::string text = "REMINDER MESSAGE!\n";
    for (int i = 1; i <= n; ++i) text += "\n" + message_lines[static_cast<size_t>(i)];
    show(text);
}

void run_import(const ImportFormat& format) {
    const ImportKindInfo& kind = kind_info(format.kind);
    if (!format.parser) {
        show("The " + std::string(format.format_name) + " import is not available yet.");
        return;
    }

    const std::string chosen = choose_csv_file(format.code);
    if (chosen.empty()) return;
    if (!is_csv_name(chosen)) return;
    if (!rt::exists_file(chosen)) return;
    if (!check_header(format, chosen)) return;

    std::string copy;
    std::vector<std::string> lines;
    try {
        copy = rt::resolve(common::scenario_path(), kind.copy_name);
        rt::copy_file(chosen, copy);
        lines = common::read_csv_lines(copy);
    } catch (const rt::RuntimeError& e) {
        show_open_problem(chosen, e);
        return;
    }

    const ParseOutcome outcome = format.parser(lines);
    if (outcome.records.size() != kind.parts.size()) throw std::logic_error("a parser gave the wrong number of Parts");
    if (outcome.failed()) {
        show("Line " + std::to_string(outcome.failed_line) + " of the CSV file " + chosen +
                 " could not be read: " + outcome.failure + "\nNothing was imported; the data of the last import is kept.",
             dialogs::Icon::Exclamation);
        return;
    }

    std::vector<ImportPart> flagged;
    std::vector<FileToWrite> files;
    std::string status;
    for (size_t i = 0; i < kind.parts.size(); ++i) {
        const bool staged = !outcome.records[i].empty();
        if (staged) flagged.push_back(kind.parts[i]);
        files.push_back({kind.staging_files[i], staging_bytes(outcome.records[i])});
        status += staged ? "1\r\n" : "0\r\n";
    }
    files.push_back({kind.status_file, status});
    for (size_t i = 0; i < kind.parts.size(); ++i)
        files.push_back({update_status_file(kind.parts[i]), one_line(outcome.records[i].empty() ? "0" : "1")});
    try {
        write_import_files(files);
    } catch (const rt::RuntimeError& e) {
        show(std::string("The imported data could not be saved in the scenario folder: ") + e.what() +
                 "\nNothing was imported; the data of the last import is kept.",
             dialogs::Icon::Exclamation);
        return;
    }

    show_import_reminder(build_import_reminder(kind, flagged));
}

void import_investments(Integer code) {
    import_format_code = code;
    const ImportFormat* format = import_format(code);
    if (!format || format->kind != ImportKind::Investments) throw std::invalid_argument("not an investment format");
    run_import(*format);
}

void import_mbls(Integer code) {
    import_format_code = code;
    const ImportFormat* format = import_format(code);
    if (!format || format->kind != ImportKind::BusinessLoans) throw std::invalid_argument("not a business-loan format");
    run_import(*format);
}

void install_import_commands() {
    set_import_investments_driver([](Integer& code) { import_investments(code); });
    set_import_mbls_driver([](Integer& code) { import_mbls(code); });
}

}  // namespace tessaly::alm::import
