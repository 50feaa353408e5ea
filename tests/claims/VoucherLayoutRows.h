/*
 * Builds voucher layouts row by row. layout() comes first, as the ID it returns ties lines, texts
 * and fields to their layout; grid() and lineKeys() are ready-made sets built on line() and
 * field(). clear() empties all four tables, so it also removes layouts that were there before the
 * test.
 */
#pragma once

#include "platform/db/Db.h"

#include <QString>

// Writes voucher layouts for tests: a layout, its lines, texts and fields.
class VoucherLayoutRows {
public:
    explicit VoucherLayoutRows(platform::Db& db) : db_(db) {}

    void clear()
    {
        for (const char* table : {"凭证自定义格式", "凭证自定义格式线", "凭证自定义格式文字", "凭证自定义格式内容"})
            db_.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
    }
    qint64 layout(double width, double height)
    {
        // The columns run 高, 宽, so the bindings swap the order of the arguments.
        return db_.insert(QStringLiteral("INSERT INTO 凭证自定义格式 (格式代号, 格式名称, 高, 宽) VALUES ('T', '测试', ?, ?)"),
                          {height, width}, QStringLiteral("ID"));
    }
    void line(qint64 id, double x1, double y1, double x2, double y2, int w = 1)
    {
        db_.exec(QStringLiteral("INSERT INTO 凭证自定义格式线 (格式ID, X1, Y1, X2, Y2, W) VALUES (?, ?, ?, ?, ?, ?)"),
                 {id, x1, y1, x2, y2, w});
    }
    void text(qint64 id, const QString& text, double l, double t, const QString& font, double size, QVariant bold)
    {
        db_.exec(QStringLiteral("INSERT INTO 凭证自定义格式文字 (格式ID, 内容, L, T, 字体, 字号, 粗体) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {id, text, l, t, font, size, bold});
    }
    void field(qint64 id, const QString& key, double l, double t, double w, double size = 9,
               const QString& font = QStringLiteral("宋体"))
    {
        db_.exec(QStringLiteral("INSERT INTO 凭证自定义格式内容 (格式ID, 内容, L, T, W, 行, 字体, 字号, 粗体) "
                                "VALUES (?, ?, ?, ?, ?, 1, ?, ?, 0)"),
                 {id, key, l, t, w, font, size});
    }
    // Eight vertical lines at 10, 60, 85, 125, 155, 170, 190, 215 from y 50 to
    // the last horizontal line, and horizontal lines at 50, 58, … (`rows` + 2 of
    // them), so `rows` claim lines fit; the line-item keys at 9 pt.
    void grid(qint64 id, int rows, int verticals = 8)
    {
        // Holds eight positions, so verticals must not exceed 8; a smaller count drops lines from
        // the right.
        const double xs[] = {10, 60, 85, 125, 155, 170, 190, 215};
        // For rows = 3 this is 50 + 8 * 4 = 82, the y of the last horizontal line (r = 4).
        const double bottom = 50 + 8 * (rows + 1);
        for (int r = 0; r < rows + 2; ++r)
            line(id, 10, 50 + 8 * r, 215, 50 + 8 * r);
        for (int k = 0; k < verticals; ++k)
            line(id, xs[k], 50, xs[k], bottom);
    }
    // Each key starts inside a grid() column, in the first band from y 50 to 58: 摘要 at 30 lies
    // between 10 and 60, 税额 at 176 between 170 and 190. The column from 155 to 170 gets no key.
    void lineKeys(qint64 id)
    {
        field(id, QStringLiteral("摘要"), 30, 52, 20);
        field(id, QStringLiteral("科目代码"), 65, 52, 20);
        field(id, QStringLiteral("科目名称"), 97, 52, 25);
        field(id, QStringLiteral("借方金额"), 132, 52, 20);
        field(id, QStringLiteral("税额"), 176, 52, 12);
        field(id, QStringLiteral("合计"), 198, 52, 12);
    }

private:
    platform::Db& db_;
};
