/*
 * Tests creating and emptying the working folders below a program folder, on real files in a
 * temporary directory. Each case starts with an empty program folder, builds the tree it needs,
 * calls create or empty with the folder's path and then looks at the disk. What must survive is
 * checked as closely as what must go, because empty deletes for good.
 */
#include "documents/desk/DeskFolders.h"

#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>

using namespace Qt::StringLiterals;
namespace fs = std::filesystem;
namespace folders = documents::deskFolders;

namespace {

// Goes through UTF-16, so Chinese characters in a path do not depend on the system's narrow
// encoding.
fs::path pathOf(const QString& path)
{
    return fs::path(path.toStdU16String());
}

void touch(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    std::ofstream(file) << "x";
}

} // namespace

class TestDeskFolders : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir_;
    fs::path program() const { return pathOf(dir_->filePath(u"program"_s)); }

private slots:
    void init()
    {
        // Replacing the pointer destroys the previous QTemporaryDir, which removes the last case's
        // tree.
        dir_ = std::make_unique<QTemporaryDir>();
        fs::create_directories(program());
    }

    void createsTheTemplateFolders()
    {
        folders::create(dir_->filePath(u"program"_s));
        QVERIFY(fs::is_directory(program() / "HTMLTemplate" / "fileimg"));
        folders::create(dir_->filePath(u"program"_s));   // again: nothing to do
        QVERIFY(fs::is_directory(program() / "HTMLTemplate"));
    }

    // The files of the four folders go; the folders, their sub-folders and
    // everything elsewhere stay.
    void emptiesOnlyFilesOfTheFolders()
    {
        const fs::path p = program();
        for (const char* f : {"HTMLTemplate/NR.Html", "HTMLTemplate/fileimg/a.jpg", "Temp/1.doc",
                              "Temp/草稿箱/附件.xlsx", "Temp/sub/keep.txt", "HTMLTemplate/fileimg/deeper/keep.jpg",
                              "keep.db"})
            touch(p / fs::path(reinterpret_cast<const char8_t*>(f)));
        const QStringList deleted = folders::empty(dir_->filePath(u"program"_s));
        // Seven files were made; the two in deeper sub-folders and keep.db are not counted.
        QCOMPARE(deleted.size(), 4);
        QVERIFY(!fs::exists(p / "HTMLTemplate/NR.Html"));
        QVERIFY(!fs::exists(p / "HTMLTemplate/fileimg/a.jpg"));
        QVERIFY(!fs::exists(p / "Temp/1.doc"));
        QVERIFY(!fs::exists(p / fs::path(u8"Temp/草稿箱/附件.xlsx")));
        QVERIFY(fs::exists(p / "Temp/sub/keep.txt"));
        QVERIFY(fs::exists(p / "HTMLTemplate/fileimg/deeper/keep.jpg"));
        QVERIFY(fs::exists(p / "keep.db"));
        QVERIFY(fs::is_directory(p / fs::path(u8"Temp/草稿箱")));
        QVERIFY(fs::is_directory(p / "HTMLTemplate/fileimg"));
    }

    // A working folder that leads out of the program folder is passed over;
    // a link to a file elsewhere goes as a link, the file stays.
    void nothingOutsideTheProgramFolderGoes()
    {
        const fs::path outside = pathOf(dir_->filePath(u"outside"_s));
        touch(outside / "precious.txt");
        touch(outside / "other.txt");
        // Temp must not exist yet for the link to take its name; init makes only the program
        // folder itself.
        fs::create_directory_symlink(outside, program() / "Temp");
        fs::create_directories(program() / "HTMLTemplate");
        fs::create_symlink(outside / "other.txt", program() / "HTMLTemplate" / "link.txt");
        folders::empty(dir_->filePath(u"program"_s));
        QVERIFY(fs::exists(outside / "precious.txt"));
        QVERIFY(fs::exists(outside / "other.txt"));
        // symlink_status looks at the link itself, where a plain exists would follow it to
        // other.txt.
        QVERIFY(!fs::exists(fs::symlink_status(program() / "HTMLTemplate" / "link.txt")));
    }

    void missingFoldersArePassedOver()
    {
        // None of the working folders exists here, and the result is an empty list, not a failure.
        QVERIFY(folders::empty(dir_->filePath(u"program"_s)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDeskFolders)
#include "test_DeskFolders.moc"
