/*
 * Builds the texts that go with error numbers, and the exceptions carrying them. Both constructors
 * rely on describe(): one starts from it and appends the detail, the other uses it only when the
 * error value has no message.
 */
#include "platform/runtime/errors.h"

namespace tessaly::rt {

std::string quote_for_message(std::string_view text, std::size_t max_chars) {
    if (text.size() <= max_chars) return std::string(text);
    // The mark is one byte on top of the limit, so a cut text has max_chars + 1 bytes.
    return std::string(text.substr(0, max_chars)) + "\x85";
}

std::string describe(int number) {
    switch (number) {
    case err::overflow: return "Overflow";
    case err::division_by_zero: return "Division by zero";
    case err::type_mismatch: return "Type mismatch";
    case err::bad_file_name: return "Bad file name or number";
    case err::file_not_found: return "File not found";
    case err::file_already_open: return "File already open";
    case err::device_io: return "Device I/O error";
    case err::file_already_exists: return "File already exists";
    case err::disk_full: return "Disk full";
    case err::input_past_end: return "Input past end of file";
    case err::permission_denied: return "Permission denied";
    case err::path_file_access: return "Path/File access error";
    case err::path_not_found: return "Path not found";
    case err::disk_not_ready: return "Disk not ready";
    case err::printer_error: return "Printer error";
    case err::printer_not_found: return "Printer not found";
    default: return "Application-defined or object-defined error";
    }
}

namespace {
std::string compose(int number, const std::string& detail) {
    std::string text = describe(number);
    // Number 53 with detail "a.txt" gives "File not found: a.txt"; without a detail no colon is
    // left hanging.
    if (!detail.empty()) text += ": " + detail;
    return text;
}
}  // namespace

RuntimeError::RuntimeError(int number, const std::string& detail)
    : std::runtime_error(compose(number, detail)), number_(number), detail_(detail) {}

// The message from to_error() already includes any detail, so nothing is appended, and detail()
// stays empty after the round trip.
RuntimeError::RuntimeError(const Error& error)
    : std::runtime_error(error.message.empty() ? describe(error.number) : error.message),
      number_(error.number) {}

}  // namespace tessaly::rt
