#include "documents/routes/frm合同流转路径修改.h"

#include "platform/focus/ChildWindow.h"

#include "platform/core/AppError.h"
#include "platform/controls/UiHelpers.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "common/DepartmentTree.h"
#include "shell/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace documents {

namespace {
enum Column { colNumber, colContract, colDept, colPost, colVeto, colStep, colMode, colId, colCount };
constexpr int lastPaintedCol = colMode;
}

// Shades the cells of the routed steps: grid rows 1 to the routed count.
class RoutedRowsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int routed = 0;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() >= 1 && index.row() <= routed && index.column() <= lastPaintedCol)
            option->backgroundBrush = QColor(200, 190, 250);
    }
};

frm合同流转路径修改::frm合同流转路径修改(shell::Session& session, QWidget* parent)
    : QDialog(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session.db()), departments_(session.db())
{
    setObjectName(u"frm合同流转路径修改"_s);
    setWindowTitle(u"合同流转路径修改"_s);
    setFixedSize(platform::twipsToPixels(this, 7035), platform::twipsToPixels(this, 4605));

    Label21 = new QLabel(u"部门"_s, this);
    Label21->setObjectName(u"Label21"_s);
    platform::placeTwips(Label21, 270, 210, 360, 180);
    Text13 = new QLineEdit(this);
    Text13->setObjectName(u"Text13"_s);
    platform::placeTwips(Text13, 705, 150, 3420, 300);
    Command3 = new QToolButton(this);
    Command3->setObjectName(u"Command3"_s);
    Command3->setArrowType(Qt::DownArrow);
    platform::placeTwips(Command3, 3840, 180, 255, 255);

    Label22 = new QLabel(u"岗位"_s, this);
    Label22->setObjectName(u"Label22"_s);
    platform::placeTwips(Label22, 270, 570, 360, 180);
    Combo5 = new QComboBox(this);
    Combo5->setObjectName(u"Combo5"_s);
    Combo5->setEditable(true);
    platform::chooseOnly(Combo5);
    platform::placeTwips(Combo5, 705, 510, 3420, 300);

    Check1 = new QCheckBox(u"单级流转"_s, this);
    Check1->setObjectName(u"Check1"_s);
    Check1->setEnabled(false);   // a route keeps the mode its rows have
    platform::placeTwips(Check1, 270, 885, 1050, 255);
    Label23 = new QLabel(u"环节序号"_s, this);
    Label23->setObjectName(u"Label23"_s);
    platform::placeTwips(Label23, 1380, 915, 720, 180);
    Text14 = new QLineEdit(this);
    Text14->setObjectName(u"Text14"_s);
    Text14->setEnabled(false);
    platform::placeTwips(Text14, 2220, 855, 675, 300);
    Check2 = new QCheckBox(u"决策权"_s, this);
    Check2->setObjectName(u"Check2"_s);
    platform::placeTwips(Check2, 3195, 885, 885, 255);

    MSFlexGrid1 = new platform::FlexGrid(this);
    MSFlexGrid1->setObjectName(u"MSFlexGrid1"_s);
    MSFlexGrid1->setFont(QFont(u"宋体"_s, 9));
    platform::placeTwips(MSFlexGrid1, 45, 1170, 6945, 3000);
    MSFlexGrid1->setCols(colCount);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(1);
    MSFlexGrid1->setSelectionMode(1);
    const QStringList headings{u"序"_s, u"合同编号"_s, u"部门"_s, u"岗位"_s, u"决策权"_s, u"环节序号"_s, u"流转方式"_s};
    // Each column starts as wide as its heading makes it: the heading's text
    // and 90 twips, at least as much as the view needs to draw it whole
    // (its text margins and grid line).
    for (int c = 0; c < headings.size(); ++c) {
        MSFlexGrid1->setTextMatrix(0, c, headings[c]);
        MSFlexGrid1->setColWidth(c, MSFlexGrid1->textWidth(headings[c]) + 90);
        MSFlexGrid1->widenToCaptions(c);
    }
    MSFlexGrid1->setColAlignment(colNumber, platform::gridAlign::centreCentre);
    MSFlexGrid1->setFixedAlignment(colNumber, platform::gridAlign::centreCentre);
    for (int c = colContract; c <= colVeto; ++c)
        MSFlexGrid1->setColAlignment(c, platform::gridAlign::leftCentre);
    MSFlexGrid1->setColWidth(colId, 0);   // the row's ID, kept out of sight
    routedRows_ = new RoutedRowsDelegate(MSFlexGrid1);
    MSFlexGrid1->setItemDelegate(routedRows_);

    Command32_0 = new QPushButton(u"↑"_s, this);
    Command32_0->setObjectName(u"Command32(0)"_s);
    platform::placeTwips(Command32_0, 4725, 4237, 315, 315);
    Command32_1 = new QPushButton(u"↓"_s, this);
    Command32_1->setObjectName(u"Command32(1)"_s);
    platform::placeTwips(Command32_1, 5055, 4237, 315, 315);
    Command6 = new QPushButton(u"添加"_s, this);
    Command6->setObjectName(u"Command6"_s);
    platform::placeTwips(Command6, 5415, 4230, 720, 315);
    Command8 = new QPushButton(u"删除"_s, this);
    Command8->setObjectName(u"Command8"_s);
    platform::placeTwips(Command8, 6165, 4230, 720, 315);

    // Dropped down, the tree lies over the post box, the check boxes and
    // most of the grid; it lists departments only.
    TreeView1 = new common::DepartmentTree(session, this);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setShowsPosts(false);
    platform::placeTwips(TreeView1, 705, 450, 5490, 3660);
    TreeView1->hide();

    connect(Command3, &QToolButton::clicked, this, [this] { Command3_Click(); });
    platform::onNodeOpened(TreeView1, this, [this](QTreeWidgetItem* item) { TreeView1_DblClick(item); });
    connect(MSFlexGrid1, &platform::FlexGrid::rowChosen, this, [this](int row) { MSFlexGrid1_Click(row); });
    // A typed department counts once the user leaves the box or presses
    // Enter; a department taken from the tree counts at once.
    connect(Text13, &QLineEdit::editingFinished, this, [this] {
        if (Text13->isModified()) {
            Text13->setModified(false);
            Text13_Change();
        }
    });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    connect(Command32_0, &QPushButton::clicked, this, [this] { Command32_Click(0); });
    connect(Command32_1, &QPushButton::clicked, this, [this] { Command32_Click(1); });
}

