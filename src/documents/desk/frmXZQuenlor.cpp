#include "documents/desk/frmXZQuenlor.h"
#include "documents/viewer/ActionBarLook.h"
#include "documents/drafting/frmXZ文件草稿箱New.h"

#include "documents/desk/DeskDocumentActions.h"
#include "documents/desk/DeskFolderViews.h"
#include "documents/desk/DeskFolders.h"
#include "documents/desk/DeskListPanel.h"
#include "documents/desk/DeskLists.h"
#include "documents/desk/DeskPager.h"
#include "documents/viewer/DocumentViewers.h"
#include "platform/controls/ActionLabel.h"
#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/focus/ApplicationRules.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/focus/CoveringPanel.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/grid/FlexGrid.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

#include <optional>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

const QColor deskBarColour(0x33, 0x66, 0x99);
const QColor deskNavColour(0xdd, 0xe8, 0xf3);

// A caption that acts as a button: the hand over it, its action on a click,
// its colour unchanged under the pointer.
void paintDeskBackground(QWidget* w, const QColor& colour, const QColor& text = QColor())
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    if (text.isValid())
        p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
}

// The date line ("今天是：2026/12/14 星期一"): narrower than its text, it
// breaks at a blank only, so the weekday moves whole onto the next line.
// A word wider than the line on its own breaks where the line ends.
class DeskDateLine : public QLabel {
public:
    using QLabel::QLabel;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const QMargins m = contentsMargins();
        return int(lines(width - m.left() - m.right()).size()) * fontMetrics().lineSpacing() + m.top() + m.bottom();
    }
    QSize sizeHint() const override
    {
        const QMargins m = contentsMargins();
        return {fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 1,
                fontMetrics().lineSpacing() + m.top() + m.bottom()};
    }
    QSize minimumSizeHint() const override
    {
        int widest = 0;
        for (const QString& word : text().split(u' ', Qt::SkipEmptyParts))
            widest = std::max(widest, fontMetrics().horizontalAdvance(word));
        const QMargins m = contentsMargins();
        const int width = widest + m.left() + m.right() + 1;
        return {width, heightForWidth(width)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QRect line = contentsRect();
        line.setHeight(fontMetrics().lineSpacing());
        for (const QString& text : lines(contentsRect().width())) {
            style()->drawItemText(&painter, line, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), text,
                                  foregroundRole());
            line.translate(0, line.height());
        }
    }

private:
    // Laid out once for each width, text and font: a layout asks for the
    // line's height at the same few widths many times over as it settles.
    QStringList lines(int width) const
    {
        const QFontMetrics metrics = fontMetrics();
        if (!laidMetrics_ || *laidMetrics_ != metrics || text() != laidText_ || laid_.size() >= 16) {
            laid_.clear();
            laidText_ = text();
            laidMetrics_ = metrics;
        }
        if (const auto known = laid_.constFind(width); known != laid_.cend())
            return *known;
        return *laid_.insert(width, breakLines(width, metrics));
    }

    QStringList breakLines(int width, const QFontMetrics& metrics) const
    {
        const auto fits = [&](const QString& t) { return metrics.horizontalAdvance(t) <= width; };
        QStringList out;
        QString current;
        for (QString word : text().split(u' ', Qt::SkipEmptyParts)) {
            if (!current.isEmpty() && fits(current + u' ' + word)) {
                current += u' ' + word;
                continue;
            }
            if (!current.isEmpty())
                out << current;
            current.clear();
            while (word.size() > 1 && !fits(word)) {
                qsizetype n = word.size() - 1;
                while (n > 1 && !fits(word.left(n)))
                    --n;
                out << word.left(n);
                word = word.mid(n);
            }
            current = word;
        }
        if (!current.isEmpty() || out.isEmpty())
            out << current;
        return out;
    }

    mutable std::optional<QFontMetrics> laidMetrics_;
    mutable QString laidText_;
    mutable QHash<int, QStringList> laid_;   // by width, for laidText_ in laidMetrics_
};

} // namespace

