#pragma once

#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QPointer>
#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace platform {
class FlexGrid;
}
namespace shell {
class Session;
}

namespace print {

struct ExportGrid;

// The grid export dialog: copies the marked columns of a report window's
// grid into a named sheet of an Excel workbook (.xlsx). A report window
// hands over its grid, a proposed sheet name and a title, then shows it:
//
//     print::frmToExcel& w = print::frmToExcel::instance(s_, this);
//     w.Config(*MSFlexGrid1, u"排序表"_s, title);
//     w.show();
//
// The user picks the columns in a chooser that mirrors the grid's captions,
// names the workbook (typed, or chosen in a file dialog), may change the
// title and the sheet name and presses "确定"; the export reads the grid at
// that moment. A successful export closes the window and, while Check1 is
// ticked, opens the workbook in the desktop's spreadsheet program.
class frmToExcel : public platform::ChildWindow {
public:
    explicit frmToExcel(shell::Session& session, QWidget* parent = nullptr);

    // The one export window of `owner`'s main window, created (closing
    // itself for good) when none is open.
    static frmToExcel& instance(shell::Session& session, QWidget* owner);

    // The caller's grid, as last given to Config; null once the caller's
    // window has destroyed it.
    QPointer<platform::FlexGrid> Grid;

    // Takes the grid and fills the chooser with its captions, every column
    // marked; puts Title and TableName into the title and sheet boxes. The
    // path box keeps its text.
    void Config(platform::FlexGrid& MGrid, const QString& TableName, const QString& Title);

    // Exports the marked columns of `grid` with the texts of the path, title
    // and sheet boxes and the window's tag as subtitle (Caption and ExName
    // are the same texts, passed along by the old callers). True when the
    // workbook was saved; otherwise the failure has been shown in a box and
    // exportError() tells why (empty when the path was missing, which has
    // been said in a box already).
    bool To_Execl(platform::FlexGrid* grid, const QString& Caption, const QString& ExName);
    const QString& exportError() const { return exportError_; }

    // The A1-style address of a zero-based column and a row (print::RangeNom).
    static QString RangeNom(int column, int row);

    void Command1_Click();   // the file dialog
    void Command2_Click();   // "确定": export
    void Command3_Click();   // "退出"
    void Grid1_Click(int col);      // marks the column
    void Grid1_DblClick(int col);   // unmarks it

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ExportGrid markedColumns(const platform::FlexGrid& grid) const;

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    QString exportError_;
    bool centred_ = false;
    bool closing_ = false;

    QLabel* Label1_0 = nullptr;
    QLineEdit* Text1_0 = nullptr;
    QToolButton* Command1 = nullptr;
    QLabel* Label1_1 = nullptr;
    QLineEdit* Text1_1 = nullptr;
    QLabel* Label1_2 = nullptr;
    QLineEdit* Text1_2 = nullptr;
    QCheckBox* Check1 = nullptr;
    QFrame* Shape1 = nullptr;
    platform::FlexGrid* Grid1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
};

} // namespace print