void frm合同流转路径修改::handOver(const ContractRouteOpenTags& tags)
{
    tags_ = tags;
    routedRows_->routed = tags.已流转环节数;
}

// Activation reads everything again when the user switches to the window,
// not when one of its message boxes closes.
bool frm合同流转路径修改::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && platform::switchedTo(this))
        Form_Activate();
    return handled;
}

void frm合同流转路径修改::Form_Activate()
{
    errors_.run([&] {
        刷新部门树();
        刷新合同流转路径();
        if (const auto single = service_.singleLevel(tags_.合同编号)) {
            Check1->setChecked(*single);
            Command32_0->setEnabled(!*single);
            Command32_1->setEnabled(!*single);
        }
    });
}

void frm合同流转路径修改::刷新部门树()
{
    TreeView1->refresh();
}

void frm合同流转路径修改::widenColumns(int row)
{
    for (int c = colNumber; c <= lastPaintedCol; ++c)
        MSFlexGrid1->widenColumnTo(row, c);
}

void frm合同流转路径修改::刷新合同流转路径()
{
    errors_.run([&] {
        const QList<ContractRouteStep> steps = service_.route(tags_.合同编号);
        // The steps routed as stored: a step another station routed since
        // the window opened is shaded too.
        routedRows_->routed = service_.routedSteps(tags_.合同编号, tags_.已流转环节数);
        MSFlexGrid1->setRows(1);
        MSFlexGrid1->setRows(int(steps.size()) + 1);
        for (int i = 0; i < steps.size(); ++i) {
            const ContractRouteStep& step = steps[i];
            const int row = i + 1;
            MSFlexGrid1->setTextMatrix(row, colNumber, QString::number(row));
            MSFlexGrid1->setTextMatrix(row, colContract, step.合同编号);
            MSFlexGrid1->setTextMatrix(row, colDept, step.部门编号 + u' ' + step.职能部门名称);
            MSFlexGrid1->setTextMatrix(row, colPost, step.岗位编号 + u' ' + step.岗位名称);
            MSFlexGrid1->setTextMatrix(row, colVeto, step.是否有决策权 ? u"有"_s : u"无"_s);
            MSFlexGrid1->setTextMatrix(row, colStep, QString::number(step.环节序号));
            MSFlexGrid1->setTextMatrix(row, colMode, step.单级流转 ? u"单级流转"_s : u"多级流转"_s);
            MSFlexGrid1->setTextMatrix(row, colId, QString::number(step.ID));
            MSFlexGrid1->setRowKey(row, step.ID);
            widenColumns(row);
        }
        currentRow_ = int(steps.size());
        if (!steps.isEmpty())
            MSFlexGrid1->setRow(currentRow_);
        MSFlexGrid1->viewport()->update();
    });
}

