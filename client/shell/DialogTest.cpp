/*
 * Builds a test page that feeds sample events into the running client, so that its reactions can
 * be seen without a server sending them. The broadcast button reads lines from an ini file and
 * posts them to the broadcast receiver, while the connection and risk buttons publish straight on
 * the message bus. Two timers drive the delayed broadcast and the stepped risk grade; that grade
 * belongs to the process, not to one page. A separate part hashes a chosen file into the cipher's
 * source field and encrypts or decrypts that field, withholding a result that equals a stored
 * password.
 */
#include "client/shell/DialogTest.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>

#include "client/comm/BrcNoticeRecords.h"
#include "client/comm/BusMsgId.h"
#include "client/comm/CBroadcastPacket.h"
#include "client/comm/CBroadcastReciver.h"
#include "client/comm/CConfigMgrL.h"
#include "client/comm/CMessageBus.h"
#include "client/comm/CSimulateMgr.h"
#include "client/comm/StrMap.h"
#include "client/session/CGlobalMgr.h"
#include "client/settings/CSysConfig.h"
#include "client/settings/StringHelpers.h"
#include "client/settings/ValueCipher.h"
#include "client/ui/StandardBoxes.h"

namespace {

constexpr int kWidth = 887;
constexpr int kHeight = 541;
constexpr int kRiskTickMs = 1000;
constexpr int kMsPerSecond = 1000;
// Any fixed ten-digit account of the sample risk notice.
const char* const kTestAccount = "1000000001";
// %1 is the only part that varies: timeoutSlot puts the grade there, decodes the text and reads
// the fields back by name, so a key renamed here must be renamed there too.
const char* const kRiskDegreeText =
    "00000153#ApiName=onCustRiskDegreeChange#CheckFlag=1#DataType=CustRiskDegreeChange#MsgType=2#oper_flag=1#"
    "risk_degree1=1.32#risk_degree2=13.63896564#risk_grade=%1#";

// Shared by every instance of the page and kept after it closes.
std::atomic<int> g_riskGrade{DialogTest::kRiskGradeStart};

}  // namespace

DialogTest::DialogTest(QWidget* parent) : BaseDialog(parent)
{
    // Must come first: it creates the editor that is filled below.
    BuildForm();
    resetLayout(this);
    setWindowTitle(QStringLiteral("测试"));
    resize(kWidth, kHeight);

    // Both timers are children of the page, so they are destroyed with it and cannot tick into a
    // deleted object.
    m_riskTimer = new QTimer(this);
    m_sendTimer = new QTimer(this);
    m_editBrcSection->setPlainText(QStringLiteral("TestBrc"));
    // setPlainText leaves the cursor at the start; at the end, typing extends the section name.
    m_editBrcSection->moveCursor(QTextCursor::End);
    connect(m_riskTimer, &QTimer::timeout, this, &DialogTest::timeoutSlot);
    connect(m_sendTimer, &QTimer::timeout, this, &DialogTest::SendBrcTimeOutSlot);
    SetMenuKey("Test");
}

DialogTest::~DialogTest() = default;

