/*
 * Supplies a walk in which two stations work on one stored file entry and the slower one must be
 * refused. Both log in as one user, each gets a service over its own session, and the second
 * station commits before the first acts on an entry it listed earlier. The refusals are compared
 * with changed(), and the rows that survive are then read through stored(), apart from either
 * client.
 */
#pragma once

#include "files/CompanyFileService.h"
#include "shell/saves/SaveWalk.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The company files' write paths at two stations.
namespace saves {

inline QList<SaveWalk> filesWalks()
{
    return {
        {u"公司文件: files added, edited and deleted at two stations"_s,
         {u"files/CompanyFileService.cpp | CompanyFileService::add"_s,
          u"files/CompanyFileService.cpp | CompanyFileService::update"_s,
          u"files/CompanyFileService.cpp | CompanyFileService::remove"_s,
          u"files/CompanyFileService.cpp | CompanyFileService::fill"_s},
         [](TwoStations& st) {
             using namespace files;
             st.login(u"0001"_s, u"张伟"_s, u"01"_s, u"GW001"_s);
             QTemporaryDir dir;
             QFile f(dir.filePath(u"通知.txt"_s));
             QVERIFY(f.open(QIODevice::WriteOnly));
             f.write("notice");
             f.close();
             const auto input = [&](const QString& number, const QString& name, const QString& path) {
                 FileInput in;
                 in.number = number;
                 in.category = u"通知"_s;
                 in.name = name;
                 in.level = u"1"_s;
                 in.downloadable = true;
                 in.path = path;
                 return in;
             };
             CompanyFileService here(st.here), there(*st.there);
             const qint64 id = there.add(input(u"W-1"_s, u"停水通知"_s, f.fileName()));
             here.add(input(u"W-2"_s, u"停电通知"_s, f.fileName()));
             const auto listed = [&](CompanyFileService& s) {
                 for (const FileEntry& e : s.listAll())
                     if (e.id == id)
                         return e;
                 // A missing row gives a default entry, not an error; for this station the
                 // comparison of ids just below catches that.
                 return FileEntry{};
             };
             // Listed before the other station's update and reused by the two updates and the
             // remove below. They are refused because this copy is old, so listing again in
             // between would defeat the walk.
             const FileEntry shownHere = listed(here);
             QCOMPARE(shownHere.id, id);
             // The path is empty here, and the later check still finds the first file's text in
             // the row: an update without a path leaves the stored file alone.
             there.update(listed(there), input(u"W-1"_s, u"停水通知（他站）"_s, QString()));
             QCOMPARE(refusal([&] { here.update(shownHere, input(u"W-1"_s, u"停水通知（本站）"_s, QString())); }),
                      changed());
             // A new file over the other station's edit: refused before a byte of it is written.
             QFile g(dir.filePath(u"通知二.txt"_s));
             QVERIFY(g.open(QIODevice::WriteOnly));
             g.write("second notice");
             g.close();
             QCOMPARE(refusal([&] { here.update(shownHere, input(u"W-1"_s, u"停水通知（本站）"_s, g.fileName())); }),
                      changed());
             QCOMPARE(st.stored(u"SELECT CAST(文件 AS TEXT) FROM 公司文件信息 WHERE ID = %1"_s.arg(id)),
                      QStringList{u"notice"_s});
             QCOMPARE(refusal([&] { here.remove(shownHere); }), changed());
             QCOMPARE(st.stored(u"SELECT 文件名称 FROM 公司文件信息 WHERE 编号 LIKE 'W-%' ORDER BY 编号 COLLATE BINARY"_s),
                      (QStringList{u"停水通知（他站）"_s, u"停电通知"_s}));
         }},
    };
}

} // namespace saves
