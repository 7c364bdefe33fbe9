#pragma once
// Internal to the client: the preferences page "OptionTips": for an order
// accepted, an order refused, a resting order matched, a cancel accepted and
// a cancel refused, whether a tip pops up and which sound plays: none, the
// computer's beep ("s") or a WAV file chosen here (stored by its path). Save
// writes all ten values, changed or not; they act at the next event.
//
// The file dialog is replaceable (SetFileChooser), so that tests choose a file
// without a dialog.

#include <QString>

#include <functional>
#include <vector>

#include "client/preferences/OptionPageBase.h"

class CSysConfig;
class QCheckBox;
class QComboBox;

class OptionTipsAndFeedBackDlg : public OptionPageBase
{
    Q_OBJECT
public:
    // The widest a sound list's drop-down is made, in pixels.
    static constexpr int kMaxPopupWidth = 500;
    // Sound list items.
    static constexpr int kNoSound = 0;
    static constexpr int kBeep = 1;
    static constexpr int kChooseFile = 2;
    static constexpr int kFile = 3;

    // One event: its switch, its sound and where both live.
    struct Row
    {
        const char* checkBoxName;
        const char* flagKey;
        bool CSysConfig::*flag;
        const char* soundListName;
        const char* soundKey;
        std::string CSysConfig::*sound;
    };
    static const std::vector<Row>& Rows();

    // The chosen path, or empty when the dialog was cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& title, const QString& folder,
                                              const QString& filter)>;
    // Null restores the standard file dialog.
    static void SetFileChooser(FileChooser chooser);

    explicit OptionTipsAndFeedBackDlg(QWidget* parent = nullptr);

    void Save() override;

    QCheckBox* Box(int row) const { return m_boxes.at(static_cast<size_t>(row)); }
    QComboBox* SoundList(int row) const { return m_lists.at(static_cast<size_t>(row)); }

public slots:
    // A new choice in a sound list; "选择音频文件" asks for a file.
    void getAvioPath(int index);

private:
    void BuildForm();
    void FillSoundList(QComboBox* list, const std::string& stored);
    static void FitPopupWidth(QComboBox* list);
    bool IsSoundList(const QObject* object) const;

    std::vector<QCheckBox*> m_boxes;
    std::vector<QComboBox*> m_lists;
};