void DialogTest::BuildForm()
{
    setObjectName(QStringLiteral("DialogTest"));
    auto* main = new QVBoxLayout(this);
    main->setObjectName(QStringLiteral("verticalLayout_2"));

    auto* sendRow = new QHBoxLayout;
    m_editBrcSection = new QPlainTextEdit(this);
    m_editBrcSection->setObjectName(QStringLiteral("editBrcSection"));
    // The fixed vertical policy keeps the editor at its hinted height; the expanding spacers
    // further down take the spare room instead.
    m_editBrcSection->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* send = new QPushButton(QStringLiteral("发送广播"), this);
    send->setObjectName(QStringLiteral("btnSendBrc"));
    m_spinBoxNum = new QSpinBox(this);
    m_spinBoxNum->setObjectName(QStringLiteral("spinBoxNum"));
    // A QSpinBox ranges from 0 to 99 unless told otherwise, so one click can send up to 99 times,
    // and a count of 0 sends nothing.
    m_spinBoxNum->setValue(1);
    // Starts at 0, which on_btnSendBrc_clicked takes as "send at once".
    m_spinBoxDelayTime = new QSpinBox(this);
    m_spinBoxDelayTime->setObjectName(QStringLiteral("spinBoxDelayTime"));
    m_spinBoxDelayTime->setSuffix(QStringLiteral("秒"));
    sendRow->addWidget(m_editBrcSection);
    sendRow->addWidget(send);
    sendRow->addWidget(new QLabel(QStringLiteral("发送次数："), this));
    sendRow->addWidget(m_spinBoxNum);
    sendRow->addWidget(new QLabel(QStringLiteral("延时发送："), this));
    sendRow->addWidget(m_spinBoxDelayTime);
    main->addLayout(sendRow);

    auto* states = new QGridLayout;
    // The order matters: the buttons are connected by index at the end of this method, so moving a
    // row here without its connect gives a button another one's action.
    const std::pair<const char*, const char*> buttons[] = {{"btnSucc", "连接成功"},
                                                           {"btnFail", "连接失败"},
                                                           {"pushButton", "改变风险程度"},
                                                           {"pushButton_2", "风险通知单"}};
    QPushButton* made[4] = {};
    for (int i = 0; i < 4; ++i) {
        made[i] = new QPushButton(QString::fromUtf8(buttons[i].second), this);
        made[i]->setObjectName(QString::fromLatin1(buttons[i].first));
        states->addWidget(made[i], 0, i);
    }
    main->addLayout(states);
    main->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* digest = new QGroupBox(QStringLiteral("选择文件生成SHA-256值"), this);
    auto* digestGrid = new QGridLayout(digest);
    m_edFile = new QLineEdit(digest);
    m_edFile->setObjectName(QStringLiteral("edFile"));
    // Read-only because the path comes from the file chooser, which also computes the digest;
    // typing a path would not.
    m_edFile->setReadOnly(true);
    auto* choose = new QToolButton(digest);
    choose->setObjectName(QStringLiteral("toolBtn_chooseFile"));
    choose->setText(QStringLiteral("..."));
    digestGrid->addWidget(m_edFile, 0, 0);
    digestGrid->addWidget(choose, 0, 2);
    main->addWidget(digest);
    main->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* cipher = new QGroupBox(this);
    auto* cipherLayout = new QVBoxLayout(cipher);
    auto* form = new QFormLayout;
    m_lineEditSrc = new QLineEdit(cipher);
    m_lineEditSrc->setObjectName(QStringLiteral("lineEditSrc"));
    m_lineEditDes = new QLineEdit(cipher);
    m_lineEditDes->setObjectName(QStringLiteral("lineEditDes"));
    form->addRow(new QLabel(QStringLiteral(" 源"), cipher), m_lineEditSrc);
    form->addRow(new QLabel(QStringLiteral("输出"), cipher), m_lineEditDes);
    auto* cipherButtons = new QHBoxLayout;
    auto* encrypt = new QPushButton(QStringLiteral("加密"), cipher);
    encrypt->setObjectName(QStringLiteral("btnEncrypt"));
    auto* decrypt = new QPushButton(QStringLiteral("解密"), cipher);
    decrypt->setObjectName(QStringLiteral("btnDecrypt"));
    cipherButtons->addStretch();
    cipherButtons->addWidget(encrypt);
    cipherButtons->addWidget(decrypt);
    cipherButtons->addStretch();
    cipherLayout->addLayout(form);
    cipherLayout->addLayout(cipherButtons);
    main->addWidget(cipher);

    connect(send, &QPushButton::clicked, this, &DialogTest::on_btnSendBrc_clicked);
    connect(made[0], &QPushButton::clicked, this, &DialogTest::on_btnSucc_clicked);
    connect(made[1], &QPushButton::clicked, this, &DialogTest::on_btnFail_clicked);
    connect(made[2], &QPushButton::clicked, this, &DialogTest::on_pushButton_clicked);
    connect(made[3], &QPushButton::clicked, this, &DialogTest::on_pushButton_2_clicked);
    connect(choose, &QToolButton::clicked, this, &DialogTest::on_toolBtn_chooseFile_clicked);
    connect(encrypt, &QPushButton::clicked, this, &DialogTest::on_btnEncrypt_clicked);
    connect(decrypt, &QPushButton::clicked, this, &DialogTest::on_btnDecrypt_clicked);
}

// Offline mode allows the page without looking at the settings. Otherwise the developer setting in
// the info section must be exactly "1"; a value such as "true" does not count.
bool DialogTest::IsAllowed()
{
    const CSysConfig& config = CSysConfig::Instance();
    if (config.IsOffline())
        return true;
    StrMap info;
    config.LoadInfoSection(info);
    return info.GetValue(kDeveloperSetting) == "1";
}

