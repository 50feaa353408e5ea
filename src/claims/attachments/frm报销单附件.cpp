/*
 * Shows the attachment records of one claim line one at a time, lets them be paged, edited, added
 * and deleted, and keeps a strip of each record's files. openClaimAttachments hands the line over
 * through setHandOver, which reads the records into records_; from then on n_ is the 1-based
 * position on show, and a position one past the list stands for an entry not yet saved. Paging
 * first compares the boxes with the texts remembered when they were filled and offers to save a
 * difference. The service does the reading and writing, and the lists in memory follow only after
 * it succeeds.
 */
#include "claims/attachments/frm报销单附件.h"

#include "claims/attachments/Frm物资采购报销详细信息.h"
#include "platform/controls/ActionLabel.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/desktop/StoredFile.h"
#include "platform/controls/UiHelpers.h"
#include "platform/controls/StoredText.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <utility>

using namespace Qt::StringLiterals;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace claims {

namespace {

// The columns of a line's shares (MSFlexGrid2).
enum class ClaimShareCol { No, Department, Detail, Amount };
constexpr int column(ClaimShareCol c) { return int(c); }

// These are positions in Text1 and also the numbers in the boxes' object names. Position 5 holds a
// null pointer, because the remark is the multi-line Text1_5, so a loop over Text1 has to skip it.
constexpr int amountBox = 0;
constexpr int countBox = 1;
constexpr int billBox = 2;
constexpr int fileNoBox = 3;
constexpr int contractBox = 4;
constexpr int remarkBox = 5;
constexpr int purchaseBox = 6;

const QString noRecordText = u"第 0 份  共 0 份  票据张数合计：0"_s;
const QString newEntryText = u"您可以输入新的附件内容"_s;

} // namespace

// Shows the one attachment window the registry knows under this name. A modal call first gets rid
// of an existing window, so that it waits on a fresh one; a modeless call reuses what is there.
// The hand-over comes before the showing, so the window appears already filled.
void openClaimAttachments(shell::Session& session, QWidget* parent, const ClaimAttachmentHandOver& handOver,
                          bool modal)
{
    platform::WindowRegistry& windows = session.windows();
    if (platform::ChildWindow* open = windows.find(u"frm报销单附件"_s); open && modal)
        open->close();   // the modeless showing ends before the modal one
    // The window is looked up again because close() may already have taken it out of the registry;
    // one still listed is deleted now, or instance() could hand the closing window back.
    if (platform::ChildWindow* dying = windows.find(u"frm报销单附件"_s); dying && modal)
        delete dying;
    auto* w = static_cast<frm报销单附件*>(windows.instance(u"frm报销单附件"_s, parent));
    if (!w)
        return;
    w->setHandOver(handOver);
    if (modal) {
        platform::showAndWait(w);
        return;
    }
    w->show();
    w->raise();
    w->activateWindow();
}

frm报销单附件::frm报销单附件(shell::Session& session, QWidget* parent)
    : platform::ChildWindow(parent), s_(session),
      // A refusal of a rule is its own message; any other failure the
      // numbered box.
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Numbered, u"提示"_s),
              platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle()))
{
    // A read-only service stands in until setHandOver replaces it with one in the mode handed
    // over.
    service_.emplace(session.db(), session.user, session.clock(), AttachmentMode::ReadOnly);
    setWindowFlag(Qt::Window);
    setObjectName(u"frm报销单附件"_s);
    setWindowTitle(u"附件信息"_s);
    setFixedSize(platform::twipsToPixels(this, 7200), platform::twipsToPixels(this, 6600));

    // Frame1 holds the record and Frame2, further down, the allocation shares. Both fill the whole
    // window, and setHandOver shows one of them.
    Frame1 = new QWidget(this);
    Frame1->setObjectName(u"Frame1"_s);
    platform::placeTwips(Frame1, 0, 0, 7200, 6600);
    const auto caption = [this](const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, Frame1);
        platform::placeTwips(l, left, top, width, 300);
        return l;
    };
    caption(u"附件类型"_s, 120, 150, 900);
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(u"Combo1"_s);
    Combo1->setEditable(true);   // a kind of its own may be typed; it never joins the list
    platform::chooseOnly(Combo1);
    Combo1->addItems({u"发票"_s, u"收据"_s, u"合同"_s, u"其他"_s});
    Combo1->setCurrentText(u"发票"_s);
    platform::placeTwips(Combo1, 1080, 120, 2000, 330);

    const QStringList captions{u"金    额"_s, u"票据数量"_s, u"票据编号"_s, u"文 件 号"_s, u"合同编号"_s};
    for (int i = 0; i < 7; ++i) {
        if (i == remarkBox) {
            // The empty place keeps index and box number equal: without it the purchase-order box
            // would land at 5 instead of 6.
            Text1.append(nullptr);
            continue;
        }
        auto* box = new QLineEdit(Frame1);
        box->setObjectName(u"Text1(%1)"_s.arg(i));
        box->installEventFilter(this);
        // Digits and one point, each way text goes in judged by the text it
        // makes; a refused key moves on, as Enter does.
        if (i == amountBox || i == countBox)
            shell::attachDigitKeyFilterMovingOn(s_, box);
        Text1.append(box);
    }
    // The first five boxes stand in rows 420 twips apart, so the contract number, row 4, is at 540
    // + 4 × 420 = 2220, level with Command6 and under the purchase panel. The remark and the
    // purchase-order box are placed on their own.
    for (int i = 0; i < 5; ++i) {
        const int top = 540 + i * 420;
        caption(captions[i], 120, top + 30, 900);
        platform::placeTwips(Text1[i], 1080, top, i == contractBox ? 3600 : 2000, 330);
    }
    platform::limitToColumns(u"报销附件"_s, {{Text1[billBox], u"票据编号"_s}, {Text1[fileNoBox], u"签报号"_s},
                                          {Text1[contractBox], u"合同编号"_s}, {Combo1->lineEdit(), u"附件类型"_s}});
    Text1_5 = new QPlainTextEdit(Frame1);
    Text1_5->setObjectName(u"Text1(5)"_s);
    platform::limitToColumn(Text1_5, u"报销附件"_s, u"备注"_s);
    Text1_5->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1_5->installEventFilter(this);
    caption(u"备    注"_s, 120, 2700, 900);
    platform::placeTwips(Text1_5, 1080, 2640, 5900, 700);
    Command6 = new QPushButton(u"浏览合同信息"_s, Frame1);
    Command6->setObjectName(u"Command6"_s);
    platform::placeTwips(Command6, 4800, 2220, 1500, 330);

    // The purchase panel lies over the whole contract row and hides it:
    // shown, the user sees its caption, number and 查看 alone there.
    Picture1 = new QWidget(Frame1);
    Picture1->setObjectName(u"Picture1"_s);
    Picture1->setAutoFillBackground(true);
    platform::placeTwips(Picture1, 60, 2200, 6900, 380);
    (new QLabel(u"采购单编号"_s, Picture1))->setGeometry(platform::twipsToPixels(this, 60), 0,
                                                     platform::twipsToPixels(this, 960), platform::twipsToPixels(this, 330));
    // The loop made this box on Frame1; moved to the panel, it is shown and hidden together with
    // it.
    Text1[purchaseBox]->setParent(Picture1);
    Text1[purchaseBox]->setReadOnly(true);   // nothing saves the purchase-order number
    platform::placeTwips(Text1[purchaseBox], 1020, 0, 3600, 330);
    Command8 = new QPushButton(u"查看"_s, Picture1);
    Command8->setObjectName(u"Command8"_s);
    platform::placeTwips(Command8, 4740, 0, 900, 330);
    Picture1->hide();

    caption(u"附件份数："_s, 3300, 150, 1000);
    labCount = new QLabel(Frame1);
    labCount->setObjectName(u"labCount"_s);
    labCount->setWordWrap(true);
    platform::placeTwips(labCount, 4300, 120, 2800, 600);

    addPicture_ = new platform::ActionLabel(u"添加图片"_s, [this] { 原图处理(); }, Frame1);
    addPicture_->setObjectName(u"Label1(1)"_s);
    addDocument_ = new platform::ActionLabel(u"添加文件"_s, [this] { 文件附件处理(); }, Frame1);
    addDocument_->setObjectName(u"Label1(6)"_s);
    deleteFile_ = new platform::ActionLabel(u"删除附件"_s, [this] { 删除图片(); }, Frame1);
    deleteFile_->setObjectName(u"Label1(2)"_s);
    int left = 3300;
    for (platform::ActionLabel* l : {addPicture_, addDocument_, deleteFile_}) {
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        platform::placeTwips(l, left, 900, 1000, 330);
        left += 1100;
    }
    setLinkLabels(false, false);

    caption(u"票据附件"_s, 120, 3420, 1200);
    MSFlexGrid3 = new platform::FlexGrid(Frame1);
    MSFlexGrid3->setObjectName(u"MSFlexGrid3"_s);
    // The strip is a single row without headings, one column for each file, so a column number is
    // also an index into files_.
    MSFlexGrid3->setFixedRows(0);
    MSFlexGrid3->setFixedCols(0);
    MSFlexGrid3->setRows(1);
    MSFlexGrid3->setCols(0);
    MSFlexGrid3->setRowHeight(0, 1000);
    platform::placeTwips(MSFlexGrid3, 120, 3720, 6900, 1500);
    caption(u"双击浏览图片"_s, 120, 5250, 1500);

    // Left to right the buttons do not follow their numbers: 删除 is Command5 and 退出 is Command4.
    // The two lists must keep the same order, as must the assignments from bottom.
    const QStringList buttons{u"上一份"_s, u"下一份"_s, u"保存"_s, u"删除"_s, u"退出"_s};
    const QStringList names{u"Command1"_s, u"Command2"_s, u"Command3"_s, u"Command5"_s, u"Command4"_s};
    QList<QPushButton*> bottom;
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(buttons[i], Frame1);
        b->setObjectName(names[i]);
        platform::placeTwips(b, 600 + i * 1260, 5900, 1100, 400);
        bottom.append(b);
    }
    Command1 = bottom[0];
    Command2 = bottom[1];
    Command3 = bottom[2];
    Command5 = bottom[3];
    Command4 = bottom[4];

    Frame2 = new QWidget(this);
    Frame2->setObjectName(u"Frame2"_s);
    Frame2->setAutoFillBackground(true);
    platform::placeTwips(Frame2, 0, 0, 7200, 6600);
    MSFlexGrid2 = new platform::FlexGrid(Frame2);
    MSFlexGrid2->setObjectName(u"MSFlexGrid2"_s);
    MSFlexGrid2->setCols(column(ClaimShareCol::Amount) + 1);
    MSFlexGrid2->setRows(1);
    MSFlexGrid2->setTextMatrix(0, column(ClaimShareCol::No), u"序"_s);
    MSFlexGrid2->setTextMatrix(0, column(ClaimShareCol::Department), u"部门"_s);
    MSFlexGrid2->setTextMatrix(0, column(ClaimShareCol::Amount), u"金额"_s);
    MSFlexGrid2->setColAlignment(column(ClaimShareCol::Amount), platform::gridAlign::rightCentre);
    platform::placeTwips(MSFlexGrid2, 120, 120, 6900, 3600);
    (new QLabel(u"分摊说明"_s, Frame2))->setGeometry(platform::twipsToPixels(this, 120), platform::twipsToPixels(this, 3800),
                                                  platform::twipsToPixels(this, 1200), platform::twipsToPixels(this, 300));
    Text2 = new QPlainTextEdit(Frame2);
    Text2->setObjectName(u"Text2"_s);
    Text2->setReadOnly(true);
    platform::placeTwips(Text2, 120, 4100, 6900, 1500);
    Command7 = new QPushButton(u"退出"_s, Frame2);
    Command7->setObjectName(u"Command7"_s);
    platform::placeTwips(Command7, 5640, 5900, 1100, 400);
    Frame2->hide();

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    // A click (or Space) on a file selects it for 删除附件; Enter or a double-click opens it.
    MSFlexGrid3->installEventFilter(this);
    // Click, Space and Enter all arrive as the same signal. eventFilter sets openOnActivation_
    // just before an Enter is handled, and the exchange clears it while reading, so one Enter
    // opens one file and the next click selects again.
    connect(MSFlexGrid3, &platform::FlexGrid::cellActivated, this, [this](int, int col) {
        if (std::exchange(openOnActivation_, false))
            MSFlexGrid3_DblClick(col);
        else
            MSFlexGrid3_Click(col);
    });
    connect(MSFlexGrid3, &platform::FlexGrid::doubleClicked, this, [this](int, int col) { MSFlexGrid3_DblClick(col); });
}

