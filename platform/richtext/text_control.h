#pragma once
// The text control of the report viewer, without a window: a document with
// its page settings, a zoom factor, a selection, editing with undo, find and
// replace, the clipboard, the page count and printing of one page onto a
// printer of the printing layer. The Qt view (platform/qt, RichTextView) shows
// a control and feeds it the user's keys and mouse; tests drive it directly.
//
// Positions count characters of the document with one for each paragraph
// break (see document.h).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/print/printer.h"
#include "platform/richtext/document.h"
#include "platform/richtext/layout.h"

namespace tessaly::richtext {

struct FindOptions {
    bool match_case = false;
    bool whole_word = false;
};

class TextControl {
public:
    enum class Change { Document, Selection, Zoom };
    using Listener = std::function<void(Change)>;

    TextControl();

    // ---- document -------------------------------------------------------------
    const Document& document() const { return doc_; }
    // Replaces the document; the selection goes to the start, undo is cleared.
    void set_document(Document doc);
    // Loads rich text. Throws RtfError (the document stays as it was).
    void load_rtf(std::string_view bytes);
    std::string rtf() const;
    // Loads or saves a file through the runtime layer: rt::RuntimeError when
    // the file cannot be read or written, RtfError when it is no valid RTF. A
    // failed save leaves an old file as it was.
    void load_file(const std::string& path);
    void save_file(const std::string& path) const;

    // ---- page settings (twips) ----------------------------------------------------
    const PageGeometry& page() const { return doc_.page; }
    void set_page(const PageGeometry& page);
    void set_page_width(int twips);
    void set_page_height(int twips);
    void set_page_margin_left(int twips);
    void set_page_margin_top(int twips);
    void set_page_margin_right(int twips);
    void set_page_margin_bottom(int twips);

    // ---- view ------------------------------------------------------------------
    int zoom() const { return zoom_; }
    // Percent, kept within kMinZoom..kMaxZoom.
    void set_zoom(int percent);
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 400;

    bool read_only() const { return read_only_; }
    void set_read_only(bool on) { read_only_ = on; }

    // ---- text and selection ----------------------------------------------------------
    std::string text() const { return doc_.plain_text(); }
    std::size_t length() const { return doc_.length(); }
    std::size_t selection_start() const { return sel_start_; }
    std::size_t selection_length() const { return sel_length_; }
    // Clamped to the document: (0, 1000000) selects everything.
    void set_selection(std::size_t start, std::size_t length);
    void select_all() { set_selection(0, length()); }
    std::string selected_text() const;

    // ---- editing (refused, returning false, while read-only) ----------------------------------
    // Replaces the selection by the text (the caret follows it).
    bool type_text(const std::string& text);
    // Backspace and Delete: the selection, else one character.
    bool delete_backward();
    bool delete_forward();
    bool cut();
    void copy() const;
    bool paste();
    bool can_undo() const { return !undo_.empty(); }
    // True once the user edited the document since it was last set or loaded
    // (undoing the edits does not clear it).
    bool modified() const { return modified_; }
    bool undo();

    // ---- find and replace --------------------------------------------------------------
    // Searches forward from the end of the selection and selects the match.
    bool find(const std::string& what, FindOptions options = {});
    // When the selection is a match, replaces it; then selects the next match.
    // True when something was replaced.
    bool replace(const std::string& what, const std::string& with, FindOptions options = {});
    // Replaces every match (one undo step); returns how many.
    int replace_all(const std::string& what, const std::string& with, FindOptions options = {});

    // ---- pages and printing ------------------------------------------------------------
    // The measurement that lays out the pages; by default the printing layer's
    // monospaced metrics (Courier New advances) at 1440 dots per inch.
    void set_metrics(std::shared_ptr<const print::FontMetrics> metrics, int dpi = 1440);
    const Layout& layout() const;
    int page_count() const;
    // Draws page n (from 1) on the printer, positions from the paper's top-left
    // corner; starts and ends no page (the caller's page loop does). False,
    // drawing nothing, when there is no such page.
    bool print_page(int n, print::Printer& printer) const;

    // Told of every change (the view redraws).
    void set_listener(Listener listener) { listener_ = std::move(listener); }

private:
    struct Snapshot {
        Document doc;
        std::size_t sel_start;
        std::size_t sel_length;
    };
    void remember();
    void changed(Change c) const;
    void document_changed();
    void replace_selection(const std::string& text, const CharFormat* format);
    std::size_t match_at(const std::string& text, std::size_t from, const std::string& what,
                         FindOptions options) const;
    bool is_match(const std::string& text, std::size_t at, const std::string& what,
                  FindOptions options) const;

    Document doc_;
    int zoom_ = 100;
    bool read_only_ = false;
    bool modified_ = false;
    std::size_t sel_start_ = 0;
    std::size_t sel_length_ = 0;
    std::vector<Snapshot> undo_;
    std::shared_ptr<const print::FontMetrics> metrics_;
    int dpi_ = 1440;
    mutable std::unique_ptr<Layout> layout_;
    Listener listener_;
};

// Find Next of the find dialog: finds, or tells the user that the text is not
// there (through the dialog service) and leaves the selection.
bool find_next(TextControl& control, const std::string& what, FindOptions options = {});

}  // namespace tessaly::richtext
