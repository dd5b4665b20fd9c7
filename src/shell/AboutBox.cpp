/*
 * Builds the support text from the session and shows it in a non-modal about box whose copy button
 * puts that same text on the clipboard. The database line depends on the backend: a file path for
 * SQLite, otherwise the server and database names.
 */
#include "AboutBox.h"

#include "platform/Connection.h"
#include "platform/Session.h"

#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef QLTS_BUILD_DATE
// Builds that define no build date show "?" in the support text.
#define QLTS_BUILD_DATE "?"
#endif

namespace qlts {

namespace {

QString databaseText(const ConnectionSettings &c)
{
    if (c.backend == Backend::Sqlite)
        return QStringLiteral("tệp ") + QDir::toNativeSeparators(c.database);
    // Any backend that is neither SQLite nor PostgreSQL is labelled SQL Server.
    const QString kind = c.backend == Backend::Postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQL Server");
    return kind + QStringLiteral(", máy chủ ") + c.server + QStringLiteral(", CSDL ") + c.database;
}

} // namespace

QString supportText(const Session &s)
{
    return QStringLiteral("kyb@ZEMO – %1\n").arg(s.appTitle) + QStringLiteral("Phiên bản: ") + s.versionText
        + QStringLiteral("\nNgày biên dịch: ") + QStringLiteral(QLTS_BUILD_DATE) + QStringLiteral("\nCơ sở dữ liệu: ")
        + databaseText(s.connection) + QStringLiteral("\nThư mục chương trình: ")
        + QDir::toNativeSeparators(s.programFolder) + QStringLiteral("\nQt: ") + QString::fromLatin1(qVersion());
}

QWidget *showAboutBox(QWidget *parent, const Session &session)
{
    auto *box = new QDialog(parent);
    box->setObjectName(QStringLiteral("aboutBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("Giới thiệu"));
    auto *layout = new QVBoxLayout(box);
    const QString text = supportText(session);
    auto *label = new QLabel(text, box);
    label->setObjectName(QStringLiteral("aboutText"));
    // Selectable text lets the user copy single lines by hand as well.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);

    auto *row = new QHBoxLayout;
    auto *copy = new QPushButton(QStringLiteral("Sao chép thông tin"), box);
    copy->setObjectName(QStringLiteral("aboutCopy"));
    auto *close = new QPushButton(QStringLiteral("Đóng"), box);
    close->setObjectName(QStringLiteral("aboutClose"));
    // As the default button, Close is triggered by Enter.
    close->setDefault(true);
    // The lambda captures the text by value, so the button copies exactly what the label shows
    // even after the session changes.
    QObject::connect(copy, &QPushButton::clicked, box, [text] { QGuiApplication::clipboard()->setText(text); });
    QObject::connect(close, &QPushButton::clicked, box, &QDialog::close);
    row->addStretch();
    row->addWidget(copy);
    row->addWidget(close);
    layout->addLayout(row);
    // show() returns at once; the caller gets the box while it is open, and it deletes itself when
    // closed.
    box->show();
    return box;
}

} // namespace qlts
