#include <gtest/gtest.h>

#include "tests/support/qt_app.h"
#include "tests/support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/qt/richtext_view.h"
#include "platform/richtext/clipboard.h"
#include "platform/richtext/text_control.h"

namespace tessaly::qtui {
namespace {

void ensure_richtext_app() { test::ensure_qt_app(); }

const char* kRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fmodern Liberation Mono;}}"
    "\\pard\\qc\\plain\\b\\fs24 Title\\par "
    "\\pard\\plain\\ul\\fs20 caf\\'e9\\tab x\\par }";

TEST(RichTextView, ShowsTheControlsDocumentWithFormatsAndZoom) {
    ensure_richtext_app();
    richtext::TextControl control;
    control.load_rtf(kRtf);
    RichTextView view(control);

    QTextDocument* doc = view.document();
    EXPECT_EQ(doc->toPlainText(), QString::fromUtf8("Title\ncaf\xc3\xa9\tx"));
    QTextBlock first = doc->firstBlock();
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QTextCursor c(doc);
    c.setPosition(2);
    EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 12.0);
    c.setPosition(8);
    EXPECT_TRUE(c.charFormat().fontUnderline());
    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 10.0);

    control.set_zoom(150);
    c = QTextCursor(view.document());
    c.setPosition(2);
    EXPECT_DOUBLE_EQ(c.charFormat().fontPointSize(), 18.0);
}

// Key events are handed to the view directly and name no input device: the
// default device would outlive the application object and fail at exit.
struct KeyedView : RichTextView {
    using RichTextView::RichTextView;
    void press(Qt::Key key, const QString& text) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, 0, 0, 0, text, false, 1, nullptr);
        keyPressEvent(&e);
    }
};

TEST(RichTextView, SelectionAndKeysReachTheControl) {
    ensure_richtext_app();
    richtext::TextControl control;
    control.load_rtf(kRtf);
    KeyedView view(control);

    QTextCursor c = view.textCursor();
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    view.setTextCursor(c);
    EXPECT_EQ(control.selection_start(), 0u);
    EXPECT_EQ(control.selection_length(), 5u);

    view.press(Qt::Key_N, "N");
    EXPECT_EQ(control.text(), "N\ncaf\xe9\tx");
    EXPECT_EQ(view.document()->toPlainText(), QString::fromUtf8("N\ncaf\xc3\xa9\tx"));
    EXPECT_EQ(view.textCursor().position(), 1);

    // Selection set by the program shows in the view.
    control.set_selection(2, 4);
    EXPECT_EQ(view.textCursor().selectedText(), QString::fromUtf8("caf\xc3\xa9"));

    control.set_read_only(true);
    view.press(Qt::Key_Z, "z");
    EXPECT_EQ(control.text(), "N\ncaf\xe9\tx");
}

TEST(RichTextView, CopyGoesToTheSystemClipboardAsTextAndRichText) {
    ensure_richtext_app();
    install_richtext_clipboard();
    richtext::TextControl control;
    control.load_rtf(kRtf);
    control.set_selection(6, 4);
    control.copy();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text(), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_TRUE(mime->hasFormat("text/rtf"));
    control.set_selection(0, 0);
    ASSERT_TRUE(control.paste());
    EXPECT_EQ(control.text(), "caf\xe9Title\ncaf\xe9\tx");
    EXPECT_TRUE(control.document().paragraph(0).runs[0].format.underline);
    richtext::set_clipboard(nullptr);
}

}  // namespace
}  // namespace tessaly::qtui