// Loads the window for one claim line and can be called again on a window already open. The
// service is rebuilt for the new mode before anything is read, and the boxes are unlocked or
// locked before the first record is shown.
void frm报销单附件::setHandOver(const ClaimAttachmentHandOver& handOver)
{
    handOver_ = handOver;
    service_.emplace(s_.db(), s_.user, s_.clock(), handOver.mode);
    // An allocation claim's shares cover the record: its boxes are out of
    // sight, and out of the keys' reach with them.
    Frame2->setVisible(handOver.allocation.has_value());
    Frame1->setVisible(!handOver.allocation.has_value());
    if (handOver.allocation) {
        // Back to the heading row alone, so shares of an earlier hand-over do not stay above the
        // new ones.
        MSFlexGrid2->setRows(1);
        MSFlexGrid2->setTextMatrix(0, column(ClaimShareCol::Detail), handOver.allocation->detailHeader);
        int number = 0;
        for (const AllocationShare& share : handOver.allocation->shares) {
            // The fields are joined in the order of ClaimShareCol, one tab-separated part for each
            // column.
            MSFlexGrid2->addItem(QStringList{QString::number(++number), share.department, share.detail, share.amount}
                                     .join(u'\t'));
            // Every share's amount reads whole.
            MSFlexGrid2->widenColumnTo(MSFlexGrid2->rows() - 1, column(ClaimShareCol::Amount));
        }
        Text2->setPlainText(handOver.allocation->note);
        Frame2->raise();
    }
    applyMode();
    读取附件记录();
    if (records_.isEmpty()) {
        showEmptyState(true);
        return;
    }
    n_ = 1;
    清空输入框();
    显示附件记录(1);
    showPagingText();
}

