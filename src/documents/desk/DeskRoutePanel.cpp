#include "documents/desk/DeskRoutePanel.h"
#include "documents/viewer/ActionBarLook.h"

#include "documents/desk/DeskPostPicker.h"
#include "documents/viewer/DeskRouteGrids.h"
#include "documents/desk/DeskStepPanels.h"
#include "platform/controls/ActionLabel.h"
#include "platform/grid/FlexGrid.h"
#include "shell/Session.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace documents {

DeskRoutePanel::DeskRoutePanel(shell::Session& session, QStringList posts, std::function<void(int)> act,
                               QWidget* parent)
    : QWidget(parent), s_(session),
      service_(session.db(), session.clock(), session.user.CurrentUserCode, session.user.CurrentPostCode,
               std::move(posts)),
      act_(std::move(act)), MSFlexGrid1(new platform::FlexGrid(this)), Picture22(new QWidget(this))
{
    setObjectName(u"Picture6(4)"_s);
    MSFlexGrid1->setObjectName(u"MSFlexGrid1"_s);
    MSFlexGrid1->setCols(column(StepLineCol::Key) + 1);
    MSFlexGrid1->setRows(1);
    // The design's headings, each padded with the blanks that give its
    // column its width.
    const QString headings[] = {u"序     "_s, u"部门"_s + QString(42, u' '), u"岗位"_s + QString(55, u' '),
                                u"审阅结束日期            "_s, u"环节类型               "_s};
    for (int col = 0; col <= column(StepLineCol::Kind); ++col) {
        MSFlexGrid1->setTextMatrix(0, col, headings[col].trimmed());
        MSFlexGrid1->setCaptionColWidth(col, headings[col], 0);
        MSFlexGrid1->setFixedAlignment(col, platform::gridAlign::centreCentre);
    }
    MSFlexGrid1->setColWidth(column(StepLineCol::Creator), 0);
    MSFlexGrid1->setColWidth(column(StepLineCol::Key), 0);
    // The department and post names share what the number, the date and the
    // step's kind leave of the grid, so those stand whole beside them; a name
    // cut shows whole in its tip.
    MSFlexGrid1->setGivingWay(column(StepLineCol::Department), 900);
    MSFlexGrid1->setGivingWay(column(StepLineCol::Post), 900);
    connect(MSFlexGrid1, &platform::FlexGrid::rowChosen, this, [this](int row) { MSFlexGrid1_Click(row); });

    auto makeLabel = [this](int index, const QString& caption, QWidget* owner) {
        auto* l = new platform::ActionLabel(caption, [this, index] { Label1_Click(index); }, owner);
        l->setObjectName(u"Label1(%1)"_s.arg(index));
        applyBarLook(*l, index);
        labels_ << l;
        return l;
    };
    Picture6_5 = new AddStepPanel(session, [this] { Label1_Click(84); }, this);
    Picture6_7 = new PathStepPanel(service_, [this] { Label1_Click(127); }, this);
    Picture6_5->hide();
    Picture6_7->hide();

    Picture22->setObjectName(u"Picture22"_s);
    auto* chooser = new QHBoxLayout(Picture22);
    chooser->addWidget(new QLabel(u"请确定添加审阅环节的种类"_s, Picture22));
    chooser->addWidget(makeLabel(118, u"添加指定环节"_s, Picture22));
    chooser->addWidget(makeLabel(119, u"添加自定义环节"_s, Picture22));
    chooser->addWidget(makeLabel(125, u"×"_s, Picture22));
    Picture22->hide();

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"本文件的流转环节："_s, this), 1);
    bar->addWidget(makeLabel(82, u"添加环节"_s, this));
    bar->addWidget(makeLabel(83, u"删除环节"_s, this));
    bar->addWidget(makeLabel(81, u"取消/返回"_s, this));
    // The page may be shorter than the list with an open step panel needs:
    // the grid gives way first, then the whole scrolls.
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->addLayout(bar);
    // A few rows of the list are enough while a step panel is open, so the
    // panel fits a small screen without scrolling.
    MSFlexGrid1->setMinimumHeight(80);
    layout->addWidget(MSFlexGrid1, 1);
    layout->addWidget(Picture22);
    layout->addWidget(Picture6_5);
    layout->addWidget(Picture6_7);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(body);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_);
}

