// Dates as the embedded file keeps them, and a date read from either engine's form.

#include "platform/DbDates.h"

using namespace Qt::StringLiterals;

namespace platform {

QString canonicalDateTimeText(const QDateTime& value)
{
    return value.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s);
}

QDateTime toDateTime(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDateTime: return value.toDateTime();
    case QMetaType::QDate: return value.toDate().startOfDay();
    default: break;
    }
    const QString s = value.toString().trimmed();
    // The canonical form of the embedded file, read without the format
    // parser: lists of thousands of rows read several dates a row.
    if (s.size() == 10 || s.size() == 19 || s.size() == 23) {
        auto digits = [&s](int from, int count) {
            int n = 0;
            for (int i = from; i < from + count; ++i) {
                const QChar c = s.at(i);
                if (!c.isDigit())
                    return -1;
                n = n * 10 + c.digitValue();
            }
            return n;
        };
        const bool shaped = s.at(4) == u'-' && s.at(7) == u'-'
                            && (s.size() == 10 || (s.at(10) == u' ' && s.at(13) == u':' && s.at(16) == u':'))
                            && (s.size() != 23 || s.at(19) == u'.');
        if (shaped) {
            const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
            const QTime time = s.size() == 10 ? QTime(0, 0)
                                              : QTime(digits(11, 2), digits(14, 2), digits(17, 2),
                                                      s.size() == 23 ? digits(20, 3) : 0);
            if (date.isValid() && time.isValid())
                return QDateTime(date, time);
        }
    }
    static const QString formats[] = {
        u"yyyy-MM-dd HH:mm:ss.zzz"_s, u"yyyy-MM-dd HH:mm:ss"_s, u"yyyy-MM-dd HH:mm"_s,
        u"yyyy-MM-ddTHH:mm:ss.zzz"_s, u"yyyy-MM-ddTHH:mm:ss"_s, u"yyyy-MM-dd"_s,
        u"yyyy/MM/dd HH:mm:ss"_s, u"yyyy/MM/dd"_s, u"yyyy/M/d"_s, u"yyyyMMdd"_s,
    };
    for (const QString& f : formats) {
        QDateTime dt = QDateTime::fromString(s, f);
        if (dt.isValid())
            return dt;
    }
    return {};
}

} // namespace platform
