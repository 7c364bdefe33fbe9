/*
 * Builds a small modal form with one time field and one button, and has the server convert the
 * time entered. The constructor creates the widgets, styles them and then ties the button to its
 * slot by object name. A press sends the time as text and waits for the answer. Acceptance stores
 * the converted text in m_result and closes the dialog, while failure shows a message and leaves
 * the form open.
 */
#include "client/orders/ConvertTimeDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "client/comm/CommHandlerBase.h"
#include "client/orders/ForecastOrderRecords.h"
#include "client/settings/CTextMgr.h"
#include "client/ui/CtrlUtl.h"
#include "client/ui/StandardBoxes.h"

namespace {

constexpr int kTopMargin = 20;
constexpr int kGridVerticalSpacing = 15;
constexpr int kNoteSpacing = 15;
constexpr int kNotePointSize = 9;
constexpr int kSpacerWidth = 40;
constexpr int kSpacerHeight = 20;

QString InfoText(const char* key)
{
    return CTextMgr::Instance().GetQTextStd(key, "Info");
}

}  // namespace

ConvertTimeDlg::ConvertTimeDlg(QWidget* parent) : BaseDialog(parent)
{
    // The caller reads the result after exec(): the dialog must outlive its close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Runs first because btnConvert is null until the form exists, and both the button style and
    // the connection by name below need it.
    BuildForm();
    resetLayout(this);
    resize(kWidth, kHeight);
    setWindowTitle(InfoText("时间转换"));
    CtrlUtl::SetOkStyle(btnConvert);
    // Pairs on_btnConvert_clicked with the child whose object name is "btnConvert". There is no
    // explicit connect, so renaming just one of the two leaves the button dead.
    QMetaObject::connectSlotsByName(this);
}

void ConvertTimeDlg::BuildForm()
{
    setObjectName(QStringLiteral("ConvertTimeDlg"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, kTopMargin, 0, 0);

    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setVerticalSpacing(kGridVerticalSpacing);
    grid->addItem(new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    label = new QLabel(QStringLiteral("交易所时间："), this);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label, 0, 1);
    timeEdit = new QTimeEdit(this);
    timeEdit->setObjectName(QStringLiteral("timeEdit"));
    timeEdit->setDisplayFormat(QString::fromLatin1(ForecastOrder::kTimeFormat));
    timeEdit->setTime(QTime(0, 0, 0));
    grid->addWidget(timeEdit, 0, 2);
    grid->addItem(new QSpacerItem(kSpacerWidth, kSpacerHeight, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    btnConvert = new QPushButton(QStringLiteral("时间转换"), this);
    btnConvert->setObjectName(QStringLiteral("btnConvert"));
    grid->addWidget(btnConvert, 1, 2);
    layout->addLayout(grid);

    groupBox = new QGroupBox(QStringLiteral("说明"), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* notes = new QVBoxLayout(groupBox);
    notes->setSpacing(kNoteSpacing);
    // A copy of the dialog's font, so the size and weight set here reach just the two notes.
    QFont noteFont = font();
    noteFont.setPointSize(kNotePointSize);
    noteFont.setBold(false);
    label_2 = new QLabel(QStringLiteral("1、交易所时间与系统时间存在一定差异。"), groupBox);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_3 = new QLabel(QStringLiteral("2、请将交易所时间转换成系统时间后进行预报单。"), groupBox);
    label_3->setObjectName(QStringLiteral("label_3"));
    for (QLabel* note : {label_2, label_3}) {
        note->setFont(noteFont);
        notes->addWidget(note);
    }
    layout->addWidget(groupBox);
}

void ConvertTimeDlg::on_btnConvert_clicked()
{
    ReqForecastOrder request;
    request.oper_flag = ForecastOrder::kConvertTime;
    // Two-digit 24-hour text: five past nine in the morning goes out as "09:05:00".
    request.try_b_exch_time = timeEdit->time().toString(QString::fromLatin1(ForecastOrder::kTimeFormat)).toStdString();
    RspForecastOrder answer;
    const std::string label = CTextMgr::Instance().GetText("交易所时间转换", "Info");
    // Off until the call returns, so a second press cannot overlap the running request.
    btnConvert->setEnabled(false);
    const int result = CommHandlerBase::Current().SendTypedRequest(answer, request, ForecastOrder::kRequestCode,
                                                                   label, CommHandlerBase::kNotifyNever, 0);
    btnConvert->setEnabled(true);
    if (result == 0) {
        // Stored before accept() ends exec(), since the caller reads it right afterwards. An
        // accepted answer without this field leaves it empty, though the dialog still reports
        // Accepted.
        m_result = answer.try_m_exch_time;
        accept();
        return;
    }
    // Refused or unanswered: the server's (or the request path's) text; the
    // dialog stays for another try.
    ShowInfoBox(this, QString::fromStdString(answer.rsp_msg), QStringLiteral("提示"));
}
