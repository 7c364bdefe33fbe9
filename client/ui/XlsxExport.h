// Internal: the export buttons of the list windows. A table is saved, with the
// texts shown on screen, into a new .xlsx workbook in the current directory,
// named after the current time and the table, and opened with the desktop's
// program for that file type; a desktop without one gets a box that says where
// the file was saved.
#pragma once

#include <string>

class GtTableWidget;
class CusTableView;
class QString;

namespace Util {

// File name of an export made now: "yyyy-MM-dd-hh_mm_ss_zzz_<tableName>.xlsx".
QString XlsxExportFileName(const std::string& tableName);

// Both return true when the workbook was written.
// A failed save is logged and shown to the user; no missing file is opened.
bool ExportTableToXlsx(const std::string& tableName, GtTableWidget* table);
bool ExportStdTableToXlsx(const std::string& tableName, CusTableView* view);

}  // namespace Util
