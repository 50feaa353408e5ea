// The drafting box's bodies: templates, the rich-text and HTML panels, the
// placeholders and form fields of an HTML body, its insertable rows, the
// conversion of rich text to HTML and printing.
#include "documents/drafting/frmXZ文件草稿箱New.h"

#include "documents/routes/RouteEditor.h"
#include "platform/core/AppError.h"
#include "platform/bodies/BodyView.h"
#include "platform/core/Clock.h"
#include "platform/core/Conversions.h"
#include "platform/core/Messages.h"
#include "platform/bodies/RichTextEdit.h"
#include "rtfhtml/RtfToHtml.h"
#include "shell/Session.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace documents {

// Makes the HTML view on the first call and hands back the same one afterwards. Option4_Click runs
// once WebBrowser1 is set, because it tests that pointer before giving the view its sheet and
// laying out the page.
platform::BodyView* frmXZ文件草稿箱New::bodyView()
{
    if (!WebBrowser1) {
        WebBrowser1 = s_.bodyViews().create(bodyHolder_);
        WebBrowser1->widget()->setObjectName(u"WebBrowser1"_s);
        WebBrowser1->widget()->show();
        Option4_Click();
    }
    return WebBrowser1;
}

void frmXZ文件草稿箱New::showRichText(const QString& rtf, const QString& caption, const QString& tag)
{
    Text3->setTextRTF(rtf);
    Label24->setText(caption);
    bodyFormat_ = tag;
    bodies_->setCurrentWidget(Picture6);
    bodies_->show();
}

void frmXZ文件草稿箱New::showHtmlPage(const QString& file)
{
    // Navigation comes first, since 插入行列表 reads the markup back out of the view to find the
    // insertable rows.
    bodyView()->navigate(file);
    bodies_->setCurrentWidget(Picture9);
    bodies_->show();
    插入行列表();
}

// The body of a new draft for the name of the node: its template, or an
// empty rich-text body.
void frmXZ文件草稿箱New::载入模板(QTreeWidgetItem* node)
{
    static const QString defaultCaption = u"模板格式：(默认格式)RTF格式"_s;
    if (node->text(0) == customNameText) {
        showRichText(QString(), defaultCaption, u"RTF"_s);
        return;
    }
    const QString key = node->data(0, Qt::UserRole + 3).toString();
    // The last three characters of the key are cut off and the rest is read as the template's
    // number: a key of "125" plus three more characters gives 125. Text that is no number gives 0.
    const std::optional<BodyTemplate> t = service_.bodyTemplate(key.left(key.size() - 3).toLongLong());
    if (!t) {
        showRichText(QString(), defaultCaption, u"RTF"_s);
        return;
    }
    if (!t->isHtml()) {
        showRichText(t->模板内容, u"模板格式：RTF格式"_s, QString());
        return;
    }
    const WrittenTemplate written = service_.writeTemplate(*t);
    // A refused name is reported to the user, but the page is shown all the same.
    for (const QString& name : written.refused)
        s_.messages().info(this, name == t->模板标题 ? texts::templateTitleRefused.arg(name)
                                                      : texts::pictureNameRefused.arg(name));
    showHtmlPage(written.pageFile);
    Label24->setText(u"模板格式：HTML格式"_s);
    bodyFormat_ = u"HTML"_s;
}

// Fills the number into the markup now in the view, writes that as the draft's page and shows it,
// so the string returned and the page on screen come from the same text.
QString frmXZ文件草稿箱New::获取网页内容(const QString& number)
{
    const QString html = fillNumber(bodyView()->bodyMarkup(), number);
    showHtmlPage(service_.writeDraftPage(number, html));
    return html;
}

// Replaces the placeholders in body itself and returns true in every case. The values come from
// the header fields as they stand, the approvers' from the route editor, and the sending date from
// the clock at this moment.
bool frmXZ文件草稿箱New::获取发送网页内容(QString& body)
{
    const RouteEditor::RecipientNames to = route_->recipientNames();
    BodyPlaceholderValues v;
    v.标题 = Text2[0]->text();
    v.拟稿人 = Text2[1]->text();
    v.拟稿日期 = Text2[2]->text();
    v.发送日期 = platform::rt::format(s_.clock().now(), platform::rt::forms::dashDateTime);
    v.拟稿人Eng = DrafterEnglishName;
    v.拟稿部门 = Text2[3]->text();
    v.拟稿岗位 = Text2[4]->text();
    v.到期日期 = Text2[5]->text();
    v.紧急程度 = Text2[6]->text();
    v.附件数量 = Label2_13->text();
    v.审批部门 = to.部门;
    v.审批岗位 = to.岗位;
    v.审批人 = to.姓名;
    v.审批人Eng = to.英文名;
    body = fillPlaceholders(body, v);
    return true;
}

// The caller's string is changed as well as returned.
QString frmXZ文件草稿箱New::发送网页内容(QString& body)
{
    body = freezeFields(body);
    return body;
}

void frmXZ文件草稿箱New::插入行列表()
{
    Combo4->clear();
    // rows_ and Combo4 are filled in the same order, so an index in the list is also an index in
    // rows_; Command2_Click relies on it.
    rows_ = insertableRows(bodyView()->bodyMarkup());
    for (const RowTemplate& row : rows_)
        Combo4->addItem(row.name);
    // A combo box selects its first entry when filled from empty; this leaves no row chosen until
    // the user picks one.
    Combo4->setCurrentIndex(-1);
}

void frmXZ文件草稿箱New::Command2_Click()
{
    const int x = Combo4->currentIndex();
    if (x < 0 || x >= rows_.size())
        return;
    errors_.run([&] {
        // The row goes into the markup as it is now, and no page comes back if the place for the
        // row is gone.
        const std::optional<QString> page = insertRow(bodyView()->bodyMarkup(), rows_.at(x));
        if (!page) {
            s_.messages().info(this, texts::rowMarkerGone.arg(rows_.at(x).name));
            return;
        }
        // Navigating directly leaves the list and its choice alone, so the same row can be
        // inserted again.
        bodyView()->navigate(service_.writePage(u"lingshihtml.htm"_s, *page));
    });
}

QString frmXZ文件草稿箱New::转换() const
{
    return rtfhtml::RtfToHtml(Text3->TextRTF(), rtfhtml::DocumentWindow::DraftingBox);
}

void frmXZ文件草稿箱New::打印()
{
    errors_.run([&] {
        if (isHtmlBody())
            bodyView()->print(this);
        else
            Text3->SelPrint(s_.printer());
    });
}

} // namespace documents
