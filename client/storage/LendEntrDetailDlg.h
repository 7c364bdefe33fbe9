#pragma once
// Internal to the client: the editor of one declaration detail row (a plain
// widget despite its name): account (read-only), warehouse, delivery variety
// and standard weight in grams. The detail table (LendEntrInfo) builds one
// per table row. It announces its variety when the variety changes and when
// the weight box takes the focus, so that the table's tips follow the row
// being edited. GUI thread only.

#include "client/storage/EntrDetailRow.h"

#include <QWidget>

#include <memory>
#include <string>

class CmbData;
class CmbVariety;
class QLabel;
class QLineEdit;
class QSpinBox;

class LendEntrDetailDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxWeight = 999999999;

    LendEntrDetailDlg(int kind, QWidget* parent = nullptr);
    ~LendEntrDetailDlg() override;

    // Shows the row; with readOnly the combos are disabled and the weight
    // read-only. A warehouse or variety the tables lack shows its raw id and
    // reads as none (the check asks for one); an empty one keeps the combo.
    void SetDetail(const EntrDetailRow& row, bool readOnly);
    void SetAcctNo(const std::string& acctNo);
    std::string GetVarietyId() const;
    void GetDetail(EntrDetailRow& row) const;
    // Checks the row; the first failure shows its message in a box titled
    // "提示" and returns false.
    bool CheckInput();

    int Kind() const { return m_kind; }
    QLineEdit* AcctNoEdit() const;
    CmbData* StoreCombo() const;
    CmbVariety* VarietyCombo() const;
    QSpinBox* WeightBox() const;
    QLabel* WeightLabel() const;

signals:
    void VarietyChanged(const std::string& sVar);

public slots:
    void on_cmbVariety_currentIndexChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Form;
    // The check's verdict: empty when the row is valid, else the message and
    // the field to focus (null: the focus stays).
    QString CheckedMessage(QWidget*& focus) const;

    std::unique_ptr<Form> ui;
    int m_kind;
};
