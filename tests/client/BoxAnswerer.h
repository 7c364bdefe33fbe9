#pragma once
// Shared by the widget tests of the business areas: answers every standard
// box as soon as it shows ("确定", or Cancel for questions when told so) and
// records what each said, in order, for the lifetime of the object. Another
// modal dialog that shows meanwhile is handed to `onOther` once, from an
// event of its own (so that boxes it opens are answered in turn).

#include "client/ui/TemplateDialog.h"

#include <QApplication>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

class BoxAnswerer
{
public:
    struct Box
    {
        std::string title;
        std::string text;
    };

    explicit BoxAnswerer(bool yes = true) : yes(yes)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

    bool yes;
    std::vector<Box> boxes;
    std::function<void(QWidget*)> onOther;

    bool Has(const QString& text) const
    {
        for (const Box& box : boxes)
            if (box.text == text.toStdString())
                return true;
        return false;
    }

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
            if (!widget->isVisible() || widget->property("answered").toBool())
                continue;
            auto* box = qobject_cast<TemplateDialog*>(widget);
            if (!box) {
                if (onOther && widget->isModal()) {
                    widget->setProperty("answered", true);
                    QPointer<QWidget> other = widget;
                    QTimer::singleShot(0, &m_timer, [this, other] {
                        if (other)
                            onOther(other);
                    });
                }
                continue;
            }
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
