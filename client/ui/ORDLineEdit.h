// Internal: a line edit whose placeholder, which explains the field, is
// drawn light grey.
#pragma once

#include <QLineEdit>

class ORDLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit ORDLineEdit(QWidget* parent = nullptr);
};
