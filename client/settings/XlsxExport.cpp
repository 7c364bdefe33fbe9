/*
 * Exports a table on screen to a workbook in the current directory and opens it with the desktop's
 * program for such files. Both export functions first copy headers, alignments and cell texts into
 * a snapshot, then share SaveAndOpen, which names the file, writes it and reports a failure. Since
 * the widget is read in full before writing starts, the writer needs no access to it.
 */
#include "client/settings/XlsxExport.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QUrl>

#include "client/settings/SettingsLog.h"
#include "client/settings/XlsxTableWriter.h"
#include "client/ui/CusTableView.h"
#include "client/ui/GtTableWidget.h"

namespace {

bool SaveAndOpen(const std::string& tableName, const XlsxTableSnapshot& table, QWidget* owner)
{
    const QString name = QString::fromStdString(tableName);
    // Taken once and reused for writing, the message and opening: the name holds the current time,
    // so a second call would give another file.
    const QString fileName = Util::XlsxExportFileName(tableName);
    QString error;
    if (!XlsxTableWriter::Write(fileName, name, table, &error)) {
        SettingsLog::Error(__func__, __LINE__, "export to %s failed: %s",
                           QDir::current().absoluteFilePath(fileName).toUtf8().constData(),
                           error.toUtf8().constData());
        // Shown without blocking the window; the box deletes itself.
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("导出失败"),
                                    QStringLiteral("文件保存失败：%1\n%2").arg(fileName, error),
                                    QMessageBox::Ok, owner ? owner->window() : nullptr);
        // Keeps Qt from reading a table name or error text that looks like markup as rich text.
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Returns at once, which is why the box lives on the heap instead of the stack.
        box->open();
        return false;
    }
    // The result of opening is not looked at: true means the file was written, even if no program
    // shows it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::currentPath() + QLatin1Char('/') + fileName));
    return true;
}

}  // namespace

namespace Util {

QString XlsxExportFileName(const std::string& tableName)
{
    // The milliseconds keep repeated exports of one table apart. The table name goes in unchanged,
    // so it must be usable in a file name.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh_mm_ss_zzz")) + QLatin1Char('_')
           + QString::fromStdString(tableName) + QStringLiteral(".xlsx");
}

bool ExportTableToXlsx(const std::string& tableName, GtTableWidget* table)
{
    if (!table)
        return false;
    XlsxTableSnapshot snapshot;
    const int columns = table->columnCount();
    const int rows = table->rowCount();
    // Columns are read by logical index, so hidden ones are exported too and dragged ones keep
    // their original place.
    for (int c = 0; c < columns; ++c) {
        const QTableWidgetItem* header = table->horizontalHeaderItem(c);
        snapshot.headers << (header ? header->text() : QString());
        snapshot.alignments.push_back(table->ColumnAlignment(c));
    }
    snapshot.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            // A cell without an item still adds an empty text; skipping it would shift the later
            // cells of the row to the left.
            row << (item ? item->text() : QString());
        }
        snapshot.rows.push_back(row);
    }
    return SaveAndOpen(tableName, snapshot, table);
}

bool ExportStdTableToXlsx(const std::string& tableName, CusTableView* view)
{
    if (!view)
        return false;
    // Read through Qt's own interfaces, so this export links none of the view's code.
    auto* model = qobject_cast<QStandardItemModel*>(view->model());
    XlsxTableSnapshot snapshot;
    // With no model, or one of another type, both counts are 0, so the loops never touch the null
    // pointer and a sheet without cells is written.
    const int columns = model ? model->columnCount() : 0;
    const int rows = model ? model->rowCount() : 0;
    for (int c = 0; c < columns; ++c) {
        const QStandardItem* header = model->horizontalHeaderItem(c);
        snapshot.headers << (header ? header->text() : QString());
        // Alignment comes from the view, not from the model's items. No widths are filled in, so
        // the writer uses its default for each column.
        snapshot.alignments.push_back(view->ColumnAlignment(c));
    }
    snapshot.rows.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            const QStandardItem* item = model->item(r, c);
            row << (item ? item->text() : QString());
        }
        snapshot.rows.push_back(row);
    }
    return SaveAndOpen(tableName, snapshot, view);
}

}  // namespace Util
