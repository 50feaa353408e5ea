#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace testing {

// Keeps what the client logs of the errors it reports (the category
// "quenlor.errors") while it lives, and hands every other message on.
class LoggedErrors {
public:
    LoggedErrors()
    {
        kept().clear();
        previous() = qInstallMessageHandler(&keep);
    }
    ~LoggedErrors() { qInstallMessageHandler(previous()); }
    LoggedErrors(const LoggedErrors&) = delete;
    LoggedErrors& operator=(const LoggedErrors&) = delete;

    const QStringList& lines() const { return kept(); }

private:
    static QStringList& kept()
    {
        static QStringList logged;
        return logged;
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (qstrcmp(context.category, "quenlor.errors") == 0)
            kept() << text;
        else if (previous())
            previous()(type, context, text);
    }
};

} // namespace testing
