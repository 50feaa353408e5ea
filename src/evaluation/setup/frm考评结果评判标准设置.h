#pragma once

#include "evaluation/setup/EvaluationOpenTags.h"
#include "evaluation/setup/SetupOpeners.h"
#include "evaluation/setup/GradeBandService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QHash>

class QLineEdit;
class QPushButton;

namespace platform {
class AppError;
class FlexGrid;
}
namespace shell {
class Session;
}

namespace evaluation::setup {

// The result grade bands of one system. Its tag is the decimal text of the
// system's 标识ID, set by the opener before the window is shown; every
// activation reloads the bands of the system the tag names.
class frm考评结果评判标准设置 : public platform::ChildWindow, public TakesOpenTags<GradeBandsOpenTags> {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm考评结果评判标准设置(shell::Session& session, QWidget* parent = nullptr);

    // The hand-over: the system whose bands the window keeps from its next
    // activation on.
    void takeOpenTags(const GradeBandsOpenTags& handOver) override { setTag(QString::number(handOver.标识ID)); }

    void 评判标准列表();
    bool 输入检查();

    void 新增();
    void 修改();
    void 确定();
    void 删除();
    void 刷新列表();

protected:
    void activated() override;

private:
    qint64 systemId() const;
    bool currentIsBand() const;
    GradeBand boxes() const;
    void clearBoxes();
    void writeRow(int row, const GradeBand& b, bool widenAll);
    void rowClicked();
    void renumber();

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    GradeBandService service_;
    qint64 filledFrom_ = 0;   // the band whose values fill the boxes
    // The bands as the list shows them, by ID: 修改 and 删除 write a band
    // only while it is stored as shown.
    QHash<qint64, GradeBand> listed_;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* Text1[5] = {};   // 小于, 大于等于, 等级, 排序, 备注
    QPushButton* Command1 = nullptr;   // 新增 / 取消新增
    QPushButton* Command2 = nullptr;   // 修改
    QPushButton* Command3 = nullptr;   // 确定
    QPushButton* Command4 = nullptr;   // 删除
    QPushButton* Command5 = nullptr;   // 刷新列表
    QPushButton* Command6 = nullptr;   // 退出
};

} // namespace evaluation::setup
