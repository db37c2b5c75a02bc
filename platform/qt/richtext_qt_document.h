#pragma once
// The text control's document as the view draws it: a QTextDocument filled
// from the model a piece at a time, so that the view shows the first page of
// a long report at once and adds the rest between the user's events; and the
// width the view wraps that document at, found without laying it all out.
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <chrono>
#include <cstddef>
#include <unordered_map>
#include <utility>

#include "platform/richtext/document.h"

class QTextDocument;

namespace tessaly::qtui {

// What a document is shown at: the zoom as a factor, and the pixels of a
// twip at that zoom.
struct ShownScale {
    double zoom = 1.0;
    double px_per_twip = 96.0 / 1440.0;
};

class QtDocumentFiller {
public:
    // `into` starts empty; the model and `into` outlive the filler, and the
    // model does not change while it fills.
    QtDocumentFiller(const richtext::Document& doc, ShownScale scale, QTextDocument& into);

    // Adds the model's next paragraphs: at least until `at_least` of them are
    // in, then more until the clock passes `until`. Each call is one change
    // of `into`, laid out once.
    void add(std::size_t at_least, std::chrono::steady_clock::time_point until);
    // Adds paragraph i of the model after what is in, in any order (the
    // width of a few chosen lines is measured that way).
    void add_paragraph(std::size_t i);

    bool done() const { return next_ == doc_.paragraph_count(); }
    std::size_t paragraphs_in() const { return next_; }
    // Characters in, counted as the model counts positions.
    std::size_t length() const;

private:
    const QTextCharFormat& char_format(const richtext::CharFormat& f);
    const QTextBlockFormat& block_format(std::size_t i);

    const richtext::Document& doc_;
    ShownScale scale_;
    QTextCursor cursor_;
    bool empty_ = true;
    std::size_t next_ = 0;
    // A report uses a handful of formats on tens of thousands of runs: each
    // is made once, and Qt finds an equal one again by its kept hash.
    std::unordered_map<const richtext::CharFormat*, QTextCharFormat> char_formats_;
    std::unordered_map<const richtext::ParagraphStyle*, std::pair<QTextBlockFormat, QTextBlockFormat>> block_formats_;
};

// The width in pixels the view wraps the document at: a report line is laid
// out for its page and printed whole, running into the margin where the
// font is wider than its pitch (a rule of dashes in the larger pitch of the
// line before it), so the page keeps such a line whole up to the paper's
// edge and wraps only what is wider than the paper. That is the widest
// line's width, at least the text width `text_px` and at most the paper's
// `paper_px`.
int wrap_width_px(const richtext::Document& doc, ShownScale scale, int text_px, int paper_px);

// A new empty document set up for the model's tab stops.
QTextDocument* new_shown_document(const richtext::Document& doc, ShownScale scale, QObject* parent);

}  // namespace tessaly::qtui
