/*
 * Edits, for five order events, whether a message box pops up and which sound is played. One
 * table, Rows, ties each event's widget names to its ini keys and CSysConfig members, and
 * BuildForm creates the widgets in the same order, so index i means the same event in Rows,
 * m_boxes and m_lists. A sound is one string: empty for silence, "s" for the beep, otherwise a
 * file path, carried as the data of the list's item. Save copies the widgets into CSysConfig and
 * then writes the ini file from there.
 */
#include "client/preferences/OptionTipsAndFeedBackDlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>

#include "client/settings/CSysConfig.h"
#include "client/settings/IniFile.h"

namespace {

constexpr int kWidth = 565;
constexpr int kHeight = 480;
constexpr int kGroupX = 40;
constexpr int kGroupWidth = 511;
constexpr int kOrderGroupY = 30;
constexpr int kOrderGroupHeight = 131;
constexpr int kCancelGroupY = 180;
constexpr int kCancelGroupHeight = 91;
constexpr int kFirstRowY = 30;
constexpr int kRowStep = 30;
constexpr int kEventX = 10;
constexpr int kBoxX = 100;
constexpr int kSoundLabelX = 280;
constexpr int kListX = 360;
constexpr int kListWidth = 101;
constexpr int kRowHeight = 24;
constexpr int kLabelWidth = 80;
constexpr int kBoxWidth = 170;
constexpr int kPopupExtra = 5;
// The first three entries of Rows go into the order group and the rest into the cancel group, so
// reordering Rows moves events between the groups.
constexpr int kOrderRows = 3;

// Shares the string field with file paths, so FillSoundList has to test for it before treating the
// value as a path.
const char* const kBeepValue = "s";

// Created at the first call and shared by all instances of the page.
OptionTipsAndFeedBackDlg::FileChooser& Chooser()
{
    static OptionTipsAndFeedBackDlg::FileChooser chooser;
    return chooser;
}

QString ChooseFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    // An installed chooser takes the place of Qt's file dialog. Qt's dialog returns an empty
    // string when cancelled, which getAvioPath takes as no file.
    if (Chooser())
        return Chooser()(parent, title, folder, filter);
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QLabel* Label(QWidget* parent, int index, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(index == 1 ? QStringLiteral("label") : QStringLiteral("label_%1").arg(index));
    label->setGeometry(x, y, kLabelWidth, kRowHeight);
    return label;
}

}  // namespace

// The pointers to members let the same loops read and write every setting. A new row also needs an
// entry in the three arrays of BuildForm, which are indexed by row number and would otherwise be
// read past their end.
const std::vector<OptionTipsAndFeedBackDlg::Row>& OptionTipsAndFeedBackDlg::Rows()
{
    static const std::vector<Row> rows = {
        {"checkBoxTranSucc", "TipSendOrderSus", &CSysConfig::m_TipSendOrderSus, "cmboxTranSuccess",
         "TipsAndFeedBackOrderSucceedSoundFile", &CSysConfig::m_TipsAndFeedBackOrderSucceedSoundFile},
        {"checkBoxTranFail", "TipSendOrderFail", &CSysConfig::m_TipSendOrderFail, "cmboxTranFail",
         "TipsAndFeedBackOrderFailSoundFile", &CSysConfig::m_TipsAndFeedBackOrderFailSoundFile},
        {"checkBoxGdSucc", "TipsAndFeedBackDealSucceed", &CSysConfig::m_TipsAndFeedBackDealSucceed,
         "cmboxGdTranSuccess", "TipsAndFeedBackDealSucceedSoundFile",
         &CSysConfig::m_TipsAndFeedBackDealSucceedSoundFile},
        {"checkBoxCancleSucc", "TipCancelOrderSus", &CSysConfig::m_TipCancelOrderSus, "cmboxCancleSuccess",
         "TipsAndFeedBackCancelSucceedSoundFile", &CSysConfig::m_TipsAndFeedBackCancelSucceedSoundFile},
        {"checkBoxCancleFail", "TipCancelOrderFail", &CSysConfig::m_TipCancelOrderFail, "cmboxCancleFail",
         "TipsAndFeedBackCancelFailSoundFile", &CSysConfig::m_TipsAndFeedBackCancelFailSoundFile},
    };
    return rows;
}