frmXZQuenlor::frmXZQuenlor(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      // A refusal of the system's rules is a plain message; a failure carries its number.
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s),
              platform::ErrorLook(platform::ErrorForm::Description, u"提示"_s)),
      service_(session.db(), session.clock())
{
    setObjectName(u"frmXZQuenlor"_s);
    setWindowTitle(u"办公桌"_s);
    resize(1200, 760);
    autoRefresh_ = std::make_unique<DeskAutoRefresh>(
        std::make_unique<QtIntervalTimer>(), [this] { refreshReporting(); },
        [this] { return !Picture1->isHidden(); });
    buildWindow();
    Form_Load();
}

frmXZQuenlor::~frmXZQuenlor() = default;

QString frmXZQuenlor::programFolder() const
{
    return s_.paths().programFolder();
}

// ---------------------------------------------------------------- building

QLabel* frmXZQuenlor::addLabel(int index, const QString& text, QWidget* parent, bool clickable)
{
    QLabel* label = clickable ? new platform::ActionLabel(text, [this, index] { Label1_Click(index); }, parent)
                              : new QLabel(text, parent);
    label->setObjectName(u"Label1(%1)"_s.arg(index));
    if (clickable) {
        applyBarLook(*static_cast<platform::ActionLabel*>(label), index);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setAutoFillBackground(false);
        label->setContentsMargins(4, 2, 4, 2);
    }
    labels_.insert(index, label);
    return label;
}

void frmXZQuenlor::buildWindow()
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildToolbar(), 0, 0, 1, 2);
    layout->addWidget(buildNavigation(), 1, 0);
    layout->addWidget(buildContent(), 1, 1);
    layout->addWidget(buildStatusBar(), 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
    buildFontPanel();
    // The font box lies over the lists: its own controls take the keys.
    platform::coversWhatLiesBeneath(Picture7);
}

QWidget* frmXZQuenlor::buildToolbar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(u"Picture8(0)"_s);
    paintDeskBackground(bar, deskBarColour, Qt::white);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(platform::twipsToPixels(this, 2640), 4, 8, 4);
    row->setSpacing(platform::twipsToPixels(this, 360));
    const std::pair<int, QString> items[] = {
        {42, u"文件起草"_s}, {112, u"刷新办公桌"_s}, {93, u"文件查询"_s}, {92, u"设置审阅意见字体"_s}, {18, u"退出"_s}};
    for (const auto& [index, caption] : items) {
        QLabel* label = addLabel(index, caption, bar);
        paintDeskBackground(label, deskBarColour, Qt::white);
        row->addWidget(label);
    }
    row->addStretch();
    return bar;
}

