#pragma once

#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <functional>

class QLineEdit;
class QTreeWidget;

namespace shell {
class Session;
}

namespace claims {

// What the claim window hands to the subject picker.
struct SubjectPickerHandOver {
    QString deptCode;
    QString year;           // "YYYY" of the claim date
    bool budget = false;    // a "预算" claim picks from the budget plan
    QString category;       // the claim's expense category
    QString currentCode;    // the line's subject, selected when the tree holds it
    std::function<void(const QString& code, const QString& name)> choose;   // the opener's one call
    std::function<void()> closed;   // when the picker closes, chosen or not
};

// 财务科目浏览: picks the expense subject of a claim line.
class frm报销财务科目浏览 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    frm报销财务科目浏览(shell::Session& session, QWidget* parent = nullptr);

    void setHandOver(const SubjectPickerHandOver& handOver);
    void 科目树刷新();
    void TreeView1_NodeClick();
    void 选择();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    shell::Session& session_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    SubjectPickerHandOver handOver_;
    QTreeWidget* TreeView1_ = nullptr;
    QLineEdit* code_ = nullptr;   // Text1(0)
    QLineEdit* name_ = nullptr;   // Text1(1)
    bool nodeShown_ = false;      // a node's click has filled or emptied the boxes
};

} // namespace claims
