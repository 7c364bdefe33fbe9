// Internal: a row of mutually exclusive title buttons, left-aligned in the
// order they were added (the fixing-price and OTC inquiry pages). Style 1
// gives the flat underlined look "default_2", any other the rounded "default".
#pragma once

#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QSpacerItem;

class ssTitleMenu : public QWidget
{
    Q_OBJECT
public:
    explicit ssTitleMenu(int style, QWidget* parent = nullptr);

    // Joins the exclusive group and stands right of the earlier buttons.
    void AddButton(QAbstractButton* button);

    QButtonGroup* Group() const { return m_group; }

private:
    QHBoxLayout* m_layout = nullptr;
    QSpacerItem* m_spacer = nullptr;  // owned by the layout; always its last item
    QButtonGroup* m_group = nullptr;  // child
};
