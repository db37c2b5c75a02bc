#pragma once
// The identification screen `Identification`: name, address and contact of
// the institution, one record for the whole installation in the program
// folder's ident.dat (eight lines, each field's text exactly as entered).
// The main window shows the name, the person responsible and the telephone
// on its toolbar; they are refreshed whenever the screen saves.
#include <array>
#include <string>

#include "almgui/core/screen_module.h"

namespace tessaly::forms {
class Form;
}

namespace tessaly::alm {

struct IdentificationField {
    const char* label;
    int max_length;  // limits typing only
};
// Text(0) to Text(7), in the order of the file's lines.
const std::array<IdentificationField, 8>& identification_fields();

// The screen's window (made on first use, kept for the program's run).
forms::Form& identification_form();
// Options > Identification and the toolbar labels: loads and shows it.
void open_identification();
void destroy_identification();  // tests

// The screen's row of the module list: Options > Identification and the
// toolbar labels open it, the close-all closes it, the save-all writes it
// (and refreshes the toolbar labels, as every save does).
ScreenModule identification_module();

// Writes the open screen's eight texts to the path (a bare name lands in the
// program folder), each on its own line, replacing the file whole. Does
// nothing while the screen is not open. Throws rt::RuntimeError when the
// file cannot be written; the old file then stays as it was.
void save_identification(const std::string& path);
// The main window's three identification labels from ident.dat, as every
// caller of save_identification does after it (nothing without a main window).
void refresh_identification_labels();

}  // namespace tessaly::alm
