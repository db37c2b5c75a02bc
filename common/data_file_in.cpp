/*
 * Routes a read to the data location's folder, or to the file's own folder when it names one.
 */
#include "common/data_file_in.h"

#include "common/data_files.h"
#include "platform/runtime/files.h"

namespace tessaly::common {

rt::TextReader open_data_file(const DataFileIn& file) {
    if (file.folder.empty()) return open_data_file_in(file.name);
    return rt::TextReader(rt::resolve(file.folder, rt::checked_data_name(file.name)));
}

}  // namespace tessaly::common
