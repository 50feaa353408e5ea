#include "files/Frm公司文件查询.h"

#include "files/CompanyFileList.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/Messages.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/grid/FlexGrid.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace files {

using fileList::FileCol;

namespace {

// How long after a file was opened Enter on its row leaves it be.
constexpr qint64 reopenPauseMs = 3000;

} // namespace

Frm公司文件查询::Frm公司文件查询(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session), errors_(fileErrors(session, this)), service_(session)
{
    setObjectName(u"Frm公司文件查询"_s);
    setWindowTitle(u"公司文件查询"_s);
    resize(1025, 614);
    auto* frame = platform::named(new QGroupBox(u"查询条件"_s, this), u"Frame1"_s);
    auto* g = new QGridLayout(frame);
    txtBH = platform::named(new QLineEdit, u"txtBH"_s);
    txtMC = platform::named(new QLineEdit, u"txtMC"_s);
    Combo1 = platform::named(new QComboBox, u"Combo1"_s);
    txtKey = platform::named(new QLineEdit, u"txtKey"_s);
    txtZY = platform::named(new QLineEdit, u"txtZY"_s);
    txtJB = platform::named(new QLineEdit, u"txtJB"_s);
    comLook = platform::named(new QPushButton(u"查询"_s), u"comLook"_s);
    comDownLoad = platform::named(new QPushButton(u"下载"_s), u"comDownLoad"_s);
    comClose = platform::named(new QPushButton(u"退出"_s), u"comClose"_s);
    const auto label = [&](int index, const QString& text) {
        return platform::named(new QLabel(text), u"Label1(%1)"_s.arg(index));
    };
    g->addWidget(label(0, u"文件编号"_s), 0, 0);
    g->addWidget(txtBH, 0, 1);
    g->addWidget(label(2, u"文件名称"_s), 0, 2);
    g->addWidget(txtMC, 0, 3);
    g->addWidget(label(1, u"文件类别"_s), 0, 4);
    g->addWidget(Combo1, 0, 5);
    g->addWidget(label(4, u"关键字"_s), 1, 0);
    g->addWidget(txtKey, 1, 1);
    g->addWidget(label(3, u"文件摘要"_s), 1, 2);
    g->addWidget(txtZY, 1, 3);
    g->addWidget(label(5, u"级别"_s), 1, 4);
    g->addWidget(txtJB, 1, 5);
    g->addWidget(comLook, 0, 6, 2, 1);
    g->addWidget(comDownLoad, 0, 7, 2, 1);
    g->addWidget(comClose, 0, 8, 2, 1);
    MSFlexGrid1 = platform::named(new platform::FlexGrid(this), u"MSFlexGrid1"_s);
    Label2 = platform::named(new QLabel(u"* 注意事项：当双击列表信息时显示文件浏览。"_s, this), u"Label2"_s);
    // The status bar as the desk's: 部门 and 登录岗位 with their empty panels,
    // the progress texts in the widest panel 5, then the date (9) and the time
    // (10); the platform's bar has no key indicators (6 to 8).
    using platform::StatusPanel;
    QWidget* statusBar = platform::statusPanels(this, u"StatusBar1"_s,
                                                {{u"部门"_s}, {}, {u"登录岗位"_s}, {}, {{}, StatusPanel::Text, {}, 0, true},
                                                 {{}, StatusPanel::Date, {}, 9}, {{}, StatusPanel::Time}},
                                                s_.clock());
    status_ = statusBar->findChild<QLabel*>(u"StatusBar1(5)"_s);
    auto* v = new QVBoxLayout(this);
    v->addWidget(frame);
    v->addWidget(MSFlexGrid1, 1);
    v->addWidget(Label2);
    v->addWidget(statusBar);

    fileList::layOut(MSFlexGrid1);
    connect(comLook, &QPushButton::clicked, this, [this] {
        status_->setText(u"正在进行查询处理,请稍候......"_s);
        文件查询();
        status_->setText(u"统计完成,请查阅!"_s);
        comDownLoad->setEnabled(false);
        chosenId_ = 0;
    });
    connect(comDownLoad, &QPushButton::clicked, this, [this] { comDownLoad_Click(); });
    connect(comClose, &QPushButton::clicked, this, [this] { close(); });
    // A row reached with the keyboard or a drag is a chosen row too.
    connect(MSFlexGrid1, &platform::FlexGrid::rowChosen, this, [this](int row) { MSFlexGrid1_Click(row); });
    connect(MSFlexGrid1, &platform::FlexGrid::doubleClicked, this,
            [this](int row, int) { MSFlexGrid1_DblClick(row); });
    文件类别列表();
    comDownLoad->setEnabled(false);
}

