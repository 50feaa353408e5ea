#include "files/Frm公司文件上传.h"
#include "platform/FlexGrid.h"
#include "support/TestDb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The upload window driven as a user does: adding a file, the checks before
// the write, editing and deleting a listed file.
class TestFileUploadWindow : public QObject {
    Q_OBJECT
    testing::TestDb fixture_;
    QTemporaryDir dir_;

    template <typename T> static T* child(QWidget* w, const QString& name)
    {
        auto* c = w->findChild<T*>(name);
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    static void click(QWidget* w, const QString& name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    static void clickCell(platform::FlexGrid* grid, int row, int col)
    {
        const QModelIndex cell = grid->model()->index(row, col);
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    }

private slots:
    void init()
    {
        fixture_.reset();
        fixture_.messages().clear();
        fixture_.fileDialogs().clear();
        fixture_.session().user = {};
        fixture_.session().user.CurrentUserCode = u"0002"_s;
        fixture_.session().user.CurrentPostCode = u"GW002"_s;
    }

    void addThenEditThenDelete()
    {
        QFile f(dir_.filePath(u"notice.txt"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("notice");
        f.close();
        files::Frm公司文件上传 w(fixture_.session());
        w.show();
        click(&w, u"Command1"_s);
        click(&w, u"Command2"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"文件编号不能为空!"_s});
        QTest::keyClicks(child<QLineEdit>(&w, u"Text1(0)"_s), u"WJ-NEW"_s);
        child<QLineEdit>(&w, u"Text1(1)"_s)->setText(u"停电通知"_s);
        QTest::keyClicks(child<QLineEdit>(&w, u"Text4"_s), u"1"_s);
        child<QComboBox>(&w, u"Combo1"_s)->setEditText(u"通知"_s);
        QTest::mouseClick(child<QCheckBox>(&w, u"DownLoad"_s), Qt::LeftButton);
        fixture_.fileDialogs().answers << f.fileName();
        click(&w, u"Command5(1)"_s);
        click(&w, u"Command2"_s);
        QCOMPARE(fixture_.messages().texts().last(), u"新增成功!"_s);
        QCOMPARE(fixture_.directly(u"SELECT 文件名称 || '|' || 附件后缀 || '|' || 文件下载 FROM 公司文件信息 NOT INDEXED WHERE 编号 = 'WJ-NEW' COLLATE BINARY"_s),
                 QStringList{u"停电通知|txt|1"_s});

        auto* grid = child<platform::FlexGrid>(&w, u"MSFlexGrid1"_s);
        QCOMPARE(grid->rows(), 4);  // header, the new file and the two of level 2 or lower
        clickCell(grid, 1, 1);
        QCOMPARE(child<QLineEdit>(&w, u"Text1(0)"_s)->text(), u"WJ-NEW"_s);
        child<QLineEdit>(&w, u"Text1(1)"_s)->setText(u"停电通知（修订）"_s);
        fixture_.messages().clear();
        click(&w, u"Command2"_s);
        QCOMPARE(fixture_.messages().texts(), QStringList{u"修改成功!"_s});
        QCOMPARE(fixture_.directly(u"SELECT 文件名称 FROM 公司文件信息 NOT INDEXED WHERE 编号 = 'WJ-NEW' COLLATE BINARY"_s),
                 QStringList{u"停电通知（修订）"_s});

        fixture_.messages().clear();
        fixture_.messages().answers << platform::Answer::Yes;
        click(&w, u"Command3"_s);
        QCOMPARE(fixture_.messages().texts().last(), u"删除成功!"_s);
        QVERIFY(fixture_.directly(u"SELECT 编号 FROM 公司文件信息 NOT INDEXED WHERE 编号 = 'WJ-NEW' COLLATE BINARY"_s).isEmpty());
    }
};

QTEST_MAIN(TestFileUploadWindow)
#include "test_FileUploadWindow.moc"