// The navigation column keeps its designed width; on a desk shorter than
// its entries it scrolls, so every entry stays whole and within reach.
QWidget* frmXZQuenlor::buildNavigation()
{
    navScroll_ = new QScrollArea(this);
    navScroll_->setFrameShape(QFrame::NoFrame);
    navScroll_->setFixedWidth(platform::twipsToPixels(this, 2505));
    navScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    navScroll_->setWidgetResizable(true);
    auto* nav = new QWidget(navScroll_);
    navigation_ = nav;
    nav->setObjectName(u"Picture8(1)"_s);
    paintDeskBackground(nav, deskNavColour);
    paintDeskBackground(navScroll_->viewport(), deskNavColour);
    nav->installEventFilter(this);
    auto* column = new QVBoxLayout(nav);
    column->setContentsMargins(4, 6, 4, 6);
    column->setSpacing(2);

    auto* greeting = new QWidget(nav);
    greeting->setObjectName(u"Picture8(2)"_s);
    auto* greetingRows = new QVBoxLayout(greeting);
    greetingRows->setContentsMargins(4, 2, 4, 8);
    QLabel* hello = addLabel(19, u"您好 "_s, greeting, false);
    QFont helloFont = hello->font();
    helloFont.setBold(true);
    hello->setFont(helloFont);
    greetingRows->addWidget(hello);
    auto* date = new DeskDateLine(greeting);
    date->setObjectName(u"Label1(20)"_s);
    labels_.insert(20, date);
    greetingRows->addWidget(date);
    column->addWidget(greeting);

    const QIcon icons[] = {platform::standardIcon(this, QStyle::SP_MessageBoxInformation),
                           platform::standardIcon(this, QStyle::SP_FileDialogInfoView),
                           platform::standardIcon(this, QStyle::SP_DialogApplyButton),
                           platform::standardIcon(this, QStyle::SP_FileIcon)};
    struct Entry { int label; QString caption; int count; int icon; };
    const auto addEntries = [&](int heading, const QString& headingText, std::initializer_list<Entry> entries) {
        QLabel* head = addLabel(heading, headingText, nav, false);
        QFont f = head->font();
        f.setBold(true);
        head->setFont(f);
        column->addSpacing(6);
        column->addWidget(head);
        for (const Entry& e : entries) {
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 0, 0, 0);
            auto* icon = new QLabel(nav);
            icon->setFixedSize(20, 20);
            icon->setObjectName(u"Image1(%1)"_s.arg(e.icon));
            navIcons_.insert(e.icon, icon);
            if (e.icon < int(std::size(icons)))
                icon->setPixmap(icons[e.icon].pixmap(16, 16));
            else
                icon->setPixmap(platform::standardIcon(this, QStyle::SP_DirIcon).pixmap(16, 16));
            row->addWidget(icon);
            QLabel* entry = addLabel(e.label, e.caption, nav);
            paintDeskBackground(entry, deskNavColour, QColor(0x00, 0x33, 0x66));
            entry->setAutoFillBackground(false);
            row->addWidget(entry, 1);
            row->addWidget(addLabel(e.count, u"0件"_s, nav, false));
            column->addLayout(row);
        }
    };
    addEntries(21, u"您的办公桌上有："_s,
               {{22, u"通知"_s, 33, 0}, {23, u"公告"_s, 34, 1}, {24, u"审批件"_s, 35, 2}, {25, u"传阅件"_s, 36, 3}});
    addEntries(26, u"您的发件箱："_s,
               {{27, u"流转完成文件"_s, 37, 4}, {28, u"正在流转文件"_s, 38, 5}, {29, u"全部文件"_s, 39, 6},
                {114, u"要求回看文件"_s, 113, 10}});
    addEntries(31, u"您的文件柜："_s, {{30, u"已审阅的文件"_s, 40, 7}, {32, u"草稿箱"_s, 41, 8}});

    column->addSpacing(10);
    column->addWidget(addLabel(88, u"审阅日期列表范围："_s, nav, false));
    QLabel* range = addLabel(89, u"全部（默认范围）"_s, nav);
    paintDeskBackground(range, deskNavColour, QColor(0, 0, 255));
    column->addWidget(range);
    Check10 = new QCheckBox(u"自动刷新办公桌"_s, nav);
    Check10->setObjectName(u"Check10"_s);
    connect(Check10, &QCheckBox::clicked, this, [this] { Check10_Click(); });
    column->addSpacing(6);
    column->addWidget(Check10);
    column->addStretch();

    Image1_9 = new QLabel(nav);
    Image1_9->setObjectName(u"Image1(9)"_s);
    Image1_9->setFixedSize(20, 20);
    Image1_9->setStyleSheet(u"QLabel { border: 2px solid #cc3300; border-radius: 3px; }"_s);
    buildRangePanel(nav);
    navScroll_->setWidget(nav);
    return navScroll_;
}

QWidget* frmXZQuenlor::buildContent()
{
    content_ = new QWidget(this);
    content_->installEventFilter(this);
    const DeskListPanelNames names[] = {
        {u"Picture9"_s, 43, u"通知"_s, u"MSFlexGrid3"_s, u"Shape1"_s, 0, 44},
        {u"Picture10"_s, 46, u"公告"_s, u"MSFlexGrid4"_s, u"Shape2"_s, 4, 45},
        {u"Picture18"_s, 47, u"审批文件"_s, u"MSFlexGrid5"_s, u"Shape3"_s, 8, 48},
        {u"Picture19"_s, 50, u"传阅文件"_s, u"MSFlexGrid6"_s, u"Shape4"_s, 12, 49},
    };
    const QString sortPictures[] = {u"Picture31"_s, u"Picture30"_s, u"Picture29"_s, u"Picture28"_s};
    for (DeskList list : deskLists) {
        const int i = int(list);
        auto* panel = new DeskListPanel(names[i], content_);
        panels_[i] = panel;
        // The lists lie one over the other: the keys go to the one in front.
        platform::coversWhatLiesBeneath(panel, panel->grid());
        labels_.insert(names[i].titleIndex, panel->titleLabel());
        labels_.insert(names[i].lineIndex, panel->pager()->line());
        setUpDeskGrid(*panel->grid(), list);
        panel->pager()->setDraw([this, list](int page, int pageSize) { drawList(list, page, pageSize); });
        panel->addSortPicture(sortPictures[i]);
        panel->onSort = [this, list] { sortPictureClick(list); };
        connect(panel->grid(), &platform::FlexGrid::cellActivated, this,
                [this, list](int row, int col) { listGridClick(list, row, col); });
        panel->onOpen(this, [this, list](int row) { openListRow(list, row); });
        connect(panel->grid(), &platform::FlexGrid::captionClicked, this,
                [this, list](int col) { chooseSortColumn(list, col); });
    }
    folders_ = std::make_unique<DeskFolderViews>(
        s_, content_, [this](int index) { return Label1(index); },
        [this](const platform::AppError& e) { errors_.show(e); });
    // The document viewers; while the main one shows a document the timed
    // refresh leaves the lists alone.
    viewers_ = new DocumentViewers(s_, state_, content_);
    viewers_->onDeskChanged = [this] { refreshReporting(); };
    Picture1 = viewers_->viewer(ViewerKind::Main);
    documentActions_ = std::make_unique<DeskDocumentActions>(s_, *this);
    return content_;
}

