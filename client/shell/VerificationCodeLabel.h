// Internal: the login form's verification code. Draws a short random code of
// digits and letters on random noise, renews it on a timer, on a click and on
// request, and says whether a typed text matches. The code never leaves the
// client.
//
// Before Configure the label holds no code, draws only its black background
// and matches nothing; Refresh then draws nothing either.
#pragma once

#include <QColor>
#include <QLabel>
#include <QList>
#include <QString>

class QTimer;

class VerificationCodeLabel : public QLabel
{
    Q_OBJECT
public:
    enum CharacterSet { kDigits = 0, kLetters = 1, kDigitsAndLetters = 2 };

    // Digits 0-9, then the lower-case letters without "l" and "o".
    static constexpr const char* kAlphabet = "0123456789abcdefghijkmnpqrstuvwxyz";
    static constexpr int kDigitCount = 10;
    static constexpr int kLetterCount = 24;
    static constexpr int kAlphabetSize = 34;

    explicit VerificationCodeLabel(QWidget* parent = nullptr);

    void Configure(int characterSet, int length, bool caseSensitive, int seconds);
    // Exact match of the whole text (no trimming); letter case ignored unless
    // configured otherwise. False while unconfigured.
    bool Check(const QString& text) const;

    QString Code() const { return m_code; }
    bool IsConfigured() const { return m_length > 0; }
    QTimer* RefreshTimer() const { return m_timer; }
    const QList<QColor>& Noise() const { return m_noise; }
    // Left edge of the i-th character.
    int CharacterX(int index) const;

public slots:
    void Refresh();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void MakeNoise();
    // The platform generator's range, 0..32767, from a seed of the clock.
    int NextRandom();
    static unsigned ClockSeed();

    QString m_code;
    QList<QColor> m_noise;
    QTimer* m_timer = nullptr;
    int m_characterSet = kDigitsAndLetters;
    int m_length = 0;
    int m_seconds = 0;
    bool m_caseSensitive = false;
    unsigned m_random = 1;
};