// Passing an empty function brings Qt's own dialog back.
void OptionTipsAndFeedBackDlg::SetFileChooser(FileChooser chooser)
{
    Chooser() = std::move(chooser);
}

OptionTipsAndFeedBackDlg::OptionTipsAndFeedBackDlg(QWidget* parent) : OptionPageBase(parent)
{
    BuildForm();
    const CSysConfig& config = CSysConfig::Instance();
    const std::vector<Row>& rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        m_boxes[i]->setChecked(config.*(rows[i].flag));
        FillSoundList(m_lists[i], config.*(rows[i].sound));
    }
    // A second loop, run after the filling: the index changes made by FillSoundList would
    // otherwise call getAvioPath.
    for (size_t i = 0; i < rows.size(); ++i) {
        connect(m_lists[i], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &OptionTipsAndFeedBackDlg::getAvioPath);
        connect(m_boxes[i], &QCheckBox::clicked, this, &OptionPageBase::NotifyChanged);
    }
}

void OptionTipsAndFeedBackDlg::BuildForm()
{
    setObjectName(QStringLiteral("OptionTipsAndFeedBackDlg"));
    resize(kWidth, kHeight);
    auto* orders = new QGroupBox(QStringLiteral("下单反馈"), this);
    orders->setObjectName(QStringLiteral("groupBox"));
    orders->setGeometry(kGroupX, kOrderGroupY, kGroupWidth, kOrderGroupHeight);
    auto* cancels = new QGroupBox(QStringLiteral("撤单反馈"), this);
    cancels->setObjectName(QStringLiteral("groupBox_2"));
    cancels->setGeometry(kGroupX, kCancelGroupY, kGroupWidth, kCancelGroupHeight);

    const QString events[] = {QStringLiteral("下单成功"), QStringLiteral("下单失败"), QStringLiteral("挂单成交"),
                              QStringLiteral("撤单成功"), QStringLiteral("撤单失败")};
    // Label numbers of the form: events 1-3 and 7-8, "声音提示" 4-6 and 9-10.
    const int eventLabels[] = {1, 2, 3, 7, 8};
    const int soundLabels[] = {4, 5, 6, 9, 10};
    const std::vector<Row>& rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool orderRow = static_cast<int>(i) < kOrderRows;
        QWidget* group = orderRow ? orders : cancels;
        // Rows are counted anew in each group: event 2 lies at 30 + 30 * 2 = 90 in the first,
        // event 4 at 30 + 30 * (4 - 3) = 60 in the second.
        const int y = kFirstRowY + kRowStep * static_cast<int>(orderRow ? i : i - kOrderRows);
        Label(group, eventLabels[i], events[i], kEventX, y);
        auto* box = new QCheckBox(QStringLiteral("弹出提示框"), group);
        box->setObjectName(QString::fromLatin1(rows[i].checkBoxName));
        box->setGeometry(kBoxX, y, kBoxWidth, kRowHeight);
        Label(group, soundLabels[i], QStringLiteral("声音提示"), kSoundLabelX, y);
        auto* list = new QComboBox(group);
        list->setObjectName(QString::fromLatin1(rows[i].soundListName));
        list->setGeometry(kListX, y, kListWidth, kRowHeight);
        m_boxes.push_back(box);
        m_lists.push_back(list);
    }
}

