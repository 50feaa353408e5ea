#include "contracts/frm合同附件处理.h"

#include "contracts/ContractGrid.h"
#include "platform/core/AppError.h"
#include "platform/core/Conversions.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/grid/FlexGrid.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/desktop/StoredFile.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace contracts {

namespace {
// The columns of the attachments (MSFlexGrid1); the last, hidden, shows the
// attachment's ID, which the row carries as its key.
enum class ContractFileCol { No, Contract, Name, Type, Id };
constexpr int column(ContractFileCol c) { return int(c); }
}

frm合同附件处理::frm合同附件处理(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, {platform::ErrorForm::Description}),
      service_(session.db(), session.user, session.clock())
{
    setObjectName(u"frm合同附件处理"_s);
    setWindowTitle(u"合同附件处理"_s);
    resize(720, 480);

    Label1 = platform::named(new QLabel(u"Label1"_s, this), u"Label1"_s);
    MSFlexGrid1 = platform::named(new platform::FlexGrid(this), u"MSFlexGrid1"_s);
    setGridLayout(*MSFlexGrid1, u"^序|<合同编号|<文件名|<文件类型|"_s);
    MSFlexGrid1->setSelectionMode(1);
    ProgressBar1 = platform::named(new QProgressBar(this), u"ProgressBar1"_s);
    ProgressBar1->setValue(0);

    auto* Frame1 = platform::named(new QGroupBox(u"附件信息"_s, this), u"Frame1"_s);
    Text1 = platform::named(new QLineEdit(Frame1), u"Text1"_s);
    Command5 = platform::named(new QPushButton(u"…"_s, Frame1), u"Command5"_s);
    Text2 = platform::named(new QLineEdit(Frame1), u"Text2"_s);
    Combo1 = platform::named(new QComboBox(Frame1), u"Combo1"_s);
    Combo1->setEditable(true);
    platform::chooseOnly(Combo1);   // any type may be typed; the list itself stays as offered
    Combo1->addItems({u"txt"_s, u"doc"_s, u"xls"_s, u"bmp"_s, u"jpg"_s, u"gif"_s});
    Combo1->setEditText(QString());
    platform::limitToColumns(u"合同附件"_s, {{Text2, u"文件名"_s}, {Combo1->lineEdit(), u"文件类型"_s}});
    auto* form = new QGridLayout(Frame1);
    form->addWidget(platform::named(new QLabel(u"文件路径"_s, Frame1), u"Label2"_s), 0, 0);
    form->addWidget(Text1, 0, 1);
    form->addWidget(Command5, 0, 2);
    form->addWidget(platform::named(new QLabel(u"文件名"_s, Frame1), u"Label4"_s), 1, 0);
    form->addWidget(Text2, 1, 1, 1, 2);
    form->addWidget(platform::named(new QLabel(u"文件类型"_s, Frame1), u"Label3"_s), 2, 0);
    form->addWidget(Combo1, 2, 1, 1, 2);

    Command2 = platform::named(new QPushButton(u"上传"_s, this), u"Command2"_s);
    Command1 = platform::named(new QPushButton(u"打开"_s, this), u"Command1"_s);
    Command1->setEnabled(false);
    Command3 = platform::named(new QPushButton(u"删除"_s, this), u"Command3"_s);
    Command4 = platform::named(new QPushButton(u"关闭"_s, this), u"Command4"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {Command2, Command1, Command3, Command4})
        buttons->addWidget(b);
    auto* whole = new QVBoxLayout(this);
    whole->addWidget(Label1);
    whole->addWidget(MSFlexGrid1, 1);
    whole->addWidget(ProgressBar1);
    whole->addWidget(Frame1);
    whole->addLayout(buttons);

    connect(Command5, &QPushButton::clicked, this, [this] { chooseFile(); });
    connect(Command2, &QPushButton::clicked, this, [this] { upload(); });
    connect(Command1, &QPushButton::clicked, this, [this] { openCurrent(); });
    connect(Command3, &QPushButton::clicked, this, [this] { deleteCurrent(); });
    connect(Command4, &QPushButton::clicked, this, [this] { close(); });
    connect(MSFlexGrid1, &platform::FlexGrid::rowChosen, this, [this](int row) { gridClicked(row); });
}

void frm合同附件处理::activated()
{
    合同附件列表();
    MSFlexGrid1->setColWidth(column(ContractFileCol::Id), 0);
}

void frm合同附件处理::appendRow(const ContractFile& f)
{
    const int row = appendGridRow(*MSFlexGrid1, {QString::number(MSFlexGrid1->rows()), f.number, f.name, f.type,
                                                 QString::number(f.id)});
    MSFlexGrid1->setRowKey(row, f.id);
    fitGridRow(*MSFlexGrid1, row, column(ContractFileCol::No), column(ContractFileCol::Type));
}

