#pragma once

#include "evaluation/objective/CollectionService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <optional>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform {
class AppError;
class FlexGrid;
}

namespace evaluation::objective {

// Collecting objective data: the items the user's department collects, the
// collection for a period previewed per object, its saving as a record and
// the item's earlier records.
class frm客观数据采集 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit frm客观数据采集(shell::Session& session, QWidget* parent = nullptr);

    void 获取客观数据设置列表();
    void 客观数据记录列表();
    void 显示客观数据记录(const QString& number);

protected:
    void activated() override;

private:
    void itemChosen();
    void startCollection();
    void saveCollection();
    void showCollectionRows(const QList<ObjectRow>& rows);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    CollectionService service_;
    QList<ObjectiveItem> items_;
    QList<RawDefinition> definitions_;
    int chosen_ = -1;
    std::optional<Collection> collected_;   // the last collection of the chosen item, until saved

    QComboBox* Combo1 = nullptr;
    QPushButton* Command4 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    platform::FlexGrid* MSFlexGrid1 = nullptr;
    QFrame* Picture2 = nullptr;
    QToolButton* Image1 = nullptr;
    platform::FlexGrid* MSFlexGrid2 = nullptr;
};

} // namespace evaluation::objective
