/*
 * Supplies the owner-rename parts of a sign-off window and leaves the rest to SignoffWindow. The
 * constructor hands the base the widget names and captions, puts two name boxes into the base's
 * kind area and then runs Form_Load. Choosing a household fills the old name, which the user
 * cannot edit, and a draft is put together from both boxes, the chosen room and the date picker.
 */
#include "signoff/frm业户更名签报.h"

#include "platform/core/Clock.h"
#include "platform/controls/UiHelpers.h"
#include "shell/Session.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace signoff {

namespace {

FrameNames renameFrameNames()
{
    FrameNames n;
    n.window = u"frm业户更名签报"_s;
    n.caption = u"业户更名签报"_s;
    n.newButton = u"Command1"_s;
    n.saveButton = u"Command5"_s;
    n.submitButton = u"Command7"_s;
    n.removeAttachmentButton = u"Command4"_s;
    n.closeButton = u"Command6"_s;
    n.numberBox = u"Text1"_s;
    n.titleLabel = u"Label6"_s;
    n.reasonBox = u"Text4"_s;
    n.reasonCaption = u"事由"_s;
    n.drafterBox = u"Text5"_s;
    n.datePicker = u"DTPicker2"_s;
    n.pickerHeading = u"选择业户"_s;
    n.progressColumns = ProgressColumns::DateThenOpinion;
    return n;
}

} // namespace

frm业户更名签报::frm业户更名签报(shell::Session& session, QWidget* parent)
    : SignoffWindow(session, Kind::Rename, renameFrameNames(), parent)
{
    QWidget* area = kindArea();
    Text2 = new QLineEdit(area);
    Text2->setObjectName(u"Text2"_s);
    Text2->setReadOnly(true);
    Text3 = new QLineEdit(area);
    Text3->setObjectName(u"Text3"_s);
    platform::limitToColumn(Text3, u"签报更名信息"_s, u"现业户姓名"_s);
    auto* layout = new QGridLayout(area);
    layout->addWidget(new QLabel(u"原业户姓名"_s, area), 0, 0);
    layout->addWidget(Text2, 0, 1);
    layout->addWidget(new QLabel(u"新业户姓名"_s, area), 1, 0);
    layout->addWidget(Text3, 1, 1);
    layout->setRowStretch(2, 1);
    // Comes after both boxes are built, because the overrides below use them without a null check.
    Form_Load();
}

void frm业户更名签报::Form_Activate()
{
    // A stored sheet keeps its own date; a new one is set to today on each activation.
    if (isNewSheet())
        date_->setDate(s_.clock().today());
}

void frm业户更名签报::clearKindFields()
{
    Text2->clear();
    Text3->clear();
}

void frm业户更名签报::householdChosen(const Household& h)
{
    Text2->setText(h.name);
    // A name typed for the household chosen before must not be filed against this one.
    Text3->clear();
}

void frm业户更名签报::fillDraft(SignoffDraft& d) const
{
    d.rename = {household_.roomId, Text2->text(), Text3->text(), date_->date()};
}

void frm业户更名签报::showKindFields(const SignoffSheet& s)
{
    // A sheet without its detail leaves both boxes as they are.
    if (!s.hasDetail)
        return;
    Text2->setText(s.rename.oldName);
    Text3->setText(s.rename.newName);
}

void frm业户更名签报::focusField(Field field)
{
    if (field == Field::Reason)
        reason_->setFocus();
    else if (field == Field::NewName)
        Text3->setFocus();
}

} // namespace signoff
