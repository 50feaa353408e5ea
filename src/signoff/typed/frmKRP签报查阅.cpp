/*
 * Lets the user find a sign-off in a tree, or by number, address or household, and read its
 * contents beside it. Form_Load builds the tree of estates and sign-offs, while Command4_Click
 * replaces it with a flat list of matches. Both make their nodes with addSignoffNode, whose key
 * and text TreeView1_NodeClick depends on to recognise a sign-off and load its detail. The number
 * on display is kept in shown_, which is set once a detail has loaded, emptied with the detail
 * side, and used to fetch an attachment.
 */
#include "signoff/typed/frmKRP签报查阅.h"

#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/focus/ItemChoice.h"
#include "platform/core/Messages.h"
#include "platform/desktop/StoredFile.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace signoff::typed {

namespace {

// Node keys differ by their first character: "*" for this root, "$" for an estate and "#" for a
// sign-off. TreeView1_NodeClick looks for "#" to decide whether there is a detail to load.
const QString rootKey = u"*host"_s;

QLabel* lookupLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

frmKRP签报查阅::frmKRP签报查阅(shell::Session& session, QWidget* parent)
    : ChildWindow(parent), s_(session),
      errors_(session.messages(), this, platform::ErrorLook(platform::ErrorForm::Numbered, platform::programTitle())),
      service_(session.db(), session.user, session.clock())
{
    setObjectName(u"frmKRP签报查阅"_s);
    setWindowTitle(u"全部签报查询"_s);

    auto* Frame1 = new QGroupBox(u"签报列表"_s, this);
    Frame1->setObjectName(u"Frame1"_s);
    Text5 = new QLineEdit(Frame1);
    Text5->setObjectName(u"Text5"_s);
    Option1 = new QRadioButton(u"按签报文号查询"_s, Frame1);
    Option1->setObjectName(u"Option1"_s);
    // Radio buttons under one parent exclude each other, so with this one checked from the start
    // exactly one is on. Command4_Click can therefore treat its last branch as Option3.
    Option1->setChecked(true);
    Option2 = new QRadioButton(u"按地址查询"_s, Frame1);
    Option2->setObjectName(u"Option2"_s);
    Option3 = new QRadioButton(u"按业户查询"_s, Frame1);
    Option3->setObjectName(u"Option3"_s);
    Command4 = new QPushButton(u"查询"_s, Frame1);
    Command4->setObjectName(u"Command4"_s);
    Command2 = new QPushButton(u"刷新"_s, Frame1);
    Command2->setObjectName(u"Command2"_s);
    TreeView1 = new QTreeWidget(Frame1);
    TreeView1->setObjectName(u"TreeView1"_s);
    TreeView1->setHeaderHidden(true);
    auto* left = new QGridLayout(Frame1);
    left->addWidget(lookupLabel(u"Label10"_s, u"查询信息"_s, Frame1), 0, 0);
    left->addWidget(Text5, 0, 1);
    left->addWidget(Option1, 1, 0, 1, 2);
    left->addWidget(Option2, 2, 0, 1, 2);
    left->addWidget(Option3, 3, 0, 1, 2);
    left->addWidget(Command4, 4, 0);
    left->addWidget(Command2, 4, 1);
    left->addWidget(TreeView1, 5, 0, 1, 2);

    auto* Frame2 = new QGroupBox(u"签报内容"_s, this);
    Frame2->setObjectName(u"Frame2"_s);
    Label1 = lookupLabel(u"Label1"_s, {}, Frame2);
    Label1->setFont(QFont(u"隶书"_s, 15));
    Label1->setAlignment(Qt::AlignCenter);
    Label4 = lookupLabel(u"Label4"_s, {}, Frame2);
    Text1 = new QPlainTextEdit(Frame2);
    Text1->setObjectName(u"Text1"_s);
    Text1->setReadOnly(true);
    List1 = new QListWidget(Frame2);
    List1->setObjectName(u"List1"_s);
    List3 = new QListWidget(Frame2);
    List3->setObjectName(u"List3"_s);
    auto* Frame3 = new QGroupBox(u"流转节点"_s, Frame2);
    Frame3->setObjectName(u"Frame3"_s);
    Text4 = new QPlainTextEdit(Frame3);
    Text4->setObjectName(u"Text4"_s);
    Text4->setReadOnly(true);
    (new QVBoxLayout(Frame3))->addWidget(Text4);
    auto* Frame4 = new QGroupBox(u"结果"_s, Frame2);
    Frame4->setObjectName(u"Frame4"_s);
    Label8 = lookupLabel(u"Label8"_s, {}, Frame4);
    QFont stateFont(u"宋体"_s, 12);
    stateFont.setBold(true);
    Label8->setFont(stateFont);
    (new QVBoxLayout(Frame4))->addWidget(Label8);
    Text2 = new QLineEdit(Frame2);
    Text2->setObjectName(u"Text2"_s);
    Text2->setReadOnly(true);
    Text3 = new QLineEdit(Frame2);
    Text3->setObjectName(u"Text3"_s);
    Text3->setReadOnly(true);
    Command1 = new QPushButton(u"详细信息"_s, Frame2);
    Command1->setObjectName(u"Command1"_s);
    Command3 = new QPushButton(u"打印"_s, Frame2);
    Command3->setObjectName(u"Command3"_s);
    auto* g = new QGridLayout(Frame2);
    g->addWidget(Label1, 0, 0, 1, 4);
    g->addWidget(Label4, 1, 0, 1, 4);
    g->addWidget(lookupLabel(u"Label2"_s, u"事由"_s, Frame2), 2, 0);
    g->addWidget(Text1, 3, 0, 1, 4);
    g->addWidget(lookupLabel(u"Label3"_s, u"附件清单"_s, Frame2), 4, 0);
    g->addWidget(lookupLabel(u"Label12"_s, u"双击显示附件内容"_s, Frame2), 4, 1);
    g->addWidget(List1, 5, 0, 1, 4);
    g->addWidget(lookupLabel(u"Label6"_s, u"意见"_s, Frame2), 6, 0);
    g->addWidget(lookupLabel(u"Label11"_s, u"双击显示会签人员意见"_s, Frame2), 6, 1);
    g->addWidget(List3, 7, 0, 1, 4);
    g->addWidget(Frame3, 8, 0, 1, 3);
    g->addWidget(Frame4, 8, 3);
    g->addWidget(lookupLabel(u"Label7"_s, u"拟稿人"_s, Frame2), 9, 0);
    g->addWidget(Text2, 9, 1);
    g->addWidget(lookupLabel(u"Label9"_s, u"拟稿日期"_s, Frame2), 9, 2);
    g->addWidget(Text3, 9, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    g->addLayout(buttons, 10, 0, 1, 4);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Frame1, 2);
    layout->addWidget(Frame2, 4);
    resize(720, 540);

    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    // The lambdas call plain member functions, as the class has no Q_OBJECT. Passing this as the
    // context ties the click connections to the window's lifetime.
    platform::onNodeChosen(TreeView1, this, [this](QTreeWidgetItem* n) { TreeView1_NodeClick(n); });
    platform::onRowOpened(List1, this, [this](int row) { List1_DblClick(row); });
    Form_Load();
}

// Empties the whole detail side. It leaves the tree and the buttons alone, so callers set the
// buttons' state themselves.
void frmKRP签报查阅::清空签报内容()
{
    for (QPlainTextEdit* box : {Text1, Text4})
        box->clear();
    Text2->clear();
    Text3->clear();
    List1->clear();
    List3->clear();
    Label1->clear();
    Label8->clear();
    Label4->clear();
    // Must be emptied together with the widgets, or the number would outlive the detail it belongs
    // to.
    shown_.clear();
}

// A null parent puts the node at the top level, as the search results need; otherwise it hangs
// under the given estate or root. The text must begin with the number and a space, because
// TreeView1_NodeClick cuts the number out of it.
QTreeWidgetItem* frmKRP签报查阅::addSignoffNode(QTreeWidgetItem* parent, const SignoffEntry& e)
{
    const QStringList text{e.number + u' ' + e.type};
    auto* node = parent ? new QTreeWidgetItem(parent, text) : new QTreeWidgetItem(TreeView1, text);
    node->setData(0, Qt::UserRole, u"#"_s + e.number);
    return node;
}

// Serves both the opening of the window and the refresh. The detail side is emptied outside
// errors_, so that happens even when loading the tree fails.
void frmKRP签报查阅::Form_Load()
{
    清空签报内容();
    errors_.run([&] {
        TreeView1->clear();
        auto* root = new QTreeWidgetItem(TreeView1, {u"总部"_s});
        root->setData(0, Qt::UserRole, rootKey);
        // Maps an estate's code to its node, so each sign-off finds its parent without a search
        // through the tree.
        QHash<QString, QTreeWidgetItem*> estates;
        for (const Estate& e : service_.lookupEstates()) {
            auto* node = new QTreeWidgetItem(root, {e.name});
            node->setData(0, Qt::UserRole, u"$"_s + e.code);
            estates.insert(e.code, node);
        }
        // A sign-off whose estate is not listed hangs under the root.
        for (const SignoffEntry& e : service_.visibleSignoffs())
            addSignoffNode(estates.value(e.estateCode, root), e);
        // The rebuilt tree has no sign-off on display, so the detail buttons stay off until one is
        // chosen.
        Command1->setEnabled(false);
        Command3->setEnabled(false);
    });
}

void frmKRP签报查阅::Command2_Click()
{
    // Unlike showEvent, a refresh centres the window every time.
    shell::CenterFormInMdi(this);
    Form_Load();
}

// Shows the matches in place of the estate tree, which returns with Command2_Click. The chosen
// option decides both the search and the message used when it finds nothing.
void frmKRP签报查阅::Command4_Click()
{
    const auto matched = errors_.value([&] {
        TreeView1->clear();
        SignoffSearch found;
        QString none;
        if (Option1->isChecked()) {
            found = service_.findByNumber(Text5->text());
            none = texts::signoffNotFound;
        } else if (Option2->isChecked()) {
            found = service_.findByAddress(Text5->text());
            none = texts::noAddressSignoff;
        } else {
            found = service_.findByHousehold(Text5->text());
            none = texts::noHouseholdSignoff;
        }
        // matched tells whether the search found anything at all, while visible holds what may be
        // listed. The message is for the first case only, so a search can match and still add no
        // node.
        if (!found.matched) {
            s_.messages().plain(this, none);
            清空签报内容();
            return false;
        }
        for (const SignoffEntry& e : found.visible)
            addSignoffNode(nullptr, e);
        return true;
    });
    // Nothing found returns false and a reported failure leaves no value; value_or makes both stop
    // here, before a node is opened.
    if (!matched.value_or(false))
        return;
    // Matches that are all another drafter's show nothing, and the detail
    // side keeps what it showed.
    if (TreeView1->topLevelItemCount() > 0)
        TreeView1_NodeClick(TreeView1->topLevelItem(0));
}

// Empties the detail side first, so a null node, the root or an estate leaves it blank with both
// buttons off.
void frmKRP签报查阅::TreeView1_NodeClick(QTreeWidgetItem* node)
{
    清空签报内容();
    if (!node || !node->data(0, Qt::UserRole).toString().contains(u'#')) {
        Command1->setEnabled(false);
        Command3->setEnabled(false);
        return;
    }
    const QString text = node->text(0);
    // The number is the text before the first space: "A12 abc" gives "A12".
    const QString number = text.left(text.indexOf(u' '));
    // Uses a look built without the program title that the constructor gave errors_, for this call
    // alone.
    errors_.as(platform::ErrorLook(platform::ErrorForm::Numbered)).run([&] {
        // Everything is fetched before anything is shown. If this throws, the detail side stays
        // blank and shown_ stays empty, so List1_DblClick has nothing to open.
        const SignoffDetail d = service_.detail(number);
        shown_ = number;
        Label4->setText(d.address);
        Text2->setText(d.drafter);
        Text3->setText(d.draftDate);
        Label1->setText(d.title);
        Text1->setPlainText(d.reason);
        for (const ListedItem& a : d.attachments) {
            auto* item = new QListWidgetItem(a.text, List1);
            // The id travels with the list item, and List1_DblClick reads it back to ask for the
            // file.
            item->setData(Qt::UserRole, a.id);
        }
        for (const ListedItem& step : d.answeredSteps) {
            auto* item = new QListWidgetItem(step.text, List3);
            item->setData(Qt::UserRole, step.id);
        }
        Text4->setPlainText(d.route);
        Label8->setText(d.state);
        Command1->setEnabled(true);
        Command3->setEnabled(true);
    });
}

void frmKRP签报查阅::List1_DblClick(int row)
{
    QListWidgetItem* item = List1->item(row);
    // QListWidget::item returns null for a row outside the list, and an empty shown_ means no
    // sign-off is loaded to ask the service about.
    if (!item || shown_.isEmpty())
        return;
    errors_.as(platform::ErrorLook(platform::ErrorForm::Numbered)).run([&] {
        // An attachment is asked for by sign-off number and id together, and its content is
        // fetched only now, when it is opened.
        const StoredFile file = service_.attachment(shown_, item->data(Qt::UserRole).toLongLong());
        platform::openStoredFile(this, file.fileName, file.content, s_.paths(), s_.shell(), s_.fileDialogs(),
                                 s_.messages());
    });
}

void frmKRP签报查阅::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    // Only the first show centres the window, so showing it again leaves it where the user moved
    // it.
    if (!centred_) {
        centred_ = true;
        shell::CenterFormInMdi(this);
    }
}

} // namespace signoff::typed
