#pragma once
// The commands of tessaly-bench beside its table (main.cpp): the inputs every
// job reads, and the jobs that need Qt (bench-job runs the others).
#include <filesystem>
#include <string>

namespace tessaly::bench {

// Writes the program folder, the reports and the CSV files of the table into
// `out`, from the fixtures of the source tree `source`.
int make_inputs(const std::filesystem::path& source, const std::filesystem::path& out);

int job_typeset_pdf(const std::filesystem::path& program, const std::filesystem::path& report,
                    const std::filesystem::path& pdf_file);
int job_qtextedit(const std::filesystem::path& text_file, bool layout);
int job_code_line(const std::filesystem::path& program, const std::filesystem::path& report);
int job_map_time(const std::string& name, const std::filesystem::path& folder, char** command);

}  // namespace tessaly::bench