int DialogTest::RiskGrade()
{
    return g_riskGrade.load();
}

// Does not stop a running timer: a tick that follows publishes the start grade and steps on from
// there.
void DialogTest::ResetRiskGrade()
{
    g_riskGrade = kRiskGradeStart;
}

// ---- broadcasts ----------------------------------------------------------------

void DialogTest::on_btnSendBrc_clicked()
{
    // A delay of 3 waits 3000 ms. The section name and the count are read when the timer fires,
    // not at the click, so edits made meanwhile take effect. Clicking again during the wait starts
    // the wait anew.
    if (m_spinBoxDelayTime->value() != 0) {
        m_sendTimer->start(m_spinBoxDelayTime->value() * kMsPerSecond);
        return;
    }
    SendSection();
}

void DialogTest::SendBrcTimeOutSlot()
{
    SendSection();
}

void DialogTest::SendSection()
{
    // Trimmed because the name is compared exactly with the ini section names; a trailing line
    // break in the editor would otherwise match none.
    const std::string section = m_editBrcSection->toPlainText().trimmed().toUtf8().toStdString();
    for (int i = 0; i < m_spinBoxNum->value(); ++i)
        doBrcSection(section);
}

// Posts the lines of one section to the receiver, in the order they were loaded. The file is
// loaded on every call, so a count of 3 reads it three times and picks up changes in between. A
// load that fails posts nothing.
void DialogTest::doBrcSection(const std::string& sectionName)
{
    qDebug() << "doBrcSection sectionName : " << QString::fromStdString(sectionName);
    CConfigMgrL brc;
    if (brc.Load(CSimulateMgr::Instance().GetBrcIniPath(), sectionName) != 0)
        return;
    CBroadcastReciver& receiver = CBroadcastReciver::Instance();
    // Started before the first Post, as the receiver may be idle when the page is used.
    receiver.StartIfIdle();
    for (const IniSection& section : brc.m_sections) {
        // An empty name switches this filter off, so the lines of all loaded sections are posted.
        if (!sectionName.empty() && section.name != sectionName)
            continue;
        for (const std::string& line : section.lines)
            receiver.Post(line);
    }
}

// ---- connection and risk states -------------------------------------------------

void DialogTest::on_btnSucc_clicked()
{
    // Only announces the state on the bus, with 1 for connected; no connection is opened here.
    // on_btnFail_clicked sends the same message with 0.
    CMessageBus::Instance().Publish(BusMsgId::kConnectState, 1, 0, 1);
}

void DialogTest::on_btnFail_clicked()
{
    CMessageBus::Instance().Publish(BusMsgId::kConnectState, 0, 0, 1);
}

void DialogTest::on_pushButton_clicked()
{
    // Starts or restarts the one-second interval but leaves the grade alone, so a run that was cut
    // short by closing the page continues where it stopped.
    m_riskTimer->start(kRiskTickMs);
}

// Publishes the current grade, then advances it. Each tick thus sends one grade, from
// kRiskGradeStart in steps of kRiskGradeStep, and none above kRiskGradeLast.
void DialogTest::timeoutSlot()
{
    const int grade = g_riskGrade.load();
    CBroadcastPacket packet;
    // Going through Decode rather than filling the record by hand exercises the packet parsing as
    // well.
    packet.Decode(QString::fromLatin1(kRiskDegreeText).arg(grade).toStdString());
    CustRiskDegree degree;
    packet.GetInt("oper_flag", degree.oper_flag);
    degree.risk_degree1 = packet.Value("risk_degree1");
    degree.risk_degree2 = packet.Value("risk_degree2");
    degree.risk_grade = packet.Value("risk_grade");
    degree.AcctNos = packet.Value("AcctNos");
    // The message carries the address of a local record, valid only until this slot returns; a
    // subscriber that needs the data later must copy it.
    CMessageBus::Instance().Publish(BusMsgId::kRiskDegree, reinterpret_cast<WPARAM>(&degree), 0, 0);

    const int next = grade + kRiskGradeStep;
    // Tested on the next grade, so kRiskGradeLast itself is still sent if the steps land on it.
    // The reset before stopping lets the next click begin a full run.
    if (next > kRiskGradeLast) {
        g_riskGrade = kRiskGradeStart;
        m_riskTimer->stop();
    } else {
        g_riskGrade = next;
    }
}

