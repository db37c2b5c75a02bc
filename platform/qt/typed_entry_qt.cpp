// What the user typed is taken before a key, a menu or a window acts on it:
// a field's typing, with its Change, and the entry of an open cell editor.
#include <QApplication>
#include <QEvent>
#include <QLineEdit>

#include "platform/qt/forms_qt.h"

namespace tessaly::qtui {

namespace {
constexpr const char* kTypedEntry = "tessaly_typed_entry";
OpenCellCommit g_open_cell_commit = nullptr;
}  // namespace

void mark_typed_entry(QLineEdit* line) { line->setProperty(kTypedEntry, true); }

void commit_typed_entry(QWidget* field) {
    auto* line = qobject_cast<QLineEdit*>(field ? field : QApplication::focusWidget());
    if (line && line->isModified() && line->property(kTypedEntry).toBool()) emit line->editingFinished();
}

void set_open_cell_commit(OpenCellCommit commit) { g_open_cell_commit = commit; }

bool commit_open_cell() { return !g_open_cell_commit || g_open_cell_commit(QApplication::focusWidget()); }

bool entry_kept_from_menus(QEvent* e) {
    // Before the key is matched to a menu's letter: once the menu is up the
    // editor would keep its entry open behind it.
    if (e->type() != QEvent::ShortcutOverride) return false;
    bool kept = false;
    forms::run_event("menu key", [&] {
        commit_typed_entry();
        kept = !commit_open_cell();
    });
    if (kept) e->accept();
    return kept;
}

bool close_key(forms::Form* form, QEvent* e) {
    if (form && form->is_mdi_main()) form = form->active_child();
    if (!form || form->kind() != forms::FormKind::MdiChild || !form->loaded() || !form->visible()) return false;
    e->accept();
    if (e->type() == QEvent::KeyPress)
        forms::run_event("close key", [form] {
            commit_typed_entry();
            if (commit_open_cell()) form->user_close();
        });
    return true;
}

}  // namespace tessaly::qtui
