#pragma once
// Holdings files of a few rows, written through the one record description,
// each row naming only the fields its test is about.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "almgui/holdings/holdings_file.h"
#include "platform/runtime/textfile.h"

namespace tessaly::alm::test_rig {

// A record's fields by name; the fields not named are blank texts and zeros.
using HoldingsRow = std::map<std::string, std::string>;

inline HoldingsRow with(HoldingsRow row, const HoldingsRow& changes) {
    for (const auto& [k, v] : changes) row[k] = v;
    return row;
}

// The file of these rows (validity 0, the row count, one record per row).
inline void write_holdings_rows(const std::filesystem::path& path, const HoldingsLayout& layout,
                                const std::vector<HoldingsRow>& rows) {
    rt::TextWriter out(path.string());
    write_holdings_head(out, false, static_cast<int>(rows.size()));
    for (const HoldingsRow& row : rows) {
        HoldingsRecord rec;
        for (const HoldingsField& f : layout) {
            HoldingsItem item;
            auto it = row.find(f.name);
            const bool text = f.kind == HoldingsField::Kind::Chars;
            const std::string value = it != row.end() ? it->second : text ? "" : "0";
            if (text || f.kind == HoldingsField::Kind::ValueText) item.text = value;
            if (!text) item.number = std::stod(value);
            rec.items.push_back(item);
        }
        write_holdings_record(out, layout, rec);
    }
    out.close();
}

}  // namespace tessaly::alm::test_rig
