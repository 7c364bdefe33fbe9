// Internal: the developers' and testers' page. Drives the client's own
// reactions without a server: injects broadcast texts from the simulation
// file into the broadcast receiver, fakes the long-link state, plays a rising
// risk degree, raises a sample risk notice, enciphers and deciphers
// configuration values and digests a file with SHA-256.
//
// The window factory opens it only while the client runs offline or when the
// developer setting allows it (IsAllowed). Deciphering never reveals a stored
// password: a source that deciphers to one is refused.
#pragma once

#include "client/comm/CSubscriberBase.h"
#include "client/ui/BaseDialog.h"

#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;

class DialogTest : public BaseDialog, public CSubscriberBase
{
    Q_OBJECT
public:
    // config.ini section "info": "1" lets the page open while online.
    static constexpr const char* kDeveloperSetting = "DeveloperTestPage";
    static constexpr int kRiskGradeStart = 11;
    static constexpr int kRiskGradeStep = 10;
    static constexpr int kRiskGradeLast = 70;

    explicit DialogTest(QWidget* parent = nullptr);
    ~DialogTest() override;

    // Offline, or the developer setting is "1".
    static bool IsAllowed();
    // The process-wide risk grade the next tick plays.
    static int RiskGrade();
    static void ResetRiskGrade();

    // Posts every line of the section of Simulate/brc.ini (every section for
    // an empty name) to the broadcast receiver, in file order.
    void doBrcSection(const std::string& sectionName);

    QPlainTextEdit* SectionEdit() const { return m_editBrcSection; }
    QSpinBox* CountSpin() const { return m_spinBoxNum; }
    QSpinBox* DelaySpin() const { return m_spinBoxDelayTime; }
    QLineEdit* SourceEdit() const { return m_lineEditSrc; }
    QLineEdit* OutputEdit() const { return m_lineEditDes; }
    QLineEdit* FileEdit() const { return m_edFile; }
    QTimer* RiskTimer() const { return m_riskTimer; }
    QTimer* SendTimer() const { return m_sendTimer; }
    // Tests: the file the next "..." press digests instead of asking.
    void SetChosenFileForTest(const QString& path) { m_testFile = path; m_useTestFile = true; }

public slots:
    void on_toolBtn_chooseFile_clicked();
    void on_btnSendBrc_clicked();
    void on_btnSucc_clicked();
    void on_btnFail_clicked();
    void on_pushButton_clicked();
    void timeoutSlot();
    void on_pushButton_2_clicked();
    void on_btnEncrypt_clicked();
    void on_btnDecrypt_clicked();
    void SendBrcTimeOutSlot();

private:
    void BuildForm();
    void SendSection();
    // True when `plain` is a password the client keeps (config.ini or the session).
    static bool IsStoredPassword(const std::string& plain);

    QPlainTextEdit* m_editBrcSection = nullptr;
    QSpinBox* m_spinBoxNum = nullptr;
    QSpinBox* m_spinBoxDelayTime = nullptr;
    QLineEdit* m_edFile = nullptr;
    QLineEdit* m_lineEditSrc = nullptr;
    QLineEdit* m_lineEditDes = nullptr;
    QTimer* m_riskTimer = nullptr;
    QTimer* m_sendTimer = nullptr;
    QString m_testFile;
    bool m_useTestFile = false;
};
