// Internal: the update check's own error, a code with a message.
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

class MyException : public std::exception
{
public:
    MyException(int code, const QString& message) : m_code(code), m_message(message), m_utf8(message.toUtf8()) {}
    int Code() const { return m_code; }
    QString Message() const { return m_message; }
    // Valid as long as the exception object.
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    int m_code;
    QString m_message;
    QByteArray m_utf8;
};
