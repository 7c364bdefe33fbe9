/*
 * Asks for a day or a month, fetches that statement and shows it in a child viewer. The mode fixed
 * in the constructor selects the visible date editor, the texts and report id from TextsOf, and
 * the editor a query reads. A click runs Fetch and, on success with no viewer open, creates a
 * StatementDlg whose sendData signal comes back to receiveData; the viewer pointer records whether
 * one is open.
 */
#include "client/reports/CReportDlg.h"

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include "client/reports/StatementDlg.h"
#include "client/reports/StatementRequests.h"
#include "client/session/CGlobalMgr.h"
#include "client/ui/MonthDateEdit.h"
#include "client/ui/MonthTableWidget.h"

namespace {

struct ModeTexts
{
    const char* title;
    const char* reportId;
    const char* dateFormat;
    const char* operation;
};

const ModeTexts& TextsOf(int mode)
{
    static const ModeTexts day = {"日结单查询", StatementQuery::kDayReportId, "yyyyMMdd", "查询日结单"};
    static const ModeTexts month = {"月结单查询", StatementQuery::kMonthReportId, "yyyyMM", "查询月结单"};
    // Only kMonth selects the month set; any other value gets the day texts, matching the
    // constructor's choice.
    return mode == CReportDlg::kMonth ? month : day;
}

}  // namespace

CReportDlg::CReportDlg(int mode, QWidget* parent) : BaseDialog(parent), mode(mode == kMonth ? kMonth : kDay)
{
    // Comes first: the lines below use the widgets it creates, and the title set here replaces its
    // placeholder.
    BuildForm();
    resetLayout(this);
    setObjectName(QStringLiteral("CReportDlg"));
    resize(kWidth, kHeight);
    setWindowTitle(QString::fromUtf8(TextsOf(this->mode).title));
    if (this->mode == kMonth) {
        stackedWidget->setCurrentIndex(1);
    } else {
        stackedWidget->setCurrentIndex(0);
        // Affects the display only; the text sent is formatted separately with the mode's
        // dateFormat.
        dateEdit->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
        const QDate last = QDate::fromString(QString::fromStdString(CGlobalMgr::Instance().GetLastExchDate()),
                                             QStringLiteral("yyyyMMdd"));
        // A missing or unreadable last exchange date leaves the editor at its own default.
        if (last.isValid())
            dateEdit->setDate(last);
        dateEdit->setCurrentSection(QDateTimeEdit::DaySection);
    }
    // Connects on_btnQuery_clicked through the object name btnQuery, so it must run after
    // BuildForm and that name must stay.
    QMetaObject::connectSlotsByName(this);
}

CReportDlg::~CReportDlg()
{
    // The viewer is a child and is destroyed after this object's own parts:
    // its last signal must not reach a window that is half gone.
    if (viewer)
        disconnect(viewer.data(), nullptr, this, nullptr);
}

void CReportDlg::BuildForm()
{
    auto* row = new QHBoxLayout(this);
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto* label = new QLabel(QStringLiteral("查询日期"), this);
    label->setObjectName(QStringLiteral("label"));
    row->addWidget(label);

    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("page"));
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    pageLayout->setContentsMargins(0, 0, 0, 0);
    dateEdit = new QDateEdit(page);
    dateEdit->setObjectName(QStringLiteral("dateEdit"));
    dateEdit->setAlignment(Qt::AlignCenter);
    dateEdit->setCalendarPopup(true);
    pageLayout->addWidget(dateEdit);
    // Added first, so the day page is index 0 and page_2 becomes index 1; the constructor selects
    // by these numbers.
    stackedWidget->addWidget(page);

    auto* page2 = new QWidget;
    page2->setObjectName(QStringLiteral("page_2"));
    auto* page2Layout = new QHBoxLayout(page2);
    page2Layout->setObjectName(QStringLiteral("horizontalLayout"));
    page2Layout->setContentsMargins(0, 0, 0, 0);
    EditMonth = new MonthDateEdit(page2);
    EditMonth->setObjectName(QStringLiteral("EditMonth"));
    EditMonth->setAlignment(Qt::AlignCenter);
    EditMonth->setCalendarPopup(false);
    page2Layout->addWidget(EditMonth);
    stackedWidget->addWidget(page2);
    row->addWidget(stackedWidget);

    btnQuery = new QPushButton(QStringLiteral("查询"), this);
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    row->addWidget(btnQuery);
    setWindowTitle(QStringLiteral("Dialog"));
}

void CReportDlg::on_btnQuery_clicked()
{
    const ModeTexts& texts = TextsOf(mode);
    const QDate date = mode == kMonth ? EditMonth->date() : dateEdit->date();
    // 5 March 2024 becomes 20240305 for a day statement and 202403 for a month one.
    const std::string dateText = date.toString(QString::fromLatin1(texts.dateFormat)).toStdString();
    RptDataRsp data;
    if (StatementQuery::Fetch(data, texts.reportId, dateText, texts.operation) != 0)
        return;
    // An open viewer keeps the statement it shows.
    if (viewer)
        return;
    viewer = new StatementDlg(this);
    viewer->ShowReport(dateText, data);
    connect(viewer.data(), &StatementDlg::sendData, this, &CReportDlg::receiveData);
    viewer->show();
}

void CReportDlg::receiveData(int code)
{
    // Code 1 closes this window; code 2 only forgets the viewer, which lets the next query open a
    // new one.
    if (code == 1)
        close();
    else if (code == 2)
        viewer = nullptr;
}

void CReportDlg::moveEvent(QMoveEvent* event)
{
    // Only month mode shows EditMonth, so only then is its popup placed again as the window moves.
    if (mode == kMonth)
        EditMonth->PlacePopup();
    BaseDialog::moveEvent(event);
}
