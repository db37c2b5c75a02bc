/*
 * Shows the messages of the cross-Part checks and turns the user's answers into the passed and
 * stop flags. A check puts its text into the shared message_lines, counted from 1, and calls a
 * raise function; that one shows the Yes/No box and then sets the flags. File problems and
 * maturity errors go through raise_error_lines, which fills message_lines itself. The date helpers
 * count whole months against the program-wide statement month and year, so those must be set
 * before a check uses them.
 */
#include "almgui/core/check_vocabulary.h"

#include <string>
#include <vector>

#include "common/data_files.h"
#include "platform/dialogs/dialogs.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm {

namespace {

std::string box_text(const char* header, int count, const char* closing) {
    if (count < 0) count = 0;
    // The count is held to 0 to 30, the same limit raise_error_lines keeps, so a bad count cannot
    // read outside that range of message_lines.
    if (count > 30) count = 30;
    std::string text = header;
    text += '\n';
    for (int i = 1; i <= count; ++i) {
        text += '\n';
        text += message_lines[static_cast<size_t>(i)];
    }
    text += closing;
    return text;
}

bool answered_no(const std::string& text, dialogs::Icon icon) {
    // Only an explicit No counts; another answer is taken as consent to go on.
    return dialogs::msgbox(text, dialogs::Buttons::YesNo, icon, app_title) == dialogs::Answer::No;
}

}  // namespace

// ---- Messages ------------------------------------------------------------------

bool show_validation_error(int count) {
    return answered_no(box_text("DATA CROSS-VALIDATION ERROR!", count,
                                "\n\nAnalysis aborted!\n\nDo you wish to check for further errors?\n"),
                       dialogs::Icon::Exclamation);
}

bool show_run_warning(int count) {
    return answered_no(box_text("WARNING MESSAGE!", count, "\n\nDo you wish to run the analysis?"),
                       dialogs::Icon::Critical);
}

bool show_run_reminder(int count) {
    return answered_no(box_text("REMINDER!", count, "\n\nDo you wish to run the analysis?"),
                       dialogs::Icon::Exclamation);
}

void raise_error(int count, bool& passed, bool& stop) {
    // The question is whether to look for further errors, so the answer decides stop alone. The
    // check has failed either way.
    const bool no = show_validation_error(count);
    passed = false;
    stop = no;
}

void raise_warning(int count, bool& passed, bool& stop) {
    // On Yes neither flag is touched, so a failure recorded by an earlier check stays recorded.
    if (show_run_warning(count)) {
        passed = false;
        stop = true;
    }
}

void raise_reminder(int count, bool& passed, bool& stop) {
    if (show_run_reminder(count)) {
        passed = false;
        stop = true;
    }
}

void raise_error_lines(const std::vector<std::string>& lines, bool& passed, bool& stop) {
    int count = 0;
    for (const std::string& line : lines) {
        // Lines past the 30th are dropped. Entries left from a longer earlier message need no
        // clearing, as the box reads only up to count.
        if (count == 30) break;
        message_lines[static_cast<size_t>(++count)] = line;
    }
    raise_error(count, passed, stop);
}

namespace {
// Where in the file a strict reader stopped ("line 3: ..."), without the
// staged copy's path, which the user never chose; empty when it says none.
std::string place_in_file(const rt::RuntimeError& e) {
    const std::string& detail = e.detail();
    const size_t at = detail.find(", line ");
    return at == std::string::npos ? std::string() : detail.substr(at + 2);
}
}  // namespace

void raise_file_problem(const char* part, const char* file, const std::string& problem, bool& passed, bool& stop) {
    // The run stops before its results reach the scenario: the user is
    // told so beside the file to mend.
    raise_error_lines({std::string("In ") + part + " the file " + file + " could not be read:", problem,
                       "The file is as it was; no results were written."},
                      passed, stop);
}

void raise_file_problem(const char* part, const char* file, const rt::RuntimeError& e, bool& passed, bool& stop) {
    const std::string place = place_in_file(e);
    // The place is added only when the reader gave one, so the message does not end in a stray
    // comma.
    raise_file_problem(part, file, place.empty() ? e.description() : e.description() + ", " + place, passed, stop);
}

bool read_for_check(const char* part, const char* file, const std::function<void()>& read, bool& passed, bool& stop) {
    try {
        read();
        return true;
    } catch (const rt::RuntimeError& e) {
        // False tells the caller its data is missing, not that checking must end: that depends on
        // the user's answer in stop. Exceptions other than rt::RuntimeError pass through.
        raise_file_problem(part, file, e, passed, stop);
        return false;
    }
}

void show_analysis_terminated() {
    dialogs::msgbox("Analysis Terminated", dialogs::Buttons::OK, dialogs::Icon::None, program_name);
}

// ---- Dates -----------------------------------------------------------------------

Long months_after_statement(Long month, Long year_2digit) {
    // With a statement of 09-2004, a date of 02-2005 gives 12 + 2 - 9 = 5; 08-2004 gives -1.
    return (common::expand_year(year_2digit) - statement_year) * 12 + month - statement_month;
}

Long months_before_statement(Long month, Long year_2digit) { return -months_after_statement(month, year_2digit); }

// The two day digits stay 00: March 2005 becomes 20050300, which is below the key of a real day in
// that month.
Long month_key(Long month, Long year_2digit) { return common::expand_year(year_2digit) * 10000 + month * 100; }

void check_maturity(const std::string& first_line, Long months, bool& passed, bool& stop) {
    // A maturity in the statement month (0) is refused, while 1 to 720 months pass. The 720 is 60
    // years of 12 months, and the 60 in the message is written separately, so the two must change
    // together.
    if (months <= 0)
        raise_error_lines({first_line, "Has a maturity date before the Financial Statement Date."}, passed, stop);
    else if (months > 720)
        raise_error_lines({first_line, "Has a maturity date more than " + rt::format(Long{60}, "00") +
                                           " years after Financial Statement Date."},
                          passed, stop);
}

void mark_index_referenced(int flag) {
    // The range is tested before the cast, since a negative flag would otherwise become a huge
    // index.
    if (flag >= 1 && flag <= 10) index_rate_referenced[static_cast<size_t>(flag)] = true;
}

}  // namespace tessaly::alm
