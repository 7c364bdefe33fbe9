// Shared pieces of the query-window tests: a program folder with List files,
// a box closer that records what the boxes said, and 6002 answers.
#pragma once

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "client/settings/CSysConfig.h"
#include "client/ui/TemplateDialog.h"
#include "client/ui/TitleBar.h"

#include <QLabel>
#include <QTextEdit>

// Points the settings object at a temporary program folder for the test's
// lifetime; List files are written into its List folder.
class ProgramFolder
{
public:
    ProgramFolder() : m_previous(CSysConfig::Instance().m_exeDir)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("List"));
        CSysConfig::Instance().Load(m_dir.path().toStdString() + "/");
    }
    ~ProgramFolder() { CSysConfig::Instance().Load(m_previous); }

    std::string Path() const { return m_dir.path().toStdString(); }

    // A description: Info keys MainInfo, QueryCtl and the columns of `ids`.
    void WriteDescription(const std::string& name, const std::string& title, const std::string& queryCtl,
                          const std::vector<std::string>& ids, const std::vector<std::string>& settings = {},
                          bool withUserIndexes = true)
    {
        std::string indexes, names, widths, aligns;
        for (size_t i = 0; i < ids.size(); ++i) {
            const char* sep = i ? "\xE2\x88\xA7" : "";
            indexes += sep + std::to_string(i);
            names += sep + ids[i] + "_name";
            widths += sep + std::string("80");
            aligns += sep + std::string("2");
        }
        std::string text = "[Info]\nMainInfo=" + title + "\nQueryCtl=" + queryCtl + "\n";
        if (withUserIndexes)
            text += "UserColumnIndexs=" + indexes + "\n";
        text += "DefaultColumnIndexs=" + indexes + "\nAllColumnIDs=" + ColumnFiles::List(ids)
                + "\nAllColumnNames=" + names + "\nAllColumnWidths=" + widths + "\nAllColumnAligns=" + aligns
                + "\nDefaultDpi=1\n[setting]\n";
        for (const std::string& line : settings)
            text += line + "\n";
        std::ofstream(Path() + "/List/" + name + ".ini", std::ios::binary) << text;
    }

private:
    QTemporaryDir m_dir;
    std::string m_previous;
};

// Closes every standard box as soon as it shows (with "确定" when it has one)
// and records its text and title, for the lifetime of the object.
class BoxCloser
{
public:
    struct Box
    {
        QString text;
        QString title;
    };

    BoxCloser()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    std::vector<Box> boxes;

    QStringList Texts() const
    {
        QStringList texts;
        for (const Box& box : boxes)
            texts << box.text;
        return texts;
    }

private:
    void Poll()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<TemplateDialog*>(w);
            if (!box || !box->isVisible() || !box->TextEdit() || box->property("seen").toBool())
                continue;
            box->setProperty("seen", true);
            boxes.push_back({box->TextEdit()->toPlainText(), box->GetTitleBar()->TitleLabel()->text()});
            box->close();
        }
    }

    QTimer m_timer;
};

// "a｜b∧c｜d∧": rows of a table value.
inline std::string AlmRows(const std::vector<std::vector<std::string>>& rows)
{
    std::string text;
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            text += (i ? "\xEF\xBD\x9C" : "") + row[i];
        text += "\xE2\x88\xA7";
    }
    return text;
}
