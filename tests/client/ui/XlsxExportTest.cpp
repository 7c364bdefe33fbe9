/*
 * Runs the spreadsheet export against real tables and reads the written workbook back. The fixture
 * makes a temporary directory the current one, because the export writes there, and takes over the
 * opening of file URLs, so no desktop program starts. A test fills a table, exports it, then
 * inspects the file through XlsxProbe and, where it matters, the recorded URLs or the box on
 * screen. The reading helper expects exactly one workbook in the directory, so a test that exports
 * twice removes the first file in between.
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QLabel>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include "tests/client/settings/CommaNumericLocale.h"
#include "tests/client/settings/HelpersGuiApp.h"
#include "XlsxProbe.h"
#include "client/settings/XlsxTableWriter.h"
#include "client/ui/CusTableView.h"
#include "client/ui/DesktopOpen.h"
#include "client/ui/GtTableWidget.h"
#include "client/ui/TemplateDialog.h"
#include "client/ui/XlsxExport.h"

// Stands in for the desktop's file handler: records what would be opened.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot by the name given in SetUp, so renaming it here means
    // renaming it there too.
    void open(const QUrl& url) { urls << url; }
};

namespace {

// The numbers are the sums of Qt's flag values: left 1, right 2 or horizontal centre 4, plus 128
// for vertical centre. The vertical flag alone is 128, which says nothing about left or right.
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;      // 129
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;    // 130
constexpr int kCentre = Qt::AlignCenter;                     // 132
constexpr int kVerticalOnly = Qt::AlignVCenter;              // no horizontal flag

// A table whose column set is filled directly, as its column file would.
template <class Table>
class ColumnTable : public Table
{
public:
    // Replaces the column set with one entry per alignment, the entry's index being its position.
    // Passing fewer alignments than the table has columns leaves the last columns without an
    // entry, which the carry-over test relies on.
    void SetAlignments(const std::vector<int>& alignments)
    {
        // The base class depends on the template parameter, so its member is found only through
        // this->.
        this->m_columns.clear();
        for (size_t i = 0; i < alignments.size(); ++i) {
            auto column = std::make_unique<ColumnInfo>();
            column->id = "c" + std::to_string(i);
            column->index = static_cast<int>(i);
            column->alignment = alignments[i];
            this->m_columns.push_back(std::move(column));
        }
    }
};

class XlsxExportTest : public GuiTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        // The previous directory is remembered first, since TearDown has to go back to it before
        // the temporary one is deleted.
        QDir::setCurrent(dir.path());
        QDesktopServices::setUrlHandler("file", &opened, "open");
    }

    void TearDown() override
    {
        // The handler points at a member of this fixture, so it is unregistered before the fixture
        // is destroyed.
        QDesktopServices::unsetUrlHandler("file");
        QDir::setCurrent(previous);
        // A box that an export left open would otherwise still be among the top-level widgets when
        // the next test searches them.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w))
                delete w;
    }

    QStringList Written() const { return QDir(dir.path()).entryList({"*.xlsx"}, QDir::Files); }

    // Reads the one workbook in the directory. It uses EXPECT because ASSERT cannot be used in a
    // function that returns a value; with no file the caller gets an empty probe whose ok is
    // false.
    XlsxProbe ReadOnly()
    {
        const QStringList files = Written();
        EXPECT_EQ(files.size(), 1);
        return files.isEmpty() ? XlsxProbe() : XlsxProbe::Read(dir.filePath(files.front()));
    }

    // Sizes the table before placing items, because setItem needs an existing row and column. A
    // null QString leaves its cell without an item, while an empty but non-null one would create
    // an item with empty text. The table owns the items.
    void Fill(GtTableWidget& table, const QStringList& headers, const std::vector<QStringList>& rows)
    {
        table.setColumnCount(headers.size());
        table.setRowCount(static_cast<int>(rows.size()));
        table.setHorizontalHeaderLabels(headers);
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                if (!rows[r][c].isNull())
                    table.setItem(static_cast<int>(r), c, new QTableWidgetItem(rows[r][c]));
    }

    QTemporaryDir dir;
    QString previous;
    OpenedUrls opened;
};

TEST_F(XlsxExportTest, WritesHeaderAndCellsAsTextWithTheListLayout)
{
    ColumnTable<GtTableWidget> table;
    Fill(table, {QString::fromUtf8("合约"), QString::fromUtf8("价格"), QString::fromUtf8("备注")},
         {{"Au(T+D)", "1,234.50", "=SUM(A1:A2)"}, {"Ag(T+D)", "12.50%", QString()}});
    table.SetAlignments({kLeft, kRight, kCentre});
    table.setColumnHidden(1, true);  // hidden columns are exported too

    ASSERT_TRUE(Util::ExportTableToXlsx("持仓", &table));

    const QStringList files = Written();
    ASSERT_EQ(files.size(), 1);
    // The digits change with the time of the export, so only their grouping is checked:
    // 4-2-2-2_2_2_3 digits, then an underscore and the table's name.
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8(
                    R"(^\d{4}-\d\d-\d\d-\d\d_\d\d_\d\d_\d{3}_持仓\.xlsx$)")).match(files.front()).hasMatch())
        << files.front().toStdString();
    // Checked straight after the export, with no event loop run in between, so the URL has to be
    // handed over before the export returns.
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.front(), QUrl::fromLocalFile(dir.filePath(files.front())));

    // On a const probe, cells["C3"] yields a default cell when the key is missing and inserts
    // nothing. That is why the frame of C3 needs the separate contains check below: hasValue would
    // be false for an absent cell as well.
    const XlsxProbe x = XlsxProbe::Read(dir.filePath(files.front()));
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.sheetName, QString::fromUtf8("持仓"));
    EXPECT_EQ(x.cells["A1"].text, QString::fromUtf8("合约"));
    EXPECT_EQ(x.cells["B1"].text, QString::fromUtf8("价格"));
    EXPECT_EQ(x.cells["A2"].text, "Au(T+D)");
    EXPECT_EQ(x.cells["B2"].text, "1,234.50");
    EXPECT_EQ(x.cells["C2"].text, "=SUM(A1:A2)");
    EXPECT_FALSE(x.cells["C2"].formula);
    EXPECT_EQ(x.cells["B3"].text, "12.50%");
    EXPECT_FALSE(x.cells["C3"].hasValue);  // a cell without an item is empty
    ASSERT_TRUE(x.cells.contains("C3"));   // ... but keeps its frame

    // Three widths for three columns, so the hidden one counts, and the loop expects it to be as
    // wide as the others.
    ASSERT_EQ(x.widths.size(), 3u);
    for (double w : x.widths)
        EXPECT_NEAR(w, 20.71, 0.01);  // 20 characters plus the format's padding

    const XlsxCellStyle header = x.cells["A1"].style;
    EXPECT_TRUE(header.bold);
    EXPECT_EQ(header.fontSize, 12);
    EXPECT_EQ(header.fontColour, "FF000000");
    // The parentheses around the list keep its commas from being taken as separators of macro
    // arguments.
    EXPECT_EQ(header.borders, (QStringList{"medium", "medium", "medium", "medium"}));
    const XlsxCellStyle data = x.cells["A2"].style;
    EXPECT_FALSE(data.bold);
    EXPECT_EQ(data.fontSize, 12);
    EXPECT_EQ(data.borders, (QStringList{"medium", "medium", "medium", "medium"}));
}

TEST_F(XlsxExportTest, ColumnAlignmentCarriesOverWhenItHasNoHorizontalFlag)
{
    ColumnTable<GtTableWidget> table;
    Fill(table, {"a", "b", "c", "d", "e"}, {{"1", "2", "3", "4", "5"}, {"6", "7", "8", "9", "0"}});
    // The fifth column has no entry in the column set: centred.
    table.SetAlignments({kVerticalOnly, kLeft, kVerticalOnly, kRight});

    ASSERT_TRUE(Util::ExportTableToXlsx("align", &table));
    XlsxProbe x = ReadOnly();
    ASSERT_TRUE(x.ok);
    // Header row: centred start, left, left carried, right, centre.
    const char* header[] = {"center", "left", "left", "right", "center"};
    const char* cols = "ABCDE";
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(x.cells[QString("%1%2").arg(cols[c]).arg(1)].style.horizontal, header[c]) << c;
    // Data: the first row starts centred; the second row's first cell carries
    // the centre of the last cell of the row before.
    for (int row = 2; row <= 3; ++row)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(x.cells[QString("%1%2").arg(cols[c]).arg(row)].style.horizontal, header[c]) << row << c;
}

TEST_F(XlsxExportTest, EmptyTablesGiveHeaderOnlyOrEmptySheet)
{
    ColumnTable<GtTableWidget> headerOnly;
    Fill(headerOnly, {"x", "y"}, {});
    ASSERT_TRUE(Util::ExportTableToXlsx("empty", &headerOnly));
    XlsxProbe x = ReadOnly();
    // The count comes before the lookups, because operator[] on this non-const map adds a missing
    // key and would change the size.
    EXPECT_EQ(x.cells.size(), 2);
    EXPECT_EQ(x.cells["B1"].text, "y");
    // Leaves the directory empty so that the next ReadOnly again finds a single file.
    QFile::remove(dir.filePath(Written().front()));

    GtTableWidget none;
    ASSERT_TRUE(Util::ExportTableToXlsx("none", &none));
    x = ReadOnly();
    // A table without columns still has to give a workbook with a readable sheet, not a missing
    // one.
    EXPECT_TRUE(x.ok);
    EXPECT_TRUE(x.cells.isEmpty());
}

TEST_F(XlsxExportTest, RefusedSheetNamesFallBackToSafeOnes)
{
    // The cases cover characters a sheet name may not hold, each turned into an underscore; a name
    // of 32 characters cut to 31; apostrophes dropped at the ends; and names with nothing left,
    // which become Sheet1.
    struct Case
    {
        const char* name;
        const char* sheet;
    } cases[] = {
        {"持仓", "持仓"},
        {"a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h"},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二", "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"},
        {"'quoted'", "quoted"},
        {"", "Sheet1"},
        {"'", "Sheet1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XlsxTableWriter::SafeSheetName(QString::fromUtf8(c.name)), QString::fromUtf8(c.sheet)) << c.name;

    ColumnTable<GtTableWidget> table;
    Fill(table, {"h"}, {{"v"}});
    // The same replacement seen through a whole export: the bracket and the colon after the 1 give
    // one underscore each, hence the two in a row.
    ASSERT_TRUE(Util::ExportTableToXlsx("deferred[1]:2", &table));
    EXPECT_EQ(ReadOnly().sheetName, "deferred_1__2");
}

// The workbook's XML writes its numbers (column widths) with "." even when
// the C library's locale writes "1234,5"; a comma there breaks the file.
TEST_F(XlsxExportTest, ColumnWidthsAreWrittenWithADecimalPointUnderACommaLocale)
{
    ColumnTable<GtTableWidget> table;
    Fill(table, {"A", "B"}, {{"1", "2"}});
    table.SetAlignments({kLeft, kRight});
    {
        // The inner block ends the locale object's life before the file is read back, so only the
        // export runs under it.
        CommaNumericLocale comma;
        if (!comma.active())
            GTEST_SKIP() << "no locale with a decimal comma installed";
        ASSERT_TRUE(Util::ExportTableToXlsx("widths", &table));
    }
    const XlsxProbe x = ReadOnly();
    ASSERT_TRUE(x.ok);
    ASSERT_EQ(x.widths.size(), 2u);
    for (double w : x.widths)
        EXPECT_NEAR(w, 20.71, 0.01);
}

TEST_F(XlsxExportTest, OverlongCellKeepsWhatTheFormatHolds)
{
    ColumnTable<GtTableWidget> table;
    // The character takes three bytes in UTF-8 but one QChar, so a limit counted in bytes would
    // cut the text too early and fail the comparison.
    const QString longText(40000, QChar(0x91D1));  // 金
    Fill(table, {"h"}, {{longText}});
    ASSERT_TRUE(Util::ExportTableToXlsx("long", &table));
    const XlsxProbe x = ReadOnly();
    EXPECT_EQ(x.cells["A2"].text, longText.left(XlsxTableWriter::kMaxCellChars));
}

TEST_F(XlsxExportTest, FailedSaveIsShownAndNothingIsOpened)
{
    ColumnTable<GtTableWidget> table;
    Fill(table, {"h"}, {{"v"}});
    // The name leads into a folder that does not exist.
    EXPECT_FALSE(Util::ExportTableToXlsx("no/such/folder", &table));
    EXPECT_TRUE(opened.urls.isEmpty());
    EXPECT_TRUE(Written().isEmpty());
    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w))
            box = b;
    ASSERT_NE(box, nullptr);
    // The box is still on screen after the export has returned, so it did not block the caller;
    // TearDown deletes it.
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().startsWith(QString::fromUtf8("文件保存失败："))) << box->text().toStdString();
}

// What a spreadsheet program shows of a stored text: "_xHHHH_" is the
// character with that code.
QString AsSpreadsheetShows(const QString& stored)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString shown;
    int at = 0;
    for (auto it = escape.globalMatch(stored); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        shown += stored.mid(at, m.capturedStart() - at);
        shown += QChar(m.captured(1).toUShort(nullptr, 16));
        at = m.capturedEnd();
    }
    return shown + stored.mid(at);
}

TEST_F(XlsxExportTest, TextsLikeTheFormatsCharacterEscapeAreShownAsTheyAre)
{
    // The third text holds two escapes that share an underscore, so both starts need escaping:
    // "_x005F_x005F_x005F_x0041_" is a stored form that is shown as the original. The texts from
    // "_x12_" on only resemble an escape: too few digits, a capital X, a letter that is no hex
    // digit, or no digits at all.
    const QStringList texts = {"_x0041_", "备注_x00e9_尾", "_x005F_x0041_", "_x005F_", "__x0041__",
                               "_x12_", "_X0041_", "_x004G_", "_x", "plain_text"};
    ColumnTable<GtTableWidget> table;
    std::vector<QStringList> rows;
    for (const QString& text : texts)
        rows.push_back({text});
    Fill(table, {"_x0048_eader"}, rows);
    ASSERT_TRUE(Util::ExportTableToXlsx("escape", &table));
    const XlsxProbe x = ReadOnly();
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.cells["A1"].text, "_x005F_x0048_eader");
    EXPECT_EQ(AsSpreadsheetShows(x.cells["A1"].text), "_x0048_eader");
    for (int i = 0; i < texts.size(); ++i) {
        // Row 1 is the header, so text 0 is in A2 and text 6, the one with the capital X, in A8.
        const QString stored = x.cells[QString("A%1").arg(i + 2)].text;
        EXPECT_EQ(AsSpreadsheetShows(stored), texts[i]) << stored.toStdString();
    }
    EXPECT_EQ(x.cells["A2"].text, "_x005F_x0041_");
    EXPECT_EQ(x.cells["A8"].text, "_X0041_");  // upper-case X is no escape
}

// A desktop without a program for .xlsx: the file is saved all the same, and
// a box says where.
TEST_F(XlsxExportTest, WhenNothingOpensTheFileABoxSaysWhereItWasSaved)
{
    ColumnTable<GtTableWidget> table;
    Fill(table, {"h"}, {{"v"}});
    Util::SetDesktopOpener([](const QString&) { return false; });
    QStringList texts;
    // Queued before the export, because the export blocks in the box's own event loop. The timer
    // fires inside that loop, collects the box's texts and accepts it; without the accept the
    // export would not return.
    QTimer::singleShot(0, [&texts] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<TemplateDialog*>(w); box && box->isVisible()) {
                for (QLabel* label : box->findChildren<QLabel*>())
                    texts << label->text();
                for (QTextEdit* edit : box->findChildren<QTextEdit*>())
                    texts << edit->toPlainText();
                box->accept();
            }
        }
    });
    EXPECT_TRUE(Util::ExportTableToXlsx("持仓", &table));
    // Put back before the first ASSERT, which could leave the test early and let the failing
    // opener reach later tests.
    Util::SetDesktopOpener(nullptr);
    ASSERT_EQ(Written().size(), 1);
    const QString where = QDir::toNativeSeparators(dir.filePath(Written().front()));
    EXPECT_TRUE(texts.join("\n").contains(QString::fromUtf8("文件已保存")));
    EXPECT_TRUE(texts.join("\n").contains(where)) << texts.join("\n").toStdString();
}

TEST_F(XlsxExportTest, ModelViewTableExportsItsModel)
{
    ColumnTable<CusTableView> view;
    // The view comes with its own item model, so the test fills that one instead of setting
    // another.
    auto* model = qobject_cast<QStandardItemModel*>(view.model());
    ASSERT_NE(model, nullptr);
    model->setHorizontalHeaderLabels({"inst", "last"});
    model->appendRow({new QStandardItem("Au99.99"), new QStandardItem("456.78")});
    // The null item leaves B3 without content, the counterpart of a table cell that has no item.
    model->appendRow({new QStandardItem("Ag99.99"), nullptr});
    view.SetAlignments({kLeft, kRight});

    ASSERT_TRUE(Util::ExportStdTableToXlsx("quotes", &view));
    XlsxProbe x = ReadOnly();
    EXPECT_EQ(x.cells["A1"].text, "inst");
    EXPECT_EQ(x.cells["B2"].text, "456.78");
    EXPECT_EQ(x.cells["B2"].style.horizontal, "right");
    EXPECT_EQ(x.cells["A3"].text, "Ag99.99");
    EXPECT_FALSE(x.cells["B3"].hasValue);

    view.setModel(nullptr);  // without a model: an empty sheet
    QFile::remove(dir.filePath(Written().front()));
    ASSERT_TRUE(Util::ExportStdTableToXlsx("quotes", &view));
    EXPECT_TRUE(ReadOnly().cells.isEmpty());
}

}  // namespace

#include "XlsxExportTest.moc"
