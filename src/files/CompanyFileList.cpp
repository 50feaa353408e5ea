#include "files/CompanyFileList.h"

#include "platform/core/Conversions.h"
#include "platform/grid/FlexGrid.h"
#include "platform/core/Messages.h"

using namespace Qt::StringLiterals;

namespace files::fileList {

namespace {
struct Column {
    QString title;
    int alignment;  // the grid's codes: 1 left centre, 4 centre centre
    int width;
};
const QList<Column> columns = {
    {u"序"_s, 1, 400},        {u"编号"_s, 1, 1000},     {u"文件类别"_s, 1, 1500},  {u"文件名称"_s, 1, 1500},
    {u"文件摘要"_s, 1, 1500}, {u"关键字"_s, 1, 1000},   {u"文件级别"_s, 4, 800},   {u"上传人姓名"_s, 4, 1000},
    {u"上传日期"_s, 4, 1000}, {u"文件下载"_s, 4, 800},  {QString(), 1, 1},
};
} // namespace

void layOut(platform::FlexGrid* grid)
{
    grid->clear();
    grid->setCols(int(columns.size()));
    grid->setRows(2);
    grid->setFixedRows(1);
    grid->setFixedCols(1);
    for (int c = 0; c < columns.size(); ++c) {
        grid->setTextMatrix(0, c, columns[c].title);
        grid->setColAlignment(c, columns[c].alignment);
        grid->setColWidth(c, columns[c].width);
        grid->widenToCaptions(c);
    }
}

void fill(platform::FlexGrid* grid, const QList<FileEntry>& rows, bool queryLook)
{
    layOut(grid);
    grid->setRows(1);
    for (const FileEntry& e : rows) {
        const int r = grid->rows();
        grid->setRows(r + 1);
        const QStringList cells{QString::number(r),
                                e.number,
                                e.category,
                                e.name,
                                e.summary,
                                e.keywords,
                                QString::number(e.level),
                                e.uploaderName,
                                platform::rt::format(e.uploaded, platform::rt::forms::dashDate),
                                e.downloadable ? u"√"_s : u"×"_s,
                                QString::number(e.id)};
        for (int c = 0; c < cells.size(); ++c)
            grid->setTextMatrix(r, c, cells[c]);
        grid->setRowKey(r, e.id);
        // Both lists show their texts whole; the query's rows are banded.
        for (int c = column(FileCol::Number); c <= column(FileCol::Downloadable); ++c) {
            if (queryLook && r % 2 == 0)
                grid->setCellBackColor(r, c, QColor(208, 218, 250));
            grid->widenColumnTo(r, c);
        }
    }
}

} // namespace files::fileList

#include "files/Frm公司文件浏览.h"
#include "platform/core/AppError.h"
#include "platform/core/ErrorDisplay.h"
#include "platform/desktop/StoredFile.h"
#include "shell/Session.h"

namespace files {

platform::ErrorReport fileErrors(shell::Session& session, QWidget* parent)
{
    // A refusal of the rules shows its description, any other failure its
    // number too; both under the file windows' title, with the information icon.
    return platform::ErrorReport(
        session.messages(), parent, platform::ErrorLook(platform::ErrorForm::Numbered, texts::title),
        platform::ErrorLook(platform::ErrorForm::Description, texts::title, platform::Icon::Information));
}

void openListedFile(shell::Session& session, QWidget* parent, qint64 id, bool downloadable, bool modalViewer)
{
    if (!downloadable) {
        Frm公司文件浏览::open(session, parent, id, modalViewer);
        return;
    }
    fileErrors(session, parent).run([&] {
        CompanyFileService service(session);
        // The checks first, the bytes left unread: a PDF is read by the
        // viewer once it has let go of the file it shows.
        if (service.checkDownload(id).isPdf()) {
            Frm公司文件浏览::open(session, parent, id, false);
            return;
        }
        const StoredCompanyFile f = service.readForDownload(id);
        platform::openStoredFile(parent, f.name + u"."_s + f.suffix, f.bytes, session.paths(), session.shell(),
                                 session.fileDialogs(), session.messages());
    });
}

} // namespace files
