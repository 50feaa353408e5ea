#pragma once

#include "contracts/PlanService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QDate>
#include <QHash>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace platform {
class AppError;
class FlexGrid;
}
namespace shell {
class Session;
}

namespace contracts {

// What the countersigning window hands over: the contract, its amount as
// shown, its period when known, and which plan (the caption "合同收款计划设置"
// or "合同付款计划设置").
struct 收付款计划参数 {
    QString 合同编号;
    QString 合同名称;
    QString 合同金额;
    QDate 起始日期;
    QDate 终止日期;
    bool 收款 = false;
};

// The receipt or payment plan of one contract: instalments typed in or
// generated, corrected in the grid and saved together.
class frm合同收付款计划设置 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    frm合同收付款计划设置(shell::Session& session, const 收付款计划参数& p, QWidget* parent = nullptr);

    void 计划列表();
    void 控制节点列表();
    void 清空计划编辑();

protected:
    void activated() override;

private:
    void gridClicked(int row);
    void addOrCancel();
    void putIntoGrid();
    void deleteRow();
    void clearPlan();
    void savePlan();
    void openPanel();
    void chooseMethod(int method);
    void generate();
    void refuseGenerating(const platform::AppError& e);
    void showRowInBoxes(int row);
    // A figure cell as the window puts it into the grid: its text, and the
    // figure it holds (none for a text that holds no figure).
    struct FigureCell {
        QString text;
        std::optional<platform::Money> value;
    };
    void appendRow(const QString& date, const FigureCell& amount, const FigureCell& balance, const QString& condition,
                   const QString& id, bool edited);
    static FigureCell typedCell(const QString& text);
    void putFigure(int row, int col, const FigureCell& figure, bool edited);
    PlanFigure figureToSave(int row, int col, const QString& what, bool instalment) const;
    int planRows() const;
    bool adding() const;

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    收付款计划参数 p_;
    PlanService service_;
    QHash<QString, PlanListed> listed_;   // the saved rows as listed or last saved, by ID
    int shownRow_ = 0;   // the plan row the edit boxes show; 0 when they show none
    QList<PlanNode> nodes_;
    bool loaded_ = false;
    int method_ = 1;

    QLabel* Label1 = nullptr;
    QLabel* Label13[2] = {};
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command9 = nullptr;

    // The generation panel.
    QWidget* Picture1 = nullptr;
    QLineEdit* Text8 = nullptr;
    QDateEdit* DTPicker2 = nullptr;
    QDateEdit* DTPicker3 = nullptr;
    QDateEdit* DTPicker4 = nullptr;
    QRadioButton* Option4[4] = {};
    QRadioButton* Option1[8] = {};
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLineEdit* Text7 = nullptr;
    QLineEdit* Text9 = nullptr;
    QLineEdit* Text10 = nullptr;
    QComboBox* Combo1 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QListWidget* List1 = nullptr;
    QGroupBox* frame4 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QLabel* Label6_0 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
};

} // namespace contracts
