#pragma once
// Sequential text files as the old runtime wrote and read them, byte for byte:
// Print # with its 14-column print zones, Write #, Input # value by value,
// Line Input #, Input$(n) and EOF. Texts are single-byte (Windows-1252) strings
// and pass through unchanged; every line ends with CR LF.
//
// A writer never touches the target until it is closed: it writes a temporary
// file in the same folder and renames it over the target in close(). A writer
// that is destroyed unclosed, or whose write failed, leaves the old file as it
// was and removes its temporary.
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/files.h"
#include "platform/runtime/numbers.h"

namespace tessaly::rt {

enum class OpenMode {
    Output,  // a new file; the old one is replaced on close
    Append,  // the old content (if any) followed by what is written
};

class TextWriter {
public:
    // Opens `path` for writing. Throws RuntimeError 76 when the folder does not
    // exist, 75 when the path is a folder or the temporary cannot be made, 70 when
    // the target is read-only or the folder not writable, 55 when another writer
    // of this program has the same file open.
    explicit TextWriter(const std::string& path, OpenMode mode = OpenMode::Output,
                        Durability durability = Durability::Synced);
    ~TextWriter();  // discards unless closed
    TextWriter(TextWriter&& other) noexcept;
    TextWriter& operator=(TextWriter&& other) noexcept;
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // ---- Print # -------------------------------------------------------------
    // Each call is one item of a print list followed by ";" (nothing between
    // items). A number goes in its print form (" 5 ", "-.5 "), a text as it is.
    TextWriter& print(std::string_view text);
    TextWriter& print(const char* text) { return print(std::string_view(text)); }
    TextWriter& print(const std::string& text) { return print(std::string_view(text)); }
    TextWriter& print(Integer value);
    TextWriter& print(Long value);
    TextWriter& print(std::int64_t value);
    TextWriter& print(Single value);
    TextWriter& print(double value);
    // A flag or a single character has no print form of its own here: say
    // whether it goes as a number or as a text.
    TextWriter& print(bool) = delete;
    TextWriter& print(char) = delete;
    // The "," of a print list: blanks up to the first column of the next
    // 14-column zone (columns 1, 15, 29, ...); always at least one blank.
    TextWriter& zone();
    // Spc(n): n blanks. Tab(n): blanks up to column n (1-based) of the line, or a
    // new line first when the line is already past it.
    TextWriter& spc(int n);
    TextWriter& tab(int column);
    // Ends the line (CR LF): a print list without a trailing ";".
    TextWriter& end_line();
    // Print #f, text: the text and CR LF.
    TextWriter& write_line(std::string_view text = {});
    // The column (1-based) where the next item would start on the current line.
    int column() const;

    // ---- Write # -------------------------------------------------------------
    // Items separated by commas: texts in double quotes, numbers without sign
    // blank or trailing blank (the Str$ digits), Booleans as #TRUE#/#FALSE#.
    TextWriter& write_field(std::string_view text);
    TextWriter& write_field(const char* text) { return write_field(std::string_view(text)); }
    TextWriter& write_field(const std::string& text) { return write_field(std::string_view(text)); }
    TextWriter& write_field(double value);
    TextWriter& write_field(Single value);
    TextWriter& write_field(Long value);
    TextWriter& write_field(Integer value);
    TextWriter& write_field_bool(bool value);
    // Ends a Write # record with CR LF.
    TextWriter& end_record();

    // Raw bytes, no zone bookkeeping beyond counting columns.
    TextWriter& write_bytes(std::string_view bytes);

    // Flushes, syncs and puts the file in place. Throws the first write error
    // (61 disk full, 57 device I/O, or what the rename gave: 70, 75); the target
    // is then unchanged and the temporary removed. Closing twice is a no-op.
    void close();
    // Drops everything written; the target stays as it was.
    void discard();