void DialogTest::on_pushButton_2_clicked()
{
    // Built directly as a record, with no packet to decode. As in timeoutSlot, the bus gets the
    // address of a local that is gone once this method returns.
    RiskNotice notice;
    notice.acct_no = kTestAccount;
    notice.risk_idx1 = "0.15";
    notice.risk_idx2 = "1.78";
    notice.call_margin = "10000";
    notice.exch_date = "20230515";
    notice.notify_title = "测试风险通知";
    notice.notify_content = "收到一条风险通知";
    CMessageBus::Instance().Publish(BusMsgId::kRiskNotice, reinterpret_cast<WPARAM>(&notice), 0, 1);
}

// ---- configuration cipher --------------------------------------------------------

void DialogTest::on_btnEncrypt_clicked()
{
    // Emptied before the attempt, so that after a failure no earlier result stands beside the new
    // source text.
    m_lineEditDes->clear();
    std::string result;
    std::string error;
    if (Util::Encrypt3DesHex(result, error, m_lineEditSrc->text().toUtf8().toStdString(), Util::kCipher3Des) != 0) {
        ShowInfoBox(this, QString::fromStdString(error), QStringLiteral("加密失败"));
        return;
    }
    m_lineEditDes->setText(QString::fromStdString(result));
}

void DialogTest::on_btnDecrypt_clicked()
{
    m_lineEditDes->setText(QString());
    std::string plain;
    std::string error;
    if (Util::Decrypt3DesHex(plain, error, m_lineEditSrc->text().toUtf8().toStdString(), Util::kCipher3Des) != 0) {
        ShowInfoBox(this, QString::fromStdString(error), QStringLiteral("解密失败"));
        return;
    }
    // Checked before anything is shown: the plain text reaches the output field only if it is no
    // stored password.
    if (IsStoredPassword(plain)) {
        ShowInfoBox(this, QStringLiteral("已保存的密码不能解密显示"), QStringLiteral("解密失败"));
        return;
    }
    m_lineEditDes->setText(QString::fromStdString(plain));
}

// True when the text equals a password-like entry of the info section or the password of the
// current session. The whole value is compared, case included.
bool DialogTest::IsStoredPassword(const std::string& plain)
{
    // Without this, an empty result would match any password entry that is left blank.
    if (plain.empty())
        return false;
    const CSysConfig& config = CSysConfig::Instance();
    // Read directly: the settings object's own reader drops user_pwd.
    StrMap info;
    info.LoadIniSection(config.m_configIniPath, "info", Util::kCipher3Des);
    for (const auto& entry : info) {
        // Three patterns are needed because none covers the others: "user_pwd" contains "pwd", but
        // "password" contains neither "pwd" nor "psw". Case is ignored, so "User_PWD" is caught
        // too.
        const bool secret = Util::ContainsNoCase(entry.first, "pwd") || Util::ContainsNoCase(entry.first, "password")
                            || Util::ContainsNoCase(entry.first, "psw");
        if (secret && entry.second == plain)
            return true;
    }
    // The session's password may not be in the file at all, so it is compared separately.
    return plain == CGlobalMgr::Instance().GetUserPwd();
}

// ---- file digest -------------------------------------------------------------------

void DialogTest::on_toolBtn_chooseFile_clicked()
{
    // With m_useTestFile set, m_testFile stands in for the modal chooser, so the digest can be run
    // without a user.
    const QString path = m_useTestFile
                             ? m_testFile
                             : QFileDialog::getOpenFileName(this, tr("Open File"), QStringLiteral("/home"),
                                                            tr("All Fles (*.*)"));
    // A cancelled chooser gives an empty path; the earlier path and digest then both stay.
    if (!path.isEmpty())
        m_edFile->setText(path);
    QFile file(path);
    // If the file cannot be opened, its path is already displayed but the source field keeps its
    // former text.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    // The whole file is read into memory before hashing. SHA-256 yields 32 bytes, so the hex text
    // has 64 characters whatever the file's size, even for an empty file.
    const QByteArray hex = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
    // Goes into the cipher's source field, where the encrypt button can take it as input directly.
    m_lineEditSrc->setText(QString::fromLatin1(hex));
    qDebug() << hex << hex.size();
}
