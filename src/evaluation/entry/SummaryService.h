#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace shell {
class Session;
}

namespace evaluation::entry {

// A sheet whose self-summary the post chosen at login writes.
struct SummarySheet {
    qint64 sheetId = 0;
    QString 考评表编号;
    QString 体系名称;
    QString 考评表名称;
    QDate 考评起始日期;
    QDate 考评终止日期;
    QString 考评对象;
    QDateTime 考评小结提交日期;   // invalid while not submitted
};

// One item that asks for a summary.
struct SummaryItem {
    qint64 lineId = 0;
    QString 项目名称;
    QString 小结;
    QVariant read;  // 小结 as read, Null as Null
};

struct SummaryText {
    qint64 lineId = 0;
    QString text;   // as typed; blank stores Null
    QVariant read;  // the line's 小结 as listed; Null, a new line's, by default
};

// The self-summaries of the evaluated post: its sheets, their items, the
// save and the submission. Every action renews the shared connection first.
class SummaryService {
public:
    explicit SummaryService(shell::Session& session);

    QList<SummarySheet> pending();
    QList<SummarySheet> submitted();
    QList<SummaryItem> items(qint64 sheetId);

    // Writes, in one transaction, each summary of the sheet that differs from
    // its line as listed. Refused (RuleError), nothing written, when the
    // sheet is not the login post's or already submitted, or when a line it
    // writes is no longer as listed (platform::changedByAnotherStation()).
    void save(qint64 sheetId, const QList<SummaryText>& texts);
    // What a save stores for a typed summary.
    static QVariant stored(const QString& text);

    // Stamps the sheet as submitted with the clock's date and time, once
    // every item has a stored summary; refused (RuleError) when a summary is
    // missing, the sheet is not the login post's or it is already submitted.
    void submit(qint64 sheetId);

private:
    QList<SummarySheet> sheets(bool submitted);
    void renew();
    // Why the sheet takes no more writes of the login post; none while it is
    // the post's and not submitted.
    std::optional<QString> refusal(qint64 sheetId);

    shell::Session& s_;
};

namespace texts {
QString summaryMissing();      // "还有项目的小结没有输入，请输入"
QString summaryNotYours();
QString summaryAlreadySubmitted();
} // namespace texts

} // namespace evaluation::entry