    bool is_open() const;
    // True after a write failed: nothing more is written and close() throws.
    bool failed() const;
    const std::string& path() const;

private:
    friend class SaveUnit;
    // close() in two steps (save_unit.h): the temporary flushed, synced and
    // closed, then renamed over the target. With `defer_sync` the sync is
    // left to the unit's sync phase: it fsyncs pending_sync_fd() (-1: none
    // is due) with the unit's other files and hands the result to
    // finish_sync(), which closes the temporary or throws its error.
    void prepare_close(bool defer_sync = false);
    int pending_sync_fd() const;
    void finish_sync(int sync_errno);
    // Returns the path of the file put in place, as found on the disk. The
    // file is renamed into place, never traded (atomic_file.h).
    std::string publish_close(bool sync_folder_after);
    // The temporary and the target of a writer between the two steps.
    const std::string& temporary_path() const;
    const std::string& target_path() const;

    struct State;
    std::unique_ptr<State> state_;
};

// Writes `bytes` as the whole content of `path` through a TextWriter (temporary,
// then rename). Same errors as TextWriter and close().
void write_whole_file(const std::string& path, std::string_view bytes, Durability durability = Durability::Synced);

// Adds `bytes` at the end of `path` (made when missing) without rewriting what
// is there: for logs, which only grow. Not synced: a log records progress, and
// a last line lost to a power cut harms no data. Throws 76 when the folder is
// missing, 75 for a folder, 70 when it cannot be written, 55 while a writer of
// this program has it open, 61/57 when the write fails. Counts as one write
// for the test seam.
void append_to_file(const std::string& path, std::string_view bytes);

// Test seam: the nth low-level write from now on (1 = the next one), counted over
// all writers and copies, fails as a full disk would (error 61). Each print
// item, field and line end is one write, so is the old content taken over in
// Append mode and each 64 KiB block of a copy. 0 turns it off.
void fail_nth_write_for_tests(int n);
// Test seam: the nth sync from now on (1 = the next one; of a file or a folder,
// in the order syncs_so_far() counts them) fails as a failed write-back does
// (EIO). 0 turns it off.
void fail_nth_sync_for_tests(int n);
// Test seam for kills: counts every file that a writer or copy is about to put
// in place (just before the rename) and every file removed; the nth calls
// `end`, in which a test that has forked ends the child (_exit) as a kill
// would: no rollback, no destructor, the writer's temporary left behind.
// These are all the moments at which a folder's state can change. An empty
// `end` turns it off.
void end_at_nth_replace_for_tests(int n, std::function<void()> end);
// The low-level writes counted so far, for tests that aim the failure at a
// given file of a save.
std::int64_t writes_counted_for_tests();

// How many syncs (of a file or of a folder) the writers and copies have asked
// the disk for since the program started: each one is a wait on the disk, so
// tests hold the count of an operation down.
long syncs_so_far();

class TextReader {
public:
    // Opens `path` for input and reads it whole. Throws 53 when there is no such
    // file, 76 when its folder does not exist, 75 when it is a folder, 70 when it
    // cannot be read, 55 while a writer of this program has it open.
    explicit TextReader(const std::string& path);
    // A reader over bytes already in memory (tests, files read some other way).
    static TextReader from_bytes(std::string bytes, std::string name = {});

    // EOF: true when nothing is left. As in the old runtime, a Ctrl-Z byte (26)
    // ends the file for sequential input.
    bool eof() const;

    // ---- Input # ---------------------------------------------------------------
    // One item each. Leading blanks and tabs are skipped (numbers skip line ends
    // too). A number ends at a blank, comma or line end; its text is read as Val
    // reads it, so a field that is not a number gives 0 (the old runtime did not
    // stop on it). A text is either quoted ("..." - the quotes dropped, commas kept)
    // or ends at a comma or line end, trailing blanks dropped. After the item the
    // reader skips blanks and one comma or one line end. Nothing left -> 62.
    double input_double();
    Single input_single();            // rounded to Single; beyond its range -> 6
    Long input_long();                // CLng of the value: half to even, range -> 6
    Integer input_integer();          // CInt of the value: half to even, range -> 6
    bool input_bool();                // #TRUE#/#FALSE#, or a number (non-zero = true)
    std::string input_string();
    // Like input_double, but a field that is not wholly a number throws 13 (Type
    // mismatch) - for readers that must refuse a malformed file.
    double input_number_strict();

