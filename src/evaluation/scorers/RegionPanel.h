#pragma once

#include "evaluation/scorers/ScorerGroupPanel.h"

#include <QFrame>
#include <QList>
#include <QPair>

#include <functional>

class QComboBox;
class QPushButton;

namespace platform {
class FlexGrid;
}

namespace evaluation::scorers {

// The item's regions: the evaluated departments divided into numbered
// groups, each department in one region at most.
class RegionPanel : public QFrame {
public:
    RegionPanel(ScorerSetupContext& context, QWidget* parent);

    // The evaluated departments, one grid row each.
    void setDepartments(const QStringList& departments);
    // Reloads the regions into the picker, the region lists and the marks.
    void 获取区域组设置();
    // Whether a department lies in no region yet; settles the number and
    // name a new region will bear.
    bool 区域未覆盖();
    void 取消新增区域选择();

    // Told of the region pickers' entries (name and 对象ID) whenever they change.
    std::function<void(const QList<QPair<QString, qint64>>&)> onRegionsChanged;

private:
    bool adding() const;
    QString regionName(int serial) const;
    void picked();
    void gridClicked(int row);
    void save();
    void remove();

    ScorerSetupContext& c_;
    QList<Region> rows_;
    int NewRegionSerial = 0;
    QString NewRegionName;

    platform::FlexGrid* MSFlexGrid6 = nullptr;
    QComboBox* Combo6 = nullptr;
    QPushButton* Command19 = nullptr;
    QPushButton* Command20 = nullptr;
    QPushButton* Command21 = nullptr;
};

} // namespace evaluation::scorers
