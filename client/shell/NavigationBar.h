// Internal: the main window's vertical tab bar; each tab is a business page
// (or, until its first selection, a placeholder label).
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class NbTabWidget;

class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);

    // Selects the first tab with this text, lets pending events run, then
    // emits sig_tabClicked; nothing when no tab has the text.
    void SelectTab(const QString& text);
    void AddTab(QWidget* page, const QString& text);
    void InsertTab(int index, QWidget* page, const QString& text);
    void RemoveTab(int index);

    NbTabWidget* TabWidget() const { return m_tabWidget; }
    // The part of tab `index` that shows between the tab bar's top and its
    // scroll buttons, in the tab bar's coordinates (empty when scrolled away).
    QRect TabShownRect(int index) const;

signals:
    void sig_tabClicked(int index, QString text);

public slots:
    // The tab bar's click, queued so that it runs once the tab bar's own
    // press handling is over; SelectTab with the clicked tab's text.
    void on_tabWidget_tabBarClicked(int index);

private:
    void OnCurrentChanged(int index);

    NbTabWidget* m_tabWidget = nullptr;
};
