#pragma once
// The Part 5D screen `IndexRates`: the current LIBOR (1, 3 and 6 months, 1
// year) and Treasury (1, 3 and 5 years) rates and two indexes the analyst
// names, kept in the eleven lines of index.dat: the two names, then the nine
// rates. Other screens and the run read that file by line position.
#include <memory>
#include <string>

#include "almgui/core/program_state.h"
#include "almgui/core/screen_module.h"
#include "platform/forms/forms.h"

namespace tessaly::alm {

class IndexRatesScreen {
public:
    IndexRatesScreen();
    ~IndexRatesScreen();
    IndexRatesScreen(const IndexRatesScreen&) = delete;
    IndexRatesScreen& operator=(const IndexRatesScreen&) = delete;

    forms::Form& form();
    // Loads (when closed) and shows; a file that cannot be read is reported
    // and the screen does not open.
    void open();
    bool is_open() const;
    bool close();

    // Rate fields 1-9 in the order of the key cycle (and of the file).
    forms::EditDouble& rate(int field);
    // The row captions: 1 LIBOR, 2 Treasury (locked), 3 and 4 the names of
    // the two further indexes.
    forms::TextBox& caption(int element);
    forms::Label& note();
    forms::CommandButton& save_button();
    forms::CommandButton& close_button();

    // save_pt_5d: the eleven lines as the controls stand, where
    // data_location points; nothing is checked.
    void save_to(const std::string& file_name);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

IndexRatesScreen* index_rates_screen();  // nullptr before its first opening
void open_index_rates();
void destroy_index_rates();  // tests

// The writer of the open screen; nothing while it is closed.
void save_pt_5d(const std::string& file_name);

ScreenModule index_rates_module();

extern const char* const part5d_closing_question;

}  // namespace tessaly::alm
