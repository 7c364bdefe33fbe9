/*
 * Copies a table's headers, column alignments and cell texts into a snapshot, writes it to a
 * workbook and opens the file. The two exports differ in the small functions they give
 * TakeSnapshot for reading their table; SaveAndOpen then does the same for both. The writer gets
 * copied texts and needs neither widget nor model.
 */
#include "client/ui/XlsxExport.h"

#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QStandardItemModel>

#include "client/settings/XlsxTableWriter.h"
#include "client/ui/CusTableView.h"
#include "client/ui/DesktopOpen.h"
#include "client/ui/GtTableWidget.h"
#include "framework/log/CLogger.h"

namespace {

// The texts shown on screen, read once before writing.
template <class HeaderText, class CellText, class Alignment>
XlsxTableSnapshot TakeSnapshot(int columns, int rows, HeaderText header, CellText cell, Alignment alignment)
{
    XlsxTableSnapshot snapshot;
    for (int c = 0; c < columns; ++c) {
        snapshot.headers << header(c);
        snapshot.alignments.push_back(alignment(c));
    }
    snapshot.rows.reserve(rows);
    // Each row is read from column 0 onwards, and ExportTableToXlsx depends on it: its cell
    // function has the row made when asked for column 0. Another order could export blank cells.
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << cell(r, c);
        snapshot.rows.push_back(row);
    }
    return snapshot;
}

bool SaveAndOpen(const std::string& tableName, const XlsxTableSnapshot& table, QWidget* owner)
{
    const QString name = QString::fromStdString(tableName);
    // Taken once and used for writing, logging and opening, because a second call would carry a
    // later time and name a different file.
    const QString fileName = Util::XlsxExportFileName(tableName);
    QString error;
    if (!XlsxTableWriter::Write(fileName, name, table, &error)) {
        FWLOG(E_ERROR, "export to %s failed: %s", QDir::current().absoluteFilePath(fileName).toUtf8().constData(),
              error.toUtf8().constData());
        // Shown without blocking the window; the box deletes itself.
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("导出失败"),
                                    QStringLiteral("文件保存失败：%1\n%2").arg(fileName, error),
                                    QMessageBox::Ok, owner ? owner->window() : nullptr);
        // The message contains the table's name and the error text; plain text keeps any markup
        // characters in them from being interpreted.
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return false;
    }
    // The path is made absolute because a program started by the desktop need not share this
    // process's current directory.
    Util::OpenOrShowWhere(owner ? owner->window() : nullptr, QDir::current().absoluteFilePath(fileName),
                          QStringLiteral("文件已保存"));
    // True stands for the written file alone; the outcome of opening it is not reported.
    return true;
}

}  // namespace

namespace Util {

QString XlsxExportFileName(const std::string& tableName)
{
    // The milliseconds keep two exports within one second apart: a table "Orders" saved at
    // 14:07:09.042 gets a name ending in "14_07_09_042_Orders.xlsx".
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh_mm_ss_zzz")) + QLatin1Char('_')
           + QString::fromStdString(tableName) + QStringLiteral(".xlsx");
}

bool ExportTableToXlsx(const std::string& tableName, GtTableWidget* table)
{
    if (!table)
        return false;
    // A cell that was never set has no item and is exported as an empty text.
    auto text = [](const QTableWidgetItem* item) { return item ? item->text() : QString(); };
    const XlsxTableSnapshot snapshot = TakeSnapshot(
        table->columnCount(), table->rowCount(),
        [&](int c) { return text(table->horizontalHeaderItem(c)); },
        [&](int r, int c) {
            // A row filled from a record set is made when first asked for.
            if (c == 0)
                table->KeyItem(r);
            return text(table->item(r, c));
        },
        [&](int c) { return table->ColumnAlignment(c); });
    return SaveAndOpen(tableName, snapshot, table);
}

bool ExportStdTableToXlsx(const std::string& tableName, CusTableView* view)
{
    if (!view)
        return false;
    // Read through Qt's own interfaces, so this export links none of the view's code.
    auto* model = qobject_cast<QStandardItemModel*>(view->model());
    auto text = [](const QStandardItem* item) { return item ? item->text() : QString(); };
    // A view without a model, or with one of another class, counts 0 columns and 0 rows: none of
    // the functions below runs, so the null model is not dereferenced, and a table without content
    // is written.
    const XlsxTableSnapshot snapshot = TakeSnapshot(
        model ? model->columnCount() : 0, model ? model->rowCount() : 0,
        [&](int c) { return text(model->horizontalHeaderItem(c)); },
        [&](int r, int c) { return text(model->item(r, c)); },
        [&](int c) { return view->ColumnAlignment(c); });
    return SaveAndOpen(tableName, snapshot, view);
}

}  // namespace Util
