#pragma once

// What the application rules' log (quenlor.rules) says while a RuleLog
// lives: one line a rule that acted, as "<rule> took|changed <event> at
// <objectName>", the widget's class left off.

#include "platform/focus/ApplicationRules.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

namespace testing {

class RuleLog {
public:
    RuleLog()
    {
        current_ = this;
        QLoggingCategory::setFilterRules(QStringLiteral("quenlor.rules.debug=true"));
        previous_ = qInstallMessageHandler(&RuleLog::record);
    }
    ~RuleLog()
    {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
        current_ = nullptr;
    }
    RuleLog(const RuleLog&) = delete;
    RuleLog& operator=(const RuleLog&) = delete;

    QStringList lines;

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (current_ && qstrcmp(context.category, "quenlor.rules") == 0) {
            // Up to the widget's name; its class follows in brackets.
            current_->lines.append(message.section(QStringLiteral(" ("), 0, 0));
            return;
        }
        if (current_ && current_->previous_)
            current_->previous_(type, context, message);
    }
    static inline RuleLog* current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

} // namespace testing
