#pragma once

#include "evaluation/entry/ScoreEntryService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QList>
#include <QStringList>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;

namespace platform {
class AppError;
class ActionLabel;
class ElidedLabel;
class FlexGrid;
}

namespace evaluation::entry {

// The scorers' window: the open sheets the user's posts score, a sheet's
// directly scored and graded items with their in-cell editors, the sheet
// opinion and the save.
class frm考评数据输入 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm考评数据输入(shell::Session& session, QWidget* parent = nullptr);

    QString 获取我的岗位信息();
    void 考评对象列表刷新();
    QString 等级列表(qint64 itemId, bool gradeMode);
    void Command3_Click();

protected:
    void activated() override;

private:
    void loadSheet(int row);
    void showTab(int index);
    void hideEditors();
    void scoreGridClicked(int row, int col);
    void gradeGridClicked(int row, int col);
    void gradePicked(int index);
    bool takeGrade(int index);
    void scoreEntered();
    bool takeScore();
    bool scoreAsItsCell() const;   // the score editor shows what its cell shows
    void placeOver(QWidget* editor, platform::FlexGrid* grid, int row, int col, bool sameHeight);
    QRect editorRect(const QWidget* editor, platform::FlexGrid* grid, int row, int col, bool sameHeight) const;
    void keepEditorsOverTheirCells();
    void fitItemColumns(platform::FlexGrid* grid);
    void togglePanel();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    ScoreEntryService service_;
    QStringList MyPostList;
    QList<double> GradeScores;
    int scoreRow_ = -1;   // the MS3 row its editors stand on, -1 when closed
    int gradeRow_ = -1;   // the MS2 row its editors stand on, -1 when closed
    qint64 currentSheet_ = 0;   // the sheet the grids show; 0 before the first choice
    // The score rows of MS2's and MS3's item rows (row r at r - 1) and the
    // opinion row as last read or saved: what a save compares.
    QList<ScoreRead> gradeReads_;
    QList<ScoreRead> scoreReads_;
    OpinionRead opinionRead_;

    QFrame* Picture3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    platform::FlexGrid* MS1 = nullptr;
    QFrame* Picture2 = nullptr;
    platform::ActionLabel* Label6 = nullptr;
    platform::ElidedLabel* Label2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QTabBar* TabStrip1 = nullptr;
    QFrame* Picture5 = nullptr;
    platform::FlexGrid* MS3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text4 = nullptr;
    QFrame* Picture4 = nullptr;
    platform::FlexGrid* MS2 = nullptr;
    QComboBox* com1 = nullptr;
    QLineEdit* Text3 = nullptr;
    QFrame* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Text2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
    QWidget* StatusBar1 = nullptr;
};

} // namespace evaluation::entry
