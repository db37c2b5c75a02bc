#pragma once
// Ostrina's reading of report markup for its report viewer: the viewer's
// converter with the key-ratio tables. A layout letter takes no count (each
// layout fixes its line width), X and K set nothing, the size text of a pitch
// is the RTF size itself, and shaded blocks are not left out: a report of
// the key-ratio engine is shown line for line.
//
// Every line is converted, the last one included, as the typesetter prints
// it: the view, its Print and its PDF keep the report's closing line.
#include <string_view>

#include "common/report_rtf.h"

namespace tessaly::key {

// The tables of the key-ratio viewer: layouts A E G J O P Q V W Y Z.
const common::RtfTables& key_rtf_tables();

class KeyReportRtfConverter : public common::ReportRtfConverter {
public:
    explicit KeyReportRtfConverter(richtext::TextControl& page)
        : common::ReportRtfConverter(page, key_rtf_tables()) {}

    void rtf_convert_lines(common::ReportLines& report) override { rtf_convert_lines_kr(report); }
    void rtf_apply_code(std::string_view code, std::string_view rest, float column_count) override;

    void rtf_convert_lines_kr(common::ReportLines& report);
    void rtf_apply_code_kr(std::string_view code, std::string_view rest);
    // The split at the first backslash: one code character, no count.
    common::SplitLine rtf_split_line_kr(std::string_view line);
    // The characters per line at that pitch; the size text unchanged.
    void rtf_set_pitch_kr(float cpi, const std::string& size_text) { rtf_set_pitch(cpi, size_text); }

private:
    void centre_kr(std::string_view rest);
    void right_kr(std::string_view rest);
    void dash_kr();
    void pad_kr(long count);
};

}  // namespace tessaly::key