// In read-only mode the boxes are locked and the buttons and links that write are hidden, not just
// disabled: 显示附件记录 enables the add links again for each record it shows, whatever the mode. The
// purchase-order box is passed over because it stays read-only in both modes.
void frm报销单附件::applyMode()
{
    const bool editable = handOver_.mode == AttachmentMode::Editable;
    for (QLineEdit* box : Text1)
        if (box && box != Text1[purchaseBox])
            box->setReadOnly(!editable);
    Text1_5->setReadOnly(!editable);
    Combo1->setEnabled(editable);
    Command3->setVisible(editable);
    Command5->setVisible(editable);
    for (platform::ActionLabel* l : {addPicture_, addDocument_, deleteFile_})
        l->setVisible(editable);
}

// The list is emptied before the query, so a failed read is reported and leaves the window in its
// empty state, not with the records of another line.
void frm报销单附件::读取附件记录()
{
    records_.clear();
    currentRow_ = 0;
    errors_.run([&] { records_ = service_->records(handOver_.lineId); });
}

void frm报销单附件::showEmptyState(bool withHint)
{
    清空输入框();
    labCount->setText(withHint ? noRecordText + u'\n' + newEntryText : noRecordText);
    // With no records, position 1 is already one past the list, so the next save inserts.
    n_ = 1;
    clearStrip();
    setLinkLabels(false, false);
}