// The date and the time are those of the client's clock (the server's date),
// kept current while the desk is open.
QWidget* frmXZQuenlor::buildStatusBar()
{
    using platform::StatusPanel;
    QWidget* bar = platform::statusPanels(
        this, u"StatusBar1"_s,
        {{u"部门"_s}, {}, {u"登录岗位"_s}, {}, {{}, StatusPanel::Spring}, {},
         {{}, StatusPanel::Date, {}, 9},
         {{}, StatusPanel::Time}},
        s_.clock());
    statusDept_ = bar->findChild<QLabel*>(u"StatusBar1(2)"_s);
    statusPost_ = bar->findChild<QLabel*>(u"StatusBar1(4)"_s);
    return bar;
}

// ---------------------------------------------------------------- life

void frmXZQuenlor::Form_Load()
{
    errors_.run([&] {
        deskFolders::create(programFolder());
        读取时间范围();
        初始化();
        folders_->setPosts(state_.MyPostsList);
        documentActions_->刷新自定义流转路径();
        Label1(19)->setText(u"您好 "_s + s_.user.CurrentUserName);
        Label1(20)->setText(日期显示());
        statusDept_->setText(s_.user.CurrentDeptName);
        statusPost_->setText(s_.user.CurrentPostName);
        读取字体设置();
        loaded_ = true;
    });
}

// "今天是：", the date in the short form of a Chinese desktop (2025/6/1) and the weekday.
QString frmXZQuenlor::日期显示() const
{
    static constexpr const char16_t* weekdays[] = {u" 星期一", u" 星期二", u" 星期三", u" 星期四",
                                                   u" 星期五", u" 星期六", u" 星期日"};
    const QDate today = s_.clock().today();
    return u"今天是："_s + platform::rt::format(today, platform::rt::forms::shortDate)
        + QString::fromUtf16(weekdays[today.dayOfWeek() - 1]);
}

void frmXZQuenlor::读取紧急程度()
{
    state_.UrgencyLevels = service_.urgencyLevels();
}

// Every activation brings the window up maximised; the first one loads the
// whole desk, later ones only the drafts and the sent box (theirs to add).
void frmXZQuenlor::Form_Activate()
{
    maximiseWindow();
    const platform::WaitCursor hourglass;
    if (state_.DeskActivated) {
        folders_->refreshDraftsAndSent();
        // Once the frame has given the focus back, it is never left on an
        // action: the keys go to the list in front.
        QTimer::singleShot(0, this, [this] { focusWhereTheFrontStarts(); });
        return;
    }
    state_.DeskActivated = true;
    errors_.run([&] { 桌面刷新(); });
    folders_->refreshAll(state_.RangeInForce);
}

