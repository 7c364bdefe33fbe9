/*
 * Makes a random code, paints it over noise and compares typed text with it. Configure sets the
 * rules and starts the timer; the timer and a mouse press both lead to Refresh, which draws a new
 * code, rebuilds the noise and requests a repaint. Code and noise share m_random, which NextRandom
 * advances and which is reseeded from the clock before either is made.
 */
#include "client/shell/VerificationCodeLabel.h"

#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QTime>
#include <QTimer>

namespace {
constexpr int kMsPerSecond = 1000;
constexpr int kBaselineGap = 5;
constexpr int kColourMask = 0xFFFFFF;
// One pixel in ten of the noise turns white.
constexpr int kWhiteShare = 10;
} // namespace

VerificationCodeLabel::VerificationCodeLabel(QWidget* parent) : QLabel(parent), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &VerificationCodeLabel::Refresh);
}

void VerificationCodeLabel::Configure(int characterSet, int length, bool caseSensitive, int seconds)
{
    setText(QString());
    m_characterSet = characterSet;
    m_length = length > 0 ? length : 0;
    setFont(QFont(QStringLiteral("新宋体"), 20));
    m_caseSensitive = caseSensitive;
    m_seconds = seconds;
    m_timer->start(m_seconds * kMsPerSecond);
    Refresh();
}

unsigned VerificationCodeLabel::ClockSeed()
{
    const QTime now = QTime::currentTime();
    return static_cast<unsigned>(now.second() * 1000 + now.msec());
}

int VerificationCodeLabel::NextRandom()
{
    // The classic linear generator of the C library: 15 bits per draw.
    m_random = m_random * 214013u + 2531011u;
    return static_cast<int>((m_random >> 16) & 0x7FFF);
}

void VerificationCodeLabel::Refresh()
{
    if (!IsConfigured())
        return;
    // Stopped here and restarted at the end, so a code renewed by a click lasts the full interval.
    m_timer->stop();
    m_random = ClockSeed();
    QString code;
    for (int i = 0; i < m_length; ++i) {
        const int r = NextRandom();
        // With r = 41 the full set takes 41 % 34 = 7, "7"; digits take 41 % 10 = 1, "1"; letters
        // take 10 + 41 % 24 = 27, "t". A characterSet outside the enum uses the full set.
        int index = r % kAlphabetSize;
        if (m_characterSet == kDigits)
            index = r % kDigitCount;
        else if (m_characterSet == kLetters)
            index = kDigitCount + r % kLetterCount;
        code += QLatin1Char(kAlphabet[index]);
    }
    m_code = code;
    MakeNoise();
    update();
    m_timer->start(m_seconds * kMsPerSecond);
}

void VerificationCodeLabel::MakeNoise()
{
    m_noise.clear();
    m_random = ClockSeed();
    const int size = width() * height();
    if (size <= 0)
        return;
    m_noise.reserve(size);
    for (int i = 0; i < size; ++i) {
        // The AND keeps the bits set in both draws, which darkens the noise: d = 4660 becomes
        // QColor(0, 18, 52).
        const int d = (NextRandom() % kColourMask) & (NextRandom() % kColourMask);
        m_noise.append(QColor(d / 65536, (d / 256) % 256, d % 256));
    }
    for (int i = 0; i < size / kWhiteShare; ++i)
        m_noise[NextRandom() % size] = Qt::white;
}

bool VerificationCodeLabel::Check(const QString& text) const
{
    if (!IsConfigured() || m_code.isEmpty())
        return false;
    return text.compare(m_code, m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

int VerificationCodeLabel::CharacterX(int index) const
{
    // Whole-pixel slots: width 100 and length 3 give 0, 33 and 66.
    return m_length > 0 ? index * (width() / m_length) : 0;
}

void VerificationCodeLabel::mousePressEvent(QMouseEvent* event)
{
    Refresh();
    // Taken here: a press on the code does not start dragging the window.
    event->accept();
}

void VerificationCodeLabel::paintEvent(QPaintEvent* event)
{
    {
        // The painter ends with this block, because QLabel::paintEvent opens its own and a widget
        // takes one active painter at a time.
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        const int w = width();
        if (w > 0) {
            for (int i = 0; i < m_noise.size(); ++i) {
                painter.setPen(m_noise.at(i));
                painter.drawPoint(i % w, i / w);
            }
        }
        painter.setPen(Qt::white);
        painter.setFont(font());
        for (int i = 0; i < m_code.size(); ++i)
            painter.drawText(CharacterX(i), height() - kBaselineGap, QString(m_code.at(i)));
    }
    QLabel::paintEvent(event);
}
