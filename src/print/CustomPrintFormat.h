#pragma once

#include "platform/db/Db.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace shell {
struct CurrentUser;
}

namespace print {

// A page layout kept in 自定义打印格式 (maintained outside the client, which
// only reads it). Band heights and the list row height are millimetres.
struct CustomPrintFormat {
    QString ID;
    QString 格式名称;
    QString 使用部门;   // department code, one blank, department name
    QString 窗体名称;   // the window(s) the format serves, matched by substring
    QString Sql;        // header query: one SELECT without WHERE
    QString LSql;       // list query: one SELECT without WHERE
    QString LOrder;     // kept; printing does not use it
    QString 预览条件;   // kept; printing does not use it
    QString 说明;       // kept; printing does not use it
    double 头部 = 0;    // header band height; the list band starts here
    double 列表 = 0;    // height of one list row; 0 means none
    double 底部 = 0;    // bottom band height, up from the bottom of the page
    double PaperHeight = 0;
    double PaperWidth = 0;
};

// One item of a format, a row of 自定义打印格式详细. What T, L, W, H, 字体
// and 字号 mean depends on the kind (类别):
//   text kinds      T top, L left, W width of the alignment box, 字体/字号 font
//   线段, 底部线段  line from (L, T) to (W, H); 字体 style number (1-based),
//                   字号 width number (× 4 device pixels)
//   列表线段        horizontal when T = H, vertical when L = W; here 字号 is
//                   the style number and 字体 the width number
//   图片, 底部图片  picture at (L, T); W × H twips of pixels given by 内容
// Coordinates are millimetres from the top of the page, of the bottom band
// (kinds containing 底部) or of the list row slot (list kinds).
struct CustomPrintItem {
    QString ID;
    QString 类别;
    QString 名称;
    QString 内容;
    double T = 0;
    double L = 0;
    double W = 0;
    double H = 0;
    QString 字体;
    QString 字号;
    bool 粗体 = false;
    bool 斜体 = false;
    bool 下划线 = false;
    bool 删除线 = false;
    bool 换行 = false;
    double 行间距 = 1;
    QString FormatString;
    qint16 对齐 = 0;   // 1 right, 2 centred, any other value left
};

// Kinds placed relative to the bottom band: any 类别 containing "底部".
bool isBottomItem(const QString& kind);
// Kinds of the list band: any 类别 containing "列表", and "序号".
bool isListItem(const QString& kind);

// One condition of a document's query: `column` equals `value`, the value
// bound (a Null value asks for IS NULL). The column is a name our code
// chooses, optionally qualified by its table ("岗位信息new.职能部门代号");
// it is never user input.
struct Condition {
    QString column;
    QVariant value;
};

// What selects one document: the conditions of the format's header query
// and of its list query, each list joined by AND; an empty list adds no
// condition.
//
// The evaluation-system window prints the system it shows with
//     {{{u"编号"_s, 体系编号}}, {}}
// and a department staff list passes the department to both queries:
//     {{{u"职能部门编号"_s, code}}, {{u"岗位信息new.职能部门代号"_s, code}, {u"岗位员工new.离岗日期"_s, {}}}}
struct DocumentConditions {
    QList<Condition> header;
    QList<Condition> list;
};

// The department text a format's 使用部门 must equal: code, blank, name.
QString departmentText(const shell::CurrentUser& user);

// Reads the stored formats and their items, and runs a format's stored
// queries. A stored query runs only when it is one read-only SELECT
// statement (isSingleSelect); the conditions are appended as a WHERE clause
// with their values bound. Throws DbError, and RuleError for a refused query.
class CustomPrintFormats {
public:
    explicit CustomPrintFormats(platform::Db& db) : db_(db) {}

    // 获取自定义打印格式: the formats of the user's department whose
    // 窗体名称 contains `windowName`, ordered by 格式名称. An empty window
    // name matches every format of the department.
    QList<CustomPrintFormat> formatsFor(const shell::CurrentUser& user, const QString& windowName);

    // 读取格式详细: the items of a format in the order the database returns
    // them, which is the order they are drawn in.
    QList<CustomPrintItem> items(qint32 formatId);

    // The format's ID as the items refer to it: the leading number of the
    // text, rounded half to even.
    static qint32 formatId(const CustomPrintFormat& format);

    // The first row of the header query under the conditions; nothing when
    // it returns no row.
    std::optional<platform::Row> headerRow(const CustomPrintFormat& format, const QList<Condition>& conditions);
    // Every row of the list query under the conditions, in its order.
    platform::Rows listRows(const CustomPrintFormat& format, const QList<Condition>& conditions);

    // The stored text is one SELECT statement that reads only: it starts with
    // SELECT; outside quoted literals and names it holds no statement
    // separator, no comment and no word of another statement (INSERT,
    // UPDATE, DELETE, MERGE, INTO, EXEC, DROP, CREATE, ALTER, TRUNCATE,
    // DECLARE, SET, ...); every quote is closed.
    static bool isSingleSelect(const QString& sql);

private:
    QString checkedQuery(const CustomPrintFormat& format, const QString& stored, const QString& which,
                         const QList<Condition>& conditions, QVariantList& values) const;

    platform::Db& db_;
};

} // namespace print
