#pragma once

#include "files/CompanyFileService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QDateTime>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

namespace shell {
class Session;
}

namespace files {

// Finds company files up to the user's level, opens and downloads them.
class Frm公司文件查询 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit Frm公司文件查询(shell::Session& session, QWidget* parent = nullptr);

    void 文件查询();
    void 文件类别列表();
    void 下载文件();
    qint64 浏览文件ID = 0;

private:
    void MSFlexGrid1_Click(int row);
    void MSFlexGrid1_DblClick(int row);
    void comDownLoad_Click();
    bool rowHoldsFile(int row) const;

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    CompanyFileService service_;
    // The file of the row last chosen in the list (0: none since the last
    // search); 下载 downloads it.
    qint64 chosenId_ = 0;
    // The file last written out and handed to the desktop, and when: Enter
    // or a double click on its row again just after opens it no second time.
    qint64 openedId_ = 0;
    QDateTime openedAt_;
    QLineEdit* txtBH;
    QLineEdit* txtMC;
    QComboBox* Combo1;
    QLineEdit* txtKey;
    QLineEdit* txtZY;
    QLineEdit* txtJB;
    QPushButton* comLook;
    QPushButton* comDownLoad;
    QPushButton* comClose;
    platform::FlexGrid* MSFlexGrid1;
    QLabel* Label2;
    QLabel* status_;
};

} // namespace files
