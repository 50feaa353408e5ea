// A company file of 100 MB uploaded and downloaded through the file service,
// against the same bytes written and read as one bound value straight on
// SQLite.
//   BM_Upload       CompanyFileService::add of a 100 MB file on disk
//   BM_Download     CompanyFileService::checkDownload and download to a file on disk,
//                   as the query window saves a file
//   BM_RawUpload    the file read and inserted as one bound blob
//   BM_RawDownload  the blob selected by its ID and written to disk
//   BM_OpenPdf      a downloadable PDF opened from a file list (files::openListedFile)
//                   and shown in the viewer: /shown:0 with no viewer open (each run
//                   opens a new one), /shown:1 while the viewer shows the file
//                   already (a second opening, which lets go of the first)
// The file is a PDF of one empty page with the random bytes in a stream no
// page uses, so that the view shows it.
// Each benchmark reports the process's resident peak over its timed runs
// (peak_MB, the peak set back to the resident size before them), and the
// program prints its peak before and after all of them.
// COMPANY_FILE_MB=n in the environment sets the file's size.

#include "BenchSupport.h"
#include "RawSqlite.h"
#include "files/CompanyFileList.h"
#include "files/CompanyFileService.h"
#include "files/FileWindows.h"
#include "files/Frm公司文件浏览.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"
#include "support/ResidentPeak.h"

#include <QDateTime>
#include <QFile>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

