#include "print/frmToExcel.h"

#include "platform/core/AppError.h"
#include "platform/controls/UiHelpers.h"
#include "platform/core/AppPaths.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/desktop/FileDialogs.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"
#include "platform/desktop/ShellService.h"
#include "print/SheetExport.h"
#include "shell/FormHelpers.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace print {

namespace {

const QString mark = u"√"_s;
constexpr int chooserCentred = 4;

// Trim of the old runtime: blanks only.
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace

frmToExcel::frmToExcel(shell::Session& session, QWidget* parent) : ChildWindow(parent), s_(session),
      errors_(session.messages(), this)
{
    setObjectName(u"frmToExcel"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QString());
    setFixedSize(platform::twipsToPixels(this, 5070), platform::twipsToPixels(this, 3795));

    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(182, 194, 211));
    setPalette(look);
    setAutoFillBackground(true);
    QPalette green = look;
    green.setColor(QPalette::WindowText, QColor(0, 64, 0));

    Label1_0 = new QLabel(u"Excel文件路径和名称"_s, this);
    Label1_0->setObjectName(u"Label1(0)"_s);
    platform::placeTwips(Label1_0, 120, 90, 3000, 210);
    Text1_0 = new QLineEdit(this);
    Text1_0->setObjectName(u"Text1(0)"_s);
    platform::placeTwips(Text1_0, 120, 330, 4470, 300);
    Command1 = new QToolButton(this);
    Command1->setObjectName(u"Command1"_s);
    Command1->setIcon(platform::standardIcon(this, QStyle::SP_DirOpenIcon));
    platform::placeTwips(Command1, 4590, 330, 360, 300);

    Label1_1 = new QLabel(u"文档标题"_s, this);
    Label1_1->setObjectName(u"Label1(1)"_s);
    platform::placeTwips(Label1_1, 120, 765, 960, 210);
    Text1_1 = new QLineEdit(this);
    Text1_1->setObjectName(u"Text1(1)"_s);
    platform::placeTwips(Text1_1, 1110, 720, 3840, 300);

    Label1_2 = new QLabel(u"工作表名称"_s, this);
    Label1_2->setObjectName(u"Label1(2)"_s);
    platform::placeTwips(Label1_2, 120, 1155, 960, 210);
    Text1_2 = new QLineEdit(this);
    Text1_2->setObjectName(u"Text1(2)"_s);
    platform::placeTwips(Text1_2, 1110, 1110, 3840, 300);

    Check1 = new QCheckBox(u"输出时启动Microsoft Excel程序"_s, this);
    Check1->setObjectName(u"Check1"_s);
    Check1->setChecked(true);
    platform::placeTwips(Check1, 120, 1500, 4200, 255);
    for (QWidget* w : {static_cast<QWidget*>(Label1_0), static_cast<QWidget*>(Label1_1),
                       static_cast<QWidget*>(Label1_2), static_cast<QWidget*>(Check1)})
        w->setPalette(green);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(u"Shape1"_s);
    Shape1->setFrameShape(QFrame::Box);
    platform::placeTwips(Shape1, 120, 1830, 4830, 1020);
    Grid1 = new platform::FlexGrid(this);
    Grid1->setObjectName(u"Grid1"_s);
    Grid1->setFont(QFont(u"宋体"_s, 9));
    Grid1->setRows(2);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(0);
    platform::placeTwips(Grid1, 150, 1860, 4770, 960);

    Command2 = new QPushButton(platform::standardIcon(this, QStyle::SP_DialogOkButton), u"确定"_s, this);
    Command2->setObjectName(u"Command2"_s);
    platform::placeTwips(Command2, 2820, 2970, 1020, 390);
    Command3 = new QPushButton(platform::standardIcon(this, QStyle::SP_DialogCloseButton), u"退出"_s, this);
    Command3->setObjectName(u"Command3"_s);
    platform::placeTwips(Command3, 3930, 2970, 1020, 390);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addWidget(new QLabel(u"提示: 打“√”表示要输出的列，双击可取消选择。"_s, StatusBar1), 1);
    platform::placeTwips(StatusBar1, 0, 3480, 5070, 315);

    connect(Command1, &QToolButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Grid1, &platform::FlexGrid::cellActivated, this, [this](int, int col) { Grid1_Click(col); });
    connect(Grid1, &platform::FlexGrid::captionClicked, this, [this](int col) { Grid1_Click(col); });
    connect(Grid1, &platform::FlexGrid::doubleClicked, this, [this](int, int col) { Grid1_DblClick(col); });
}

frmToExcel& frmToExcel::instance(shell::Session& session, QWidget* owner)
{
    QWidget* main = owner ? owner->window() : nullptr;
    if (main)
        for (QWidget* w : main->findChildren<QWidget*>(u"frmToExcel"_s, Qt::FindDirectChildrenOnly))
            if (auto* open = dynamic_cast<frmToExcel*>(w); open && !open->closing_)
                return *open;
    auto* window = new frmToExcel(session, main);
    window->setAttribute(Qt::WA_DeleteOnClose);
    return *window;
}

QString frmToExcel::RangeNom(int column, int row)
{
    return print::RangeNom(column, row);
}

void frmToExcel::showEvent(QShowEvent* event)
{
    ChildWindow::showEvent(event);
    if (!centred_) {
        centred_ = true;
        shell::CenterFormInMdi(this);
    }
}

void frmToExcel::closeEvent(QCloseEvent* event)
{
    ChildWindow::closeEvent(event);
    if (event->isAccepted() && testAttribute(Qt::WA_DeleteOnClose))
        closing_ = true;
}

