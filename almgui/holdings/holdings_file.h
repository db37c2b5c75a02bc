#pragma once
// The holdings data files of Parts 1A-1H and 2 (frbonds.dat, frmbs.dat,
// vrmbs.dat, borrow.dat, ...) and their print copies share one plan:
//
//   line 1  validity: "0" = records follow; "1" = the grid was kept whole
//           in the screen's sheet file and no records follow; any other
//           value is a damaged file
//   line 2  the row count in print form (" 12 ")
//   then one record line per grid row, in grid order.
//
// A record is a list of fields, each followed by one blank: fixed-width texts
// first (cut or padded on the right), then numbers in the print form or
// value texts as the grid gives them; the line ends after the blank of the
// last field. A reader takes the texts by position and the numbers value by
// value. A layout below says which fields a file's record holds, so the
// screens' loaders, the writers, the statement rebuilds and the cross-Part
// checks read and write one description.
#include <string>
#include <vector>

#include "almgui/core/program_state.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm {

struct HoldingsField {
    enum class Kind {
        Chars,      // fixed text of `width` characters
        Integer,    // 16-bit whole number
        Long,       // 32-bit whole number
        Single,     // single precision (at most 7 digits)
        Double,     // double precision (at most 15 digits)
        ValueText,  // a number cell's value text, written unchanged; read as Single
    };
    std::string name;
    Kind kind = Kind::Long;
    int width = 0;  // Chars
    // A ValueText that stands for a 16-bit whole number (a list item, a
    // basis code): the reader refuses a fraction or a value beyond it.
    bool whole_text = false;
};
using HoldingsLayout = std::vector<HoldingsField>;

// The fields a layout is written in, one maker a kind; every holdings file's
// layout is spelt with them.
namespace layout_fields {
inline HoldingsField chars(const char* name, int width) { return {name, HoldingsField::Kind::Chars, width}; }
inline HoldingsField integer(const char* name) { return {name, HoldingsField::Kind::Integer, 0}; }
inline HoldingsField whole(const char* name) { return {name, HoldingsField::Kind::Long, 0}; }
inline HoldingsField single(const char* name) { return {name, HoldingsField::Kind::Single, 0}; }
inline HoldingsField dbl(const char* name) { return {name, HoldingsField::Kind::Double, 0}; }
inline HoldingsField value_text(const char* name) { return {name, HoldingsField::Kind::ValueText, 0}; }
inline HoldingsField whole_text(const char* name) { return {name, HoldingsField::Kind::ValueText, 0, true}; }
}  // namespace layout_fields

// One record's items in layout order: the text of a Chars or ValueText item,
// the number of the others (a ValueText item read back holds its number too).
struct HoldingsItem {
    std::string text;
    double number = 0;
};
struct HoldingsRecord {
    std::vector<HoldingsItem> items;
};

struct HoldingsHead {
    Integer validity = 0;
    Integer row_count = 0;
};

// The first two lines, each holding its one number. Throws rt::RuntimeError
// naming the file and line (rt::TextReader's strict rule): 62 when the file
// ends early, 13 when a line is not one whole number, the validity is not 0
// or 1, or the row count lies outside 0..max_rows, 6 beyond a 16-bit value.
HoldingsHead read_holdings_head(rt::TextReader& in, int max_rows);
// "0" (records follow) or "1" (the draft marker), then the row count.
void write_holdings_head(rt::TextWriter& out, bool draft, int rows);

// A file of a Part's own records (its validity, row count and records):
// the head, then, when the validity line is 0, `read(in, row)` for rows 1
// to the row count. Throws as read_holdings_head and `read` do.
template <class File, class Read>
File read_holdings_file_of(rt::TextReader& in, int max_rows, Read read) {
    File f;
    const HoldingsHead head = read_holdings_head(in, max_rows);
    f.validity = head.validity;
    f.row_count = head.row_count;
    if (f.validity != 0) return f;
    f.records.reserve(static_cast<size_t>(f.row_count));
    for (int r = 1; r <= f.row_count; ++r) f.records.push_back(read(in, r));
    return f;
}

// The head and, when the validity line is 0, row count records of `layout`,
// each record one line of exactly the layout's fields (a ValueText item
// keeps its text as stored, so the record is written back the same).
// Throws rt::RuntimeError naming the file and line: 62 when the file ends
// early, 13 for a row count outside 0..max_rows or a record that is not its
// layout (letters in a number, a short or long line), 6 when a number does
// not fit its field.
struct HoldingsFile {
    HoldingsHead head;
    std::vector<HoldingsRecord> records;  // empty when validity is not 0
};
HoldingsFile read_holdings_file(rt::TextReader& in, const HoldingsLayout& layout, int max_rows);
HoldingsRecord read_holdings_record(rt::TextReader& in, const HoldingsLayout& layout);
// One record line. A record that does not hold one item per field of the
// layout is a programming error (std::logic_error).
void write_holdings_record(rt::TextWriter& out, const HoldingsLayout& layout, const HoldingsRecord& record);

// The position of the field `name` in `layout` (std::out_of_range when none).
size_t holdings_field(const HoldingsLayout& layout, const std::string& name);

// A record's items by their field names.
struct HoldingsFields {
    const HoldingsLayout& layout;
    const HoldingsRecord& record;
    const HoldingsItem& item(const std::string& name) const { return record.items.at(holdings_field(layout, name)); }
    const std::string& text(const std::string& name) const { return item(name).text; }
    double number(const std::string& name) const { return item(name).number; }
    Integer integer(const std::string& name) const { return static_cast<Integer>(number(name)); }
    Single single(const std::string& name) const { return static_cast<Single>(number(name)); }
};

// The records of the MBS and borrowed-funds files. The print copy of Part 1B
// writes its CPR and average life in double precision.
// The bond files of Parts 1A and 1C; a record of a step or capped bond is
// followed by its schedule lines.
const HoldingsLayout& frbonds_layout();
const HoldingsLayout& frbonds_print_layout();
const HoldingsLayout& vrbonds_layout();
const HoldingsLayout& frmbs_layout();
const HoldingsLayout& frmbs_print_layout();
const HoldingsLayout& vrmbs_layout();
const HoldingsLayout& borrow_layout();

}  // namespace tessaly::alm
