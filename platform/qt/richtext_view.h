#pragma once
// Qt side of the text control: a view that draws a richtext::TextControl with
// its fonts, sizes, alignment, shading and zoom, passes the user's selection,
// keys and clipboard commands to the control, and redraws when the control
// changes. The control holds the document; the view keeps no text of its own.
#include <QTextEdit>

#include "platform/richtext/text_control.h"

class QDialog;

namespace tessaly::qtui {

// Puts the system clipboard behind richtext::clipboard(): plain text and
// "text/rtf". Needs a QGuiApplication.
void install_richtext_clipboard();

class RichTextView : public QTextEdit {
    Q_OBJECT
public:
    // The control must outlive the view.
    explicit RichTextView(richtext::TextControl& control, QWidget* parent = nullptr);
    ~RichTextView() override;

    richtext::TextControl& control() { return control_; }
    // Rebuilds the shown document from the control (done on every change).
    void refresh();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The keys the document takes; false leaves the key to the caret.
    bool take_key(QKeyEvent* event);
    void contextMenuEvent(QContextMenuEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    void rebuild();
    void show_selection();
    void take_selection();

    richtext::TextControl& control_;
    bool syncing_ = false;
};

// The Find and Replace dialogs of the control (modeless, deleted on close).
QDialog* show_find_dialog(richtext::TextControl& control, QWidget* parent, bool with_replace);

}  // namespace tessaly::qtui
