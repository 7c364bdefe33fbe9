#include "client/ui/ORDLineEdit.h"

#include <QPalette>

ORDLineEdit::ORDLineEdit(QWidget* parent) : QLineEdit(parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::All, QPalette::PlaceholderText, QColor(200, 200, 200, 255));
    setPalette(palette);
}
