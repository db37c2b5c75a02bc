#pragma once
// Qt side of the text control: a view that draws a richtext::TextControl with
// its fonts, sizes, alignment, shading and zoom, passes the user's selection,
// keys and clipboard commands to the control, and redraws when the control
// changes. The control holds the document; the view keeps no text of its own.
#include <QTextEdit>
#include <QTimer>

#include <chrono>
#include <memory>

#include "platform/richtext/text_control.h"

class QDialog;

namespace tessaly::qtui {

class QtDocumentFiller;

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
    // The first page shows at once; the rest of a long document is added
    // a piece at a time while the window goes on answering the user.
    void refresh();
    // True while part of the document is still to be added.
    bool building() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The keys the document takes; false leaves the key to the caret.
    bool take_key(QKeyEvent* event);
    void contextMenuEvent(QContextMenuEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    void rebuild();
    void add_more();
    void keep_scroll();
    void show_selection();
    void take_selection();

    richtext::TextControl& control_;
    bool syncing_ = false;
    std::unique_ptr<QtDocumentFiller> filler_;
    QTimer build_timer_;
    // How long a later step puts text in before that text is laid out.
    std::chrono::duration<double> text_time_{};
    // The scroll position a rebuild goes back to once the text reaches it.
    int scroll_to_ = -1;
    bool selection_waits_ = false;
};

// The Find and Replace dialogs of the control (modeless, deleted on close).
QDialog* show_find_dialog(richtext::TextControl& control, QWidget* parent, bool with_replace);

}  // namespace tessaly::qtui
