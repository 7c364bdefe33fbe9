// Internal: a date edit that can stay empty, so that an optional date
// condition of a query can be left open. Empty, it shows no text and its
// date is invalid; a digit, a click that opens the calendar or a valid date
// fills it again.
#pragma once

#include <QDateEdit>

#include <string>

class CDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit CDateEdit(QWidget* parent = nullptr);

    // Allows or forbids the empty state.
    void setNullable(bool enable);
    bool isNullable() const { return m_nullable; }
    // Enters the empty state and clears the shown text.
    void SetEmpty();
    void setNull(bool empty);
    bool isNull() const { return m_nullable && m_empty; }

    // Invalid while the edit is nullable and empty.
    QDate date() const;
    QDateTime dateTime() const;
    // The date in the Qt date format, UTF-8; "" while the edit is empty.
    std::string DateText(const QString& format) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // An invalid value empties a nullable edit; a valid one fills it.
    void setDateTime(const QDateTime& dateTime);
    void setDate(const QDate& date);
    void setTime(const QTime& time);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    void ClearShownText();
    // An invalid value empties a nullable edit (false: do not set it);
    // anything else leaves the empty state (true: set it).
    bool TakeValue(bool valid);

    bool m_empty = true;
    bool m_nullable = true;
};
