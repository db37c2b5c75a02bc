#include "almgui/import/import_run.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <utility>

#include "almgui/import/csv_source.h"
#include "almgui/import/select_csv_file.h"
#include "almgui/core/command_hooks.h"
#include "almgui/core/program_state.h"
#include "common/csv_text.h"
#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/save_unit.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm::import {

namespace {

constexpr size_t kHeaderLength = 100;
constexpr const char* kNothingImported = "Nothing was imported; the data of the last import is kept.";

void show(const std::string& text, dialogs::Icon icon = dialogs::Icon::None) {
    dialogs::msgbox(text, dialogs::Buttons::OK, icon, app_title);
}

void show_open_problem(const std::string& path, const rt::RuntimeError& e) {
    std::string text = "There was a problem opening the CSV file " + path + ". ";
    if (e.number() == rt::err::permission_denied || e.number() == rt::err::file_already_open)
        text += "The file may already open in another application.";
    show(text);
}

// The copy of the chosen file failed: a full disk is named as the cause;
// anything else is a problem with the chosen file, as the user reads it.
void show_copy_problem(const std::string& path, const rt::RuntimeError& e) {
    if (e.number() != rt::err::disk_full) {
        show_open_problem(path, e);
        return;
    }
    show("The CSV file " + path + " could not be copied into the scenario folder: " + e.what() + "\n" +
             kNothingImported,
         dialogs::Icon::Exclamation);
}

bool check_header(const ImportFormat& format, const std::string& path) {
    std::vector<std::string> lines;
    try {
        lines = first_csv_lines(path, static_cast<size_t>(std::max(format.lines_before_header, 0)) + 1);
    } catch (const rt::RuntimeError& e) {
        show_open_problem(path, e);
        return false;
    }
    if (header_matches(format, lines)) return true;
    // The refusals carry no title of their own.
    if (header_uses_semicolons(format, lines)) {
        dialogs::msgbox("The file " + path + " separates its columns with semicolons, not commas. Save it again as " +
                            "CSV with commas between the columns (in the spreadsheet's CSV options, choose the " +
                            "comma as the field separator), then import it.",
                        dialogs::Buttons::OK);
        return false;
    }
    dialogs::msgbox("The file " + path + " is not a valid " + format.format_name +
                        kind_info(format.kind).refusal_word,
                    dialogs::Buttons::OK);
    return false;
}

// The files of one import, saved as one unit: every staging file, then the
// import status file, then the update-status files that offer the rows to
// the screens, last, so that no screen is offered rows that are not all
// there. The records go into the staging files as the parse reads them.
//
// The copy of the chosen file goes first in the unit: it is written from
// the very bytes the parse reads, so a failure anywhere keeps the earlier
// copy with the rest of the earlier import. It is synced with the others
// although nothing reads it after the parse: its write-back then starts as
// it is written, while the parse goes on, where an unsynced copy is written
// back by the rename over the earlier one and waited for by the folder's
// sync at the end (some 10 ms for a copy of 7 MB).
class ImportUnit {
public:
    ImportUnit(const ImportKindInfo& kind, const std::string& copy)
        : kind_(kind), staged_(kind.parts.size(), 0) {
        copy_ = &unit_.add(rt::TextWriter(copy, rt::OpenMode::Output, rt::Durability::Synced));
        for (const char* name : kind.staging_files) staging_.push_back(&unit_.add(common::open_data_file_out(name)));
    }

    rt::TextWriter& copy() { return *copy_; }

    void stage(size_t part, const std::string& record) {
        rt::TextWriter& out = *staging_.at(part);
        out.write_bytes(record);
        out.write_bytes("\r\n");
        ++staged_[part];
    }

    bool staged(size_t part) const { return staged_[part] > 0; }

    // Puts every file in place, or none (the first error is thrown).
    void commit() {
        std::string status;
        for (size_t i = 0; i < kind_.parts.size(); ++i) status += staged(i) ? "1\r\n" : "0\r\n";
        unit_.add(common::open_data_file_out(kind_.status_file)).write_bytes(status);
        for (size_t i = 0; i < kind_.parts.size(); ++i)
            unit_.add(common::open_data_file_out(update_status_file(kind_.parts[i]))).write_bytes(staged(i) ? "1\r\n" : "0\r\n");
        unit_.commit();
    }

private:
    const ImportKindInfo& kind_;
    rt::SaveUnit unit_;
    rt::TextWriter* copy_ = nullptr;
    std::vector<rt::TextWriter*> staging_;
    std::vector<size_t> staged_;
};

}  // namespace

bool header_matches(const ImportFormat& format, const std::vector<std::string>& lines) {
    const size_t at = static_cast<size_t>(format.lines_before_header);
    if (at >= lines.size()) return false;
    const std::string& header = lines[at];
    if (header.size() < kHeaderLength) return false;
    const std::string expected = std::string(format.expected_header).substr(0, kHeaderLength);
    return common::header_fields_match(std::string_view(header).substr(0, kHeaderLength), expected);
}

bool header_uses_semicolons(const ImportFormat& format, const std::vector<std::string>& lines) {
    const size_t at = static_cast<size_t>(format.lines_before_header);
    if (at >= lines.size() || lines[at].find(';') == std::string::npos) return false;
    std::vector<std::string> with_commas(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    std::replace(with_commas[at].begin(), with_commas[at].end(), ';', ',');
    return header_matches(format, with_commas);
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

    // The scenario folder is listed once for the import's every file, while
    // only the import writes there: until its boxes show.
    std::optional<rt::JobListings> listings(std::in_place);
    // The chosen file is read once: the parse takes its lines, and the copy
    // in the scenario folder its bytes.
    std::optional<CsvFileLines> lines;
    std::optional<ImportUnit> unit;
    try {
        lines.emplace(chosen);
        unit.emplace(kind, rt::resolve(common::scenario_path(), kind.copy_name));
    } catch (const rt::RuntimeError& e) {
        listings.reset();
        show_copy_problem(chosen, e);
        return;
    }

    ParseOutcome outcome;
    std::vector<ImportPart> flagged;
    try {
        rt::TextWriter& copy = unit->copy();
        lines->copy_to([&copy](std::string_view piece) { copy.write_bytes(piece); });
        outcome = format.parser(*lines, [&unit](size_t part, const std::string& record) { unit->stage(part, record); });
        if (outcome.records.size() != kind.parts.size())
            throw std::logic_error("a parser gave the wrong number of Parts");
        if (!outcome.failed()) {
            lines->read_rest();
            unit->commit();
            for (size_t i = 0; i < kind.parts.size(); ++i)
                if (unit->staged(i)) flagged.push_back(kind.parts[i]);
        }
    } catch (const rt::RuntimeError& e) {
        listings.reset();
        // The error names the file it arose in: the copy, or its temporary.
        std::string where = e.detail(), name = kind.copy_name;
        for (std::string* t : {&where, &name})
            for (char& c : *t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (where.find(name) != std::string::npos) {
            show_copy_problem(chosen, e);
            return;
        }
        show(std::string("The imported data could not be saved in the scenario folder: ") + e.what() + "\n" +
                 kNothingImported,
             dialogs::Icon::Exclamation);
        return;
    }
    listings.reset();
    if (outcome.failed()) {
        show("Line " + std::to_string(outcome.failed_line) + " of the CSV file " + chosen +
                 " could not be read: " + outcome.failure + "\n" + kNothingImported,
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
