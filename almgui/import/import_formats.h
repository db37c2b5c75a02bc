#pragma once
// The import formats of the Import menu, one row per format code: its kind,
// the name its refusal message uses, the lines before its header, the header
// it is recognised by, its help topic and its parser. The header check, the
// import run, the file choice's Help button and the menu all read this table;
// a new format is one row.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "almgui/import/csv_source.h"
#include "platform/runtime/numbers.h"

namespace tessaly::alm::import {

using rt::Integer;

enum class ImportKind { Investments, BusinessLoans };

// The Part 1 screens that take imported rows; the value is the index of the
// Part's import_pending flag.
enum class ImportPart { P1A = 1, P1B = 2, P1C = 3, P1D = 4, P1G = 5, P1H = 6 };

// "1A" .. "1H".
std::string_view part_label(ImportPart part);
// "Part1A_update_status.dat" ..
std::string update_status_file(ImportPart part);

// Where a parse puts each record as soon as its row is read: the index of
// the Part (in Part order) and the record line without its line end. The
// import run writes it straight into the Part's staging file, so no file's
// records are ever held whole.
using RecordSink = std::function<void(std::size_t part, const std::string& record)>;

// What a parse hands back: per Part of its kind, in Part order, the records
// of that Part's staging file, each one line without its line end (empty
// when a sink took them). A row that cannot be read ends the parse:
// failed_line (1-based line of the CSV file) and failure say where and why,
// and the import keeps the earlier files; records a sink already took are
// then the sink's to drop.
struct ParseOutcome {
    std::vector<std::vector<std::string>> records;
    int failed_line = 0;
    std::string failure;
    bool failed() const { return failed_line != 0; }
};

// A parser reads the CSV file's lines, header and leading lines included,
// and nothing else from disk. Without a sink the records stay in the outcome.
using Parser = ParseOutcome (*)(CsvLines& lines, const RecordSink& sink);

// A row a parser cannot read; the text says why ("the maturity date
// 40000/1/2031 is out of range").
class RowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The frame of every parser: the rows after the first `skip` lines, each
// handed to `row` with the outcome to add its record to; once the row is
// read its records go to `sink` (when there is one). `row` returns false
// to end the reading there (a format's stop rule). A row that throws RowError
// or rt::RuntimeError ends the parse as failed at its line, with no records.
// A file that ends within its leading lines has no rows.
using RowReader = std::function<bool(const std::string& line, ParseOutcome& outcome)>;
ParseOutcome parse_rows(CsvLines& lines, int skip, size_t part_count, const RowReader& row,
                        const RecordSink& sink = {});
ParseOutcome parse_rows(const std::vector<std::string>& lines, int skip, size_t part_count, const RowReader& row);

struct ImportKindInfo {
    ImportKind kind;
    const char* copy_name;                  // the chosen file's copy in the scenario
    std::vector<const char*> staging_files; // in Part order
    const char* status_file;                // one "1"/"0" line per Part
    std::vector<ImportPart> parts;          // in Part order
    const char* reminder_opening;
    const char* nothing_imported;
    const char* refusal_word;               // the header refusal's last words
};

const ImportKindInfo& kind_info(ImportKind kind);

struct ImportFormat {
    Integer code;
    const char* menu_item;
    const char* format_name;  // as the header refusal names it
    ImportKind kind;
    int lines_before_header;
    // The format's header line, its first 100 characters as stored.
    const char* expected_header;
    int help_topic;
    Parser parser;  // nullptr while the format's parser is not built
};

// Every format, by rising code (10 is not used).
const std::vector<ImportFormat>& import_formats();
// The row of a code; nullptr for a code no menu item carries.
const ImportFormat* import_format(Integer code);

// The Help topic of the file choice for a code: the row's, 10 for any other.
int import_help_topic(Integer code);
inline constexpr int default_import_help_topic = 10;

}  // namespace tessaly::alm::import
