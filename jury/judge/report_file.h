// The report page's file: checked before the judging starts, so that a report that could
// not be written is known before the runs, and written so that a failed write keeps the
// page that was there.
#pragma once

#include <filesystem>
#include <string>

namespace dak::jury {

// Throws std::runtime_error ("cannot write the report FILE: why") when no page could be
// written to `file`. Leaves an existing file as it is and no new file behind.
void checkReportWritable(const std::filesystem::path& file);

// Writes `page` into a new file beside `file`, then renames it over `file`. Throws
// std::runtime_error when it cannot.
void writeReport(const std::filesystem::path& file, const std::string& page);

}  // namespace dak::jury
