// What the user's typing does to the open editor of the sheet, and the
// editor opened again on an entry a screen's rule turned down.
#include "platform/grid/sheet.h"

namespace tessaly::grid {

void Sheet::typed_into_editor(const std::string& text) {
    if (!edit_mode_) {
        begin_edit(text);
    } else {
        edit_text_ = text;
        edit_selected_ = false;
        notify_edit();
    }
    if (on_edit_change) on_edit_change(active_col_, active_row_);
}

void Sheet::reopen_entry_selected() {
    if (edit_mode_ || !valid(active_col_, active_row_) || !held(active_col_, active_row_).editable()) return;
    begin_edit(held(active_col_, active_row_).entry_text(), true);
}

}  // namespace tessaly::grid
