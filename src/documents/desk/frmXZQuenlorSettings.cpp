// The office desk window's two settings: the font of the opinion boxes
// (the font panel Picture7) and the range of the reviewed-documents list
// (the range panel Picture24), each with its file in the program folder.

#include "documents/shared/DeskSettings.h"
#include "documents/desk/DeskFolderViews.h"
#include "documents/desk/frmXZQuenlor.h"
#include "platform/core/AppError.h"
#include "platform/core/AppPaths.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace documents {

namespace {

QFrame* deskSettingsBox(const QString& name, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setFrameStyle(QFrame::Panel | QFrame::Raised);
    box->setLineWidth(2);
    box->setAutoFillBackground(true);
    box->hide();
    return box;
}

QLabel* deskNamedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

void frmXZQuenlor::buildFontPanel()
{
    Picture7 = deskSettingsBox(u"Picture7"_s, this);
    platform::placeTwips(Picture7, 7290, 480, 3285, 2175);
    auto* grid = new QGridLayout(Picture7);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(deskNamedLabel(u"Label3(0)"_s, u"字体"_s, Picture7), 0, 0);
    Text24 = new QLineEdit(u"宋体"_s, Picture7);
    Text24->setObjectName(u"Text24"_s);
    Text24->setReadOnly(true);
    grid->addWidget(Text24, 0, 1);
    auto* Command35 = new QToolButton(Picture7);
    Command35->setObjectName(u"Command35"_s);
    Command35->setText(u"…"_s);
    connect(Command35, &QToolButton::clicked, this, [this] { Command35_Click(); });
    grid->addWidget(Command35, 0, 2);
    grid->addWidget(deskNamedLabel(u"Label3(1)"_s, u"大小"_s, Picture7), 1, 0);
    Text16 = new QLineEdit(u"9"_s, Picture7);
    Text16->setObjectName(u"Text16"_s);
    Text16->setReadOnly(true);
    grid->addWidget(Text16, 1, 1);
    Label3_2 = deskNamedLabel(u"Label3(2)"_s, u"您现在使用的字体为："_s, Picture7);
    Label3_2->setFont(OpinionFont().font());
    grid->addWidget(Label3_2, 2, 0, 1, 3);
    Label3_3 = deskNamedLabel(u"Label3(3)"_s, u"宋体 9号 正常字形"_s, Picture7);
    grid->addWidget(Label3_3, 3, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    auto* Command36 = new QPushButton(u"确定"_s, Picture7);
    Command36->setObjectName(u"Command36"_s);
    auto* Command37 = new QPushButton(u"取消"_s, Picture7);
    Command37->setObjectName(u"Command37"_s);
    connect(Command36, &QPushButton::clicked, this, [this] { Command36_Click(); });
    connect(Command37, &QPushButton::clicked, this, [this] { Command37_Click(); });
    buttons->addStretch();
    buttons->addWidget(Command36);
    buttons->addWidget(Command37);
    grid->addLayout(buttons, 4, 0, 1, 3);
}

void frmXZQuenlor::buildRangePanel(QWidget* navigation)
{
    Picture24 = deskSettingsBox(u"Picture24"_s, navigation);
    auto* rows = new QVBoxLayout(Picture24);
    rows->setContentsMargins(6, 4, 6, 6);
    rows->setSpacing(3);
    auto* top = new QHBoxLayout;
    Option3_0 = new QRadioButton(u"全部"_s, Picture24);
    Option3_0->setObjectName(u"Option3(0)"_s);
    Option3_0->setChecked(true);
    Option3_1 = new QRadioButton(u"指定"_s, Picture24);
    Option3_1->setObjectName(u"Option3(1)"_s);
    QLabel* close = addLabel(133, u"×"_s, Picture24);
    QPalette red = close->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    close->setPalette(red);
    top->addWidget(Option3_0);
    top->addWidget(Option3_1);
    top->addStretch();
    top->addWidget(close);
    rows->addLayout(top);
    auto* days = new QHBoxLayout;
    Text4 = new QLineEdit(Picture24);
    Text4->setObjectName(u"Text4"_s);
    // Only digits go into the day count, an input method's full-width ones
    // as the digits they are.
    platform::takeDigits(Text4, 8);
    days->addWidget(Text4);
    days->addWidget(deskNamedLabel(u"Label3(4)"_s, u"天以内"_s, Picture24));
    rows->addLayout(days);
    Check11 = new QCheckBox(u"保存为默认范围"_s, Picture24);
    Check11->setObjectName(u"Check11"_s);
    rows->addWidget(Check11);
    auto* actions = new QHBoxLayout;
    for (QLabel* action : {addLabel(134, u"恢复默认"_s, Picture24), addLabel(91, u"确定"_s, Picture24)}) {
        QPalette blue = action->palette();
        blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
        action->setPalette(blue);
        actions->addWidget(action);
    }
    rows->addLayout(actions);
    Picture24->adjustSize();
}

// ---------------------------------------------------------------- the font

// The font file read into the panel and applied; without a file the panel
// and the opinion boxes keep their own font. A line that is no font is
// reported and the defaults stay.
void frmXZQuenlor::读取字体设置()
{
    std::optional<OpinionFont> font;
    if (!errors_.run([&] { font = deskSettings::readFont(deskSettings::fontFile(programFolder())); }))
        return;
    if (!font)
        return;
    state_.ChosenFont = *font;
    showChosenFont();
    字体设置();
}

void frmXZQuenlor::showChosenFont()
{
    const OpinionFont& font = state_.ChosenFont;
    Text24->setText(font.name);
    Text16->setText(font.size);
    Label3_2->setFont(font.font());
    Label3_2->setText(u"您现在使用的字体为："_s);
    Label3_3->setText(font.description());
}

// The panel's font on both opinion boxes (their names are Text1 and Text9).
void frmXZQuenlor::字体设置()
{
    state_.OpinionBoxFont = state_.ChosenFont;
    const QFont font = state_.ChosenFont.font();
    for (const QString& name : {u"Text1"_s, u"Text9"_s})
        if (QWidget* box = findChild<QWidget*>(name))
            box->setFont(font);
}

// A font chosen here shows in the panel only; 确定 keeps and applies it.
void frmXZQuenlor::Command35_Click()
{
    const std::optional<QFont> chosen = s_.fileDialogs().chooseFont(this, state_.ChosenFont.font(), u"字体"_s);
    if (!chosen)
        return;
    state_.ChosenFont.name = chosen->family();
    state_.ChosenFont.size = QString::number(chosen->pointSizeF());
    state_.ChosenFont.bold = chosen->bold();
    state_.ChosenFont.italic = chosen->italic();
    showChosenFont();
}

void frmXZQuenlor::Command36_Click()
{
    if (!errors_.run([&] {
        deskSettings::writeFont(deskSettings::fontFile(programFolder()), state_.ChosenFont);
    }))
        return;
    字体设置();
    Picture7->hide();
}

void frmXZQuenlor::Command37_Click()
{
    Picture7->hide();
}

// ---------------------------------------------------------------- the range

// The saved default range into the panel and the caption, the day count as
// it stands in the file. A count the list cannot be read with is reported
// and the list shows all.
void frmXZQuenlor::读取时间范围()
{
    std::optional<RangeSetting> saved;
    errors_.run([&] { saved = deskSettings::readRange(deskSettings::rangeFile(programFolder())); });
    const RangeSetting range = saved.value_or(RangeSetting{});
    if (range.all) {
        Option3_0->setChecked(true);
    } else {
        Option3_1->setChecked(true);
        Text4->setText(range.days);
    }
    showRangeCaption(true);
    state_.RangeInForce = {};
    errors_.run([&] { state_.RangeInForce = range.inForce(); });
}

// The panel's range as the default: the day count as typed for "指定",
// an empty line for "全部".
void frmXZQuenlor::保存时间范围()
{
    deskSettings::writeRange(deskSettings::rangeFile(programFolder()), panelRange());
}

RangeSetting frmXZQuenlor::panelRange() const
{
    return Option3_1->isChecked() ? RangeSetting{false, Text4->text()} : RangeSetting{};
}

// 确定 of the range panel: the range comes into force (and becomes the
// default when asked), and the panel closes. A day count the list cannot
// be read with is refused, nothing is saved and the panel stays open.
void frmXZQuenlor::Label1_91_Click()
{
    ReviewRange range;
    if (!errors_.run([&] {
        range = panelRange().inForce();
        if (Check11->isChecked())
            保存时间范围();
    }))
        return;
    state_.RangeInForce = range;
    showRangeCaption(Check11->isChecked());
    Picture24->hide();
    errors_.run([&] { folders_->已审阅文件刷新(range); });
    // The reviewed folder comes to the front with its fresh list.
    folders_->showFolder(FolderList::Reviewed);
    markFolderRow(30);
}

// The caption of the range in force, its day count as the panel holds it.
void frmXZQuenlor::showRangeCaption(bool isDefault)
{
    QString caption = Option3_0->isChecked() ? u"全部"_s : Text4->text() + u" 天以内"_s;
    if (isDefault)
        caption += u"（默认范围）"_s;
    Label1(89)->setText(caption);
}

} // namespace documents
