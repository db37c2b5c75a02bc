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
#include "tests/platform/qt/richtext_reference_view.h"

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

    // Each run's font, and each paragraph mark's, asks to be laid out
    // unshaped: a dense report has a run for every code, and shaping them
    // one by one was a third of its layout.
    int fragments = 0;
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next()) {
        EXPECT_TRUE(b.charFormat().font().styleStrategy() & QFont::PreferNoShaping) << b.blockNumber();
        for (QTextBlock::iterator f = b.begin(); !f.atEnd(); ++f, ++fragments)
            EXPECT_TRUE(f.fragment().charFormat().font().styleStrategy() & QFont::PreferNoShaping)
                << f.fragment().text().toStdString();
    }
    EXPECT_EQ(fragments, 2);
}

// Key events are handed to the view directly and name no input device: the
// default device would outlive the application object and fail at exit.
struct KeyedView : RichTextView {
    using RichTextView::RichTextView;
    using RichTextView::keyPressEvent;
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

// A report of 50 pages in the viewer's forms: centred bold headings after a
// page break, tabbed figures, shaded, underlined and right-aligned lines, a
// line break inside a paragraph, two fonts; one rule far down the document
// is wider than the text (not the paper), so it sets the page's width.
constexpr std::size_t kLongParagraphs = 3000;
constexpr std::size_t kWideRule = 2900;

richtext::Document long_report() {
    richtext::Document doc;
    doc.fonts = {{0, richtext::FontFamily::Modern, 0, 1, "Liberation Mono"},
                 {1, richtext::FontFamily::Swiss, 0, 2, "DejaVu Sans"}};
    std::vector<richtext::Paragraph> paragraphs;
    for (std::size_t i = 0; i < kLongParagraphs; ++i) {
        richtext::Paragraph p;
        richtext::CharFormat plain;
        plain.half_points = 20;
        const std::string n = std::to_string(i);
        if (i % 60 == 0) {
            p.page_break_before = i > 0;
            p.align = richtext::Align::Center;
            richtext::CharFormat bold = plain;
            bold.bold = true;
            bold.half_points = 24;
            p.runs = {{bold, "First Community Credit Union, page " + std::to_string(i / 60 + 1)}};
        } else if (i == kWideRule) {
            richtext::CharFormat big = plain;
            big.half_points = 24;
            p.runs = {{big, std::string(75, '-')}};
        } else if (i % 7 == 0) {
            p.tabs = {2880, 5760};
            p.shade = richtext::Color{224, 224, 224};
            p.runs = {{plain, "Loans " + n + "\t1,234,567.89\t7.25%"}};
        } else if (i % 11 == 0) {
            p.align = richtext::Align::Right;
            richtext::CharFormat under = plain;
            under.underline = true;
            under.font = 1;
            p.runs = {{plain, "Total "}, {under, n + ".00"}};
        } else if (i % 13 == 0) {
            richtext::CharFormat shaded = plain;
            shaded.shade = richtext::Color{255, 255, 0};
            p.runs = {{plain, "Net Interest Income\v"}, {shaded, "  " + n}};
        } else {
            p.runs = {{plain, "Interest Expense " + n + "   " + std::string(i % 40, '.') + " 42.0"}};
        }
        p.mark = plain;
        paragraphs.push_back(p);
    }
    doc.set_paragraphs(paragraphs);
    return doc;
}

TEST(RichTextView, LongDocument_FirstPageShowsAtOnceAtItsFinalWidth_ThenTheRestAsBefore) {
    ensure_richtext_app();
    richtext::TextControl control;
    control.set_document(long_report());
    RichTextView view(control);
    const auto reference = test::reference_view(control);

    // The first page is in and the rest to come; the wide rule near the end
    // already sets the width the first page's centred heading is laid in.
    ASSERT_TRUE(view.building());
    EXPECT_GE(view.document()->blockCount(), 150);
    EXPECT_LT(view.document()->blockCount(), static_cast<int>(kLongParagraphs));
    const int text_px = static_cast<int>(8640 * view.logicalDpiX() / 1440.0);
    EXPECT_GT(reference->lineWrapColumnOrWidth(), text_px);
    EXPECT_EQ(view.lineWrapColumnOrWidth(), reference->lineWrapColumnOrWidth());

    test::finish_building(view);
    test::expect_same_view(view, *reference);

    // Zoomed, the whole is built again at the new sizes.
    control.set_zoom(150);
    test::finish_building(view);
    test::expect_same_view(view, *test::reference_view(control));
}

// Text added after the first page moves neither the user's caret nor the
// control's selection; a selection in the part still to come shows when it
// is in; an edit while the rest comes starts the page again from the edited
// document.
TEST(RichTextView, LongDocument_CaretSelectionAndEditsWhileTheRestComes) {
    ensure_richtext_app();
    richtext::TextControl control;
    control.set_document(long_report());
    KeyedView view(control);
    ASSERT_TRUE(view.building());

    // The user goes to the end of what is shown.
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier, 0, 0, 0, QString(), false, 1, nullptr);
    view.keyPressEvent(&end);
    const int shown_end = view.textCursor().position();
    ASSERT_GT(shown_end, 0);
    EXPECT_EQ(control.selection_start(), static_cast<std::size_t>(shown_end));
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.building());
    EXPECT_EQ(view.textCursor().position(), shown_end);
    EXPECT_EQ(control.selection_start(), static_cast<std::size_t>(shown_end));
    EXPECT_EQ(control.selection_length(), 0u);

    // A find far down the document.
    const std::size_t far = control.document().paragraph_start(kLongParagraphs - 5);
    control.set_selection(far, 5);
    EXPECT_EQ(control.selection_start(), far);
    test::finish_building(view);
    EXPECT_EQ(view.textCursor().selectionStart(), static_cast<int>(far));
    EXPECT_EQ(view.textCursor().selectionEnd(), static_cast<int>(far) + 5);

    // An edit at the top, and another while that rebuild is under way.
    control.set_selection(0, 0);
    view.press(Qt::Key_X, "X");
    ASSERT_TRUE(view.building());
    view.press(Qt::Key_Y, "Y");
    test::finish_building(view);
    EXPECT_EQ(control.document().paragraph_text(0).substr(0, 7), "XYFirst");
    test::expect_same_view(view, *test::reference_view(control));
    EXPECT_EQ(view.textCursor().position(), 2);
}

}  // namespace
}  // namespace tessaly::qtui
