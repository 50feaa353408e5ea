#pragma once

#include "files/CompanyFileService.h"
#include "platform/focus/ChildWindow.h"
#include "platform/core/ErrorDisplay.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform {
class FlexGrid;
}

namespace shell {
class Session;
}

namespace files {

// Adds, edits and deletes company files, and finds them as the query window does.
class Frm公司文件上传 : public platform::ChildWindow {   // no Q_OBJECT: moc rejects the name
public:
    explicit Frm公司文件上传(shell::Session& session, QWidget* parent = nullptr);

    void 文件类别列表();
    void 文件列表刷新();
    void 文件查询();
    void 新增文件();
    void 修改文件();
    qint64 浏览文件ID = 0;

private:
    void Command1_Click();
    void Command5_Click();
    void Command2_Click();
    void Command3_Click();
    void MSFlexGrid1_Click(int row);
    void MSFlexGrid1_DblClick(int row);
    FileInput input() const;
    void emptyInput();
    bool adding() const;
    int rowOf(qint64 id) const;
    // Fills the list and keeps its files as listed.
    void keepListed(const QList<FileEntry>& entries);

    shell::Session& s_;
    platform::ErrorReport errors_;   // how its handlers report what they throw
    CompanyFileService service_;
    // The file whose data the input fields show (0: none yet); 确定 edits it
    // and 删除 deletes it, wherever the list's highlight has gone since.
    qint64 shownId_ = 0;
    // The files as the list shows them, by ID: an edit or a delete writes a
    // file only while it is stored as shown.
    QHash<qint64, FileEntry> listed_;
    QString shownNumber_;
    QLineEdit* txtBH;
    QLineEdit* txtMC;
    QLineEdit* txtJB;
    QComboBox* Combo2;
    QLineEdit* txtZY;
    QLineEdit* txtKey;
    QPushButton* comLook;
    platform::FlexGrid* MSFlexGrid1;
    QLineEdit* Text1[4];
    QComboBox* Combo1;
    QLineEdit* Text4;
    QCheckBox* DownLoad;
    QLineEdit* Text2;
    QPushButton* Command5;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* comClose;
};

} // namespace files