// The order in which items are added must agree with kNoSound, kBeep, kChooseFile and kFile, which
// the other methods use as positions.
void OptionTipsAndFeedBackDlg::FillSoundList(QComboBox* list, const std::string& stored)
{
    list->addItem(QStringLiteral("不发声"), QString());
    list->addItem(QStringLiteral("电脑喇叭声"), QString::fromLatin1(kBeepValue));
    // Carries no data, because it is a command and not a sound: getAvioPath replaces the choice by
    // a file or by silence.
    list->addItem(QStringLiteral("选择音频文件"));
    if (stored.empty()) {
        list->setCurrentIndex(kNoSound);
    } else if (stored == kBeepValue) {
        list->setCurrentIndex(kBeep);
    } else {
        const QString path = QString::fromStdString(stored);
        // The path is both caption and data; Save reads the data.
        list->addItem(path, path);
        list->setCurrentIndex(kFile);
        FitPopupWidth(list);
    }
    NotifyChanged();
}

bool OptionTipsAndFeedBackDlg::IsSoundList(const QObject* object) const
{
    for (const QComboBox* list : m_lists)
        if (list == object)
            return true;
    return false;
}

void OptionTipsAndFeedBackDlg::getAvioPath(int index)
{
    // Also ends the nested calls: the setCurrentIndex calls below emit the signal again with
    // another index, which arrives here and opens no second dialog.
    if (index != kChooseFile) {
        NotifyChanged();
        return;
    }
    const QString path = ChooseFile(this, QStringLiteral("标准文件对话框"), QStringLiteral("."),
                                    QStringLiteral("wav files(*.wav);;WAV files(*.WAV)"));
    // sender() is null when the slot is called directly and not by a signal; the chosen path is
    // then dropped.
    auto* list = qobject_cast<QComboBox*>(sender());
    if (!list || !IsSoundList(list))
        return;
    if (!path.isEmpty()) {
        // An earlier file is removed first, so the list holds at most one file and it stays at
        // position kFile.
        if (list->count() > kFile)
            list->removeItem(kFile);
        list->insertItem(kFile, path, path);
        list->setCurrentIndex(kFile);
        FitPopupWidth(list);
    } else {
        // Without a file the list falls back to silence and not to the previous choice; a file
        // listed earlier remains there to be selected again.
        list->setCurrentIndex(kNoSound);
    }
    NotifyChanged();
}

void OptionTipsAndFeedBackDlg::FitPopupWidth(QComboBox* list)
{
    // The longest caption is found by its number of characters, and only that one is measured in
    // pixels. -1 stands for an empty list, which is left as it is.
    int longest = -1;
    for (int i = 0; i < list->count(); ++i)
        if (longest < 0 || list->itemText(i).size() > list->itemText(longest).size())
            longest = i;
    if (longest < 0)
        return;
    const int textWidth = QFontMetrics(QApplication::font()).horizontalAdvance(list->itemText(longest));
    // The cap is tested first. Below it the popup is widened only if the text exceeds the list:
    // for a list 101 wide, a text of 150 gives 155, and a text of 90 changes nothing.
    if (textWidth >= kMaxPopupWidth)
        list->view()->setFixedWidth(kMaxPopupWidth);
    else if (list->width() < textWidth)
        list->view()->setFixedWidth(textWidth + kPopupExtra);
}

void OptionTipsAndFeedBackDlg::Save()
{
    CSysConfig& config = CSysConfig::Instance();
    const std::vector<Row>& rows = Rows();
    // All members are updated before the first write, so the running program has the new values
    // whatever becomes of the file.
    for (size_t i = 0; i < rows.size(); ++i) {
        config.*(rows[i].flag) = m_boxes[i]->isChecked();
        // An item without data yields an empty string, which is stored as silence.
        config.*(rows[i].sound) = m_lists[i]->currentData().toString().toStdString();
    }
    // Every value is written, changed or not: switches first, then sounds.
    const std::string& path = config.m_configUserIniPath;
    // Switches are written as "1" or "0", taken from the members just set and not from the
    // widgets.
    for (const Row& row : rows)
        IniPutString("System", row.flagKey, config.*(row.flag) ? "1" : "0", path);
    for (const Row& row : rows)
        IniPutString("System", row.soundKey, config.*(row.sound), path);
}
