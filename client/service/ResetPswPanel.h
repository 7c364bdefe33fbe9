#pragma once
// Internal to the client: "重置密码", behind the login dialog's "忘记密码?". A
// customer who forgot the login password proves who it is with the data the
// bank holds and the branch that opened the account ("2116"), then sets a
// new login password without the old one (the password change dialog after
// a reset, "2022" operation 4, which sends the answer's "exch_pwd" and
// "ch_exch_pwd" as the old password's forms).
//
// Building the panel fetches the branch table: the packet header is switched
// to another terminal and user type, "9010" is asked and the header is
// switched back. Branches of level "1" head the trees, their children nest
// below them to any depth; rows reached from no such branch stay hidden, and
// a chain of parent ids that loops back adds each row once.

#include "client/comm/CAlmRecordSet.h"
#include "client/ui/BaseDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class ResetPswPanel : public BaseDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 917;
    static constexpr int kHeight = 540;

    // One tab's widgets: personal ("个人") or corporate ("法人").
    struct Tab
    {
        QLineEdit* acctNo = nullptr;
        QLineEdit* bankAcct = nullptr;
        QComboBox* certType = nullptr;
        QLineEdit* certNo = nullptr;
        QLineEdit* custName = nullptr;
        QLineEdit* telNo = nullptr;
        QLineEdit* license = nullptr;  // corporate only
        QTreeWidget* tree = nullptr;
        QPushButton* commit = nullptr;
    };

    explicit ResetPswPanel(QWidget* parent = nullptr);
    ~ResetPswPanel() override;

    const Tab& Personal() const { return m_personal; }
    const Tab& Corporate() const { return m_corporate; }
    QTabWidget* Tabs() const { return tabWidget; }
    const CAlmRecordSet& Branches() const { return m_branches; }

    // Builds a tree from the branch table (the panel's own trees use it).
    static void BuildBranchTree(QTreeWidget* tree, const CAlmRecordSet& branches);

public slots:
    void on_btnGRCommit_clicked();
    void on_btnFRCommit_clicked();

private:
    void BuildForm();
    QWidget* BuildTab(const char* pageName, Tab& tab, bool corporate);
    // "9010" between the two header switches; false (the box shown) when the
    // branch table could not be had.
    bool LoadBranches();
    void FillCertTypes(QComboBox* combo);
    void Commit(const Tab& tab, bool corporate);

    Tab m_personal;
    Tab m_corporate;
    CAlmRecordSet m_branches;
    QTabWidget* tabWidget = nullptr;
};