// Prepares the boxes for a record that does not exist yet. With 3 records n_ becomes 4, which
// save() takes as an insert. Files hang on a saved record, so the links stay off until then, and
// the purchase panel is hidden to free the contract row for typing.
void frm报销单附件::enterNewEntry()
{
    n_ = int(records_.size()) + 1;
    清空输入框();
    labCount->setText(newEntryText);
    clearStrip();
    setLinkLabels(false, false);
    Picture1->hide();
    Command6->setEnabled(true);
}

// The total is summed from records_, so the list has to be brought up to date before this is
// called.
void frm报销单附件::showPagingText()
{
    labCount->setText(u"第 %1 份  共 %2 份  票据张数合计：%3"_s.arg(n_).arg(records_.size()).arg(countTotal(records_)));
}

// The texts of everything that can be edited, in a fixed order: the kind first, then the seven
// boxes, with the remark read from Text1_5 in place of the null entry. takeShownValues and
// changed() both use it, so a difference can only come from the boxes themselves.
QStringList frm报销单附件::boxTexts() const
{
    QStringList texts{Combo1->currentText()};
    for (int i = 0; i < 7; ++i)
        texts << (i == remarkBox ? platform::storedText(Text1_5) : Text1[i]->text());
    return texts;
}

void frm报销单附件::takeShownValues()
{
    shown_ = boxTexts();
}