    // ---- Strict input ----------------------------------------------------------
    // The one reading rule of every data file whose layout is known: a field
    // that is not what the layout says is an error naming the file and the
    // line, never a zero. Each throws RuntimeError with the file's name, the
    // line and the value (cut by quote_for_message) in its detail:
    //   13  the field is not wholly a number (letters, a quoted text, a NUL,
    //       "#TRUE#"), or a whole-number field holds a fraction;
    //    6  the value does not fit the field's type;
    //   62  the file ends before the field.
    // With `Span::Line` the field must be on the current line (a record of
    // one line: a line end before it is a record cut short, 13); with
    // `Span::Lines` line ends before it are skipped as Input # does. After the
    // field, blanks and one comma are skipped; a line end only with
    // `Span::Lines`.
    enum class Span { Line, Lines };
    std::string number_field_strict(Span span = Span::Lines);
    double double_strict(Span span = Span::Lines);
    // `as_written`, when given, receives the field's text as the file holds it.
    Single single_strict(Span span = Span::Lines, std::string* as_written = nullptr);
    Long long_strict(Span span = Span::Lines);
    Integer integer_strict(Span span = Span::Lines);
    // Input$(n) within one line: a line end among the n bytes is a record
    // cut short (13), fewer bytes left 62.
    std::string chars_strict(std::int64_t n);
    // The end of a one-line record: only blanks and tabs may be left on the
    // line; its line end (or the end of the file) is taken. Anything else
    // is a record longer than its layout (13).
    void end_of_line_strict();
    // A file that must end here: only blanks and line ends may follow (13).
    void end_of_file_strict();
    // The error of a field that breaks the layout, as the strict readers throw it:
    // "<file>, line <n>: <what>".
    [[noreturn]] void refuse(int number, const std::string& what) const;
    // The line (1-based) of the next byte to read.
    int line_number() const;

    // Line Input #: the rest of the line without its end (CR LF, LF or a lone CR).
    // Nothing left -> 62.
    std::string line_input();
    // Input$(n, #f): exactly n bytes, line ends included. Fewer left -> 62.
    std::string input_chars(std::int64_t n);
    // Everything not read yet.
    std::string rest();

    // LOF and Loc-like helpers: size of the content and bytes read so far.
    std::int64_t length() const;
    std::int64_t position() const;
    const std::string& name() const;

private:
    TextReader() = default;
    std::string raw_field(bool numeric);
    void skip_delimiter();
    void need_more() const;

    std::string bytes_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;  // first byte not part of the file (Ctrl-Z or size)
    std::string name_;
};

// Line Input # over a file read a piece at a time, for files read once from
// start to end that may be long (a report of thousands of pages): only the
// piece being read is held in memory. eof() and line_input() behave as
// TextReader's; opening throws as TextReader does, a failed read 57.
class LineReader {
public:
    explicit LineReader(const std::string& path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool eof();
    std::string line_input();
    // The same, into `line` (its room kept for the next line).
    void line_input(std::string& line);
    const std::string& name() const { return name_; }

private:
    // Reads the next piece after what is left unread; false at the end.
    bool fill();

    int fd_ = -1;
    std::string buffer_;
    std::size_t pos_ = 0;
    bool ended_ = false;  // nothing more to read: end of file or Ctrl-Z
    std::string name_;
};

// The bytes of a file a piece at a time, as they are (no Ctrl-Z end), for a
// long file read once from start to end: a reader that takes it in pieces
// never holds it whole. Opening throws as TextReader does, a failed read 57.
class ByteReader {
public:
    explicit ByteReader(const std::string& path);
    ~ByteReader();
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    // Up to `room` bytes into `into`; 0 at the end of the file.
    std::size_t read(char* into, std::size_t room);
    // The file's size when it was opened.
    std::size_t size() const { return size_; }
    const std::string& name() const { return name_; }

private:
    int fd_ = -1;
    std::size_t size_ = 0;
    std::string name_;
};

// The whole content of a file, bytes as they are. Errors as TextReader.
std::string read_whole_file(const std::string& path);

}  // namespace tessaly::rt