// The desk made active again with the focus on nothing or on an action (the
// area gives it to the first control, 文件起草): the keys go where the work
// of the view in front starts, a desk or folder list to its grid. A box or
// list the user is in keeps them.
void frmXZQuenlor::focusWhereTheFrontStarts()
{
    QWidget* focus = QApplication::focusWidget();
    if (!isVisible() || (focus && focus->window() != window()))
        return;
    const bool onAction = !focus || focus == this || focus->isAncestorOf(this)
        || qobject_cast<QAbstractButton*>(focus) || dynamic_cast<platform::ActionLabel*>(focus);
    if (!onAction)
        return;
    QWidget* front = nullptr;
    for (QObject* child : content_->children())
        if (auto* view = qobject_cast<QWidget*>(child); view && view->isVisible())
            front = view;   // the last shown is the highest
    if (!front)
        return;
    if (auto* list = dynamic_cast<DeskListPanel*>(front))
        list->grid()->setFocus(Qt::OtherFocusReason);
    else
        platform::focusWhereWorkStarts(front, true);
    if (QApplication::focusWidget() != focus)
        platform::moverChanged("frmXZQuenlor", QApplication::focusWidget());
}

void frmXZQuenlor::Form_Unload()
{
    deskFolders::empty(programFolder());
}

bool frmXZQuenlor::holdsTypedWork() const
{
    const DocumentViewer* document = viewers_->viewer(ViewerKind::Main);
    return !document->isHidden() && document->opinionTyped();
}

// Asked in the words of the way out, not of the view's 返回.
bool frmXZQuenlor::askToDropTypedWork()
{
    return viewers_->viewer(ViewerKind::Main)->mayDropTypedOpinion(texts::dropTypedOpinionOnLeaving);
}

void frmXZQuenlor::closeEvent(QCloseEvent* event)
{
    ChildWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    autoRefresh_->setInFront(false);
    Form_Unload();
}

// A refused rule shows its text; any other error its number and description.
void frmXZQuenlor::setInFront(bool inFront)
{
    autoRefresh_->setInFront(inFront);
}

void frmXZQuenlor::Check10_Click()
{
    autoRefresh_->setTicked(Check10->isChecked());
}

bool frmXZQuenlor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::Resize) {
        for (QWidget* child : content_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setGeometry(content_->rect());
    } else if (watched == navigation_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show
                                          || event->type() == QEvent::LayoutRequest)) {
        placeMarker();
    }
    return ChildWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- captions

// A caption that brings a list, a folder or the search in front of the
// document shown asks first, as Esc does, when an opinion typed there and
// not stored would go with it: 否 keeps the document and the opinion; 是
// puts the document away, as 返回 does.
bool frmXZQuenlor::mayCoverTheDocument(int index)
{
    const bool covers = (index >= 22 && index <= 25) || index == 93 || index == 112
        || DeskFolderViews::folderOfCaption(index).has_value();
    DocumentViewer* document = viewers_->viewer(ViewerKind::Main);
    if (!covers || !document->isVisible() || !document->opinionTyped())
        return true;
    if (!document->mayDropTypedOpinion())
        return false;
    document->putAway();
    return true;
}

void frmXZQuenlor::Label1_Click(int index)
{
    if (!mayCoverTheDocument(index))
        return;
    switch (index) {
    case 18: close(); break;
    case 42: frmXZ文件草稿箱New::open(s_, this, QString(), u"文件起草"_s); break;
    case 22: bringListToFront(DeskList::Notices); break;
    case 23: bringListToFront(DeskList::Announcements); break;
    case 24: bringListToFront(DeskList::Approvals); break;
    case 25: bringListToFront(DeskList::Circulations); break;
    case 89:
        Check11->setChecked(false);
        Picture24->setFixedWidth(navigation_->width() - 8);
        Picture24->adjustSize();
        Picture24->move(4, std::max(0, Label1(89)->y() - Picture24->height()));
        Picture24->show();
        Picture24->raise();
        navScroll_->ensureWidgetVisible(Picture24, 0, 0);
        break;
    case 91: Label1_91_Click(); break;
    case 92:
        Picture7->show();
        Picture7->raise();
        break;
    case 112: refreshReporting(); break;
    case 93: folders_->showFolder(FolderList::SearchResults); break;
    case 133: Picture24->hide(); break;
    case 134:
        读取时间范围();
        Check11->setChecked(true);
        break;
    default:
        if (const auto folder = DeskFolderViews::folderOfCaption(index)) {
            folders_->showFolder(*folder);
            markFolderRow(index);
        }
        else if (DeskDocumentActions::handles(index))
            documentActions_->run(index);
        break;
    }
}

void frmXZQuenlor::refreshReporting()
{
    errors_.run([&] { 桌面刷新(); });
}

} // namespace documents
