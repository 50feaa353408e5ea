#pragma once

#include "attendance/PlannerService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QVariant>

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace shell {
class Session;
}

namespace attendance {

class PlannerCalendar;

// The personal planner: the user's memos and out-of-office notes by day,
// picked on a month calendar, with today's agenda and a greeting.
class frm留言板 : public platform::ChildWindow {
public:
    explicit frm留言板(shell::Session& session, QWidget* parent = nullptr);

    void 招呼();
    void 获取今日安排();
    void 外出留言刷新(const QDate& day);
    void 备忘录刷新(const QDate& day);
    QDate listDate() const { return listDate_; }
    bool outOfOfficeMode() const { return 是否外出留言; }
    PlannerCalendar* calendar() const { return calendar_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // 退出, the window's close box, Ctrl+F4 and the main window's 注销 and
    // 退出 all close the window: a note typed and not saved goes only when
    // the user lets it (否 keeps the window, the note in its row and the
    // keys where they were).
    bool holdsTypedWork() const override { return notesTypedAndUnsaved(); }
    bool askToDropTypedWork() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A row the user typed into and has not saved, as it stands: 保存 or
    // 删除 of another row lists the day anew with it still typed in its
    // row, the note's row found again by its ID.
    struct TypedRow {
        QVariant key;                      // the note's ID; none for the new row
        std::optional<PlannerNote> shown;  // the note as the list showed it
        QString time;
        QString text;
    };
    // Lists the notes of `day`; the rows in `kept` stay as typed.
    void refreshList(const QDate& day, int kind, const QList<TypedRow>& kept = {});
    QList<TypedRow> typedRowsBesides(int row) const;
    // Whether `action` (保存 or 删除) of another row may list the day anew:
    // a note typed into that another station has deleted meanwhile has no
    // row to stay in, and goes only when the user lets it.
    bool mayListAgainKeeping(const QList<TypedRow>& kept, const QString& action);
    // What the user typed into the list and has not saved: a row is marked
    // as he types into its editors; listing the notes anew would drop it.
    void typedInto(int row);
    bool notesTypedAndUnsaved() const;
    // Whether the list may be listed anew or the window closed: nothing
    // typed is unsaved, or the user lets it go at `question` (否, the
    // default, keeps it).
    bool mayDropTypedNotes(const QString& question);
    QString noteWord() const;
    // The ID of the note a row of the list shows; none for the new row.
    QVariant noteKey(int row) const;
    void Label5_Click(int index);
    void MSFlexGrid1_Click(int row, int col);
    void Text1_Change(int k);
    void rebuildTimeCell();
    void Command1_Click();
    void Command2_Click();
    void hideEditors();
    bool isPast(const QDate& day) const;
    void layOut();
    int narrowestLeftPanel() const;
    int belowCalendar() const;   // the agenda's line and list under the calendar

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    PlannerService service_;
    bool 是否外出留言 = true;
    QDate listDate_;
    bool filling_ = false;
    // The list row the editors were opened on (-1: none since the list was
    // filled); 保存 and 删除 act on it.
    int shownRow_ = -1;
    QSet<int> typedRows_;   // rows the user typed into and has not saved
    // The notes as the list showed them, by ID: 保存 and 删除 write a note
    // only while it still holds what was shown.
    QHash<qint64, PlannerNote> listed_;

    PlannerCalendar* calendar_ = nullptr;
    QWidget* page_ = nullptr;
    QFrame* Picture1 = nullptr;
    QFrame* Picture2 = nullptr;
    QPushButton* Picture6 = nullptr;
    QPushButton* Label5[2] = {};
    QPushButton* Command3 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* agendaLine_ = nullptr;   // Label1(7)
    QLabel* listDateLine_ = nullptr; // Label1(14)
    QTableWidget* MSFlexGrid1 = nullptr;
    QTableWidget* MSFlexGrid2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* Text2 = nullptr;
    QFrame* Picture4 = nullptr;
    QLineEdit* Text1[4] = {};
    QRadioButton* Option1[2] = {};
};

} // namespace attendance