void frmToExcel::Config(platform::FlexGrid& MGrid, const QString& TableName, const QString& Title)
{
    errors_.run([&] {
        Grid = &MGrid;
        const int cols = MGrid.cols();
        Grid1->setCols(cols);
        for (int j = 0; j < cols; ++j) {
            Grid1->setTextMatrix(0, j, MGrid.textMatrix(0, j));
            Grid1->setFixedAlignment(j, MGrid.fixedAlignment(j));
            Grid1->setTextMatrix(1, j, mark);
            Grid1->setColWidth(j, MGrid.colWidth(j));
        }
        if (MGrid.fixedRows() == 2)
            for (int j = 0; j < cols; ++j) {
                const QString second = MGrid.textMatrix(1, j);
                const QString caption = Grid1->textMatrix(0, j);
                if (trimBlanks(second) != trimBlanks(caption))
                    Grid1->setTextMatrix(0, j, caption + u"("_s + second + u")"_s);
            }
        shell::AutoFitGridColumns(*Grid1);
        for (int j = 0; j < cols; ++j)
            if (Grid1->textMatrix(0, j).isEmpty()) {
                Grid1->setColWidth(j, 0);
                Grid1->setTextMatrix(1, j, QString());
            }
        Text1_1->setText(Title);
        Text1_2->setText(TableName);
    });
}

void frmToExcel::Grid1_Click(int col)
{
    Grid1->setTextMatrix(1, col, mark);
    Grid1->setColAlignment(col, chooserCentred);
}

void frmToExcel::Grid1_DblClick(int col)
{
    Grid1->setTextMatrix(1, col, QString());
}

void frmToExcel::Command1_Click()
{
    errors_.run([&] {
        platform::FileDialogRequest request;
        request.purpose = platform::FileDialogRequest::Purpose::Save;
        request.folder = s_.paths().programFolder();
        request.filter = u"Excel Flie (*.xlsx);;All flie (*)"_s;
        request.defaultSuffix = u"xlsx"_s;
        const QString chosen = s_.fileDialogs().chooseFile(this, request);
        if (!chosen.isEmpty())
            Text1_0->setText(QDir::toNativeSeparators(chosen));
    });
}

void frmToExcel::Command2_Click()
{
    if (Text1_2->text().isEmpty() || Text1_1->text().isEmpty()) {
        s_.messages().show(this, {u"请输入标题内容"_s, platform::Icon::None, platform::Buttons::Ok, {}});
        return;
    }
    if (To_Execl(Grid, Text1_1->text(), Text1_2->text())) {
        close();
        return;
    }
    if (exportError_.isEmpty())   // the path was missing: the export never began
        s_.messages().info(this, u"输出到Execl失败: "_s);
}

void frmToExcel::Command3_Click()
{
    close();
}

ExportGrid frmToExcel::markedColumns(const platform::FlexGrid& grid) const
{
    QList<int> marked;
    for (int j = 0; j < grid.cols(); ++j)
        if (!Grid1->textMatrix(1, j).isEmpty())
            marked.append(j);
    ExportGrid data;
    data.fixedRows = grid.fixedRows();
    for (int j : std::as_const(marked))
        data.columns.append({grid.printedWidth(j), grid.colAlignment(j)});
    data.rows.reserve(grid.rows());
    for (int i = 0; i < grid.rows(); ++i) {
        QStringList texts;
        texts.reserve(marked.size());
        for (int j : std::as_const(marked))
            texts.append(grid.textMatrix(i, j));
        data.rows.append(texts);
    }
    return data;
}

bool frmToExcel::To_Execl(platform::FlexGrid* grid, const QString& Caption, const QString& ExName)
{
    Q_UNUSED(Caption);
    Q_UNUSED(ExName);
    exportError_.clear();
    // A name of blanks names no file: it would be the folder itself.
    const QString typed = Text1_0->text().trimmed();
    if (typed.isEmpty()) {
        s_.messages().show(this, {u"请确定输出的文件名"_s, platform::Icon::None, platform::Buttons::Ok,
                                  platform::programFileTitle()});
        return false;
    }
    QString written;
    try {
        if (!grid)
            throw platform::RuleError(u"要输出的表格所在的窗口已经关闭。"_s);
        // A name typed without its folder goes where the file dialog opens,
        // the client's own folder, never wherever the program was started,
        // nor out of that folder by its ".." parts.
        QString path = typed;
        if (QDir::isRelativePath(QDir::fromNativeSeparators(typed))) {
            const QString folder = QDir::cleanPath(QDir(s_.paths().programFolder()).absolutePath());
            path = QDir::cleanPath(QDir(folder).absoluteFilePath(QDir::fromNativeSeparators(typed)));
            if (!path.startsWith(folder + u'/'))
                throw platform::RuleError(u"“%1”不是程序文件夹“%2”里的文件名：请输入文件名，或点击右边的按钮选择文件。"_s
                                              .arg(typed, QDir::toNativeSeparators(folder)));
        }
        const SheetExportRequest request{path, Text1_1->text(), tag(), Text1_2->text()};
        written = SheetExport(s_.clock()).exportSheet(markedColumns(*grid), request);
    } catch (const platform::AppError& e) {
        // The failure is kept for the caller as well as shown, and the export counts as not done.
        exportError_ = e.description();
        errors_.as(platform::ErrorLook(platform::ErrorForm::Description, platform::programTitle(), platform::Icon::Information)
                       .precededBy(u"输出到Execl失败: "_s))
            .show(e);
        return false;
    }
    if (Check1->isChecked() && !s_.shell().open(written))
        s_.messages().info(this, u"工作簿已保存到“%1”，但没有找到能打开它的程序。"_s.arg(
                                     QDir::toNativeSeparators(written)));
    return true;
}

} // namespace print