bool frm报销单附件::changed() const
{
    return boxTexts() != shown_;
}

// Empties the boxes but leaves the kind in Combo1, so a new entry starts with the kind last shown.
// The remembered texts are taken anew, otherwise the emptying itself would count as an edit and
// bring up the save question.
void frm报销单附件::清空输入框()
{
    for (QLineEdit* box : Text1)
        if (box)
            box->clear();
    Text1_5->clear();
    takeShownValues();
}

// Fills the boxes from record n, counted from 1; a number outside the list changes nothing.
void frm报销单附件::显示附件记录(int n)
{
    if (n < 1 || n > records_.size())
        return;
    currentRow_ = n;
    const AttachmentRecord& r = records_[n - 1];
    platform::showStored(Combo1, r.kind);
    Text1[amountBox]->setText(r.amount.isEmpty() ? QString() : leadingNumber(r.amount).toText());
    Text1[countBox]->setText(r.count);
    Text1[billBox]->setText(r.billNo);
    Text1[fileNoBox]->setText(r.fileNo);
    Text1[contractBox]->setText(r.contractNo);
    Text1_5->setPlainText(r.remark);
    Text1[purchaseBox]->setText(r.purchaseOrderNo);
    // Taken from the filled boxes and not from the record, because the amount may read differently
    // once rewritten; comparing with the record would report an edit nobody made.
    takeShownValues();
    Picture1->setVisible(!r.purchaseOrderNo.isEmpty());
    if (r.purchaseOrderNo.isEmpty())
        Command6->setEnabled(!r.contractNo.isEmpty());
    发票图片刷新(r.id);
    // Adding needs only a saved record, but 删除附件 stays off until the user picks a file, although
    // the refresh has already made the last one current.
    setLinkLabels(true, false);
}

void frm报销单附件::setLinkLabels(bool add, bool remove)
{
    addPicture_->setEnabled(add);
    addDocument_->setEnabled(add);
    deleteFile_->setEnabled(remove);
}

// Files, chosen index and columns are reset together, since each column stands for the file of the
// same index.
void frm报销单附件::clearStrip()
{
    files_.clear();
    chosenFile_ = -1;
    MSFlexGrid3->setCols(0);
}

// Reads the files of a record again and draws one column for each. The strip is emptied first, so
// after a failed read it stays empty and no column points to a file of another record.
void frm报销单附件::发票图片刷新(qint64 attachmentId)
{
    clearStrip();
    if (!errors_.run([&] { files_ = service_->files(attachmentId); }))
        return;
    MSFlexGrid3->setCols(int(files_.size()));
    const QPixmap documentIcon = platform::standardIcon(this, QStyle::SP_FileIcon).pixmap(50, 51);
    for (int c = 0; c < files_.size(); ++c) {
        QPixmap picture;
        // A thumbnail decodes from the stored bytes; a document, or a
        // picture without a usable thumbnail, shows the document icon.
        if (!files_[c].isPicture() || !picture.loadFromData(files_[c].thumbnail))
            picture = documentIcon;
        MSFlexGrid3->setCellPicture(0, c, picture);
        MSFlexGrid3->setColWidth(c, 1300);
    }
    if (!files_.isEmpty()) {
        // The last file becomes current both in the grid and in chosenFile_, which have to agree
        // because deletion goes by chosenFile_.
        MSFlexGrid3->setCol(int(files_.size()) - 1);
        chosenFile_ = int(files_.size()) - 1;
    }
}

