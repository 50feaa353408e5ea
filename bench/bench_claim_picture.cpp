// Adding an invoice picture to a claim line's supporting document, from the
// chosen file to the stored row: the JPEG read, reduced with its thumbnail,
// encoded and stored. Scans of 4000 × 3000 and 8000 × 6000 pixels.

#include "BenchSupport.h"
#include "claims/attachments/ClaimAttachmentService.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

struct World : bench::BenchSession {
    qint64 line = 0;
    qint64 record = 0;
    World()
    {
        platform::openEmbeddedDatabase(session.db(), paths.embeddedDatabase(), clock.today());
        session.user.CurrentUserCode = u"0010"_s;   // 吴刚, the writer of the demo claims
        line = session.db().scalar(u"SELECT MIN(ID) FROM 报销单明细 WHERE 摘要 = '办公用品'"_s).toLongLong();
        record = session.db().scalar(u"SELECT MIN(ID) FROM 报销附件 WHERE 报销单明细ID = ?"_s, {line}).toLongLong();
    }
    // A scan-like picture: a light page with dark lines of "text".
    QString scan(int width, int height)
    {
        const QString path = dir.filePath(u"scan-%1x%2.jpg"_s.arg(width).arg(height));
        if (QFile::exists(path))
            return path;
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(qRgb(246, 244, 236));
        QPainter painter(&image);
        painter.setPen(QPen(QColor(40, 40, 60), std::max(2, width / 1000)));
        for (int y = height / 20; y < height - height / 20; y += height / 60)
            for (int x = width / 20; x < width - width / 10; x += width / 25)
                painter.drawLine(x, y, x + width / 30, y);
        painter.end();
        image.save(path, "JPG", 85);
        return path;
    }
};

World& world()
{
    static World w;
    return w;
}

void BM_AddPicture(benchmark::State& state)
{
    World& w = world();
    const QString path = w.scan(int(state.range(0)), int(state.range(1)));
    claims::ClaimAttachmentService service(w.session.db(), w.session.user, w.session.clock(),
                                           claims::AttachmentMode::Editable);
    for (auto _ : state) {
        const qint64 id = service.addPicture(w.line, w.record, path);
        state.PauseTiming();
        w.session.db().exec(u"DELETE FROM 报销附件图片 WHERE ID = ?"_s, {id});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddPicture)->Args({4000, 3000})->Args({8000, 6000})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::run(argc, argv, [] { world(); });
}
