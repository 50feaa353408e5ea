#pragma once

#include "approvals/minorworks/MinorWorksService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QList>
#include <QMap>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

namespace platform {
class ActionLabel;
class AppError;
class FlexGrid;
}

namespace shell {
class Session;
}

namespace approvals::minorworks {

// The approver's window for minor-works projects: the steps waiting at every
// post the user holds or acts for, the steps answered there, a project's
// approval sheet with its files and its approval history, and the answers.
class frm工程立项审批 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm工程立项审批(shell::Session& session, QWidget* parent = nullptr);

    void 审批表列表();
    void 立项内容(int row);
    void 已审批立项内容(int row);
    void 审批情况列表(const QString& number);
    void 审批同意();
    void 审批不同意();
    void 保存意见();
    void 添加附件();
    void 返回();

protected:
    void activated() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLists();
    void buildSheet();
    void buildHistory();
    void fillGrid(platform::FlexGrid* grid, const QList<WorksItem>& items, bool pending);
    void openItem(const WorksItem& item, bool pending, const QString& estate);
    void 附件列表(const QString& number);
    void viewAttachment(int row);
    void listClicked(int row, bool pending);
    void showList(bool pending);
    void showView(QWidget* view);
    void fitListColumns(platform::FlexGrid* grid);
    void stretchAddressColumn(platform::FlexGrid* grid);
    void answer(bool agreed);
    void refused(const platform::AppError& e);
    void reloadAndClose();
    QString opinionTyped() const;
    QString estateName(const QString& code) const;
    platform::ActionLabel* button(int index, const QString& caption, const QColor& colour, QWidget* parent);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    MinorWorksService service_;
    QStringList posts_;
    QList<Estate> estates_;
    QList<Category> categories_;
    WorksLists lists_;
    WorksItem open_;          // the item on the sheet
    bool openPending_ = false;
    bool opinionChanged_ = false;
    bool showingPending_ = true;

    QMap<int, QLabel*> Label1;
    QStackedWidget* stack_ = nullptr;
    QWidget* Picture2 = nullptr;
    QWidget* Picture4 = nullptr;
    QWidget* Picture3 = nullptr;
    QWidget* Picture9 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    platform::FlexGrid* MSFlexGrid3 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
    platform::FlexGrid* MSFlexGrid6 = nullptr;
    QList<QWidget*> Text1;
    QPlainTextEdit* Text2 = nullptr;
};

} // namespace approvals::minorworks