qint64 fileBytes()
{
    const char* n = std::getenv("COMPANY_FILE_MB");
    return qint64(n && std::atoi(n) > 0 ? std::atoi(n) : 100) << 20;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs the timed loop with the resident peak measured over it.
template <typename Each> void measured(benchmark::State& state, Each each)
{
    testing::resetResidentPeak();
    for (auto _ : state)
        each();
    state.counters["peak_MB"] = testing::residentPeakMB();
    state.counters["file_MB"] = double(fileBytes() >> 20);
    state.SetBytesProcessed(state.iterations() * fileBytes());
}

struct World : bench::BenchSession {
    QString source = dir.filePath(u"资料.pdf"_s);
    QString target = dir.filePath(u"下载.pdf"_s);
    World()
    {
        clock.fix(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        platform::openEmbeddedDatabase(session.db(), paths.embeddedDatabase(), clock.today());
        session.user.CurrentUserCode = u"0001"_s;
        QFile file(source);
        file.open(QIODevice::WriteOnly);
        QList<qint64> offsets;
        const auto object = [&](const QByteArray& body) {
            offsets << file.pos();
            file.write(QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n");
        };
        file.write("%PDF-1.4\n");
        object("<< /Type /Catalog /Pages 2 0 R >>");
        object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>");
        offsets << file.pos();
        file.write("4 0 obj\n<< /Length " + QByteArray::number(fileBytes()) + " >>\nstream\n");
        // Bytes that do not repeat in short runs, written a megabyte at a time.
        QByteArray block(1 << 20, Qt::Uninitialized);
        quint32 x = 2463534242u;
        for (qint64 written = 0; written < fileBytes(); written += block.size()) {
            for (char& c : block) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                c = char(x);
            }
            file.write(block);
        }
        file.write("\nendstream\nendobj\n");
        const qint64 xref = file.pos();
        file.write("xref\n0 5\n0000000000 65535 f \n");
        for (const qint64 at : offsets)
            file.write(QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n");
        file.write("trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    }
};

World& world()
{
    static World w;
    return w;
}

files::FileInput input(int n)
{
    files::FileInput in;
    in.number = u"F%1"_s.arg(n);
    in.category = u"制度"_s;
    in.name = u"资料"_s;
    in.level = u"1"_s;
    in.downloadable = true;
    in.path = world().source;
    return in;
}

void removeAll()
{
    world().session.db().exec(u"DELETE FROM 公司文件信息"_s);
}

void BM_Upload(benchmark::State& state)
{
    files::CompanyFileService service(world().session);
    int n = 0;
    measured(state, [&] {
        benchmark::DoNotOptimize(service.add(input(++n)));
        state.PauseTiming();
        removeAll();
        state.ResumeTiming();
    });
}
BENCHMARK(BM_Upload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Download(benchmark::State& state)
{
    files::CompanyFileService service(world().session);
    removeAll();
    const qint64 id = service.add(input(1));
    measured(state, [&] { service.download(service.checkDownload(id), world().target); });
    removeAll();
}
BENCHMARK(BM_Download)->Unit(benchmark::kMillisecond)->UseRealTime();

bench::RawConnection& raw()
{
    static bench::RawConnection connection(world().paths.embeddedDatabase(), [] { return world().clock.now(); });
    return connection;
}

void BM_RawUpload(benchmark::State& state)
{
    sqlite3* db = raw().db;
    measured(state, [&] {
        QFile file(world().source);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        raw().exec("BEGIN IMMEDIATE");
        sqlite3_stmt* stmt = nullptr;
        bench::check(sqlite3_prepare_v2(db, "INSERT INTO 公司文件信息 (编号, 文件类别, 文件名称, 文件) VALUES ('R1', '制度', '资料', ?)",
                                        -1, &stmt, nullptr),
                     db, "prepare");
        sqlite3_bind_blob64(stmt, 1, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC);
        bench::check(sqlite3_step(stmt), db, "insert");
        sqlite3_finalize(stmt);
        raw().exec("COMMIT");
        state.PauseTiming();
        raw().exec("DELETE FROM 公司文件信息");
        state.ResumeTiming();
    });
}
BENCHMARK(BM_RawUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawDownload(benchmark::State& state)
{
    files::CompanyFileService service(world().session);
    removeAll();
    const qint64 id = service.add(input(1));
    sqlite3* db = raw().db;
    measured(state, [&] {
        sqlite3_stmt* stmt = nullptr;
        bench::check(sqlite3_prepare_v2(db, "SELECT 文件 FROM 公司文件信息 WHERE ID = ?", -1, &stmt, nullptr), db, "prepare");
        sqlite3_bind_int64(stmt, 1, id);
        bench::check(sqlite3_step(stmt), db, "select");
        QFile out(world().target);
        out.open(QIODevice::WriteOnly);
        out.write(static_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
        sqlite3_finalize(stmt);
    });
    removeAll();
}
BENCHMARK(BM_RawDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

// The open viewer gone, with what it holds.
void closeViewer()
{
    delete world().session.windows().find(u"Frm公司文件浏览"_s);
}

void BM_OpenPdf(benchmark::State& state)
{
    const bool shown = state.range(0) == 1;
    files::CompanyFileService service(world().session);
    removeAll();
    const qint64 id = service.add(input(1));
    if (!world().session.windows().has(u"Frm公司文件浏览"_s))
        files::registerWindows(world().session);
    QWidget opener;
    const auto open = [&] {
        files::openListedFile(world().session, &opener, id, true, false);
        const auto* viewer = dynamic_cast<files::Frm公司文件浏览*>(world().session.windows().find(u"Frm公司文件浏览"_s));
        if (!viewer || viewer->shownId() != id)
            state.SkipWithError("the viewer does not show the file");
    };
    closeViewer();
    if (shown)
        open();
    measured(state, [&] {
        if (!shown) {
            state.PauseTiming();
            closeViewer();
            state.ResumeTiming();
        }
        open();
    });
    closeViewer();
    removeAll();
}
BENCHMARK(BM_OpenPdf)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const int rc = bench::run(argc, argv, [] {
        world();
        std::fprintf(stderr, "file %lld MB; resident peak before the benchmarks %ld MB\n", fileBytes() >> 20,
                     peakKilobytes() / 1024);
    });
    std::fprintf(stderr, "resident peak after the benchmarks %ld MB\n", peakKilobytes() / 1024);
    return rc;
}
