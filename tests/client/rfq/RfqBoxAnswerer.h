#pragma once
// Shared by the RFQ page tests: answers every standard box as soon as it
// shows ("确定", or Cancel for questions when told so) and records what each
// said, in order, for the lifetime of the object.

#include "client/ui/TemplateDialog.h"

#include <QApplication>
#include <QTextEdit>
#include <QTimer>

#include <string>
#include <vector>

class RfqBoxAnswerer
{
public:
    struct Box
    {
        std::string title;
        std::string text;
    };

    explicit RfqBoxAnswerer(bool yes = true) : yes(yes)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    bool yes;
    std::vector<Box> boxes;

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Box& box : boxes)
            texts.push_back(box.text);
        return texts;
    }

private:
    void Poll()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<TemplateDialog*>(widget);
            if (!box || !box->isVisible() || box->property("answered").toBool())
                continue;
            box->setProperty("answered", true);
            boxes.push_back({box->windowTitle().toStdString(),
                             box->TextEdit() ? box->TextEdit()->toPlainText().toStdString() : std::string()});
            if (yes)
                box->accept();
            else
                box->reject();
        }
    }

    QTimer m_timer;
};
