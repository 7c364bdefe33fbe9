// Shared helpers of the shell's tests: a program folder of their own with the
// settings files, and a recorder that answers the standard boxes.
#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "client/comm/CAlmList.h"
#include "client/comm/CommSettings.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/TemplateDialog.h"
#include "tests/client/ui/UiTestSupport.h"

// A program folder: config.ini (plain), config_user.ini, the login types and
// the two column files; the settings object reads from it.
class ProgramDir
{
public:
    explicit ProgramDir(const std::string& infoLines = std::string(), const std::string& userLines = std::string())
    {
        Write("config.ini", "[info]\nIniEncMode=n\ntimeout=5\nNeedPublicIPv4=0\nNeedPublicIPv6=0\n" + infoLines);
        Write("config_user.ini", "[System]\nShowFundInfo=1\n" + userLines);
        Write("Setting/LoginType.ini", "[Info]\nAllNames=客户号∧交易编码\nAllTypesID=1∧2\n");
        Write("List/QueryTips.ini",
              "[Info]\nAllColumnIDs=msg_id∧title∧content∧status\nAllColumnNames=序号∧标题∧内容∧状态\n"
              "AllColumnWidths=60∧100∧200∧60\nAllColumnAligns=2∧1∧1∧2\nUserColumnIndexs=0∧1∧2∧3\n[setting]\n");
        Write("List/UnReadBulletins.ini",
              "[Info]\nAllColumnIDs=bulletin_id∧title\nAllColumnNames=公告序号∧公告标题\n"
              "AllColumnWidths=100∧300\nAllColumnAligns=1∧1\nUserColumnIndexs=0∧1\n[setting]\n");
        Reload();
    }
    ~ProgramDir()
    {
        CSysConfig::Instance().SetOffline(false);
    }

    void Reload() { CSysConfig::Instance().Load(Path()); }

    std::string Path() const { return m_dir.path().toStdString() + "/"; }

    void Write(const std::string& name, const std::string& content) const
    {
        const std::string path = Path() + name;
        QDir().mkpath(QString::fromStdString(path.substr(0, path.find_last_of('/'))));
        std::ofstream(path, std::ios::binary) << content;
    }

    std::string Read(const std::string& name) const
    {
        std::ifstream in(Path() + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    QTemporaryDir m_dir;
};

// Answers every standard box that opens while it lives: records its title and
// text and closes it (or accepts it). Other dialogs can be handled by `onOther`.
class BoxRecorder
{
public:
    struct Box
    {
        QString title;
        QString text;
    };

    BoxRecorder()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    std::vector<Box> boxes;
    // Set: a box is answered "确定" (accepted) instead of closed.
    bool accept = false;
    // Dialogs other than the standard box, visible and modal.
    std::function<void(QWidget*)> onOther;

    bool Has(const QString& text) const
    {
        for (const Box& box : boxes)
            if (box.text == text)
                return true;
        return false;
    }

private:
    void Poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (!widget->isVisible())
                continue;
            if (auto* box = qobject_cast<TemplateDialog*>(widget)) {
                boxes.push_back({box->windowTitle(), box->TextEdit() ? box->TextEdit()->toPlainText() : QString()});
                if (accept)
                    box->accept();
                else
                    box->close();
            } else if (onOther && widget->isModal()) {
                onOther(widget);
            }
        }
    }

    QTimer m_timer;
};

// The text of a table field: one child list per row.
inline std::string AlmRows(const std::vector<std::vector<std::string>>& rows)
{
    CAlmList table;
    for (const auto& items : rows) {
        CAlmList row;
        for (const std::string& item : items)
            row.AddValue(item);
        table.AddChild(row);
    }
    return table.ToString();
}
