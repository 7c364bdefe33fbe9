/*
 * Keeps a line edit's minimum width equal to what its current text needs. Keep attaches a Fitter,
 * which measures at once and again when the text, font or style changes. WidthFor works outwards
 * from a text to the whole widget, TextRoom inwards from the widget's size to the text, and both
 * describe the frame to the style through FrameOption.
 */
#include "client/ui/WholeFigureField.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// QLineEdit keeps this many pixels free on each side inside its contents.
constexpr int kInnerMargin = 2;
// Room for the text cursor after the last character.
constexpr int kCursorWidth = 1;
constexpr const char* kKeptProperty = "wholeFigureField";

// Fills the option by hand, as QLineEdit's own initStyleOption is protected.
QStyleOptionFrame FrameOption(const QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

void FitWidth(QLineEdit* edit)
{
    const int needed = WholeFigureField::WidthFor(edit, edit->text());
    // The minimum also shrinks again when the text gets shorter.
    if (edit->minimumWidth() != needed)
        edit->setMinimumWidth(needed);
    // Setting a text leaves the cursor at its end. Position 0 brings the first digits into view;
    // in an editable field it would pull the cursor away while the user types.
    if (edit->isReadOnly())
        edit->setCursorPosition(0);
}

// Fits the field again when its text, its font or its style sheet changes.
class Fitter : public QObject
{
public:
    // The field is the parent and deletes the Fitter with itself, so m_edit stays valid as long as
    // events arrive.
    explicit Fitter(QLineEdit* edit) : QObject(edit), m_edit(edit)
    {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this] { FitWidth(m_edit); });
        FitWidth(edit);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_edit && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
                                  event->type() == QEvent::Polish))
            FitWidth(m_edit);
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_edit;
};

} // namespace

namespace WholeFigureField {

int WidthFor(const QLineEdit* edit, const QString& text)
{
    const QMargins margins = edit->textMargins();
    const QMargins contents = edit->contentsMargins();
    const int textWidth = edit->fontMetrics().horizontalAdvance(text) + kCursorWidth;
    // A text 60 pixels wide without further margins gives 60 + 1 + 2 * 2 = 65, to which the style
    // adds its frame.
    const int inner =
        textWidth + 2 * kInnerMargin + margins.left() + margins.right() + contents.left() + contents.right();
    const QStyleOptionFrame option = FrameOption(edit);
    const QSize withFrame =
        edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, edit->fontMetrics().height()), edit);
    return withFrame.width();
}

int TextRoom(const QLineEdit* edit)
{
    const QStyleOptionFrame option = FrameOption(edit);
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kInnerMargin;
}

void Keep(QLineEdit* edit)
{
    // The property marks a field that has its Fitter, so a repeated Keep adds no second one.
    if (!edit || edit->property(kKeptProperty).toBool())
        return;
    edit->setProperty(kKeptProperty, true);
    new Fitter(edit);
}

} // namespace WholeFigureField
