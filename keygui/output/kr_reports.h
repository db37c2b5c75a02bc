#pragma once
// "Print Reports" of Ostrina: the window KR_Reports, in which the analyst
// ticks which of the key-ratio engine's five reports go on paper or into a
// PDF file. The ticked reports are joined, in the order of the rows, into one
// packet TEMPn.tmp in the program folder, which is printed through the
// shared report printing with the key-ratio typesetter (or handed to the
// outside print program), or written to PDF by PDF_FileKey.
#include <array>
#include <string>

#include "keygui/core/screen_module.h"
#include "platform/forms/forms.h"

namespace tessaly::key {

// One report of the window, in packet order.
struct KeyReportRow {
    const char* check;    // its check box
    const char* label;    // its caption's label
    const char* caption;  // as stored ("&&" shows one ampersand)
    const char* file;     // in keydata
};
const std::array<KeyReportRow, 5>& key_report_rows();

class KeyReportSets : public forms::Form {
public:
    KeyReportSets();

    forms::Label& Label3;  // "Select Reports to be Printed"
    forms::CheckBox& check(int row) { return *checks_[static_cast<std::size_t>(row)]; }
    forms::CommandButton& Command2;  // "&Print Reports"
    forms::CommandButton& Command3;  // "Print to PD&F"
    forms::CommandButton& Command1;  // "&Close"

    // Writes the packet of the ticked reports under a free TEMPn.tmp name
    // and gives its name and the count of ticked reports. A ticked report
    // missing from keydata is named in its place by one line of markup.
    std::string write_packet(int& report_count) const;
    void print_key_report_set();

private:
    void form_load();
    void ticks_changed();
    std::array<forms::CheckBox*, 5> checks_{};
    std::array<forms::Label*, 5> labels_{};
};

// The open window (nullptr when it is not loaded).
KeyReportSets* key_report_sets();

KeyScreenModule key_report_sets_module();

}  // namespace tessaly::key