// The id of the record on show, or 0 when there is none; addFile takes 0 as nothing to attach to.
qint64 frm报销单附件::currentRecordId() const
{
    return currentRow_ >= 1 && currentRow_ <= records_.size() ? records_[currentRow_ - 1].id : 0;
}

// Gathers the boxes for the service. It may throw while reading a figure, so it is called inside
// the try of save(), as an argument: the throw comes before the service call starts.
AttachmentInput frm报销单附件::input() const
{
    // Each figure is read here, once, as the amount box's own rewrite reads
    // it: a pasted "3,000.00" whole. A count that is no whole number is
    // refused; one past the range, or an amount the database does not keep
    // exactly, raises the overflow error before anything is written.
    return {Combo1->currentText(), typedAttachmentAmount(), typedBillCount(Text1[countBox]->text()),
            Text1[billBox]->text(), Text1[fileNoBox]->text(), Text1[contractBox]->text(), platform::storedText(Text1_5)};
}

// Shared by input() and offerToSave(), so the check for zero and the saved value rest on the same
// reading.
platform::Money frm报销单附件::typedAttachmentAmount() const
{
    return platform::typedAmount(Text1[amountBox]->text().trimmed());
}

// Inserts or updates by position: n_ past the list means a new record, anything else replaces
// records_[n_ - 1] with what the service returns. Gives true only when the record was stored. A
// failure is shown here, and since the list and n_ change after the service call, they are then as
// before and the typed texts remain.
bool frm报销单附件::save()
{
    try {
        if (n_ > records_.size()) {
            const AttachmentRecord added = service_->insert(handOver_.lineId, input());
            records_.append(added);
            // The new record is now the last one, so a second save updates it instead of inserting
            // it again, and files can be attached to it.
            n_ = int(records_.size());
            currentRow_ = n_;
            setLinkLabels(true, false);
            takeShownValues();
            showPagingText();
            s_.messages().show(this, {u"请添加票据图片"_s, Icon::None, Buttons::Ok, {}});
        } else {
            records_[n_ - 1] = service_->update(handOver_.lineId, records_[n_ - 1], input());
            takeShownValues();
            showPagingText();
        }
        return true;
    } catch (const AttachmentBoxError& e) {
        // The box that refused its figure takes the focus.
        errors_.show(e);
        Text1[e.box() == AttachmentBox::Amount ? amountBox : countBox]->setFocus();
    } catch (const platform::AppError& e) {
        // Any other failure: nothing is saved.
        errors_.show(e);
    }
    return false;
}

// Asked before the window moves to another record. True means go on: nothing was edited, the user
// declined, or the save succeeded. False keeps the user on the record, after a missing or refused
// figure or a failed save.
bool frm报销单附件::offerToSave()
{
    if (!changed())
        return true;
    if (s_.messages().show(this, {u"是否要保存修改后的数据？"_s, Icon::Exclamation, Buttons::YesNo, {}}) != Answer::Yes)
        return true;
    try {
        if (typedAttachmentAmount().isZero()) {
            s_.messages().show(this, {attachmentTexts::amountRequired, Icon::None, Buttons::Ok, {}});
            Text1[amountBox]->setFocus();
            return false;
        }
        // An empty count reads as zero here and is asked for like a typed 0.
        if (typedBillCount(Text1[countBox]->text()).value_or(platform::Money()).isZero()) {
            s_.messages().show(this, {attachmentTexts::countRequired, Icon::None, Buttons::Ok, {}});
            Text1[countBox]->setFocus();
            return false;
        }
    } catch (const AttachmentBoxError& e) {
        errors_.show(e);   // a count that is no whole number
        Text1[countBox]->setFocus();
        return false;
    } catch (const platform::AppError& e) {
        errors_.show(e);   // a figure past the range: nothing is saved
        return false;
    }
    return save();
}