void frm合同流转路径修改::Command3_Click()
{
    TreeView1->setVisible(TreeView1->isHidden());
    TreeView1->raise();
}

void frm合同流转路径修改::TreeView1_DblClick(const QTreeWidgetItem* item)
{
    if (!item)
        return;
    Text13->setText(item->text(0));
    TreeView1->hide();
    Text13_Change();
}

void frm合同流转路径修改::Text13_Change()
{
    Combo5->clear();
    if (Text13->text().trimmed().isEmpty())
        return;
    errors_.run([&] {
        for (const common::Post& post : departments_.posts(codeOf(Text13->text()), common::PostScope::Any))
            Combo5->addItem(post.code + u' ' + post.name);
    });
}

qint64 frm合同流转路径修改::currentStepId() const
{
    const int row = currentRow_;
    if (row < 1 || row >= MSFlexGrid1->rows())
        return 0;
    return MSFlexGrid1->rowKey(row).toLongLong();
}

int frm合同流转路径修改::rowOf(qint64 id) const
{
    for (int row = 1; row < MSFlexGrid1->rows(); ++row)
        if (MSFlexGrid1->rowKey(row).toLongLong() == id)
            return row;
    return 0;
}

void frm合同流转路径修改::selectRow(int row)
{
    if (MSFlexGrid1->rows() < 2)
        return;
    currentRow_ = qBound(1, row, MSFlexGrid1->rows() - 1);
    MSFlexGrid1->setRow(currentRow_);
    MSFlexGrid1->setCol(colNumber);
}

// A row chosen by click, drag or key becomes the step that "删除" and the
// arrows act on.
void frm合同流转路径修改::MSFlexGrid1_Click(int row)
{
    selectRow(row);
}

void frm合同流转路径修改::Command6_Click()
{
    if (!errors_.run([&] {
        // Only a post of the list counts: typed text that is none of its
        // entries is no post, refused as an empty box is.
        const QString post = Combo5->findText(Combo5->currentText()) < 0 ? QString() : Combo5->currentText();
        service_.addStep(tags_.合同编号, {Text13->text(), post, Check2->isChecked()});
    }))
        return;
    刷新合同流转路径();
}

void frm合同流转路径修改::Command8_Click()
{
    const qint64 id = currentStepId();
    if (id == 0)
        return;
    // Done or refused, the route as stored; a refused step stays current.
    const bool removed = errors_.run([&] { service_.removeStep(tags_.合同编号, id, tags_.已流转环节数); });
    刷新合同流转路径();
    if (!removed && rowOf(id) > 0)
        selectRow(rowOf(id));
}

void frm合同流转路径修改::Command32_Click(int index)
{
    const qint64 id = currentStepId();
    if (id == 0)
        return;
    int target = 0;
    errors_.run([&] {
        target = service_.moveStep(tags_.合同编号, id, index == 0 ? RouteMove::Up : RouteMove::Down,
                                   tags_.已流转环节数);
    });
    // Done or refused, the route as stored, the moved step or the refused
    // one current.
    刷新合同流转路径();
    if (target == 0)
        target = rowOf(id);
    if (target > 0)
        selectRow(target);
}

} // namespace documents
