/*
 * Builds a plain QTextEdit straight from a text control's document, then compares another view
 * with it down to the single laid-out line. A caller makes the reference with reference_view,
 * pumps events with finish_building until the view under test is complete, and only then calls
 * expect_same_view, since a half-built view would already differ in its block count. The two
 * helpers use fatal assertions, which return from the helper but let the calling test run on.
 */
#pragma once
// What the report viewer showed before it filled its page a piece at a time:
// every paragraph copied at once with a format made for each run, and the
// wrap width found by laying the whole document out unwrapped. The view is
// held to it block by block: text, formats and where every line is laid.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/qt/richtext_view.h"
#include "platform/richtext/cp1252.h"
#include "platform/runtime/encoding.h"

namespace tessaly::test {

inline std::unique_ptr<QTextEdit> reference_view(const richtext::TextControl& control) {
    auto edit = std::make_unique<QTextEdit>();
    edit->setReadOnly(true);
    edit->setLineWrapMode(QTextEdit::FixedPixelWidth);
    const richtext::Document& doc = control.document();
    const double scale = control.zoom() / 100.0;
    // Pixels per twip at the current zoom: at 96 dpi and zoom 100 this is 1/15, so paper 12240
    // twips wide gives 816 pixels, and 1440 margins leave 624 for the text.
    const double px_per_twip = edit->logicalDpiX() / 1440.0 * scale;
    const richtext::PageGeometry& g = doc.page;
    const int text_px = std::max(50, static_cast<int>((g.paper_width - g.margin_left - g.margin_right) * px_per_twip));
    // Never below text_px, even when margins wider than the paper push that to its floor of 50:
    // std::clamp below needs its lower bound not to exceed the upper.
    const int paper_px = std::max(text_px, static_cast<int>(g.paper_width * px_per_twip));
    const auto text_of = [](std::string_view bytes) {
        QString out;
        // A vertical tab becomes a line separator, which breaks the line but stays in the same
        // block, so blocks keep matching paragraphs one to one. The unsigned cast keeps bytes
        // above 127 from turning negative.
        for (char c : bytes)
            out += c == '\v' ? QChar(QChar::LineSeparator)
                             : QChar(static_cast<char16_t>(richtext::cp1252_to_unicode(static_cast<unsigned char>(c))));
        return out;
    };
    // The edit is the parent, so the document is destroyed with it.
    auto* qdoc = new QTextDocument(edit.get());
    qdoc->setUndoRedoEnabled(false);
    QTextCursor cur(qdoc);
    const auto char_format = [&](const richtext::CharFormat& f) {
        QTextCharFormat cf;
        cf.setFontFamilies({QString::fromStdString(rt::cp1252_to_utf8(doc.font_name(f.font)))});
        // Sizes come in half points: 24 at zoom 150 gives 18 points.
        cf.setFontPointSize(std::max(1.0, f.half_points / 2.0 * scale));
        cf.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
        cf.setFontUnderline(f.underline);
        // As the view asks: formats are compared whole, this property too.
        cf.setFontStyleStrategy(QFont::PreferNoShaping);
        if (f.shade) cf.setBackground(QColor(f.shade->red, f.shade->green, f.shade->blue));
        return cf;
    };
    for (std::size_t i = 0; i < doc.paragraph_count(); ++i) {
        QTextBlockFormat bf;
        switch (doc.align(i)) {
            case richtext::Align::Center: bf.setAlignment(Qt::AlignHCenter); break;
            case richtext::Align::Right: bf.setAlignment(Qt::AlignRight); break;
            case richtext::Align::Justify: bf.setAlignment(Qt::AlignJustify); break;
            case richtext::Align::Left: bf.setAlignment(Qt::AlignLeft); break;
        }
        QList<QTextOption::Tab> tabs;
        for (int t : doc.tabs(i)) tabs.append(QTextOption::Tab(t * px_per_twip, QTextOption::LeftTab));
        bf.setTabPositions(tabs);
        if (doc.page_break_before(i)) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (const auto& shade = doc.shade(i)) bf.setBackground(QColor(shade->red, shade->green, shade->blue));
        // A new QTextDocument already holds one empty block, so the first paragraph formats that
        // one; inserting here would leave a blank block on top.
        if (i == 0) {
            cur.setBlockFormat(bf);
            cur.setBlockCharFormat(char_format(doc.mark(i)));
        } else {
            cur.insertBlock(bf, char_format(doc.mark(i)));
        }
        doc.for_each_run(i, [&](const richtext::RunView& r) {
            cur.insertText(text_of(r.text), char_format(r.format));
        });
    }
    QTextOption o = qdoc->defaultTextOption();
    o.setTabStopDistance(std::max(1.0, doc.default_tab * px_per_twip));
    qdoc->setDefaultTextOption(o);
    qdoc->setTextWidth(-1);
    // Needs the text and tab stops in place and the width unset, so that idealWidth is that of the
    // longest unwrapped line. An ideal width of 700.2 with margins of 4 gives 710, kept between
    // 624 and 816; a longer line wraps at the paper width.
    const int widest_px = static_cast<int>(std::ceil(qdoc->idealWidth() + 2 * qdoc->documentMargin())) + 1;
    edit->setLineWrapColumnOrWidth(std::clamp(widest_px, text_px, paper_px));
    edit->setDocument(qdoc);
    return edit;
}

// Lets the view add the rest of its document, as the event loop does.
inline void finish_building(qtui::RichTextView& view) {
    // The bound turns a view that never finishes into a failed assertion instead of a hang.
    for (int i = 0; view.building() && i < 100000; ++i) QCoreApplication::processEvents();
    ASSERT_FALSE(view.building());
}

// The view's document and layout are the reference's, block by block; the
// first difference is reported.
inline void expect_same_view(QTextEdit& view, QTextEdit& reference) {
    ASSERT_EQ(view.lineWrapColumnOrWidth(), reference.lineWrapColumnOrWidth());
    QTextDocument* a = view.document();
    QTextDocument* b = reference.document();
    ASSERT_EQ(a->blockCount(), b->blockCount());
    EXPECT_EQ(a->defaultTextOption().tabStopDistance(), b->defaultTextOption().tabStopDistance());
    // Asking for the size makes Qt finish the layout, so the lines read below are final.
    ASSERT_EQ(a->documentLayout()->documentSize(), b->documentLayout()->documentSize());
    for (QTextBlock x = a->begin(), y = b->begin(); x.isValid(); x = x.next(), y = y.next()) {
        SCOPED_TRACE("block " + std::to_string(x.blockNumber()) + ": " + x.text().toStdString());
        ASSERT_EQ(x.text(), y.text());
        ASSERT_TRUE(x.blockFormat() == y.blockFormat());
        ASSERT_TRUE(x.charFormat() == y.charFormat());
        // Neighbouring text of equal format forms one fragment, so the pieces in which it was
        // inserted don't matter.
        QTextBlock::iterator f = x.begin(), g = y.begin();
        for (; !f.atEnd() && !g.atEnd(); ++f, ++g) {
            ASSERT_EQ(f.fragment().text(), g.fragment().text());
            ASSERT_TRUE(f.fragment().charFormat() == g.fragment().charFormat());
        }
        // Catches a block where one side has fragments left over.
        ASSERT_TRUE(f.atEnd() && g.atEnd());
        const QTextLayout* p = x.layout();
        const QTextLayout* q = y.layout();
        ASSERT_EQ(p->position(), q->position());
        ASSERT_EQ(p->lineCount(), q->lineCount());
        for (int l = 0; l < p->lineCount(); ++l) {
            ASSERT_EQ(p->lineAt(l).textStart(), q->lineAt(l).textStart());
            ASSERT_EQ(p->lineAt(l).textLength(), q->lineAt(l).textLength());
            ASSERT_EQ(p->lineAt(l).position(), q->lineAt(l).position());
            ASSERT_EQ(p->lineAt(l).naturalTextWidth(), q->lineAt(l).naturalTextWidth());
        }
    }
}

}  // namespace tessaly::test