// Goes one record back and stops at the first. From a new entry at position 4 with 3 records it
// shows record 3; if the entry is saved on the way, it becomes record 4 and the step back again
// leads to 3.
void frm报销单附件::Command1_Click()
{
    if (records_.isEmpty() || (currentRow_ >= 1 && records_[currentRow_ - 1].kind.isEmpty())) {
        showEmptyState(false);
        return;
    }
    if (!offerToSave())
        return;
    setLinkLabels(true, false);
    n_ = std::max(1, n_ - 1);
    清空输入框();
    显示附件记录(n_);
    showPagingText();
}

void frm报销单附件::Command2_Click()
{
    // This has to come before n_ moves, because save() uses n_ to tell which record the boxes
    // belong to.
    if (!offerToSave())
        return;
    ++n_;
    // Past the last record an editable window opens a new entry, while a read-only one steps back:
    // with 3 records n_ goes from 3 to 4 and returns to 3. Pressed again on an untouched new
    // entry, n_ reaches 5 and enterNewEntry sets it back to 4.
    if (n_ > records_.size()) {
        if (handOver_.mode != AttachmentMode::Editable) {
            n_ = std::max(1, int(records_.size()));
            setLinkLabels(false, false);
            return;
        }
        enterNewEntry();
        return;
    }
    清空输入框();
    显示附件记录(n_);
    showPagingText();
}

void frm报销单附件::Command3_Click()
{
    save();
}

void frm报销单附件::Command5_Click()
{
    if (records_.isEmpty())
        return;
    if (s_.messages().show(this, {u"是否要删除当前的附件？"_s, Icon::Exclamation, Buttons::YesNo, {}}) != Answer::Yes)
        return;
    // An entry not yet saved has no record behind it, so there is nothing to delete.
    if (n_ > records_.size())
        return;
    if (!errors_.run([&] { service_->remove(handOver_.lineId, records_[n_ - 1]); }))
        return;
    records_.removeAt(n_ - 1);
    // The record before the deleted one is shown: removing the third of 3 shows the second.
    // Removing the first leaves n_ at 1 and shows the former second. When the only record goes, 1
    // is past the empty list and a new entry follows.
    n_ = std::max(1, n_ - 1);
    if (n_ <= records_.size()) {
        清空输入框();
        显示附件记录(n_);
        showPagingText();
        return;
    }
    // No record is on show any more, so currentRecordId() must answer 0.
    currentRow_ = 0;
    enterNewEntry();
}

void frm报销单附件::Command4_Click()
{
    close();
}

void frm报销单附件::Command6_Click()
{
    if (Text1[contractBox]->text().trimmed().isEmpty())
        return;
    // The contract record view comes with the contract windows; until then
    // the registry knows no such window and nothing opens.
    platform::ChildWindow* view = s_.windows().instance(u"frm合同信息浏览"_s, this);
    if (!view)
        return;
    view->setTag(u"浏览"_s);
    // The number goes into the field named Text1 of that window and is locked there; without such
    // a field the window still opens, only unfilled.
    if (auto* number = view->findChild<QLineEdit*>(u"Text1"_s)) {
        number->setText(Text1[contractBox]->text());
        number->setReadOnly(true);
    }
    platform::showAndWait(view);
}

void frm报销单附件::Command8_Click()
{
    // The dialog is handed the claim, not the purchase-order number in the box, so it lists
    // everything the claim paid. It lives on the stack, which works because showAndWait returns
    // only after it is closed.
    Frm物资采购报销详细信息 detail(s_, handOver_.claimId, this);
    platform::showAndWait(&detail);
}

void frm报销单附件::原图处理()
{
    addFile(u"添加图片"_s, u"图片文件 (*.Bmp *.Jpg *.bmp *.jpg *.jpeg *.png);;所有文件 (*)"_s,
            [this](qint64 attachmentId, const QString& path) { service_->addPicture(handOver_.lineId, attachmentId, path); });
}

void frm报销单附件::文件附件处理()
{
    addFile(u"添加文件"_s, u"文档文件 (*.Doc *.Docx *.Xls *.Xlsx *.Pdf *.doc *.docx *.xls *.xlsx *.pdf);;所有文件 (*)"_s,
            [this](qint64 attachmentId, const QString& path) { service_->addDocument(handOver_.lineId, attachmentId, path); });
}

