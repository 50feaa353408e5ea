#include "print/frm打印控制.h"

#include "platform/core/AppError.h"
#include "platform/controls/UiHelpers.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/core/Messages.h"
#include "platform/printing/Printer.h"
#include "print/CustomPrintDocument.h"
#include "shell/Session.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace print {

frm打印控制::frm打印控制(shell::Session& session, QWidget* parent)
    : QDialog(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorForm::Description),
      service_(session.db())
{
    setObjectName(u"frm打印控制"_s);
    setWindowTitle(u"打印控制"_s);
    setFixedSize(platform::twipsToPixels(this, 7140), platform::twipsToPixels(this, 1965));

    auto* printerCaption = new QLabel(u"打印机"_s, this);
    printerCaption->setObjectName(u"Label1(0)"_s);
    platform::placeTwips(printerCaption, 270, 330, 540, 180);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(u"Text1"_s);
    Text1->setReadOnly(true);
    platform::placeTwips(Text1, 930, 270, 4665, 300);
    Command1 = new QPushButton(u"打印机"_s, this);
    Command1->setObjectName(u"Command1"_s);
    platform::placeTwips(Command1, 5670, 270, 885, 315);

    auto* formatCaption = new QLabel(u"格式"_s, this);
    formatCaption->setObjectName(u"Label1(1)"_s);
    platform::placeTwips(formatCaption, 270, 720, 360, 180);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(u"Combo1"_s);
    platform::placeTwips(Combo1, 930, 660, 4695, 300);

    auto* orientationCaption = new QLabel(u"打印方向"_s, this);
    orientationCaption->setObjectName(u"Label1(2)"_s);
    platform::placeTwips(orientationCaption, 270, 1110, 720, 180);
    Option1_0 = new QRadioButton(u"纵向"_s, this);
    Option1_0->setObjectName(u"Option1(0)"_s);
    platform::placeTwips(Option1_0, 1110, 1110, 735, 180);
    Option1_1 = new QRadioButton(u"横向"_s, this);
    Option1_1->setObjectName(u"Option1(1)"_s);
    platform::placeTwips(Option1_1, 1920, 1110, 735, 180);
    auto* orientation = new QButtonGroup(this);
    orientation->addButton(Option1_0);
    orientation->addButton(Option1_1);

    Command2 = new QPushButton(u"打印"_s, this);
    Command2->setObjectName(u"Command2"_s);
    platform::placeTwips(Command2, 4020, 1380, 1215, 315);
    Command3 = new QPushButton(u"取消"_s, this);
    Command3->setObjectName(u"Command3"_s);
    platform::placeTwips(Command3, 5520, 1380, 1215, 315);

    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Option1_0, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Option1_1, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { reject(); });

    // Load: the printer as it is now; the name is not read again later.
    platform::Printer& printer = s_.printer();
    Text1->setText(printer.deviceName());
    (printer.orientation() == 1 ? Option1_0 : Option1_1)->setChecked(true);
}

void frm打印控制::PrintControlOpenTags(const 打印控制参数& handOver)
{
    handOver_ = handOver;
    listed_ = false;
}

void frm打印控制::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!listed_)
        获取自定义打印格式();
}

void frm打印控制::获取自定义打印格式()
{
    listed_ = true;
    try {
        formats_ = service_.formatsFor(s_.user, handOver_.Tag);
    } catch (const platform::AppError& e) {
        // A failed read leaves no formats to choose from.
        formats_.clear();
        errors_.show(e);
    }
    items_.clear();
    Combo1->clear();
    for (const CustomPrintFormat& f : std::as_const(formats_))
        Combo1->addItem(f.格式名称);
    Combo1->setCurrentIndex(formats_.size() == 1 ? 0 : -1);
    if (formats_.size() == 1)
        Combo1_Click();
}

void frm打印控制::读取格式详细(qint32 formatId)
{
    try {
        items_ = service_.items(formatId);
    } catch (const platform::AppError& e) {
        // A failed read leaves no items to print.
        items_.clear();
        errors_.show(e);
    }
}

void frm打印控制::Combo1_Click()
{
    const int chosen = Combo1->currentIndex();
    if (chosen >= 0 && chosen < formats_.size())
        读取格式详细(CustomPrintFormats::formatId(formats_.at(chosen)));
}

void frm打印控制::Option1_Click()
{
    s_.printer().setOrientation(Option1_0->isChecked() ? 1 : 2);
}

void frm打印控制::Command1_Click()
{
    // Cancelled or not, the buttons follow the printer's orientation.
    platform::Printer& printer = s_.printer();
    printer.showSetupDialog(this);
    (printer.orientation() == 1 ? Option1_0 : Option1_1)->setChecked(true);
}

void frm打印控制::Command2_Click()
{
    if (handOver_.documents.isEmpty()) {
        accept();
        return;
    }
    const int chosen = Combo1->currentIndex();
    if (chosen < 0 || chosen >= formats_.size()) {
        s_.messages().show(this, {u"请先选择打印格式。"_s, platform::Icon::Information, platform::Buttons::Ok, {}});
        return;
    }
    // A format without items has nothing to put on any page.
    if (items_.isEmpty()) {
        accept();
        return;
    }
    platform::Printer& printer = s_.printer();
    CustomPrintDocument document(s_.db(), printer, s_.clock());
    try {
        // Each document starts on a new page; one that prints nothing takes
        // an empty page. No blank page follows the last.
        for (qsizetype i = 0; i < handOver_.documents.size(); ++i) {
            if (i > 0)
                printer.newPage();
            if (!document.打印(formats_.at(chosen), items_, handOver_.documents.at(i)))
                printer.startDoc();
        }
        printer.endDoc();
    } catch (const platform::AppError& e) {
        // What was printed before the failure still goes out, and the window stays open.
        errors_.show(e);
        errors_.run([&] {
            printer.endDoc();   // what was printed before the failure still goes out
        });
        return;
    }
    accept();
}

} // namespace print
