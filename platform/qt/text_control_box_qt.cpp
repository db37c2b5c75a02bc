/*
 * Connects the text control box of a form to Qt: a registered factory wraps the box's control in a
 * RichTextView, and a handler answers the control's dialog requests with Qt dialogs over the box's
 * widget. The character and paragraph dialogs edit a copy of the document. Only after OK do they
 * hand the copy back with set_document and then set the selection again, so Cancel leaves the
 * control as it was.
 */
#include "platform/qt/text_control_box_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include "platform/qt/forms_qt.h"
#include "platform/qt/richtext_view.h"
#include "platform/richtext/text_control_box.h"

namespace tessaly::qtui {

namespace {

class TextControlBoxView : public ControlView {
public:
    TextControlBoxView(richtext::TextControlBox& box, QWidget* parent)
        : ControlView(box, new RichTextView(box.control(), parent)) {}
};

// Character format of the selection: bold, underline and size.
void character_dialog(richtext::TextControl& control, QWidget* parent) {
    const std::size_t start = control.selection_start();
    const std::size_t length = control.selection_length();
    // A bare caret has no characters to format, so no dialog opens.
    if (length == 0) return;
    richtext::Document doc = control.document();
    richtext::Document part = richtext::slice(doc, start, length);
    richtext::CharFormat first = doc.default_format();
    // The first run found in the selection sets the dialog's starting values. Paragraphs without
    // runs are passed over, and a selection of nothing but breaks starts from the default format.
    for (std::size_t i = 0; i < part.paragraph_count(); ++i)
        if (part.run_count(i) > 0) {
            first = part.run(i, 0).format;
            break;
        }

    QDialog dlg(parent);
    dlg.setWindowTitle("Character");
    auto* form = new QFormLayout(&dlg);
    auto* bold = new QCheckBox(&dlg);
    auto* underline = new QCheckBox(&dlg);
    auto* size = new QSpinBox(&dlg);
    bold->setChecked(first.bold);
    underline->setChecked(first.underline);
    size->setRange(1, 200);
    // Sizes are held in half points: 24 shows as 12, and an odd 21 shows as 10, which OK then
    // writes back as 20.
    size->setValue(std::max(1, first.half_points / 2));
    form->addRow("&Bold", bold);
    form->addRow("&Underline", underline);
    form->addRow("&Size (points)", size);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted) return;

    std::vector<richtext::Paragraph> paragraphs = part.paragraphs();
    // All three values go to every selected run, so mixed bold, underline or size becomes uniform,
    // while each run keeps its own font.
    for (auto& p : paragraphs)
        for (auto& r : p.runs) {
            r.format.bold = bold->isChecked();
            r.format.underline = underline->isChecked();
            r.format.half_points = size->value() * 2;
        }
    part.set_paragraphs(paragraphs);
    // The part goes back with as many characters as were taken out, so start and length still fit
    // the selection set below.
    richtext::erase(doc, start, length);
    richtext::insert_fragment(doc, start, part);
    control.set_document(std::move(doc));
    control.set_selection(start, length);
}

// Alignment of the paragraphs the selection touches.
void paragraph_dialog(richtext::TextControl& control, QWidget* parent) {
    const std::size_t start = control.selection_start();
    const std::size_t length = control.selection_length();
    richtext::Document doc = control.document();
    if (doc.empty()) return;
    // A bare caret gives the same place twice, so its one paragraph can still be aligned.
    const richtext::Place from = richtext::place_of(doc, start);
    const richtext::Place to = richtext::place_of(doc, start + length);

    QDialog dlg(parent);
    dlg.setWindowTitle("Paragraph");
    auto* form = new QFormLayout(&dlg);
    auto* align = new QComboBox(&dlg);
    align->addItems({"Left", "Centre", "Right", "Justify"});
    // The order of the items must follow the values of richtext::Align, because the index is cast
    // from the enum here and back to it after OK.
    align->setCurrentIndex(static_cast<int>(doc.align(from.paragraph)));
    form->addRow("&Alignment", align);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    if (dlg.exec() != QDialog::Accepted) return;

    // The end is included: a selection that stops at offset 0 of a paragraph aligns that paragraph
    // too.
    for (std::size_t i = from.paragraph; i <= to.paragraph && i < doc.paragraph_count(); ++i)
        doc.set_align(i, static_cast<richtext::Align>(align->currentIndex()));
    control.set_document(std::move(doc));
    control.set_selection(start, length);
}

}  // namespace

void install_text_control_view() {
    register_view("TXTextControl", [](forms::Control& c, QWidget* parent) -> std::unique_ptr<ControlView> {
        auto* box = dynamic_cast<richtext::TextControlBox*>(&c);
        // A control of another class registered under this name gets no view.
        if (!box) return nullptr;
        return std::make_unique<TextControlBoxView>(*box, parent);
    });
    richtext::set_text_control_dialog_handler([](richtext::TextControlBox& box, richtext::TextControlDialog d) {
        QWidget* parent = widget_of(box);
        switch (d) {
            case richtext::TextControlDialog::Find: show_find_dialog(box.control(), parent, false); break;
            case richtext::TextControlDialog::Replace: show_find_dialog(box.control(), parent, true); break;
            case richtext::TextControlDialog::Character: character_dialog(box.control(), parent); break;
            case richtext::TextControlDialog::Paragraph: paragraph_dialog(box.control(), parent); break;
        }
    });
}

}  // namespace tessaly::qtui
