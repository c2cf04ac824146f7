// Failures as the user is told them: platform::Error and its message.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace platform {

// The one exception type of the system: a failure carrying the message the user sees.
class Error : public std::exception {
public:
    explicit Error(QString message);

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace platform
