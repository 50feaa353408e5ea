#pragma once

#include "evaluation/entry/SummaryService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QHash>
#include <QList>
#include <QVariant>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QStackedLayout;

namespace platform {
class AppError;
class ActionLabel;
class FlexGrid;
}

namespace evaluation::entry {

// The evaluated post's window: its sheets awaiting self-summaries and those
// already submitted, the editor of one sheet's summaries, save and submit.
class frm考评小结输入 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm考评小结输入(shell::Session& session, QWidget* parent = nullptr);

    void 新小结刷新();
    void 已提交小结刷新();
    void 小结显示(qint64 sheetId, bool editable);
    bool 保存();
    void 提交(qint64 sheetId);

private:
    void fillList(platform::FlexGrid* grid, const QList<SummarySheet>& sheets, bool submitted);
    void openSheet(platform::FlexGrid* grid, int row, bool editable);
    void editorClicked(int row);
    void editorTyped();
    void showPanel(QFrame* panel);
    void back();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    SummaryService service_;
    qint64 shownSheet_ = 0;        // the sheet in the editor
    bool shownEditable_ = false;
    int editRow_ = -1;             // the editor row Text1 stands on, -1 when closed
    QHash<qint64, QVariant> reads_;   // each line's 小结 as last read or saved

    QStackedLayout* stack_ = nullptr;   // the three panels on one spot
    QFrame* listPanel_ = nullptr;       // the list shown under the editor
    QFrame* Picture3 = nullptr;
    QFrame* Picture6 = nullptr;
    QFrame* Picture4 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    platform::FlexGrid* MSFlexGrid3 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    platform::ActionLabel* save_ = nullptr;     // Label1(4)
    platform::ActionLabel* submit_ = nullptr;   // Label1(5)
    QLabel* pendingCount_ = nullptr;            // Label1(7)
    QLabel* submittedCount_ = nullptr;          // Label1(13)
    QLabel* sheetTitle_ = nullptr;              // Label1(8)
    QLabel* itemCount_ = nullptr;               // Label1(10)
    QLabel* objectLabel_ = nullptr;             // Label1(11)
};

} // namespace evaluation::entry
