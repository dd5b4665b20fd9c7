#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test program runs headless, with a program folder of its own; the per-user folders and the
// cipher's key file live in a temporary folder too, so that no test touches the real home.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("KYBZEMO_HOME"))
        qputenv("KYBZEMO_HOME", home.path().toUtf8());
    QTemporaryDir user;
    qputenv("KYBZEMO_KEY_FILE", QDir(user.path()).filePath(QStringLiteral("kybzemo.key")).toUtf8());
    qputenv("XDG_DATA_HOME", QDir(user.path()).filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(user.path()).filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
