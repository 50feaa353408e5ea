/*
 * Builds a window with search fields, a file list and an entry form, and passes their contents to
 * the file service to search, add, edit and delete. Choosing a row copies it into the form and
 * records its ID; 确定 then adds or edits, depending on the caption of Command1. The listed entries
 * are also held by ID, so that an edit or delete can hand the service the entry as the user saw
 * it. After a successful write the category boxes are refilled first, then the list. A failed
 * write ends its handler with the form left as it was.
 */
#include "files/Frm公司文件上传.h"

#include "files/CompanyFileList.h"
#include "platform/core/AppError.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace files {

using fileList::FileCol;

Frm公司文件上传::Frm公司文件上传(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session), errors_(fileErrors(session, this)), service_(session)
{
    setObjectName(u"Frm公司文件上传"_s);
    setWindowTitle(u"公司文件上传"_s);
    resize(702, 471);
    // The labels get no parent here: the layout they are added to gives them to its group box,
    // which then owns them. label(7, ...) is named Label1(7).
    const auto label = [](int index, const QString& text) {
        return platform::named(new QLabel(text), u"Label1(%1)"_s.arg(index));
    };
    auto* search = platform::named(new QGroupBox(u"查询条件"_s, this), u"Frame2"_s);
    auto* g = new QGridLayout(search);
    txtBH = platform::named(new QLineEdit, u"txtBH"_s);
    txtMC = platform::named(new QLineEdit, u"txtMC"_s);
    txtJB = platform::named(new QLineEdit, u"txtJB"_s);
    Combo2 = platform::named(new QComboBox, u"Combo2"_s);
    txtZY = platform::named(new QLineEdit, u"txtZY"_s);
    txtKey = platform::named(new QLineEdit, u"txtKey"_s);
    comLook = platform::named(new QPushButton(u"查询"_s), u"comLook"_s);
    g->addWidget(label(7, u"文件编号"_s), 0, 0);
    g->addWidget(txtBH, 0, 1);
    g->addWidget(label(5, u"文件名称"_s), 0, 2);
    g->addWidget(txtMC, 0, 3);
    g->addWidget(label(10, u"文件级别"_s), 0, 4);
    g->addWidget(txtJB, 0, 5);
    g->addWidget(label(6, u"文件类别"_s), 1, 0);
    g->addWidget(Combo2, 1, 1);
    g->addWidget(label(0, u"文件摘要"_s), 1, 2);
    g->addWidget(txtZY, 1, 3);
    g->addWidget(label(4, u"关键字"_s), 1, 4);
    g->addWidget(txtKey, 1, 5);
    g->addWidget(comLook, 1, 6);
    MSFlexGrid1 = platform::named(new platform::FlexGrid(this), u"MSFlexGrid1"_s);

    auto* entry = platform::named(new QGroupBox(u"输入资料"_s, this), u"Frame1"_s);
    auto* e = new QGridLayout(entry);
    // The index fixes the meaning wherever the fields are read or filled: 0 number, 1 name, 2
    // summary, 3 keywords.
    for (int i = 0; i < 4; ++i)
        Text1[i] = platform::named(new QLineEdit, u"Text1(%1)"_s.arg(i));
    Combo1 = platform::named(new QComboBox, u"Combo1"_s);
    Combo1->setEditable(true);   // a new category may be typed; it joins the list once saved
    platform::chooseOnly(Combo1);
    Text4 = platform::named(new QLineEdit, u"Text4"_s);
    DownLoad = platform::named(new QCheckBox(u"允许下载"_s), u"DownLoad"_s);
    Text2 = platform::named(new QLineEdit, u"Text2"_s);
    // The path cannot be typed; it comes from the file dialog in Command5_Click.
    Text2->setEnabled(false);
    // Combo1 must be editable by now, since a combo box that is not has no line edit and
    // lineEdit() would return null.
    platform::limitToColumns(u"公司文件信息"_s, {{Text1[0], u"编号"_s}, {Text1[1], u"文件名称"_s}, {Text1[2], u"摘要"_s},
                                               {Text1[3], u"关键字"_s}, {Combo1->lineEdit(), u"文件类别"_s}});
    Command5 = platform::named(new QPushButton(u"加载"_s), u"Command5(1)"_s);
    Command1 = platform::named(new QPushButton(u"新增"_s), u"Command1"_s);
    Command2 = platform::named(new QPushButton(u"确定"_s), u"Command2"_s);
    Command3 = platform::named(new QPushButton(u"删除"_s), u"Command3"_s);
    comClose = platform::named(new QPushButton(u"退出"_s), u"comClose"_s);
    e->addWidget(label(1, u"文件编号"_s), 0, 0);
    e->addWidget(Text1[0], 0, 1);
    e->addWidget(label(2, u"文件类别"_s), 0, 2);
    e->addWidget(Combo1, 0, 3);
    e->addWidget(label(3, u"文件名称"_s), 0, 4);
    e->addWidget(Text1[1], 0, 5, 1, 3);
    e->addWidget(label(8, u"文件摘要"_s), 1, 0);
    e->addWidget(Text1[2], 1, 1, 1, 3);
    e->addWidget(label(11, u"文件级别"_s), 1, 4);
    e->addWidget(Text4, 1, 5);
    e->addWidget(label(9, u"关 键 字"_s), 1, 6);
    e->addWidget(Text1[3], 1, 7);
    e->addWidget(DownLoad, 1, 8);
    e->addWidget(label(22, u"文件路径"_s), 2, 0);
    e->addWidget(Text2, 2, 1, 1, 2);
    e->addWidget(Command5, 2, 3);
    auto* buttons = new QHBoxLayout;
    for (auto* b : {Command1, Command2, Command3, comClose})
        buttons->addWidget(b);
    e->addLayout(buttons, 2, 4, 1, 5);
    auto* v = new QVBoxLayout(this);
    v->addWidget(search);
    v->addWidget(MSFlexGrid1, 1);
    v->addWidget(entry);

    fileList::layOut(MSFlexGrid1);
    connect(comLook, &QPushButton::clicked, this, [this] { 文件查询(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(comClose, &QPushButton::clicked, this, [this] { close(); });
    connect(MSFlexGrid1, &platform::FlexGrid::rowChosen, this, [this](int row) { MSFlexGrid1_Click(row); });
    connect(MSFlexGrid1, &platform::FlexGrid::doubleClicked, this,
            [this](int row, int) { MSFlexGrid1_DblClick(row); });
    // Only the categories are loaded at the start; the list stays empty until a search or a
    // successful write fills it.
    文件类别列表();
    DownLoad->setChecked(false);
}

bool Frm公司文件上传::adding() const
{
    // The caption of Command1 is the only record of the mode: 取消 while adding, 新增 otherwise.
    // Changing either text means changing it here and wherever the caption is set or compared.
    return Command1->text() == u"取消"_s;
}

void Frm公司文件上传::文件类别列表()
{
    errors_.run([&] {
        // Both boxes are emptied before the query, so they stay empty if it fails. With categories
        // A and B, Combo1 gets A, B and Combo2 gets the all-categories entry, A, B. Selecting
        // index 0 also replaces whatever category the form held, so a caller that wants another
        // one must set it afterwards.
        Combo1->clear();
        Combo2->clear();
        const QStringList categories = service_.categories();
        Combo1->addItems(categories);
        if (!categories.isEmpty()) {
            Combo1->setCurrentIndex(0);
            Combo2->addItem(texts::allCategories);
            Combo2->addItems(categories);
            Combo2->setCurrentIndex(0);
        }
    });
}

void Frm公司文件上传::文件列表刷新()
{
    errors_.run([&] {
        // Lists without regard to the search fields, so a write replaces an earlier search result
        // with this fuller list.
        keepListed(service_.listAll());
    });
}

void Frm公司文件上传::文件查询()
{
    FileSearch search;
    search.number = txtBH->text();
    search.category = Combo2->currentText();
    search.name = txtMC->text();
    search.summary = txtZY->text();
    search.level = txtJB->text();
    search.keywords = txtKey->text();
    // Caught here and not through errors_.run, because a failure must also reset the grid before
    // it is told.
    try {
        keepListed(service_.search(search));
    } catch (const platform::AppError& e) {
        // A failed search leaves the list laid out empty, not half filled.
        fileList::layOut(MSFlexGrid1);
        errors_.show(e);
    }
}

FileInput Frm公司文件上传::input() const
{
    FileInput in;
    in.number = Text1[0]->text();
    in.name = Text1[1]->text();
    in.summary = Text1[2]->text();
    in.keywords = Text1[3]->text();
    in.level = Text4->text();
    in.category = Combo1->currentText();
    in.downloadable = DownLoad->isChecked();
    in.path = Text2->text();
    return in;
}

void Frm公司文件上传::emptyInput()
{
    for (auto* t : Text1)
        t->clear();
    Text2->clear();
    Text4->clear();
    Combo1->setEditText(QString());
    DownLoad->setChecked(false);
}

void Frm公司文件上传::Command1_Click()
{
    if (Command1->text() == u"新增"_s) {
        emptyInput();
        Command1->setText(u"取消"_s);
    } else {
        Command1->setText(u"新增"_s);
    }
}

void Frm公司文件上传::Command5_Click()
{
    // Cleared before the dialog opens, so cancelling it leaves no path, not the one chosen
    // earlier.
    Text2->clear();
    platform::FileDialogRequest request;
    request.purpose = platform::FileDialogRequest::Purpose::Open;
    // A file that may not be downloaded can only be viewed, and the viewer shows PDF, so other
    // types are offered only when 允许下载 is ticked. The tick is read at this moment; changing it
    // later does not touch the path.
    request.filter = DownLoad->isChecked() ? u"All Files (*)"_s : u"PDF File (*.pdf)"_s;
    const QString path = s_.fileDialogs().chooseFile(this, request);
    if (!path.isEmpty())
        Text2->setText(path);
}

void Frm公司文件上传::Command2_Click()
{
    // The check runs before the choice between adding and editing, and is told which of the two it
    // is for. A failure is reported by run, which returns false, and nothing is written.
    if (!errors_.run([&] {
        CompanyFileService::checkInput(input(), adding());
    }))
        return;
    if (adding()) {
        新增文件();
        return;
    }
    // The heading takes one row, so a count of 1 means an empty list. An ID of 0 means no row has
    // been loaded into the form.
    if (MSFlexGrid1->rows() > 1 && shownId_ != 0)
        修改文件();
    else
        s_.messages().info(this, texts::nothingToEdit, texts::title);
}

void Frm公司文件上传::新增文件()
{
    if (!errors_.run([&] {
        service_.add(input());
    }))
        return;
    // Reached only once the file is stored, so a failed add keeps the typed data and the adding
    // mode. The form is emptied before the categories are reloaded, which then preselects the
    // first category for the next entry.
    emptyInput();
    Command1->setText(u"新增"_s);
    文件类别列表();
    文件列表刷新();
    s_.messages().info(this, texts::added, texts::title);
}

void Frm公司文件上传::keepListed(const QList<FileEntry>& entries)
{
    // Replaced as a whole with each filling, so that the entries match the rows on show and none
    // lingers from an earlier list.
    listed_.clear();
    for (const FileEntry& e : entries)
        listed_.insert(e.id, e);
    fileList::fill(MSFlexGrid1, entries, false);
}

int Frm公司文件上传::rowOf(qint64 id) const
{
    // Starts below the heading and skips rows without a number, which hold no file. Returns -1
    // when the file is not listed.
    for (int r = MSFlexGrid1->fixedRows(); r < MSFlexGrid1->rows(); ++r)
        if (!MSFlexGrid1->textMatrix(r, column(FileCol::Number)).isEmpty()
            && MSFlexGrid1->rowKey(r).toLongLong() == id)
            return r;
    return -1;
}

void Frm公司文件上传::修改文件()
{
    // Held locally so that the row looked for after the refresh is the one that was edited.
    const qint64 id = shownId_;
    if (!errors_.run([&] {
        // The listed entry goes along with the new input, so the service can compare it with what
        // is stored now.
        service_.update(listed_.value(id), input());
    }))
        return;
    shownNumber_ = input().number;
    文件类别列表();
    文件列表刷新();
    const int r = rowOf(id);
    if (r > 0) {
        MSFlexGrid1->setRow(r);
        // Loads the form again from the refreshed row. This also restores the file's category,
        // which reloading the categories had set to the first one.
        MSFlexGrid1_Click(r);
    } else {
        // The edit put the file above the user's level: it is no longer his
        // to see, nor to edit or delete from here.
        emptyInput();
        shownId_ = 0;
        shownNumber_.clear();
    }
    s_.messages().info(this, texts::edited, texts::title);
}

void Frm公司文件上传::Command3_Click()
{
    const qint64 id = shownId_;
    if (s_.messages().show(this, {u"是否要删除  编号为"_s + shownNumber_ + u"的信息?"_s, platform::Icon::Information,
                                  platform::Buttons::YesNo, QString()}) == platform::Answer::No)
        return;
    if (id == 0) {
        s_.messages().info(this, texts::nothingToShow, texts::title);
        return;
    }
    if (!errors_.run([&] {
        service_.remove(listed_.value(id));
    }))
        return;
    emptyInput();
    // Cleared only after the delete succeeded. With the ID back at 0, 确定 cannot go on to edit the
    // deleted file.
    shownId_ = 0;
    shownNumber_.clear();
    Command1->setText(u"新增"_s);
    文件类别列表();
    文件列表刷新();
    s_.messages().info(this, texts::deleted, texts::title);
}

void Frm公司文件上传::MSFlexGrid1_Click(int r)
{
    // The row count is tested first, so with only the heading present no cell is read.
    if (MSFlexGrid1->rows() <= 1 || MSFlexGrid1->textMatrix(r, column(FileCol::Number)).isEmpty()) {
        s_.messages().info(this, texts::nothingToShow, texts::title);
        return;
    }
    shownId_ = MSFlexGrid1->rowKey(r).toLongLong();
    shownNumber_ = MSFlexGrid1->textMatrix(r, column(FileCol::Number));
    // The path names a local file picked for upload, not the listed one, so one left from an
    // earlier choice must not go along with this row's edit.
    Text2->clear();
    Text1[0]->setText(MSFlexGrid1->textMatrix(r, column(FileCol::Number)));
    Text1[1]->setText(MSFlexGrid1->textMatrix(r, column(FileCol::Name)));
    Text1[2]->setText(MSFlexGrid1->textMatrix(r, column(FileCol::Summary)));
    Text1[3]->setText(MSFlexGrid1->textMatrix(r, column(FileCol::Keywords)));
    Text4->setText(MSFlexGrid1->textMatrix(r, column(FileCol::Level)));
    platform::showStored(Combo1, MSFlexGrid1->textMatrix(r, column(FileCol::Category)));
    DownLoad->setChecked(MSFlexGrid1->textMatrix(r, column(FileCol::Downloadable)) == u"√"_s);
    // Choosing a row ends the adding mode, so the next 确定 edits this file and does not add a
    // second one.
    Command1->setText(u"新增"_s);
}

void Frm公司文件上传::MSFlexGrid1_DblClick(int r)
{
    if (MSFlexGrid1->rows() <= 1 || MSFlexGrid1->textMatrix(r, column(FileCol::Number)).isEmpty()) {
        s_.messages().info(this, texts::nothingToShow, texts::title);
        return;
    }
    // Opening works from the double-clicked row itself, not from the file loaded in the form. The
    // row's √ mark decides whether it is opened as downloadable.
    const qint64 id = MSFlexGrid1->rowKey(r).toLongLong();
    浏览文件ID = id;
    const bool downloadable = MSFlexGrid1->textMatrix(r, column(FileCol::Downloadable)) == u"√"_s;
    openListedFile(s_, this, id, downloadable, false);
}

} // namespace files
