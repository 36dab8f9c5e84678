// Where the first save of a run starts, with the home folder moved by $HOME: Linux only.
#include "ExportSupport.h"
#include "WindowTest.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace {

// Sets or, given nothing, unsets an environment variable for as long as it lives.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char *name, std::optional<QByteArray> value)
        : m_name(name)
        , m_saved(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~EnvironmentOverride() { set(m_saved); }
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }

    const char *m_name;
    std::optional<QByteArray> m_saved;
};

// Started from the root folder, as from a desktop's menu, so that the working directory is no
// place to save either.
class SaveFolderTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        m_workingDirectory = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QStringLiteral("/")));
        WindowTest::SetUp();
        form->Export->setFileNameAsker(dialog.asker());
    }

    void TearDown() override
    {
        WindowTest::TearDown();
        QDir::setCurrent(m_workingDirectory);
    }

    // The folder the first save of a measurement proposes.
    std::string proposedFolder()
    {
        drawMeasurement(*form, SamplePairs(80, {1, 2}), Measurement::Trigger{{1, 2}, std::chrono::system_clock::now()});
        dialog.answer.clear();
        form->Export->saveDataAction()->trigger();
        return QFileInfo(dialog.proposed.value(0)).absolutePath().toStdString();
    }

    QTemporaryDir home;
    EnvironmentOverride homeVariable{"HOME", home.path().toLocal8Bit()};
    EnvironmentOverride configHome{"XDG_CONFIG_HOME", std::nullopt};
    FileDialogStandIn dialog;

private:
    QString m_workingDirectory;
};

TEST_F(SaveFolderTest, DocumentsFolderWhereThereIsOne)
{
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    EXPECT_EQ(proposedFolder(), home.filePath(QStringLiteral("Documents")).toStdString());
}

TEST_F(SaveFolderTest, HomeFolderWithoutADocumentsFolder)
{
    EXPECT_EQ(proposedFolder(), home.path().toStdString());
}

TEST_F(SaveFolderTest, HomeFolderWhenTheDocumentsFolderNamedInUserDirsIsMissing)
{
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".config")));
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n");
    dirs.close();
    EXPECT_EQ(proposedFolder(), home.path().toStdString());
}

} // namespace
