#pragma once

#include "platform/core/ErrorDisplay.h"
#include "print/CustomPrintFormat.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace shell {
class Session;
}

namespace print {

// The hand-over PrintControlOpenTags: the opener's window name, which
// selects the formats whose 窗体名称 contains it, and the documents to
// print, each with the conditions of its header and list queries (their
// values are bound, never written into the SQL text).
//
// The evaluation-system window, when CustomPrintFormats::formatsFor(user,
// u"考评体系设置"_s) finds a format, hands over
//     {u"Frm考评体系设置"_s, {{{{u"编号"_s, 体系编号}}, {}}}}
// and shows this window modally.
struct 打印控制参数 {
    QString Tag;
    QList<DocumentConditions> documents;
};

// The custom print dialog: shows the current printer, offers its set-up
// dialog and the orientation, lists the department's formats for the
// opener, and prints every handed-over document with the chosen format,
// each from a new page, as one print job; then it closes. Orientation and
// printer changes stay with the application's printer.
class frm打印控制 : public QDialog {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm打印控制(shell::Session& session, QWidget* parent = nullptr);

    // The hand-over; call it before showing the window.
    void PrintControlOpenTags(const 打印控制参数& handOver);

    // Lists the formats of the user's department for the opener (done when
    // the window is shown); exactly one is chosen at once.
    void 获取自定义打印格式();
    // Loads the items of a format.
    void 读取格式详细(qint32 formatId);

    void Combo1_Click();
    void Option1_Click();
    void Command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    打印控制参数 handOver_;
    CustomPrintFormats service_;
    QList<CustomPrintFormat> formats_;   // entry n belongs to entry n of Combo1
    QList<CustomPrintItem> items_;       // of the chosen format
    bool listed_ = false;

    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QRadioButton* Option1_0 = nullptr;
    QRadioButton* Option1_1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
};

} // namespace print
