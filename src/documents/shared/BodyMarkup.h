#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the document windows do to the markup of an HTML document body: fill
// its placeholders when a draft is sent and put them back when it is drafted
// again, fill in the document number, freeze its form fields, copy its
// insertable table rows, list its pictures and stamp the seal on it.
//
// Every function reads the body into a tree (documents/shared/HtmlTree.h), so old
// upper-case markup (<INPUT type=checkbox>, unquoted values, `selected`
// anywhere in an option's tag) and the lower-case markup of the new body view
// are read alike. Every text put into a body is escaped: a title typed as
// <b>&" shows as typed. A body the function leaves unchanged comes back as
// the very text it was given. Markup nested too deep to read is refused
// (RuleError, documents::html::texts::markupTooDeep).
namespace documents {

// The values of a body's placeholders when a draft is sent, each taking the
// place of the placeholder of its name ("《标题》" gets 标题, ...). An empty
// value makes its placeholder disappear.
struct BodyPlaceholderValues {
    QString 标题;
    QString 拟稿人;
    QString 拟稿日期;
    QString 发送日期;
    QString 拟稿人Eng;
    QString 拟稿部门;
    QString 拟稿岗位;
    QString 到期日期;
    QString 紧急程度;
    QString 附件数量;
    QString 审批部门;
    QString 审批岗位;
    QString 审批人;
    QString 审批人Eng;
};

// The placeholders in the order they are filled, "《标题》" ... "《审批人Eng》".
const QStringList& bodyPlaceholders();
// Where the document number goes; filled when the draft is saved.
inline const QString numberPlaceholder = QStringLiteral("《编号自动生成》");

// Fills every placeholder in the body's text and attribute values (not in
// scripts, styles or comments). A value is put in as it stands: text that
// looks like a placeholder inside a value is not filled again.
QString fillPlaceholders(const QString& body, const BodyPlaceholderValues& values);

// Puts the number in place of every "《编号自动生成》"; an empty number
// removes them.
QString fillNumber(const QString& body, const QString& number);
// The other way, for a document drafted again: every occurrence of the
// number becomes "《编号自动生成》". An empty number changes nothing.
QString numberToPlaceholder(const QString& body, const QString& number);

// The values a sent body was filled with, for putting the placeholders back
// when the document is drafted again. Each goes back to its placeholder only
// where it is the whole text of an element (<TD>value</TD>); empty values are
// not looked for.
struct BodyRestoreValues {
    QString 标题;
    QString 拟稿人;              // the name of the user drafting again
    QStringList 拟稿日期;        // the draft date in each form it may have been filled in, tried in order
    QString 发送日期;            // "YYYY-MM-DD HH:MM:SS"
    QString 拟稿人Eng;
    QString 拟稿部门;
    QString 拟稿岗位;
    QString 到期日期;
    QString 紧急程度;
    QString 附件数量;            // the bare count: an element reading "附件数量：" and it
    QString 审批部门;
    QString 审批岗位;
    QString 审批人;
    QString 审批人Eng;
};
QString restorePlaceholders(const QString& body, const BodyRestoreValues& values);

// The body of a sent document: each form field becomes text showing its value.
// - a check box or radio button stays live, its checked state kept;
// - any other INPUT becomes a SPAN with the field's style attribute, holding
//   the field's value;
// - a TEXTAREA becomes a P holding its lines, each followed by <br />, blanks
//   written as non-breaking spaces, with a fixed padding and the box's own
//   font family, font size and colour;
// - a SELECT becomes a SPAN with the list's attributes, holding the text of
//   its first option marked selected (nothing when none is).
// New elements are spelled in the case of the field they replace.
QString freezeFields(const QString& body);

// A table row of the body that the drafter can add copies of: a TR with a
// NAME attribute. `markup` is the row without its name, as it was when the
// page was loaded.
struct RowTemplate {
    QString name;
    QString markup;
};
// The named rows in page order.
QList<RowTemplate> insertableRows(const QString& body);
// The body with a copy of the template put directly before the first row of
// its name, so that repeated inserts come in order above it. Nothing when the
// body has no row of that name (any more).
std::optional<QString> insertRow(const QString& body, const RowTemplate& row);

// The pictures a body shows: the src of each IMG in page order (a picture
// shown twice is listed twice), as written. A name that is not a plain
// relative path under the page's folder is listed as refused instead.
struct BodyPictures {
    QStringList names;
    QStringList refused;
};
BodyPictures bodyPictures(const QString& body);

// Whether a picture name is a plain relative path under the page's folder:
// not empty; no drive, no absolute or network path, no ".." or "." step, no
// empty step ("\" and "/" alike, also when written as %-escapes); no
// characters that a file name cannot hold, no step ending in a blank or a
// dot, no device name (CON, NUL, COM1, ...).
bool isPlainPictureName(const QString& name);
// The file of a picture under the page's folder; nothing for a name that is
// not plain.
std::optional<QString> picturePath(const QString& pageFolder, const QString& name);

// The seal background element: the element with the id "GZimgdiv" whose
// style names the background picture "印章位置.yzwz", a place-holder that
// stamping replaces.
inline const QString sealElementId = QStringLiteral("GZimgdiv");
inline const QString sealPlaceholder = QStringLiteral("印章位置.yzwz");

// A body with the seal stamped on it, and the name under which the seal's
// picture is stored with the document ("fileimg\" + number + ".for"); the
// name is empty when nothing was stamped (no seal element, or one already
// stamped), and the body is then the one given.
struct SealStamp {
    QString body;
    QString imageName;
};
// Stamps the seal of the number: the first "印章位置.yzwz" of a body that has
// the seal element becomes "fileimg/" + number + ".for", the case of the stored picture name. A number that cannot
// be a file name is refused (RuleError).
SealStamp stampSeal(const QString& body, const QString& sealNumber);
// The message with which stamping the body would refuse the seal's number;
// none when the body has no place for a seal or the number can name a picture.
std::optional<QString> sealStampRefusal(const QString& body, const QString& sealNumber);

namespace texts {
inline const QString sealNumberNotFileName = QStringLiteral("印章编号“%1”不能用作图片文件名，无法加盖印章。");
}

} // namespace documents
