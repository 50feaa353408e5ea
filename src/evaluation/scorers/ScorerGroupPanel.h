#pragma once

#include "evaluation/scorers/ScorerService.h"

#include <QFrame>
#include <QPixmap>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
class ErrorReport;
class FlexGrid;
}
namespace shell {
class Session;
}

namespace evaluation::scorers {

// A caption in a panel, placed in twips.
QLabel* panelLabel(QWidget* parent, const QString& text, int left, int top, int width, int height = 255);
// A panel's bold heading at its top left.
QLabel* panelHeading(QWidget* parent, const QString& text);

// A panel's add button, captioned "新增", or "取消新增" while a row is being
// added: the caption is the panel's add mode.
QPushButton* panelAddButton(QWidget* parent, const QString& name);
bool isAdding(const QPushButton* add);
void setAdding(QPushButton* add, bool adding);

// The marks of the department grids' first column.
enum class Mark { Free = 0, Chosen = 1, Taken = 2 };

// The columns of the department grids (the scorer groups' and the region
// panel's): the mark, the department, and the hidden owner of the mark (the
// scorer department or region that chose the row).
enum class DeptCol { Mark, Department, MarkedBy, Count };
constexpr int col(DeptCol c) { return int(c); }

// What the panels of the scorer set-up window share with the window.
struct ScorerSetupContext {
    shell::Session* session = nullptr;
    ScorerService* service = nullptr;
    qint64 item = 0;
    QString typeText;
    QString itemName;
    // The department list of each region, at the index of its entry in the
    // region pickers.
    QStringList RegionDeptLists;
    QPixmap marks[3];
    // Opens or closes the department picker for a group ("上评", "下评").
    std::function<void(const QString& group)> openDepartmentPicker;
    // The window's report: a refused rule as a plain box, any other error
    // with its description.
    const platform::ErrorReport* report = nullptr;

    const QPixmap& mark(Mark m) const { return marks[int(m)]; }
    // The mark a department grid row shows.
    Mark markOf(const platform::FlexGrid* grid, int row) const;
    void setMark(platform::FlexGrid* grid, int row, Mark m) const;
};

// The superior or the subordinate scorers of an item: one design built twice.
// Controls carry the names of their group's panel.
class ScorerGroupPanel : public QFrame {
public:
    ScorerGroupPanel(const QString& group, ScorerSetupContext& context, QWidget* parent);

    const QString& group() const { return group_; }
    bool superior() const { return group_ == groups::上评; }

    // Reloads the panel for the item (上评组信息刷新 / 下评组信息刷新).
    void 信息刷新();
    // What the window's "去设置" does besides the refresh: the subordinate
    // panel starts with no row loaded and its pickers hidden.
    void enter();
    // The evaluated departments, one grid row each.
    void setDepartments(const QStringList& departments);
    // The item's regions as the region pickers list them.
    void setRegions(const QList<QPair<QString, qint64>>& entries);
    // A department picked in the tree or list for this panel.
    void setDepartment(const QString& text);
    // Retitles the department grid's caption.
    void setDepartmentCaption(const QString& caption);

    QLineEdit* departmentBox() const { return dept_; }

    QString 区域对象() const;
    static double 部门区域权重(const platform::FlexGrid* grid, const QString& department, const QString& choice,
                               const QString& regionId);
    static double 全部对象权重(const platform::FlexGrid* grid);
    static QList<ListedScorer> listed(const platform::FlexGrid* grid);

private:
    bool adding() const;
    void fillPosts();
    void fillScorers();
    void MarkRegionMembers();
    void regionPicked();
    void addClicked();
    void choicePicked(const QString& picked);
    void scorerClicked(int row);
    void departmentGridClicked(int row);
    void okClicked();
    void deleteClicked();
    void partsChanged();
    void autoWeights();
    bool askTotal(const QString& question, double total);
    void renumber();

    QString group_;
    ScorerSetupContext& c_;
    int shownRow_ = -1;   // the scorer row the boxes show, -1 when none

    QLineEdit* dept_ = nullptr;
    QPushButton* deptButton_ = nullptr;
    QComboBox* posts_ = nullptr;
    QLineEdit* choice_ = nullptr;
    QPushButton* choiceButton_ = nullptr;
    QListWidget* choiceList_ = nullptr;
    QComboBox* regions_ = nullptr;
    platform::FlexGrid* deptGrid_ = nullptr;
    QLineEdit* weight_ = nullptr;
    QLineEdit* parts_[4] = {};
    platform::FlexGrid* scorers_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* del_ = nullptr;
};

} // namespace evaluation::scorers