DeskRoutePanel::~DeskRoutePanel() = default;

platform::ActionLabel* DeskRoutePanel::label(int index) const
{
    const QString name = u"Label1(%1)"_s.arg(index);
    for (platform::ActionLabel* l : labels_)
        if (l->objectName() == name)
            return l;
    return nullptr;
}

void DeskRoutePanel::setCopyRecipient(bool copy)
{
    Picture6_5->fixAuxiliary(copy);
    Picture6_7->fixAuxiliary(copy);
}

void DeskRoutePanel::setSavedPaths(const QList<SavedPath>& paths)
{
    Picture6_7->fill(paths);
}

void DeskRoutePanel::流转环节列表(qint64 documentId, const QString& flowType)
{
    flowType_ = flowType;
    chosenRow_ = 0;
    label(83)->setEnabled(false);
    // The keys in the add-step panel (its 确定 pressed) stay on the route as
    // the panel goes: on its list, which shows the step added, never on a
    // control of the desk behind the viewer.
    if (Picture6_5->isAncestorOf(QApplication::focusWidget()) && isVisible())
        MSFlexGrid1->setFocus(Qt::OtherFocusReason);
    Picture6_5->hide();
    list_ = service_.stepList(documentId);
    fillStepGrid(*MSFlexGrid1, list_);
    label(82)->setVisible(list_.offersEditing);
    label(83)->setVisible(list_.offersEditing);
    Picture6_5->setPosition(list_.position, list_.positionLocked);
}

QString DeskRoutePanel::序号赋值()
{
    QStringList numbers;
    for (int row = 1; row < MSFlexGrid1->rows(); ++row)
        numbers << MSFlexGrid1->textMatrix(row, column(StepLineCol::No));
    return proposePosition(flowType_, numbers).text;
}

void DeskRoutePanel::MSFlexGrid1_Click(int row)
{
    if (MSFlexGrid1->rows() <= 1)
        return;
    chosenRow_ = row;
    label(83)->setEnabled(true);
    MSFlexGrid1->setSelectionMode(1);
}

void DeskRoutePanel::Label1_Click(int index)
{
    switch (index) {
    case 81:
        if (onReturn)
            onReturn();
        else
            hide();
        break;
    case 82:
        Picture22->show();
        Picture22->raise();
        break;
    case 118:
        Picture6_5->setPosition(序号赋值(), flowType_ != u"多级"_s);
        Picture6_5->show();
        Picture22->hide();
        bringIntoView(Picture6_5);
        break;
    case 119:
        Picture6_7->setPosition(序号赋值());
        Picture6_7->show();
        Picture22->hide();
        bringIntoView(Picture6_7);
        break;
    case 125: Picture22->hide(); break;
    case 83:
    case 84:
    case 127:
        if (act_)
            act_(index);
        break;
    default: break;
    }
}

// A step panel opens below the list: once the page has been laid out again,
// scroll so that the whole panel is in view.
void DeskRoutePanel::bringIntoView(QWidget* panel)
{
    QTimer::singleShot(0, this, [this, panel] {
        if (panel->isVisible())
            scroll_->ensureWidgetVisible(panel, 0, 0);
    });
}

AddStepRequest DeskRoutePanel::addStepInput() const
{
    return Picture6_5->request();
}

AddStepRequest DeskRoutePanel::pathInput() const
{
    return Picture6_7->request();
}

std::optional<StepLine> DeskRoutePanel::chosenStep() const
{
    const int row = chosenRow_;
    if (row < 1 || row > list_.lines.size())
        return std::nullopt;
    return list_.lines.at(row - 1);
}

} // namespace documents
