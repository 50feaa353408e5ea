#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The printed opinion page of a document, in one of two forms:
// - the built page: the document body as HTML followed by a two-column table
//   of the opinions (identity 8 cm, opinion 11 cm), as wide as the body's
//   widest div, inside a copy of that div's opening tag (19 cm and centred
//   when the body has none);
// - the template page: a page kept in the settings with placeholders
//   ("《文件标题》", ... "《审阅意见》") filled from the document and its opinions.
// Every text from the document and its opinions is escaped into the page.
namespace documents {

// One row of a viewer's opinion grid: the identity cell (reply date and a
// line break when answered, then department, post and a person's name,
// separated by blanks) and the opinion cell (the reply or a status word).
// Both may hold line breaks.
struct OpinionRow {
    QString identity;
    QString opinion;
};

// The rows whose identity ends with the user's name (the last blank-separated
// word), for printing one's own opinions only.
QList<OpinionRow> ownOpinions(const QList<OpinionRow>& rows, const QString& userName);

// The widest div of a body, its width in whole centimetres (other units
// converted, fractions dropped) and its opening tag as written; width 0 and
// no tag when the body has no div with a width. The first of equal widths
// counts.
struct WidestDiv {
    int width = 0;
    QString openingTag;
};
WidestDiv widestDiv(const QString& body);

// The built page: the body as given, then the opinion table. Line breaks in
// a cell become <br />.
QString opinionPage(const QString& body, const QList<OpinionRow>& rows);

// How a document's route ended, for the result word of the template page.
// An empty optional is a Null in the document row.
struct OpinionOutcome {
    bool ended = false;                   // 结束日期 set
    std::optional<bool> 审批文件;
    std::optional<bool> 是否通知;
    std::optional<bool> 是否公告;
    std::optional<bool> 是否同意;
};
// "未结束" while the route runs; for an ended approval document that is no
// notice or announcement "同意" or "不同意" (a Null agreement too); "结束" for
// every other ended document.
QString opinionResult(const OpinionOutcome& outcome);

// The particulars a template page shows, as the page is to show them (dates
// already in text).
struct OpinionParticulars {
    QString 文件标题;
    QString 文件编号;
    QString 部门;
    QString 提交日期;
    QString 发文人;
    QString 结束时间;   // empty while the route runs
    QString 结果;
};

// The template's placeholders, in the order they are filled.
const QStringList& opinionTemplatePlaceholders();

// The template page. The opinion block is "<BR>", then per row its opinion
// and "<BR>", with `identityLines` its identity and "<BR>", then "<BR>",
// a line of 37 em dashes and "<BR>" before the next row, or a last "<BR>".
QString opinionTemplatePage(const QString& pageTemplate, const OpinionParticulars& particulars,
                            const QList<OpinionRow>& rows, bool identityLines);

} // namespace documents