// The common path for pictures and documents; store is the one step that differs. It does nothing
// without a saved record or when the file choice is cancelled. The record id is taken before the
// dialog opens and used for both the upload and the refresh.
void frm报销单附件::addFile(const QString& title, const QString& filter,
                            const std::function<void(qint64, const QString&)>& store)
{
    const qint64 attachmentId = currentRecordId();
    if (attachmentId == 0)
        return;
    platform::FileDialogRequest request;
    request.title = title;
    request.filter = filter;
    const QString path = s_.fileDialogs().chooseFile(this, request);
    if (path.isEmpty())
        return;
    // The inner block ends the wait cursor before the message appears. If store throws, the
    // refresh and the message are skipped and run() reports the error.
    errors_.run([&] {
        {
            platform::WaitCursor hourglass;
            store(attachmentId, path);
            发票图片刷新(attachmentId);
        }
        s_.messages().show(this, {u"票据图片上传完成"_s, Icon::None, Buttons::Ok, {}});
    });
}

// Deletes the chosen file after a question. The strip is read again only when the service
// succeeded, and the link is then switched off, so each further deletion needs a new click on a
// file.
void frm报销单附件::删除图片()
{
    const int c = chosenFile_;
    if (files_.isEmpty() || c < 0 || c >= files_.size())
        return;
    if (s_.messages().show(this, {u"确定要删除选定的图片？"_s, Icon::None, Buttons::YesNo, {}}) != Answer::Yes)
        return;
    if (!errors_.run([&] { service_->removeFile(handOver_.lineId, files_[c].id); }))
        return;
    发票图片刷新(currentRecordId());
    deleteFile_->setEnabled(false);
}

// A click outside the files keeps the earlier choice, but the link is enabled whenever the record
// has any file.
void frm报销单附件::MSFlexGrid3_Click(int col)
{
    if (col >= 0 && col < files_.size())
        chosenFile_ = col;
    if (!files_.isEmpty())
        deleteFile_->setEnabled(true);
}

// Opens the file in column c. Its content is fetched at this moment by id, and a file that is no
// longer found is thrown as a rule error, so run() shows it like any other refusal.
void frm报销单附件::MSFlexGrid3_DblClick(int c)
{
    if (files_.isEmpty() || c < 0 || c >= files_.size())
        return;
    errors_.run([&] {
        const auto file = service_->fileContent(files_[c].id);
        if (!file)
            throw platform::RuleError(attachmentTexts::recordMissing);
        platform::openStoredFile(this, openingName(file->suffix), file->content, s_.paths(), s_.shell(),
                                 s_.fileDialogs(), s_.messages());
    });
}

// Handles keys for the strip, the remark and the boxes of Text1, and the amount box losing focus.
// Returning true swallows the event; everything else goes on to the control.
bool frm报销单附件::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MSFlexGrid3 && event->type() == QEvent::KeyPress) {
        // Enter on the strip activates the current file: that activation opens it.
        const auto* key = static_cast<QKeyEvent*>(event);
        openOnActivation_ = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (openOnActivation_)   // the grid handles the key at once; a key that activates nothing leaves no mark
            QTimer::singleShot(0, this, [this] { openOnActivation_ = false; });
        return platform::ChildWindow::eventFilter(watched, event);
    }
    if (watched == Text1_5 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter moves to the next control as in the one-line boxes; passed on, it would put a line
        // break into the remark.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::focusNext(Text1_5);
            return true;
        }
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || !Text1.contains(box))
        return platform::ChildWindow::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut && box == Text1[amountBox] && !box->text().isEmpty()
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Rewritten as the save reads it, once the keys leave the box (its
        // context menu leaves it the keys). An amount past the range is
        // reported and left as typed; the save refuses it, and one the
        // database would not keep exactly.
        errors_.run([&] { box->setText(platform::typedAmountUnchecked(box->text().trimmed()).toText()); });
        // The event is passed on, since the line edit still has to do its own work when it loses
        // focus.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        platform::focusNext(box);
        return true;
    }
    return false;
}

} // namespace claims