bool Frm公司文件查询::rowHoldsFile(int row) const
{
    return MSFlexGrid1->rows() > 1 && row >= MSFlexGrid1->fixedRows() && row < MSFlexGrid1->rows()
        && !MSFlexGrid1->textMatrix(row, column(FileCol::Number)).isEmpty();
}

void Frm公司文件查询::文件类别列表()
{
    errors_.run([&] {
        Combo1->clear();
        const QStringList categories = service_.categories();
        if (categories.isEmpty())
            return;
        Combo1->addItem(texts::allCategories);
        Combo1->addItems(categories);
        Combo1->setCurrentIndex(0);
    });
}

void Frm公司文件查询::文件查询()
{
    FileSearch search;
    search.number = txtBH->text();
    search.category = Combo1->currentText();
    search.name = txtMC->text();
    search.summary = txtZY->text();
    search.level = txtJB->text();
    search.keywords = txtKey->text();
    MSFlexGrid1->setVisible(false);
    try {
        fileList::fill(MSFlexGrid1, service_.search(search), true);
    } catch (const platform::AppError& e) {
        // A failed search leaves the list laid out empty, not half filled.
        fileList::layOut(MSFlexGrid1);
        errors_.show(e);
    }
    MSFlexGrid1->setVisible(true);
}

void Frm公司文件查询::MSFlexGrid1_Click(int row)
{
    if (!rowHoldsFile(row)) {
        s_.messages().info(this, texts::nothingToShow, texts::title);
        return;
    }
    chosenId_ = MSFlexGrid1->rowKey(row).toLongLong();
    comDownLoad->setEnabled(MSFlexGrid1->textMatrix(row, column(FileCol::Downloadable)) == u"√"_s);
}

void Frm公司文件查询::MSFlexGrid1_DblClick(int row)
{
    if (!rowHoldsFile(row)) {
        s_.messages().info(this, texts::nothingToShow, texts::title);
        return;
    }
    const qint64 id = MSFlexGrid1->rowKey(row).toLongLong();
    const bool downloadable = MSFlexGrid1->textMatrix(row, column(FileCol::Downloadable)) == u"√"_s;
    // One opening: a file written out and handed to the desktop takes a
    // while to come up, and a second Enter meanwhile would write a second
    // copy and start its program again.
    if (downloadable && id == openedId_ && openedAt_.isValid()) {
        const qint64 since = openedAt_.msecsTo(s_.clock().now());
        if (since >= 0 && since < reopenPauseMs)
            return;
    }
    浏览文件ID = id;
    openListedFile(s_, this, 浏览文件ID, downloadable, true);
    openedId_ = downloadable ? id : 0;
    openedAt_ = s_.clock().now();
}

void Frm公司文件查询::comDownLoad_Click()
{
    if (chosenId_ == 0) {
        s_.messages().info(this, texts::nothingToShow, texts::title);
        return;
    }
    下载文件();
}

void Frm公司文件查询::下载文件()
{
    errors_.run([&] {
        // The level and the download mark are checked again at the read,
        // whatever state the button was left in.
        const StoredCompanyFile f = service_.checkDownload(chosenId_);
        platform::FileDialogRequest request;
        request.purpose = platform::FileDialogRequest::Purpose::Save;
        request.filter = u"All Files (*)"_s;
        const QString chosen = s_.fileDialogs().chooseFile(this, request);
        if (chosen.isEmpty())
            return;
        const QString path = CompanyFileService::downloadPath(chosen, f.suffix);
        // The dialog asks nothing about an existing file; the question is ours.
        if (QFileInfo::exists(path)
            && s_.messages().show(this, {texts::overwriteExisting, platform::Icon::Question,
                                         platform::Buttons::YesNo, texts::warningTitle})
                   != platform::Answer::Yes)
            return;
        service_.download(f, path);
        s_.messages().info(this, texts::downloaded, texts::title);
    });
}

} // namespace files