void frm合同附件处理::合同附件列表()
{
    errors_.run([&] {
        const QList<ContractFile> files = service_.list(contractOfCaption(Label1->text()));
        MSFlexGrid1->setRows(1);
        for (const ContractFile& f : files)
            appendRow(f);
    });
}

void frm合同附件处理::chooseFile()
{
    platform::FileDialogRequest request;
    request.filter = u"所有文件 (*)"_s;
    QString path;
    try {
        path = s_.fileDialogs().chooseFile(this, request);
    } catch (const platform::AppError&) {
        return;   // a failing dialog ends the choice quietly
    }
    Text1->setText(path);
    if (path.isEmpty())
        return;
    const QString last = platform::storedFileBaseName(path);
    const qsizetype dot = last.indexOf(u'.');
    if (dot >= 0) {
        Text2->setText(last.left(dot));
        Combo1->setEditText(last.mid(dot + 1));
    } else {
        Text2->setText(last);
    }
}

void frm合同附件处理::upload()
{
    const auto refuse = [this](const QString& text, QWidget* box) {
        s_.messages().info(this, text, platform::programFileTitle());
        box->setFocus();
    };
    if (platform::rt::trimBlanks(Text1->text()).isEmpty())
        return refuse(attachmentTexts::pathNeeded, Text1);
    if (platform::rt::trimBlanks(Text2->text()).isEmpty())
        return refuse(attachmentTexts::nameNeeded, Text2);
    if (platform::rt::trimBlanks(Combo1->currentText()).isEmpty())
        return refuse(attachmentTexts::typeNeeded, Combo1);
    QString number;
    if (!errors_.run([&] {
        number = contractOfCaption(Label1->text());
    }))
        return;
    QByteArray content;
    if (!errors_.as({platform::ErrorForm::Description, attachmentTexts::uploadFailed, platform::Icon::Critical}).run([&] {
        content = readForUpload(Text1->text(), [this](int maximum, int value) {
            ProgressBar1->setRange(0, maximum);
            ProgressBar1->setValue(value);
        });
    }))
        return;
    if (!errors_.run([&] {
        appendRow(service_.upload(number, Text2->text(), Combo1->currentText(), content));
    }))
        return;
    s_.messages().info(this, attachmentTexts::uploaded, platform::programFileTitle());
}

int frm合同附件处理::currentAttachmentRow() const
{
    if (shownId_.isEmpty())
        return 0;
    for (int r = 1; r < MSFlexGrid1->rows(); ++r)
        if (MSFlexGrid1->rowKey(r).toString() == shownId_)
            return r;
    return 0;
}

void frm合同附件处理::gridClicked(int row)
{
    if (row < 1 || row >= MSFlexGrid1->rows() || !MSFlexGrid1->rowKey(row).isValid())
        return;
    shownId_ = MSFlexGrid1->rowKey(row).toString();
    Command1->setEnabled(true);
}

void frm合同附件处理::openCurrent()
{
    const int row = currentAttachmentRow();
    if (row == 0)
        return;
    errors_.run([&] {
        const QByteArray content = service_.content(MSFlexGrid1->rowKey(row).toLongLong());
        if (content.size() < 8)
            return;   // nothing worth writing out
        // The row's own name and type, made a safe file name; only document
        // types reach the viewer, anything else is saved where the user picks.
        const QString name = platform::safeFileName(MSFlexGrid1->textMatrix(row, column(ContractFileCol::Name)),
                                                    MSFlexGrid1->textMatrix(row, column(ContractFileCol::Type)));
        platform::openStoredFile(
            this, name, content, s_.paths(), s_.shell(), s_.fileDialogs(), s_.messages(), nullptr,
            u"合同附件-"_s + platform::safeFileName(MSFlexGrid1->textMatrix(row, column(ContractFileCol::Contract))));
    });
}

void frm合同附件处理::deleteCurrent()
{
    const int row = currentAttachmentRow();
    if (row == 0)
        return;
    if (s_.messages().show(this, {attachmentTexts::confirmDelete, platform::Icon::Exclamation, platform::Buttons::YesNo,
                                  platform::programFileTitle()})
        != platform::Answer::Yes)
        return;
    if (!errors_.run([&] {
        service_.remove(MSFlexGrid1->rowKey(row).toLongLong());
    }))
        return;
    shownId_.clear();
    if (MSFlexGrid1->rows() == 2) {
        MSFlexGrid1->setRows(1);
    } else {
        MSFlexGrid1->removeItem(row);
        for (int r = 1; r < MSFlexGrid1->rows(); ++r)
            MSFlexGrid1->setTextMatrix(r, column(ContractFileCol::No), QString::number(r));
        // The row highlighted in its place is the attachment "打开" takes next.
        if (const int now = MSFlexGrid1->row(); now >= 1 && now < MSFlexGrid1->rows())
            shownId_ = MSFlexGrid1->rowKey(now).toString();
    }
    Text2->clear();
    Combo1->setEditText(QString());
}

} // namespace contracts
