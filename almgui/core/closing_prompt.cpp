/*
 * Joins the shared closing question and save helpers to this program's state: a screen id picks
 * its entries in part_open and part_changed, and close_cancelled or app_title is added where
 * needed. The asking, reporting and flag changes happen in the common functions.
 */
#include "almgui/core/closing_prompt.h"

#include "almgui/core/held_screen.h"
#include "common/closing_prompt.h"
#include "common/held_screen.h"

namespace tessaly::alm {

void closing_prompt(Screen screen, const std::string& question, const std::function<bool()>& save, bool& cancel,
                    const std::function<void()>& on_cancel) {
    common::closing_prompt({part_open[screen], part_changed[screen], close_cancelled}, question, save, cancel,
                           on_cancel, app_title);
}

void save_changed_screen(Screen screen, forms::CommandButton& save_button, const std::function<bool()>& write) {
    common::save_changed_screen(part_changed[screen], save_button, write);
}

bool save_reporting(const std::string& what, const std::function<void()>& writer) {
    return common::save_reporting(what, writer, app_title);
}

}  // namespace tessaly::alm
